#include "nx/read/views/view_dependent_pmi.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/displayed_view.h"
#include "nx/read/entities/entity_attributes.h"
#include "nx/read/object_types.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/int_attribute_rows.h"
#include "nx/read/views/model_views.h"
#include "nx/read/views/std_views.h"
#include "nx/read/views/view_visibility.h"
#include "nx/read/views/visible_objects.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/views/model_views.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/key_table.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int CHECK_FAILED = -1;
// The only stroked drafting aid subtype this check reads itself.
constexpr int STROKED_AID_SUBTYPE = 6;
constexpr const char* DRAFTING_AID_KIND = "drafting aid";
// An object whose layer NX cannot give.
constexpr int LAYER_UNKNOWN = 0;

// The dimension2 slots from the first id on with an NX tag and usage 'n', by ascending tag.
struct Dimension_Table {
    std::vector<int32_t> tags;
    std::vector<int32_t> ids;
};

// The view being checked: its tag, name, slot and layer flags (flag L - 1 of layer L).
struct Pmi_View {
    GCO_Data* slots = nullptr;
    int first = 0;
    int* counter = nullptr;
    tag_t tag = NULL_TAG;
    const char* name = "";
    int id = 0;
    std::vector<int> layers;
};

int end_check(int result)
{
    if (nx_read_tracing()) print_info_message("DEBG : End check_view_dependent_pmi [%d]\n", result);
    return result;
}

bool fill_dimension_table(const GCO_Data* slots, int first, int count, Dimension_Table* table)
{
    try {
        for (int id = first < 0 ? 0 : first; id < count; ++id) {
            const GCO_Data& s = slots[id];
            if (s.header == nullptr || s.header->entity_type != GCO_DIMENSION2 || s.he_id <= 0 ||
                s.header->usage != 'n')
                continue;
            table->tags.push_back(s.he_id);
            table->ids.push_back(id);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int dimension_of(const Dimension_Table& table, tag_t tag)
{
    int at = 0;
    if (find_sorted_key(static_cast<int32_t>(tag), table.tags.data(),
                        static_cast<int>(table.tags.size()), &at) != 0)
        return -1;
    return table.ids[at];
}

// The view's gco id: its view_3d slot from the first id on, else the view read now; -1 when it
// cannot be read.
int view_slot(const Pmi_View& v)
{
    int id = -1;
    if (find_slot_by_he_id(static_cast<int>(v.tag), v.slots, *v.counter, GCO_VIEW_3D, v.first,
                           &id) == 0)
        return id;
    return nx_model_view_readers.view_3d(v.tag, v.name, v.slots, v.counter);
}

// Makes the view the work view, by the display route when NX will not: false when neither works.
bool make_work_view(const Pmi_View& v)
{
    tag_t work = NULL_TAG;
    bool failed = report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work)) != 0;
    if (!failed && work != v.tag && uc6449(v.name) != 0) {
        print_debug_message("INFO : Unable to change work view to '%s' [in "
                            "check_view_dependent_pmi], attempting alt method\n",
                            v.name);
        failed = true;
    }
    if (!failed) return true;
    print_debug_message("INFO : make displayed view (Tag %d, Name '%s'\n", static_cast<int>(v.tag),
                        v.name);
    make_displayed_view(v.tag, v.name);
    const int status = uc6449(v.name);
    if (status != 0) {
        print_error_message("ERROR: %d from uc6449 view [%s] will be skipped\n", status, v.name);
        return false;
    }
    print_debug_message("INFO : Alt method worked, work view set to '%s'\n", v.name);
    return true;
}

// The PMI entity and the view, each named in a "view_visible_pmi" row of the other, once.
void link_pmi_and_view(const Pmi_View& v, int pmi_id, tag_t pmi_tag)
{
    print_info_message("   - View VISIBLE pmi entity %d for view %s, gco id %d\n",
                       static_cast<int>(pmi_tag), v.name, v.id);
    if (nx_has_int_attribute_value(v.slots, pmi_id, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, v.id) !=
        NX_INT_ATTRIBUTE_HELD)
        add_int_attribute_k_u(v.slots, pmi_id, GCO_ATTR_VIEW_VISIBLE_PMI_CODE,
                              VIEW_VISIBLE_PMI_NAME, v.id, ATTR_KNOWN);
    if (nx_has_int_attribute_value(v.slots, v.id, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, pmi_id) !=
        NX_INT_ATTRIBUTE_HELD)
        add_int_attribute_k_u(v.slots, v.id, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, VIEW_VISIBLE_PMI_NAME,
                              pmi_id, ATTR_KNOWN);
}

void record_state(const Pmi_View& v, int id, int state)
{
    set_3d_view_vis_attribute(*v.counter, v.slots, id, v.id, static_cast<int>(v.tag), state);
}

bool in_use(const Pmi_View& v, int id)
{
    return id >= 1 && id < *v.counter;
}

// A stroked drafting aid the entity pass left: read now into the next free slot and linked. The
// reader stores its record in the slot at the counter; the builders it calls may take slots
// after it and leave the counter on the last of them, which the next entity must not overwrite.
// The block is never grown: without a free slot the aid is reported and not read.
void read_stroked_aid(const Pmi_View& v, tag_t object, int subtype)
{
    const int id = *v.counter;
    if (id < 0 || id >= nx_reader_state.initial_capacity) {
        print_error_message("ERROR : no free gco id for view dependent drafting aid %d (view %s)\n",
                            static_cast<int>(object), v.name);
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    if (nx_pmi_readers.drafting_aid2_stroke(object, subtype, v.slots, v.counter) != 0 ||
        v.slots[id].entity == nullptr)
        return;
    const bool members = *v.counter > id;
    finish_entity_ug(object, v.slots, id, v.counter, GCO_DIMENSION2, DRAFTING_AID_KIND, 0, id, 0);
    if (members && v.slots[*v.counter].header != nullptr) ++*v.counter;
    link_pmi_and_view(v, id, object);
}

// An object shown on a visible layer that is no dimension2 of the table: its entity (by he_id,
// a ditto also by its tg_id) gets state view-dependent, or a stroked drafting aid is read.
void mark_shown_entity(const Pmi_View& v, tag_t object, int type, int subtype)
{
    const int zid_type = gco_type_of_ug_type(type);
    if (zid_type <= 0) return;
    int id = -1;
    const int tag = static_cast<int>(object);
    if (find_slot_by_he_id(tag, v.slots, *v.counter, zid_type, v.first, &id) == 0 &&
        in_use(v, id)) {
        print_debug_message(
            "   - View visible entity %d (type %d) (gco id %d) for view %s, gco id %d\n", tag,
            zid_type, id, v.name, v.id);
        record_state(v, id, VIEW_VIS_VIEW_DEPENDENT);
        return;
    }
    if (zid_type == GCO_DITTO &&
        find_slot_by_tg_id(tag, v.slots, *v.counter, zid_type, v.first, &id) == 0 &&
        in_use(v, id)) {
        print_debug_message("   - View visible entity %d (type %d) for view %s, gco id %d\n", tag,
                            zid_type, v.name, v.id);
        record_state(v, id, VIEW_VIS_VIEW_DEPENDENT);
        return;
    }
    if (zid_type == GCO_DIMENSION2 && type == UF_drafting_entity_type &&
        subtype == STROKED_AID_SUBTYPE)
        read_stroked_aid(v, object, subtype);
}

bool on_visible_layer(const Pmi_View& v, int layer)
{
    return layer >= 1 && layer <= static_cast<int>(v.layers.size()) && v.layers[layer - 1] == 1;
}

// The layer of the object as NX displays it; LAYER_UNKNOWN when NX cannot give it.
int object_layer(tag_t object)
{
    int displayable = 0;
    UF_OBJ_disp_props_s props;
    if (UF_OBJ_is_displayable(object, &displayable) != 0 ||
        report_uf_failure("UF_OBJ_ask_display_properties",
                          UF_OBJ_ask_display_properties(object, &props)) != 0)
        return LAYER_UNKNOWN;
    print_message_continuation(" Layer %d", props.layer);
    return props.layer;
}

// One object the view shows.
void check_shown_object(const Pmi_View& v, const Dimension_Table& table, tag_t object)
{
    int type = 0, subtype = 0;
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0 ||
        is_view_vis_type_ug(type, subtype) == 0)
        return;
    print_debug_message("   View %d visible : object %d : %d,%d", static_cast<int>(v.tag),
                        static_cast<int>(object), type, subtype);
    const int layer = object_layer(object);
    const int dimension = dimension_of(table, object);
    if (layer == LAYER_UNKNOWN) {
        // Neither shown nor hidden for sure: nothing recorded.
        print_message_continuation("\n");
        return;
    }
    if (!on_visible_layer(v, layer)) {
        print_message_continuation(" - is NOT on a visble layer\n");
        if (dimension >= 0) record_state(v, dimension, VIEW_VIS_HIDDEN);
        return;
    }
    print_message_continuation("\n");
    if (dimension < 0) {
        mark_shown_entity(v, object, type, subtype);
        return;
    }
    print_info_message("   Object %d is dimension2 : gco id %d\n", static_cast<int>(object),
                       dimension);
    link_pmi_and_view(v, dimension, object);
}

// One named view of the part; false when it cannot be made the work view or its layer flags
// cannot be had.
bool check_view(Pmi_View* v, const Dimension_Table& table)
{
    if (addin_options.view.ignore_std_views != 0 && is_a_std_view(v->tag, v->name, 1) == 1)
        return true;
    int type = 0, subtype = 0;
    if (report_uf_failure("UF_VIEW_ask_type", UF_VIEW_ask_type(v->tag, &type, &subtype)) != 0)
        return true;
    if (type != NX_VIEW_TYPE_MODELING) {
        print_info_message("INFO : View %d name %s is not model type (type %d)\n",
                           static_cast<int>(v->tag), v->name, type);
        return true;
    }
    print_info_message("INFO : 3D View - Tag %d name '%s', subtype %d\n", static_cast<int>(v->tag),
                       v->name, subtype);
    v->id = view_slot(*v);
    // Left out by the disclosure filter (0) or not read (-1): no slot to record states under.
    if (v->id < 1) return true;
    if (!make_work_view(*v)) return false;
    try {
        view_3d_layer_flags(v->slots, v->id, &v->layers);
    } catch (const std::bad_alloc&) {
        return false;
    }
    int count = 0;
    int* list = nullptr;
    list_vis_objects_in_view(v->id, v->tag, v->name, &count, &list, v->slots, *v->counter);
    for (int i = 0; list != nullptr && i < count; ++i)
        check_shown_object(*v, table, static_cast<tag_t>(list[i]));
    std::free(list);
    return true;
}

} // namespace

int check_view_dependent_pmi(tag_t part, GCO_Data* slots, int first, int* counter)
{
    if (nx_read_tracing()) print_info_message("DEBG : Begin check_view_dependent_pmi\n");
    print_info_message("INFO : Checking view dependent pmi in 3D views\n");
    if (slots == nullptr || counter == nullptr) return end_check(0);
    Dimension_Table table;
    if (!fill_dimension_table(slots, first, *counter, &table)) {
        run_status.read_status = RUN_STATUS_FAILED;
        print_error_message("Memory allocation error - unable to check for view dependent pmi\n");
        return end_check(CHECK_FAILED);
    }
    if (table.tags.empty()) return end_check(0);
    print_debug_message("INFO : There are %d dimensions to check for view visibility\n",
                        static_cast<int>(table.tags.size()));
    sort_int_pairs(table.tags.data(), table.ids.data(), static_cast<int>(table.tags.size()));
    print_debug_message("INFO : Cycling 3D views\n");
    Nx_View_Cycle cycle;
    cycle.part = part;
    while (nx_next_named_view(&cycle)) {
        Pmi_View v;
        v.slots = slots;
        v.first = first < 0 ? 0 : first;
        v.counter = counter;
        v.tag = cycle.view;
        v.name = cycle.name;
        if (!check_view(&v, table)) return end_check(CHECK_FAILED);
    }
    return end_check(0);
}
