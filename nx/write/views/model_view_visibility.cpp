// process_ent_visibility_in_3d_views: each created 3D view made the work view in turn, given its
// layer visibility and its erased entities.
#include <new>
#include <vector>

#include "gco/copy/block_copy_rules.h"
#include "gco/drafting/drafting_visibility.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/assemblies/occurrence_passes.h"
#include "nx/write/bodies/open_solid_writer.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/views/model_view_data.h"
#include "nx/write/views/model_views.h"
#include "nx/write/views/model_views_internal.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"

using namespace model_views_internal;

namespace {

// Works in two passes over the block: process_ent_visibility_in_3d_views first collects the slots
// of the 3D views, then hands each one that has an NX tag, attributes and a record to apply_view.
// There the view becomes the work view, its layers are set, and each mask row is walked entity by
// entity, ending in uc6400 calls that erase by tag. NX failures along the way are mostly logged
// and passed over, so one bad entity or row does not stop the rest. The NX tags in the slots must
// therefore be filled in before this runs.
bool tracing()
{
    return nx_write_settings.dev_debug != 0;
}

// Hands the result back unchanged, so an exit can trace and return in one statement.
int end_trace(int result)
{
    if (tracing())
        print_debug_message("DEBG : End process_ent_visibility_in_3d_views [%d]\n", result);
    return result;
}

struct View {
    int id;
    tag_t tag;
    // Borrowed, not owned: view_name gives the record's own pointer or an empty literal, so the
    // record's name must not be replaced while a View is in use.
    const char* name; // the record's, the view's NX name
};

// The view made the work view, by name or else through the layout.
void make_work_view(const View& v)
{
    char nx_name[UF_OBJ_NAME_BUFSIZE] = "";
    // The name comes from NX through the tag, not from v.name. Without one the current work view
    // stays, and the caller still goes on to layers and erasing.
    if (UF_OBJ_ask_name(v.tag, nx_name) != 0 || nx_name[0] == '\0') return;
    tag_t work = NULL_TAG;
    const int asked = report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work));
    int changed = 0;
    // A view that is already the work view is not set again; changed stays 0 and the function
    // returns below.
    if (asked == 0 && work != v.tag) {
        changed = uc6449(nx_name);
        if (changed != 0)
            print_debug_message("INFO : Unable to change work view to '%s' [in "
                                "process_ent_visibility_in_3d_views], attempting alt method\n",
                                nx_name);
    }
    // Two cases go on to the layout: the work view could not be asked, or uc6449 refused the name.
    if (asked == 0 && changed == 0) return;
    change_work_view(v.tag, nx_name);
    print_debug_message("INFO : Alt method worked, work view set to '%s'\n", nx_name);
}

// The view's layers from its row, or every layer.
void set_view_layers(GCO_Data* slots, const View& v)
{
    int flags[MODEL_VIEW_LAYER_FLAGS];
    // A short row still fills the whole array: values 1, 0, 1 give flags 1, 0, 1 and then zeros.
    // False means no usable row, and flags must then be filled here.
    if (layer_flags(slots, v.id, flags)) {
        const int status = uc6447(v.name, flags, NX_VIEW_LAYERS_FROM_FLAGS);
        if (status != 0)
            print_error_message("Error %d setting laymask vis on view '%s'\n", status, v.name);
        else
            print_debug_message("laymask vis set OK on view '%s'\n", v.name);
        return;
    }
    for (int& f : flags) f = 1;
    const int status = uc6447(v.name, flags, NX_VIEW_LAYERS_FROM_PART);
    if (status != 0)
        print_error_message("Error %d setting GLOBAL laymask vis on view '%s'\n", status, v.name);
    else
        print_debug_message("GLOBAL laymask vis set OK on view '%s'\n", v.name);
}

// Tells whether a slot may be erased. It needs a live header and an NX tag; a GCO_DITTO passes
// whatever its usage, other types only with normal usage, and 3D views never. erase_entity relies
// on this, as it reads the header unchecked.
bool is_selectable(const GCO_Data& s)
{
    if (s.he_id < 0 || s.header == nullptr || s.tg_id <= 0) return false;
    const int type = s.header->entity_type;
    return (s.header->usage == DRAFT_USAGE_NORMAL || type == GCO_DITTO) && type != GCO_VIEW_3D;
}

// Every body an open solid gave, erased from the view (statuses do not matter: a body may have
// gone with a later operation).
void erase_extra_bodies(GCO_Data* slots, int id, const char* view)
{
    int row = -1;
    if (find_attribute(slots, id, OPEN_SOLID_BODIES_CODE, &row) != 0) return;
    // An entity can carry several such rows; the walk ends when the next lookup fails or gives a
    // negative row.
    for (; row >= 0;) {
        int code = 0, n = 0;
        char type = 0;
        // Only a positive count gets a buffer, and an unreadable row is passed over without ending
        // the walk.
        if (get_attribute_info(slots, id, row, &code, &type, &n) == 0 && n > 0) {
            std::vector<int32_t> tags(static_cast<size_t>(n));
            if (get_int_attribute_values(slots, id, row, &n, tags.data()) == 0)
                for (int i = 0; i < n; ++i)
                    if (tags[static_cast<size_t>(i)] > 0)
                        uc6400(view, static_cast<tag_t>(tags[static_cast<size_t>(i)]));
        }
        if (find_next_attribute(slots, id, OPEN_SOLID_BODIES_CODE, &row) != 0) return;
    }
}

// One entity erased from the view; a component that cannot be erased is hidden in it.
void erase_entity(GCO_Data* slots, int id, const View& v, bool keeps_entities)
{
    const GCO_Data& s = slots[id];
    const tag_t tag = static_cast<tag_t>(s.tg_id);
    const int type = s.header->entity_type;
    print_debug_message("Blank gco id %d (tag %d), type %d from view %s\n", id, s.tg_id, type,
                        v.name);
    // These types serve the trace and the error line; a failed query does not prevent the erasing.
    int nx_type = 0, nx_subtype = 0;
    const int asked = UF_OBJ_ask_type_and_subtype(tag, &nx_type, &nx_subtype);
    if (asked == 0)
        print_debug_message("INFO : Entity %d, tag %d Type (%d, %d)\n", id, s.tg_id, nx_type,
                            nx_subtype);
    else
        print_debug_message("Error %d from UF_OBJ_ask_type_and_subtype for ent %d, tag %d\n", asked,
                            id, s.tg_id);
    erase_extra_bodies(slots, id, v.name);
    // The open solid's bodies are already gone from the view at this point; only the entity itself
    // is spared.
    if (keeps_entities) return;
    const int status = uc6400(v.name, tag);
    if (status == 0) return;
    // The type is asked again, and only a part occurrence is hidden. The failed erase is still
    // logged below, even when the hiding was done.
    if (type == GCO_DITTO && UF_OBJ_ask_type_and_subtype(tag, &nx_type, &nx_subtype) == 0 &&
        nx_type == UF_component_type && nx_subtype == UF_part_occurrence_subtype)
        hide_instance_in_view(v.tag, tag);
    const char* format =
        "ERROR %d erasing gco ent %d (tag %d, he_id = %d), type %d (%d %d) from view '%s'\n";
    // This status goes to the debug channel only; other failures are reported as errors.
    if (status == NX_VIEW_STATUS_NOT_ERASABLE)
        print_debug_message(format, status, id, s.tg_id, s.he_id, type, nx_type, nx_subtype,
                            v.name);
    else
        print_error_message(format, status, id, s.tg_id, s.he_id, type, nx_type, nx_subtype,
                            v.name);
}

// The entities a bit-mask row of the view erases. A row covering more gco ids than the block
// holds is refused whole: its count cannot be trusted.
void erase_masked(GCO_Block* block, const View& v, const GCO_Attribute& row)
{
    GCO_Data* slots = block->gco_data;
    // The row's first value is the number of gco ids it covers. A row without values becomes -1
    // and is refused by the test below.
    const int covered = row.nvalues >= 1 && row.values != nullptr ? row.values[0].i : -1;
    // Keeps slots[n] inside the block: with 10 entities, a count of 10 visits ids 0 to 9, while 11
    // is refused. A count of 0 passes and erases nothing.
    if (covered < 0 || covered > block->num_ents) {
        print_error_message(
            "Error - VIEW ENT VIS BITMASK of view '%s' covers %d gco ids, the model "
            "holds %d: row skipped\n",
            v.name, covered, block->num_ents);
        return;
    }
    // A property of the view, so it is worked out once for the row; when true, erase_entity
    // removes only the open solid bodies.
    const bool keeps_entities =
        check_attribute_absent(slots, v.id, GCO_ATTR_VIEW_VISIBLE_PMI_CODE) != 0;
    // The row sets just the range; whether an id is erased is asked of the view's whole attribute
    // list.
    for (int n = 0; n < covered; ++n)
        if (is_selectable(slots[n]) && is_ent_erased_in_view(slots[v.id].attributes, n) == 1)
            erase_entity(slots, n, v, keeps_entities);
}

// Needs a view whose attributes are not null, which the caller has checked.
void apply_view(GCO_Block* block, const View& v)
{
    make_work_view(v);
    set_view_layers(block->gco_data, v);
    const GCO_Attributes* list = block->gco_data[v.id].attributes;
    for (int i = 0; i < list->count; ++i)
        if (list->rows[i].code == GCO_ATTR_MASK_CODE) erase_masked(block, v, list->rows[i]);
}

// What the last view shows, on the debug channel.
void list_visible(const View& v)
{
    print_info_message("INFO : START Cycling VISIBLE object in view %d (%s)\n",
                       static_cast<int>(v.tag), v.name);
    // NULL_TAG starts the cycle, and NX gives it back after the last object, so object must carry
    // over from one call to the next.
    tag_t object = NULL_TAG;
    const char* context = "UF_VIEW_cycle_objects (Visible)";
    for (;;) {
        const int status = report_uf_failure(
            context, UF_VIEW_cycle_objects(v.tag, NX_VIEW_CYCLE_VISIBLE, &object));
        // Only the text of a failure report changes, telling a failed first call from a later one.
        context = "UF_VIEW_cycle_objects (visible)";
        if (status != 0 || object == NULL_TAG) return;
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
        print_debug_message("   View %d visible : object %d : %d,%d\n", static_cast<int>(v.tag),
                            static_cast<int>(object), type, subtype);
    }
}

} // namespace

// Returns 0 also when there is no block or no view to treat; NX failures inside a view do not
// change the result.
int process_ent_visibility_in_3d_views(GCO_Block* block, int)
{
    if (tracing()) print_debug_message("DEBG : Begin process_ent_visibility_in_3d_views\n");
    if (block == nullptr || block->gco_data == nullptr) return end_trace(0);
    GCO_Data* slots = block->gco_data;
    std::vector<int> views;
    for (int i = 0; i < block->num_ents; ++i) {
        const GCO_Data& s = slots[i];
        if (s.he_id >= 0 && s.header != nullptr && s.header->entity_type == GCO_VIEW_3D &&
            s.header->usage == DRAFT_USAGE_NORMAL)
            views.push_back(i);
    }
    if (views.empty()) return end_trace(0);
    // The id of -1 marks that no view has been applied yet, which the listing at the end tests.
    View last{-1, NULL_TAG, ""};
    try {
        for (int id : views) {
            const GCO_View3d* record = view_record(slots, id);
            // A view that fails this test is left wholly untouched: it does not become the work
            // view and its layers are not set.
            if (slots[id].tg_id <= 0 || slots[id].attributes == nullptr || record == nullptr)
                continue;
            last = View{id, static_cast<tag_t>(slots[id].tg_id), view_name(record)};
            apply_view(block, last);
        }
    } catch (const std::bad_alloc&) {
        // Reached when a buffer for layer flags or body tags cannot be had. Views already treated
        // keep their changes, and the remaining ones are not visited.
        return end_trace(-1);
    }
    // Depends on debug_on, a different switch from the one tracing() reads, and lists only the
    // last view applied.
    if (progress_log.debug_on != 0 && last.id >= 0) list_visible(last);
    return end_trace(0);
}
