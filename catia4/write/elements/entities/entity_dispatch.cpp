/*
 * Runs one write pass over a gco block, for the members of a detail or for the model, and sends
 * the selected entities to the writer their type has in kind_rows. Around the writer come the
 * pending name, the view block, the log line, the tg_id mapping, the colour and the counts; the
 * pending state is cleared before the next entity. A detail pass first swaps the shared address
 * lists of catia_output_model for the detail's own, and at its end links them into T5 and puts the
 * model's lists back. The opening, the entities, the solide chain header and the closing must run
 * in that order, because the closing links what the earlier steps registered.
 */
#include "catia4/write/elements/entities/entity_dispatch.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/entities/ditto_elements.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/elements/entities/entity_writers.h"
#include "catia4/write/elements/entities/solid_entity_writers.h"
#include "catia4/write/entity_masks.h"
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/tgid_map.h"
#include "catia4/write/write_settings.h"
#include "gco/store/csg_records.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int DEBUG_SOLIDS = 4;
constexpr int DEBUG_DISPATCH = 1234;
constexpr char MODEL_REALM = 'm';
constexpr char DRAWING_REALM = 'd';
constexpr char MODEL_USAGE = 'n';
constexpr char DETAIL_USAGE = 'g';
constexpr int SOLID_COUNTED_FAILURES[] = {-99, -5};
constexpr int WRITE_CONTEXT = 0;

// ---- the model's lists 0 and 1, kept aside while details are written

struct Saved_Lists {
    // Stays true from the first detail until a model pass ends; begin_detail_lists_catia takes new
    // copies only while it is false or when the T5 path differs.
    bool taken = false;
    std::string model; // the T5 stream they were taken from: a new model takes its own
    std::vector<int32_t> entries[2];
};
Saved_Lists saved_lists;

// Room for n entries in the list.
bool list_room(int row, int n)
{
    // Growth is repeated until the capacity reaches n, since one call need not be enough; a null
    // return means no memory and ends the attempt.
    while (catia_output_model.lists[row].capacity < n)
        if (grow_element_list_catia(row) == nullptr) return false;
    return true;
}

// Overwrites the list from entry 0 without looking at its capacity, so list_room must have
// succeeded for at least as many entries. last is an index: two entries leave it at 1. The linking
// fields go back to their start values, as nothing of the new entries has been linked yet.
void set_list(int row, std::initializer_list<int32_t> entries)
{
    Catia_Address_List& l = catia_output_model.lists[row];
    int i = 0;
    for (int32_t e : entries) l.entries[i++] = e;
    l.last = i - 1;
    l.next_to_link = 0;
    l.ring_for_last = -2;
}

// ---- one entity

struct Entity_Outcome {
    // 0 means no element was made and -1 that no writer took the entity. Only an address above 0
    // together with result 0 makes finish_entity map, colour and count it.
    int32_t element = 0;
    int result = 0;
    const char* name = "";
};

// The running state of one pass. It holds the caller's pass by reference, so it must not outlive
// it, and its counts reach the caller's totals only when the pass ends.
struct Pass_State {
    const Catia_Write_Pass& pass;
    int written = 0;
    int errors = 0;
    bool views_on = false;
};

// Does not check the id: selected() does so for the entities of the pass, and write_csg for the
// members it reaches by itself.
GCO_Data* slot_at(const Pass_State& s, int id)
{
    return &s.pass.block->gco_data[id];
}

// Needs a slot with a header, which selected() has established before a writer runs.
bool model_realm(const GCO_Data* slot)
{
    return slot->header->realm == MODEL_REALM;
}

// The DET address of a detail in the table (the last entry wins); 0 when absent.
int32_t det_address_of(const Pass_State& s, int detail_id)
{
    int32_t address = 0;
    if (s.pass.details != nullptr)
        for (const Catia_Detail_Table_Entry& e : *s.pass.details)
            if (e.gco_id == detail_id) address = e.det_address;
    return address;
}

// Does nothing in a detail pass, with view visibility off or without view lists. It must run
// before the writer; clear_entity_state drops what is pending afterwards, so one entity's views do
// not pass to the next.
void visibility_step(const Pass_State& s, int id)
{
    if (s.pass.kind == CATIA_PASS_MODEL && s.views_on && s.pass.views != nullptr)
        build_view_visibility_block_catia(s.pass.block, id, *s.pass.views);
}

void trim_step(const Pass_State& s, int id)
{
    if (s.pass.kind == CATIA_PASS_MODEL && s.views_on && s.pass.views != nullptr)
        build_view_trim_block_catia(s.pass.block, s.pass.block->num_ents, id, *s.pass.views);
}

// The faces a solid split by "split_brep" left as elements of their own, when the solid made no
// element of its own: they are what was written of it.
int split_faces_written(int32_t element)
{
    // With element 0 and 6 split faces this gives 6; with element 120 it gives 0, because
    // finish_entity counts the solid itself. The shared counter is reset in both cases, so the
    // faces cannot be counted again for a later solid.
    const int faces = element <= 0 ? catia_split_brep_faces : 0;
    catia_split_brep_faces = 0;
    return faces;
}

// An entity outside the model realm is dropped with a warning and one masked off silently, both
// with result 0, so neither counts as an error.
void write_brep(Pass_State& s, int id, Entity_Outcome& o)
{
    GCO_Data* slot = slot_at(s, id);
    if (!model_realm(slot)) {
        print_warn_message("Warning - Solid id %d not model realm ignored\n", id);
        return;
    }
    if (catia_write_settings.masks.entity[CATIA_MASK_BREP] == 0) return;
    visibility_step(s, id);
    if (debug_level == DEBUG_SOLIDS) print_debug_message("DEBUG brep %d %d\n", o.result, o.element);
    // Cleared before the call so that faces left from an earlier writer are not added to this
    // solid.
    catia_split_brep_faces = 0;
    o.result = catia_solid_writers.solide(WRITE_CONTEXT, s.pass.block, id, &o.element);
    if (debug_level == DEBUG_SOLIDS) print_debug_message("DEBUG brep %d %d\n", o.element, o.result);
    if (o.result == 0 && o.element > 0) print_validation_props_catia(s.pass.block, id, o.element);
    if (o.result == 0) s.written += split_faces_written(o.element);
    // These failures count the solid as written as well as failed, so the written count is not a
    // count of elements made.
    for (int code : SOLID_COUNTED_FAILURES)
        if (o.result == code) {
            ++s.written;
            ++s.errors;
        }
}

// Does its own mapping and counting instead of leaving them to finish_entity, because an open
// solid with result 0 counts as written even when it gives no element address.
void write_open_solid(Pass_State& s, int id, Entity_Outcome& o)
{
    GCO_Data* slot = slot_at(s, id);
    if (!model_realm(slot)) return;
    visibility_step(s, id);
    o.result = catia_solid_writers.open_solid(WRITE_CONTEXT, s.pass.block, id, &o.element);
    if (o.result == 0 && o.element > 0) {
        print_validation_props_catia(s.pass.block, id, o.element);
        slot->tg_id = map_catia_tgid(id, o.element);
    }
    // Cleared after the mapping so that finish_entity does not map, colour or count the solid a
    // second time.
    o.element = 0;
    // A refused open solid (a face of it not written) is an error, not an entity written.
    if (o.result == 0) ++s.written;
}

void write_csg(Pass_State& s, int id, Entity_Outcome& o)
{
    if (catia_write_settings.routed == CATIA_ROUTED_OFF) {
        // A non-zero result that does not end the pass: write_candidates counts one error and goes
        // on with the next entity.
        o.result = CATIA_CSG_NOT_WRITTEN;
        print_error_message("ERROR : CSG write NOT available\n");
        o.element = -1;
        return;
    }
    const auto* csol = static_cast<const GCO_Csol*>(slot_at(s, id)->entity);
    // Without operations there is nothing to write; result and element stay 0, so the solid is
    // neither counted nor an error.
    if (csol == nullptr || csol->ops == nullptr) return;
    // Only all-routed CSG solids are written; any other is refused, and counted so.
    for (int i = 0; i < csol->num_ops; ++i)
        if (csol->ops[i].code != 0) {
            print_info_message("Info - CSG solid id %d is not all routed: not written\n", id);
            o.result = CATIA_CSG_NOT_WRITTEN;
            return;
        }
    for (int i = 0; i < csol->num_ops; ++i) {
        // The gco id of the operation's routed member. Id 0 counts as no member, and ids outside
        // the block are skipped because slot_at would index past the table.
        const int member = csol->ops[i].left;
        if (member == 0 || member < 0 || member >= s.pass.block->num_ents) continue;
        int32_t element = 0;
        catia_split_brep_faces = 0;
        // The returned result is not used; whether the member was written is judged by its element
        // address alone, and the log gets 0 as the result.
        catia_solid_writers.routed(WRITE_CONTEXT, s.pass.block, member, &element);
        s.written += split_faces_written(element);
        GCO_Data* m = slot_at(s, member);
        log_entity_written_catia(member, m->he_id, element, 0, o.name);
        if (element <= 0) continue;
        // Members are mapped, coloured and counted here since finish_entity sees only the id of
        // the CSG solid.
        m->tg_id = map_catia_tgid(member, element);
        if (attach_colour_catia(s.pass.block, member, element) != 0) ++s.errors;
        ++s.written;
    }
    // The CSG solid has no element of its own; 0 keeps finish_entity from counting it on top of
    // its members.
    o.element = 0;
}

// Shared by dittos and groups: a group is its own detail, looked up under its own id, while a
// ditto names its detail in its record.
void write_ditto(Pass_State& s, int id, Entity_Outcome& o, bool group)
{
    GCO_Data* slot = slot_at(s, id);
    // A ditto without its record (the neutral file's mark of one whose detail is missing) names
    // no detail: refused like one whose detail was not written, also where no detail is written
    // (off_ditto explodes the others and leaves it, having nothing to explode).
    const auto* ditto = static_cast<const GCO_Ditto*>(slot->entity);
    const bool no_record = !group && ditto == nullptr;
    // With no details written, dittos that have a record and all groups are passed over with
    // result 0, not refused.
    if (!s.pass.details_written && !no_record) return;
    if (slot->header->realm == DRAWING_REALM) {
        // A ditto of the drawing realm is not written; only with validation on does its tg_id get
        // a mark that tells this from a ditto not reached.
        if (catia_write_settings.validate) slot->tg_id = CATIA_TGID_DRAWING_REALM;
        return;
    }
    if (!model_realm(slot)) return;
    if (no_record) {
        report_recordless_ditto_catia(id);
        o.result = CATIA_NO_DETAIL;
        return;
    }
    const int detail = group ? id : ditto->detail_id;
    const int32_t det = det_address_of(s, detail);
    // The address is 0 when the detail is not in the table or there is no table. The refusal
    // counts as an error but does not end the pass.
    if (det <= 0) {
        o.result = CATIA_NO_DETAIL;
        return;
    }
    o.result = group ? wr_group_entity_catia(s.pass.block, id, det, &o.element)
                     : wr_ditto_entity_catia(s.pass.block, id, det, &o.element);
}

bool one_text(const GCO_Data* slot)
{
    const auto* d = static_cast<const GCO_Dimension2*>(slot->entity);
    return d != nullptr && d->ntext == 1;
}

// A curve's writer, then the line type and thickness of its display attribute.
template <int (*Write)(GCO_Data*, int32_t*)>
int write_curve(Pass_State& s, int id, int32_t* element)
{
    const int result = Write(slot_at(s, id), element);
    // Runs after the writer because it stores on the element just made. Its return value is
    // dropped: a failure has already been reported there and does not turn the curve into an
    // error.
    apply_line_attributes_catia(*element, s.pass.block, id);
    return result;
}

template <int (*Write)(GCO_Data*, int32_t*)>
int write_slot(Pass_State& s, int id, int32_t* element)
{
    return Write(slot_at(s, id), element);
}

int write_pcurve(Pass_State& s, int id, int32_t* element)
{
    const int result =
        wr_curve_entity_catia(slot_at(s, id), catia_write_settings.nurbs_output, element);
    apply_line_attributes_catia(*element, s.pass.block, id);
    return result;
}

int write_psurface(Pass_State& s, int id, int32_t* element)
{
    return wr_surface_entity_catia(slot_at(s, id), catia_write_settings.nurbs_output, element);
}

int write_text(Pass_State& s, int id, int32_t* element)
{
    return wr_text_entity_catia(s.pass.block, id, element);
}

int write_face(Pass_State& s, int id, int32_t* element)
{
    // The face writer needs a place for a second address, which this pass does not use.
    int32_t copy = 0;
    return catia_solid_writers.face(WRITE_CONTEXT, s.pass.block, id, 0, element, &copy);
}

int write_fsol(Pass_State& s, int id, int32_t* element)
{
    return catia_solid_writers.fsol(WRITE_CONTEXT, slot_at(s, id), element);
}

// The writer's result is not taken, so o.result stays 0 and the element address decides: above 0
// finish_entity maps and counts it, otherwise the split faces are counted here. With routed output
// off it returns silently, where write_csg reports an error.
void write_psol(Pass_State& s, int id, Entity_Outcome& o)
{
    if (catia_write_settings.routed == CATIA_ROUTED_OFF) return;
    catia_split_brep_faces = 0;
    catia_solid_writers.routed(WRITE_CONTEXT, s.pass.block, id, &o.element);
    s.written += split_faces_written(o.element);
}

void write_dimension_text(Pass_State& s, int id, Entity_Outcome& o)
{
    const GCO_Data* slot = slot_at(s, id);
    // A dimension is written as a text only when it holds exactly one; others are left out without
    // an error.
    if (!model_realm(slot) || !one_text(slot) || catia_write_settings.ignore_model_text) return;
    visibility_step(s, id);
    o.result = wr_text_entity_catia(s.pass.block, id, &o.element);
}

void write_plain_ditto(Pass_State& s, int id, Entity_Outcome& o)
{
    write_ditto(s, id, o, false);
}

void write_group(Pass_State& s, int id, Entity_Outcome& o)
{
    write_ditto(s, id, o, true);
}

// VIEW_WHOLE leads to visibility_step and VIEW_TRIM to trim_step before the row's writer. Rows
// with an own function carry VIEW_NONE, as write_entity does not look at the view for them.
enum View_Step { VIEW_NONE, VIEW_WHOLE, VIEW_TRIM };

// The type table: a row's writer runs for entities of the model realm after
// its view step; a row with rules of its own has `own` instead.
struct Kind_Row {
    int type;
    const char* name;
    View_Step view;
    // Exactly one of write and own is set in each row: write_entity tries own first and then calls
    // write without testing it for null.
    int (*write)(Pass_State&, int, int32_t*);
    void (*own)(Pass_State&, int, Entity_Outcome&);
};

// A new kind needs a row here. The types must differ, since the search in write_entity runs to the
// end and a later row with the same type would win.
const Kind_Row kind_rows[] = {
    {GCO_POINT, "point", VIEW_WHOLE, write_slot<wr_point_entity_catia>, nullptr},
    {GCO_CONIC, "conic", VIEW_TRIM, write_curve<wr_conic_entity_catia>, nullptr},
    {GCO_STRING, "string", VIEW_TRIM, write_curve<wr_string_entity_catia>, nullptr},
    {GCO_TEXT, "text", VIEW_NONE, write_text, nullptr},
    {GCO_PCURVE, "curve", VIEW_TRIM, write_pcurve, nullptr},
    {GCO_PSURFACE, "surface", VIEW_WHOLE, write_psurface, nullptr},
    {GCO_TCYLINDER, "tcyl", VIEW_WHOLE, write_slot<wr_tcyl_entity_catia>, nullptr},
    {GCO_SREVOLUTION, "srev", VIEW_WHOLE, write_slot<wr_srev_entity_catia>, nullptr},
    {GCO_ESPACE, "axis", VIEW_NONE, write_slot<wr_axis_entity_catia>, nullptr},
    {GCO_PLANE, "plane", VIEW_WHOLE, write_slot<wr_plane_entity_catia>, nullptr},
    {GCO_FACE, "face", VIEW_NONE, write_face, nullptr},
    {GCO_BREP, "solide", VIEW_NONE, nullptr, write_brep},
    {GCO_OPEN_SOLID, "opensol", VIEW_NONE, nullptr, write_open_solid},
    {GCO_FSOL, "fsolid", VIEW_NONE, write_fsol, nullptr},
    {GCO_PSOL, "routed", VIEW_NONE, nullptr, write_psol},
    {GCO_CSOL, "routed", VIEW_NONE, nullptr, write_csg},
    {GCO_DITTO, "ditto", VIEW_NONE, nullptr, write_plain_ditto},
    {GCO_DIMENSION2, "text", VIEW_NONE, nullptr, write_dimension_text},
    {GCO_CST, "cst", VIEW_NONE, write_slot<wr_cst_entity_catia>, nullptr},
    {GCO_GROUP, "group", VIEW_NONE, nullptr, write_group},
};

// The writer of the entity's kind; a kind not in the table gives element -1.
void write_entity(Pass_State& s, int id, Entity_Outcome& o)
{
    const int type = slot_at(s, id)->header->entity_type;
    const Kind_Row* row = nullptr;
    for (const Kind_Row& r : kind_rows)
        if (r.type == type) row = &r;
    if (row == nullptr) {
        // The result stays 0, so an unknown kind is not counted as an error; -1 also keeps it from
        // being mapped or counted as written.
        o.element = -1;
        return;
    }
    o.name = row->name;
    if (row->own != nullptr) {
        row->own(s, id, o);
        return;
    }
    // This realm test covers rows with a write function; own functions make their own, as some of
    // them warn, mark or refuse instead of returning quietly.
    if (!model_realm(slot_at(s, id))) return;
    if (row->view == VIEW_WHOLE) visibility_step(s, id);
    if (row->view == VIEW_TRIM) trim_step(s, id);
    o.result = row->write(s, id, &o.element);
}

// The tail: log, tg_id, colour, count.
void finish_entity(Pass_State& s, int id, const Entity_Outcome& o)
{
    GCO_Data* slot = slot_at(s, id);
    log_entity_written_catia(id, slot->he_id, o.element, o.result, o.name);
    // Both conditions are needed: writers that count for themselves return result 0 with an
    // element of 0 or less.
    if (o.result == 0 && o.element > 0) {
        slot->tg_id = map_catia_tgid(id, o.element);
        // A facet solid gets its colour here only with no_facet_colour on; other kinds get theirs
        // regardless. A colour that cannot be stored adds an error, but the entity still counts as
        // written.
        const bool facets = slot->header->entity_type == GCO_FSOL;
        if (!facets || catia_write_settings.no_facet_colour)
            if (attach_colour_catia(s.pass.block, id, o.element) != 0) ++s.errors;
        ++s.written;
    }
    // The mark is set in place of a mapped address, as no usable element came of the entity; the
    // loop counts the error from the same result.
    if (o.result == CATIA_ELEMENT_TOO_SHORT) slot->tg_id = CATIA_TGID_TOO_SHORT;
}

// The id is tested before the slot is read, because a detail's member list is taken as it stands
// and may name ids outside the block. The header must be known to exist before usage and mask are
// looked at.
bool selected(const Pass_State& s, int id)
{
    if (id < 0 || id >= s.pass.block->num_ents) return false;
    const GCO_Data* slot = slot_at(s, id);
    if (slot->he_id < 0 || slot->header == nullptr) return false;
    const char usage = s.pass.kind == CATIA_PASS_DETAIL ? DETAIL_USAGE : MODEL_USAGE;
    return slot->header->usage == usage && entity_in_mask_catia(slot) != 0;
}

// Gives a detail's members in their stored order, or for the model the ids from 0 upwards. An
// invalid detail id or a detail without a record or members gives an empty list.
std::vector<int> candidates(const Catia_Write_Pass& pass)
{
    std::vector<int> ids;
    if (pass.kind == CATIA_PASS_DETAIL) {
        if (pass.detail_id < 0 || pass.detail_id >= pass.block->num_ents) return ids;
        const auto* d = static_cast<const GCO_Detail*>(pass.block->gco_data[pass.detail_id].entity);
        if (d != nullptr && d->ents != nullptr) ids.assign(d->ents, d->ents + d->num_ents);
        return ids;
    }
    for (int id = 0; id < pass.block->num_ents; ++id) ids.push_back(id);
    return ids;
}

// Without this an entity that has no TAG or no views could take over the name or view blocks of
// the one before it.
void clear_entity_state()
{
    catia_output_model.pending_name_length = 0;
    catia_output_model.pending_name[0] = '\0';
    clear_pending_views_catia();
}

// A limit of 0 means none. With a limit of 5 the fifth error stops the pass before the next
// entity; a negative limit is met at once, so no entity is written.
bool limit_reached(const Pass_State& s)
{
    const int limit = catia_write_settings.max_nerr;
    return limit != 0 && s.errors >= limit;
}

// The entities of the pass; the last writer's result.
int write_candidates(Pass_State& s)
{
    int last = 0;
    for (int id : candidates(s.pass)) {
        // An interrupt or a request to stop: the write ends after the entity before.
        if (limit_reached(s) || pending_stop_request() != 0) break;
        if (!selected(s, id)) continue;
        GCO_Data* slot = slot_at(s, id);
        if (debug_level == DEBUG_DISPATCH)
            print_debug_message("DEBUG i %d type %d\n", id, slot->header->entity_type);
        // The name must be pending before the writer runs, as the elements made for this entity
        // take their identifier from it.
        if (catia_write_settings.use_tag) set_ident_from_name_catia(s.pass.block, id);
        Entity_Outcome o;
        write_entity(s, id, o);
        finish_entity(s, id, o);
        clear_entity_state();
        // Only the latest result is kept: results -9 and then 0 return 0, and the earlier failure
        // shows in the error count alone.
        last = o.result;
        // A full model takes nothing more, whatever code its writer gave.
        if (o.result == CATIA_PASS_FATAL || o.result == CATIA_APPEND_FAILED ||
            o.result == CATIA_DETAIL_LISTS_FAILED || catia_output_model.full != CATIA_NOT_FULL)
            break;
        if (o.result != 0) ++s.errors;
    }
    return last;
}

} // namespace

void report_recordless_ditto_catia(int id)
{
    print_error_message("Error - ditto gco id %d has no detail record: not written\n", id);
}

int begin_detail_lists_catia(int32_t set, int32_t det, int32_t axs)
{
    Catia_Output_Model& m = catia_output_model;
    // The T5 path serves as the mark of the model the copies belong to.
    const std::string model = catia_stream_path(CATIA_T5);
    // The copies are taken at the first detail only. If a detail's close fails, the lists still
    // hold that detail's entries, and copying them again would lose the model's.
    if (!saved_lists.taken || saved_lists.model != model) {
        saved_lists.model = model;
        for (int row = 0; row < 2; ++row) {
            const Catia_Address_List& l = m.lists[row];
            // last is the index of the final entry, so last 4 copies five entries and an empty
            // list with last -1 copies none.
            saved_lists.entries[row].assign(l.entries,
                                            l.entries + (l.last + 1 > 0 ? l.last + 1 : 0));
        }
        saved_lists.taken = true;
    }
    // Room for both lists is made before either is overwritten, because set_list does not check
    // it.
    if (!list_room(CATIA_LIST_SET, 1) || !list_room(CATIA_LIST_MASTER_WORK_SPACE, 2)) return -1;
    set_list(CATIA_LIST_SET, {set});
    set_list(CATIA_LIST_MASTER_WORK_SPACE, {det, axs});
    // This list is emptied without being kept aside, so entries registered in it before a detail
    // is opened do not come back.
    Catia_Address_List& solide = m.lists[CATIA_LIST_SOLIDE];
    solide.last = -1;
    solide.next_to_link = 0;
    solide.ring_for_last = -2;
    return 0;
}

int wr_solide_chain_header_catia(int kind, int32_t det, int32_t set)
{
    // last is an index, so a header is written from two entries up; -1 (empty) and 0 (one entry)
    // give none.
    if (catia_output_model.lists[CATIA_LIST_SOLIDE].last <= 0) return 0;
    const int mode = catia_write_settings.solid_mode;
    if (mode != CATIA_SOLID_MODE_SOLIDE && mode != CATIA_SOLID_MODE_SOLIDV) return 0;
    const int status = wr_chain_header_catia(
        kind == CATIA_PASS_MODEL ? CATIA_CHAIN_MODEL : CATIA_CHAIN_DETAIL, det, set);
    // A positive status is moved above the base, so 3 becomes 493; negative ones pass unchanged.
    return status > 0 ? CATIA_CHAIN_HEADER_BASE + status : status;
}

namespace {

constexpr int CLOSE_NO_MEMORY = -1;
constexpr int CLOSE_NO_TEMPORARY = -4;
// The codes named BASE have the failing call's status added: a status of -2 gives -12 from T5 and
// -42 from the temporary file.
constexpr int CLOSE_READ_BASE = -10;
constexpr int CLOSE_LINK_BASE = -20;
constexpr int CLOSE_TEMP_WRITE = -30;
constexpr int CLOSE_TEMP_READ_BASE = -40;
constexpr int CLOSE_T5_REWRITE = -50;
constexpr int CLOSE_TEMP_CLOSE = -9;
constexpr int CLOSE_TEMP_REMOVE = -10;
constexpr int BLOCK_BYTES = 80;
constexpr int LINKED_ROWS[] = {CATIA_LIST_MASTER_WORK_SPACE, CATIA_LIST_SET, CATIA_LIST_SOLIDE};

// A chunk is a whole number of blocks, 512 times 80 or 40960 bytes, so no block is split between
// two reads.
constexpr int CHUNK_BLOCKS = 512; // blocks read and written at a time

// The byte of T5 where the block of the detail's first entry starts: the
// blocks before it hold no entry of the linked lists and stay as they are.
int64_t first_linked_byte()
{
    int64_t lowest = 0;
    for (int row : LINKED_ROWS) {
        const Catia_Address_List& l = catia_output_model.lists[row];
        for (int i = 0; i <= l.last; ++i) {
            // Entries can be negative and their magnitude is the address. Widening before the
            // negation keeps the smallest 32-bit value from overflowing.
            const int64_t a = l.entries[i] < 0 ? -int64_t(l.entries[i]) : l.entries[i];
            if (a > 0 && (lowest == 0 || a < lowest)) lowest = a;
        }
    }
    if (lowest == 0) return 0;
    // Addresses count 8-byte doublewords from 1. Address 25 starts at byte 192, and the integer
    // division takes that down to its block's start, byte 160; the divide and multiply must
    // therefore not be cancelled. With no address at all the start is 0 and the whole stream goes
    // through.
    return 8 * (lowest - 1) / BLOCK_BYTES * BLOCK_BYTES;
}

// T5 from `start` block by block (numbered from 1 in the whole stream)
// through the temporary file, each block's rings linked.
int link_through(FILE* t5, FILE* temp, int64_t start, int64_t bytes)
{
    std::vector<unsigned char> chunk(BLOCK_BYTES * CHUNK_BLOCKS);
    if (catia_fseek(t5, static_cast<long>(start), SEEK_SET) != 0)
        return CATIA_BLOCK_ERROR + CLOSE_READ_BASE;
    for (int64_t at = start; at < bytes;) {
        const int n = static_cast<int>(std::min<int64_t>(bytes - at, int64_t(chunk.size())));
        const int read = read_block_catia(chunk.data(), n, t5);
        if (read != 0) return read + CLOSE_READ_BASE;
        for (int b = 0; b < n; b += BLOCK_BYTES) {
            // The number counts from the beginning of T5, not from start: with start 160 the first
            // block handled is number 3.
            const int64_t number = (at + b) / BLOCK_BYTES + 1;
            for (int row : LINKED_ROWS) {
                const int linked = link_list_rings_catia(chunk.data() + b, number, row);
                if (linked != 0) return linked + CLOSE_LINK_BASE;
            }
        }
        // Blocks are copied whether or not a ring was linked in them, so the temporary file is a
        // complete image of T5 from start onwards.
        if (catia_fwrite(chunk.data(), 1, static_cast<size_t>(n), temp) != static_cast<size_t>(n))
            return CLOSE_TEMP_WRITE;
        at += n;
    }
    return 0;
}

// The temporary file's bytes over T5 from `start`.
int copy_back(FILE* t5, FILE* temp, int64_t start, int64_t bytes)
{
    const int64_t size = bytes - start;
    // The temporary file begins with the T5 byte at start, so the two are placed differently. A
    // positioning call is also what the C library requires between writing a stream and reading
    // it.
    if (catia_fseek(temp, 0, SEEK_SET) != 0 ||
        catia_fseek(t5, static_cast<long>(start), SEEK_SET) != 0)
        return CLOSE_TEMP_READ_BASE + CATIA_BLOCK_ERROR;
    // At least one byte is asked for, so that null means lack of memory and not an empty range.
    auto* all =
        static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(size > 0 ? size : 1), 1));
    if (all == nullptr) return CLOSE_NO_MEMORY;
    // The length is passed as an int, so a larger range is refused. The whole range is read before
    // T5 is written, which leaves T5 unchanged when the temporary file cannot be read.
    int status =
        size > INT_MAX ? CATIA_BLOCK_ERROR : read_block_catia(all, static_cast<int>(size), temp);
    if (status != 0) {
        std::free(all);
        return status + CLOSE_TEMP_READ_BASE;
    }
    // Flushing here makes a failure of buffered output show in this status; by then T5 may be
    // partly rewritten.
    if (catia_fwrite(all, 1, static_cast<size_t>(size), t5) != static_cast<size_t>(size) ||
        catia_fflush(t5) != 0)
        status = CLOSE_T5_REWRITE;
    std::free(all);
    return status;
}

void restore_lists()
{
    for (int row = 0; row < 2; ++row) {
        const std::vector<int32_t>& saved = saved_lists.entries[row];
        const int n = static_cast<int>(saved.size());
        // Grows until one entry stays spare: ten saved entries need a capacity of eleven. An empty
        // list needs no growth.
        while (catia_output_model.lists[row].capacity <= n - 1 + 1 && n > 0)
            if (grow_element_list_catia(row) == nullptr) break;
        Catia_Address_List& l = catia_output_model.lists[row];
        for (int i = 0; i < n && i < l.capacity; ++i) l.entries[i] = saved[static_cast<size_t>(i)];
        l.last = n - 1;
        l.next_to_link = 0;
        l.ring_for_last = -2;
    }
    // The detail's solid copies have been linked by now and must not appear in the chain of the
    // next pass.
    Catia_Address_List& solide = catia_output_model.lists[CATIA_LIST_SOLIDE];
    solide.last = -1;
    solide.next_to_link = 0;
    solide.ring_for_last = -2;
}

} // namespace

int close_detail_write_catia(int64_t count_position)
{
    Catia_Output_Model& m = catia_output_model;
    // count_position is a byte offset and the word number counts from 1, so byte 400 is word 101.
    write_host_word_catia(catia_stream(CATIA_T3), catia_stream_path(CATIA_T3),
                          count_position / 4 + 1, static_cast<uint32_t>(m.record_number));
    FILE* t5 = catia_stream(CATIA_T5);
    if (t5 == nullptr || catia_fseek(t5, 0, SEEK_SET) != 0) return CLOSE_NO_TEMPORARY;
    char path[4096];
    FILE* temp = nullptr;
    if (catia_create_stream(m.temp_dir.c_str(), "catdet", path, sizeof path, &temp) != 0) {
        // T5 was moved to its start above and goes back to its end, where later records are
        // appended.
        catia_fseek(t5, 0, SEEK_END);
        return CLOSE_NO_TEMPORARY;
    }
    // t5_counter is the address of the next free doubleword, so a counter of 101 means 800 bytes.
    // The product is formed in 64 bits.
    const int64_t bytes = 8 * int64_t(m.t5_counter - 1);
    const int64_t start = first_linked_byte();
    // All linking happens in the temporary file first, so a failure while linking leaves T5 as it
    // was.
    int status = link_through(t5, temp, start, bytes);
    if (status == 0) status = copy_back(t5, temp, start, bytes);
    catia_fseek(t5, 0, SEEK_END);
    // Closing and removing are tried after a failure too, but the first failure's code is the one
    // returned.
    if (catia_fclose(temp) != 0 && status == 0) status = CLOSE_TEMP_CLOSE;
    if (catia_remove(path) != 0 && status == 0) status = CLOSE_TEMP_REMOVE;
    // After a failure the lists stay the detail's and the model's copies remain in saved_lists.
    if (status != 0) return status;
    restore_lists();
    return 0;
}

int wr_gco_entities_catia(const Catia_Write_Pass& pass, int* written, int* errors)
{
    Pass_State s{pass};
    s.views_on = catia_view_visibility_on();
    // Leaves before the counts are added, so the caller's totals are unchanged when the lists
    // cannot be opened.
    if (pass.kind == CATIA_PASS_DETAIL &&
        begin_detail_lists_catia(pass.set, pass.det, pass.axs) != 0)
        return CATIA_DETAIL_LISTS_FAILED;
    int result = write_candidates(s);
    // The message is for a positive limit only; a negative one stops the pass without it.
    if (limit_reached(s) && catia_write_settings.max_nerr > 0)
        print_error_message("Error Maximum number of errors exceeded\n");
    // Comes after the entities, which fill the solide list, and before the closing, which links
    // that list and empties it. A failure is reported but does not change the pass result.
    const int chain = wr_solide_chain_header_catia(pass.kind, pass.det, pass.set);
    if (chain != 0) print_error_message("Error %d writing solide chain header entity\n", chain);
    if (pass.kind == CATIA_PASS_DETAIL) {
        // The detail must have been mapped before its pass, as the position of its count word is
        // derived from its tg_id.
        const int32_t tg = pass.block->gco_data[pass.detail_id].tg_id;
        const int close = close_detail_write_catia(get_tgid_jele(tg));
        if (close != 0) {
            print_error_message("Close detail write error %d\n", close);
            // A failed close replaces the last writer's result, so the caller learns of it even
            // when the entities went well.
            result = close;
        }
    } else {
        // Drops the copies once the model is written, so a following model takes its own even if
        // its T5 stream has the same path.
        saved_lists = Saved_Lists{};
    }
    *written += s.written;
    *errors += s.errors;
    return result;
}
