// Entity visibility per model view: each view made the work view, the components hidden in it
// and the bodies it does not show recorded as hidden, then its entity bit mask built from what
// NX lists, the per-view states, its layer mask and the PMI cross references.
#include "nx/read/views/view_entity_visibility.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/display_props.h"
#include "nx/read/displayed_view.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/int_attribute_rows.h"
#include "nx/read/views/model_views.h"
#include "nx/read/views/view_marking.h"
#include "nx/read/views/view_visibility.h"
#include "nx/read/views/visible_objects.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/key_table.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A slot without a header is of no type, so callers may read the header of a slot that passed
// without testing it again.
bool slot_of_type(const GCO_Data& slot, int type)
{
    return slot.header != nullptr && slot.header->entity_type == type;
}

// The pass's view: its slot, NX tag and name.
struct View_Pass {
    GCO_Data* slots = nullptr;
    int num = 0;
    int view_id = 0;
    int view_tag = 0;
    // Set anew for each view by process_view; while it is empty, no body's TAG text can match it.
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    std::vector<int> dittos; // every ditto slot with an NX tag
};

// Makes the view the work view, by the display route when NX will not: false when neither works.
bool make_work_view(const View_Pass& p)
{
    tag_t work = NULL_TAG;
    // When the work view cannot be asked for, the first uc6449 attempt is skipped and the display
    // route is taken at once. When the view is the work view already, nothing is changed.
    bool failed = report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work)) != 0;
    print_debug_message("INFO : Work view Tag is %d\n", static_cast<int>(work));
    if (!failed && work != static_cast<tag_t>(p.view_tag) && uc6449(p.name) != 0) {
        print_debug_message("INFO : Unable to change work view to '%s' [in "
                            "process_3d_view_dep_ents], attempting alt method\n",
                            p.name);
        failed = true;
    }
    if (!failed) return true;
    print_debug_message("INFO : make displayed view (Tag %d, Name '%s'\n", p.view_tag, p.name);
    // The view is displayed first and uc6449 then tried once more; only this second status decides
    // whether the view can be worked on.
    make_displayed_view(static_cast<tag_t>(p.view_tag), p.name);
    const int status = uc6449(p.name);
    if (status != 0) {
        print_error_message("ERROR: %d from uc6449 view [%s] will be skipped\n", status, p.name);
        return false;
    }
    print_debug_message("INFO : Alt method worked, work view set to '%s'\n", p.name);
    return true;
}

// The tag, an occurrence's or an instance's, serves the message only; the state is recorded on the
// ditto's slot.
void hide_ditto(const View_Pass& p, int ditto, tag_t tag)
{
    print_info_message("   - View HIDDEN entity %d (gco %d type DITTO) for view %s, gco id %d\n",
                       static_cast<int>(tag), ditto, p.name, p.view_id);
    set_3d_view_vis_attribute(p.num, p.slots, ditto, p.view_id, p.view_tag, VIEW_VIS_HIDDEN);
}

// Slot 0 is refused along with ids at or past num, so a lookup that ends there counts as not
// found.
bool in_range(const View_Pass& p, int id)
{
    return id >= 1 && id < p.num;
}

// A hidden part occurrence: its ditto (by the occurrence, else through its instance) hidden.
void hide_component(const View_Pass& p, tag_t component)
{
    const bool debug = nx_read_debugging();
    char occ_name[UF_OBJ_NAME_BUFSIZE] = {};
    const int status = UF_OBJ_ask_name(component, occ_name);
    if (debug) report_uf_failure("UF_OBJ_ask_name for occ", status);
    print_debug_message("INFO : part_occ %d '%s'\n", static_cast<int>(component), occ_name);
    const int tag = static_cast<int>(component);
    int ditto = -1;
    // The occurrence tag is tried as the ditto's he_id, then as its tg_id. A hit outside the range
    // does not end the search: it goes on to the instance below.
    if ((find_slot_by_he_id(tag, p.slots, p.num, GCO_DITTO, 0, &ditto) == 0 ||
         find_slot_by_tg_id(tag, p.slots, p.num, GCO_DITTO, 0, &ditto) == 0) &&
        in_range(p, ditto)) {
        hide_ditto(p, ditto, component);
        return;
    }
    // The parent is used in the trace only; the choice of ditto does not depend on it.
    tag_t parent = NULL_TAG;
    report_uf_failure("UF_ASSEM_ask_parent_component for occ",
                      UF_ASSEM_ask_parent_component(component, &parent));
    if (parent != NULL_TAG)
        print_debug_message("INFO : parent occ = %d \n", static_cast<int>(parent));
    const tag_t instance = UF_ASSEM_ask_inst_of_part_occ(component);
    if (instance == NULL_TAG) return;
    print_debug_message("INFO : inst of part occ = %d \n", static_cast<int>(instance));
    // Here the instance's own tag is the key, and it is matched against he_id alone. A component
    // with no ditto under either tag is passed over silently.
    if (find_slot_by_he_id(static_cast<int>(instance), p.slots, p.num, GCO_DITTO, 0, &ditto) == 0 &&
        in_range(p, ditto))
        hide_ditto(p, ditto, instance);
}

void hide_components(const View_Pass& p)
{
    print_debug_message("INFO : calling 'UF_ASSEM_ask_hidden_comps' for view tag %d\n", p.view_tag);
    int count = 0;
    tag_t* components = nullptr;
    // A failure here leaves the view's components unrecorded but does not stop the view: its
    // bodies and its mask are still worked out.
    const int status =
        UF_ASSEM_ask_hidden_comps(static_cast<tag_t>(p.view_tag), &count, &components);
    if (status != 0) {
        if (nx_read_debugging()) report_uf_failure("UF_ASSEM_ask_hidden_comps", status);
        return;
    }
    print_debug_message("INFO : There are %d hidden conmponents in view (gco id %d, tag %d '%s'\n",
                        count, p.view_id, p.view_tag, p.name);
    for (int i = 0; i < count; ++i) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(components[i], &type, &subtype);
        print_debug_message("     : comp %d  type,stype (%d %d)\n", static_cast<int>(components[i]),
                            type, subtype);
        // Other hidden objects are left out, since hide_component asks for the instance of a part
        // occurrence.
        if (type == UF_component_type && subtype == UF_part_occurrence_subtype)
            hide_component(p, components[i]);
    }
    if (count > 0) UF_free(components);
}

// Whether the body slot is among the members of the detail a ditto places.
bool ditto_holds(const View_Pass& p, int ditto, int body)
{
    const auto* record = static_cast<const GCO_Ditto*>(p.slots[ditto].entity);
    // The detail id comes from the record, so it is checked against the slot range and the slot's
    // type before the entity is read as a detail.
    if (record == nullptr || record->detail_id < 0 || record->detail_id >= p.num) return false;
    const GCO_Data& detail = p.slots[record->detail_id];
    if (!slot_of_type(detail, GCO_DETAIL) || detail.entity == nullptr) return false;
    const auto* d = static_cast<const GCO_Detail*>(detail.entity);
    return d->ents != nullptr &&
           std::find(d->ents, d->ents + d->num_ents, body) != d->ents + d->num_ents;
}

// Records the hidden state on the body and on each collected ditto whose detail has it as a
// member. One blanked member is enough: with body 12 in a detail of members 12 and 13, the ditto
// placing that detail is hidden too.
void blank_body(const View_Pass& p, int body)
{
    print_debug_message("INFO : blank body gco id %d (Tag %d) in view %s\n", body,
                        p.slots[body].he_id, p.name);
    set_3d_view_vis_attribute(p.num, p.slots, body, p.view_id, p.view_tag, VIEW_VIS_HIDDEN);
    for (int ditto : p.dittos) {
        if (!ditto_holds(p, ditto, body)) continue;
        print_debug_message("INFO : blank ditto gco id %d (Tag %d) (blanked body %d) in view %s\n",
                            ditto, p.slots[ditto].he_id, body, p.name);
        set_3d_view_vis_attribute(p.num, p.slots, ditto, p.view_id, p.view_tag, VIEW_VIS_HIDDEN);
    }
}

// Whether the body's TAG text names the view: such a body is shown whatever NX lists.
bool tag_names_view(const View_Pass& p, int body)
{
    char* tag = dup_tag_attribute(p.slots, body);
    // The empty name is tested first because strstr finds an empty string in any text, which would
    // exempt every body that has a TAG. The match is a case-sensitive substring test, so the name
    // may stand anywhere in the text.
    const bool named = tag != nullptr && p.name[0] != '\0' && std::strstr(tag, p.name) != nullptr;
    std::free(tag);
    return named;
}

// Bodies the view does not show, or recorded as hidden in it, blanked with their dittos.
void blank_hidden_bodies(const View_Pass& p)
{
    int count = 0;
    int* bodies = nullptr;
    list_vis_bodies_in_view(static_cast<tag_t>(p.view_tag), p.name, &count, &bodies);
    // An empty list blanks nothing, rather than every body in the model.
    if (count > 0) {
        for (int id = 0; id < p.num; ++id) {
            const GCO_Data& slot = p.slots[id];
            if (!slot_of_type(slot, GCO_BREP) || slot.he_id <= 0 || tag_names_view(p, id)) continue;
            const bool listed = std::find(bodies, bodies + count, slot.he_id) != bodies + count;
            // Being listed is not enough to be kept: a body already recorded as hidden in this
            // view goes through blank_body as well, so that the dittos placing it are hidden with
            // it.
            if (listed && get_3d_view_vis_state(p.slots, id, p.view_id) != VIEW_VIS_HIDDEN)
                continue;
            blank_body(p, id);
        }
    }
    std::free(bodies);
}

// Adds a row of three values to the view's slot: its gco id, its NX tag, and 1 when it is
// published for disclosure, else 0. Either of the two options is enough to have it written.
void record_disclosure(const View_Pass& p)
{
    if (addin_options.view.pfd_views == 0 && addin_options.view.pfd_views_filter == 0) return;
    const int32_t values[3] = {
        p.view_id, p.view_tag,
        is_publish_for_disclosure(static_cast<tag_t>(p.view_tag)) == NX_VIEW_PUBLISHED ? 1 : 0};
    add_int_arr_attribute_k_u(p.slots, p.view_id, GCO_ATTR_PUBLISH_FOR_DISCLOSURE_CODE,
                              GCO_ATTR_PUBLISH_FOR_DISCLOSURE_NAME, 3, values, ATTR_KNOWN);
}

// One view: false when it could not be made the work view.
bool process_view(View_Pass* p)
{
    // A view whose name cannot be read is skipped with true, so the pass goes on to the next one;
    // false is kept for a failed work view, which ends the pass.
    if (report_uf_failure("UF_OBJ_ask_name of view",
                          UF_OBJ_ask_name(static_cast<tag_t>(p->view_tag), p->name)) != 0)
        return true;
    print_debug_message("INFO : cycling views (gco %d) itag %d, ViewName '%s'\n", p->view_id,
                        p->view_tag, p->name);
    // The work view is set before anything is asked of NX about the view, and a failure leaves the
    // view with no states recorded by this pass.
    if (!make_work_view(*p)) return false;
    hide_components(*p);
    int count = 0;
    int* visible = nullptr;
    list_vis_objects_in_view(p->view_id, static_cast<tag_t>(p->view_tag), p->name, &count, &visible,
                             p->slots, p->num);
    if (count > 0) {
        // The mask builder looks tags up with a sorted-key search, so the list has to be in order
        // before it is handed over.
        sort_ints(visible, count);
        print_debug_message("INFO : there are %d visible objects in view %d '%s'\n", count,
                            p->view_id, p->name);
        // Bodies are blanked before the mask is built because the mask reads the hidden rows
        // written here and by hide_components. In the other order a body blanked in this pass
        // could still be marked visible.
        blank_hidden_bodies(*p);
        build_view_ent_vis_bitmask(p->num, p->slots, p->view_id, p->name, count, visible);
    }
    // Done for a view with no visible objects too, although such a view gets no mask.
    record_disclosure(*p);
    std::free(visible);
    return true;
}

// ---- the bit mask

// What one view's mask is built from.
struct Mask_Build {
    GCO_Data* slots = nullptr;
    int num = 0;
    int view_id = 0;
    int view_tag = 0;
    const char* name = "";
    // Sorted NX tags of the objects shown, owned by the caller; listed() relies on the order.
    const int* visible = nullptr;
    int count = 0;
    std::vector<int> flags;
    bool has_layer_mask = false;
    View_Bits bits;
};

// Tag 0 stands for no NX object and is never looked up, so slots without a tag cannot match.
bool listed(const Mask_Build& b, int tag)
{
    int index = 0;
    return tag != 0 && find_sorted_key(tag, b.visible, b.count, &index) == 0;
}

// Layers count from 1 and flags from 0: layer 5 is read from flags[4]. Layer 0, negative layers
// and layers past the last flag read as not shown.
bool layer_flag_set(const Mask_Build& b, int layer)
{
    return layer >= 1 && layer <= static_cast<int>(b.flags.size()) && b.flags[layer - 1] == 1;
}

// Whether the usage letter lets the slot take part.
bool candidate(const GCO_Data& slot)
{
    const GCO_Header* h = slot.header;
    if (h == nullptr || h->realm != GCO_REALM_MODEL || h->visible != DRAFT_YES ||
        h->entity_type == GCO_VIEW_3D)
        return false;
    // Normal usage admits any entity type that got this far. Serving usage admits dittos, and
    // dimension2 slots only when assembly PMI is being read; any other usage letter is out.
    if (h->usage == DRAFT_USAGE_NORMAL) return true;
    if (h->usage != DRAFT_USAGE_SERVING) return false;
    if (h->entity_type == GCO_DITTO) return true;
    return h->entity_type == GCO_DIMENSION2 && addin_options.view.read_assy_pmi != 0;
}

// A dimension2 NX lists for the view, by its own tag or through its PMI occurrence pair.
bool pmi_listed(const Mask_Build& b, int tag)
{
    if (listed(b, tag)) return true;
    // Either tag of a pair stands for the other. With a pair of occurrence 900 and prototype 300,
    // a dimension2 tagged 300 counts as listed when NX lists only 900. A tag may occur in several
    // pairs, so the search goes on after a pair that is not listed.
    for (const Pmi_Occurrence& pair : nx_reader_state.pmi_occurrences) {
        const int occurrence = static_cast<int>(pair.occurrence);
        const int prototype = static_cast<int>(pair.prototype);
        if (occurrence != tag && prototype != tag) continue;
        if (listed(b, occurrence) || listed(b, prototype)) return true;
    }
    return false;
}

// Undecided leaves the answer to what NX lists; the other two are final for entity_shown.
enum Row_Decision { ROWS_UNDECIDED, ROWS_VISIBLE, ROWS_HIDDEN };

// What the entity's own view rows say of this view.
Row_Decision decide_by_rows(const Mask_Build& b, int id)
{
    bool other_view_dependent = false;
    int row = -1;
    while (find_next_attribute(b.slots, id, GCO_ATTR_3D_VIEW_VIS_CODE, &row) == 0) {
        int32_t v[VIEW_VIS_VALUE_COUNT] = {};
        if (!read_view_vis_row(b.slots, id, row, v)) continue;
        // A row for this very view, matched by both gco id and tag, settles the matter at once,
        // whatever rows for other views were met before it.
        if (v[0] == b.view_id && v[1] == b.view_tag)
            return v[2] > VIEW_VIS_HIDDEN ? ROWS_VISIBLE : ROWS_HIDDEN;
        if (v[0] < 0 || v[0] >= b.num || !slot_of_type(b.slots[v[0]], GCO_VIEW_3D)) {
            print_debug_message("INFO : KW_GCO_OBJ_3D_VIEW_VIS attr gco_id = %d is not a view\n",
                                v[0]);
            continue;
        }
        // The entity is remembered as belonging to another view, but the loop goes on, since a
        // later row may still name this one.
        if (b.slots[v[0]].header->usage == DRAFT_USAGE_NORMAL && v[2] == VIEW_VIS_VIEW_DEPENDENT)
            other_view_dependent = true;
    }
    // An entity that is view-dependent elsewhere is hidden here unless it has a row of its own for
    // this view. With views in slots 40 and 41 and a single view-dependent row for 40, the answer
    // for 41 is hidden.
    return other_view_dependent ? ROWS_HIDDEN : ROWS_UNDECIDED;
}

// A PMI entity NX lists: shown when already linked to the view, else when its layer is shown
// (then linked both ways, once each).
bool pmi_shown(const Mask_Build& b, int id, int layer)
{
    if (nx_has_int_attribute_value(b.slots, id, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, b.view_id) ==
        NX_INT_ATTRIBUTE_HELD)
        return true;
    // The layer is tested only when the view has a layer mask. This comes before the links are
    // added, so an entity on a layer not shown is not linked to the view.
    if (b.has_layer_mask && !layer_flag_set(b, layer)) return false;
    // Each direction is checked on its own, and a row is added only on the answer 0, so a link
    // already present one way is not doubled.
    if (nx_has_int_attribute_value(b.slots, id, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, b.view_id) == 0)
        add_int_attribute_k_u(b.slots, id, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, VIEW_VISIBLE_PMI_NAME,
                              b.view_id, ATTR_KNOWN);
    if (nx_has_int_attribute_value(b.slots, b.view_id, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, id) == 0)
        add_int_attribute_k_u(b.slots, b.view_id, GCO_ATTR_VIEW_VISIBLE_PMI_CODE,
                              VIEW_VISIBLE_PMI_NAME, id, ATTR_KNOWN);
    return true;
}

// Recorded rows outrank NX's list: an entity recorded as hidden stays out even when NX lists it,
// and one recorded as visible needs no listing. PMI links are therefore added only when the rows
// leave the question open.
bool entity_shown(const Mask_Build& b, int id)
{
    const GCO_Data& slot = b.slots[id];
    const int layer = slot.header->layer_number;
    const bool is_ditto = slot.header->entity_type == GCO_DITTO;
    const bool pmi = slot.header->entity_type == GCO_DIMENSION2 && pmi_listed(b, slot.he_id);
    const Row_Decision rows = decide_by_rows(b, id);
    if (rows != ROWS_UNDECIDED) return rows == ROWS_VISIBLE;
    if (pmi) return pmi_shown(b, id, layer);
    // A ditto may hold its tag negated in tg_id: a tg_id of -512 is looked up as 512, while zero
    // or a positive tg_id is not tried.
    return listed(b, slot.he_id) || (is_ditto && -slot.tg_id > 0 && listed(b, -slot.tg_id));
}

void mark_shown_entities(Mask_Build* b)
{
    const bool original = addin_options.assembly.use_assy_original_layer != 0;
    for (int id = 0; id < b->num; ++id) {
        if (!candidate(b->slots[id]) || !entity_shown(*b, id)) continue;
        const int layer = b->slots[id].header->layer_number;
        // Being shown is not enough, the layer must be on in the view too. The exception is the
        // component original layer, which passes without a flag when the assembly option keeps
        // original layers.
        if ((layer == COMPONENT_ORIGINAL_LAYER && original) || layer_flag_set(*b, layer))
            mark_entity_visible_in_view(b->slots, b->num, id, b->view_id, b->name, b->bits,
                                        b->flags.data(), static_cast<int>(b->flags.size()));
    }
}

// Routes the results past the empty-list case through one place, so that any failure of the mask
// also marks the whole read as failed.
int end_mask(int result)
{
    if (result != 0) run_status.read_status = RUN_STATUS_FAILED;
    return result;
}

} // namespace

int build_view_ent_vis_bitmask(int num, GCO_Data* slots, int view_id, const char* name, int count,
                               const int* visible)
{
    // No visible objects is a success without a mask, and it is answered before the other
    // arguments are checked.
    if (count <= 0 || visible == nullptr) return 0;
    if (slots == nullptr || view_id < 0 || view_id >= num) return end_mask(-1);
    Mask_Build b;
    b.slots = slots;
    b.num = num;
    b.view_id = view_id;
    b.view_tag = slots[view_id].he_id;
    b.name = name == nullptr ? "" : name;
    b.visible = visible;
    b.count = count;
    std::vector<unsigned char> zeros;
    try {
        b.has_layer_mask = view_3d_layer_flags(slots, view_id, &b.flags);
        // One byte more than num / 8 leaves room for a bit past the last slot: 16 slots take 3
        // bytes, bits 0 to 15 for the slots and bit 16 beyond them. All bits start clear, so a
        // slot not marked later reads as not visible.
        zeros.assign(static_cast<size_t>(num) / 8 + 1, 0);
    } catch (const std::bad_alloc&) {
        return end_mask(-1);
    }
    GCO_Attributes* record =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_MASK_CODE, ATTR_KNOWN,
                          VIEW_ENT_VIS_BITMASK_NAME, 'i', 2, num, zeros.data());
    if (record == nullptr || record->count != 1) {
        print_error_message("Error creating view attribute ENTITY VISIBILITY DATA\n");
        free_attributes(&record);
        return end_mask(-1);
    }
    // Marking works on the bits of the record's row, so it has to be finished before the record is
    // attached to the view below.
    b.bits = view_bits_of_row(record->rows[0]);
    print_read_message("\n");
    print_read_message(
        " Processing Visible Objects in View '%s' based on entity AND layer visibility\n", b.name);
    print_debug_message("All objects listed below are VISIBLE in this view\n");
    print_read_message("\n");
    mark_shown_entities(&b);
    const int attached = add_attribute_record(slots, view_id, record);
    // The record is freed here whether or not it could be attached.
    free_attributes(&record);
    if (attached != 0) {
        print_error_message("Error creating view attribute ENTITY VISIBILITY DATA\n");
        return end_mask(-1);
    }
    return 0;
}

int process_3d_view_dep_ents(GCO_Data* slots, int first, int num)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin process_3d_view_dep_ents\n");
    View_Pass p;
    p.slots = slots;
    // Without slots the count is taken as 0, so both loops are empty and the result is 0.
    p.num = slots == nullptr ? 0 : num;
    // Dittos are collected once for all views and from slot 0, not from first, because a body's
    // ditto may lie before the first view examined.
    for (int id = 0; id < p.num; ++id)
        if (slot_of_type(slots[id], GCO_DITTO) && slots[id].he_id > 0) p.dittos.push_back(id);
    for (int id = std::max(first, 0); id < p.num; ++id) {
        if (!slot_of_type(slots[id], GCO_VIEW_3D) || slots[id].he_id <= 0) continue;
        p.view_id = id;
        p.view_tag = slots[id].he_id;
        p.name[0] = '\0';
        if (!process_view(&p)) {
            // The views left are not processed: the model lacks what they show.
            run_status.read_status = RUN_STATUS_FAILED;
            if (tracing) print_info_message("DEBG : End process_3d_view_dep_ents [-1]\n");
            return -1;
        }
    }
    if (tracing) print_info_message("DEBG : End process_3d_view_dep_ents\n");
    return 0;
}
