/*
 * Walks the annotations of a model and turns them into slots of the GCO block. The pass filters
 * elements by earlier reads, masks and required planes, then calls read_ann_gco, which packs its
 * arguments into one Annotation and picks a reader by type. A reader fills slots at the end of the
 * block, places them in a realm and adds the colour. A failure shows both in the returned status
 * and in run_status.read_status, and the pass goes on to the next element. Draw dittos and symbols
 * enter at read_ann_gco as well, in member mode, and place the result themselves.
 */
#include "catia4/read/annotations/annotations.h"

#include <cstdlib>
#include <vector>

#include "catia4/read/annotations/draw_realm.h"
#include "catia4/read/appearance/colours.h"
#include "catia4/read/dimension2/dimension2_driver.h"
#include "catia4/read/dimensions/dimension_reader.h"
#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/drafting/arrows_areas.h"
#include "catia4/read/drafting/draft_views.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafting_index.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/drafting/drafting_slots.h"
#include "catia4/read/drafting/draw_texts.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "store_ops/transforms/entity_transforms.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// An index into the drafting defaults, so the sub-record needs at least 43 bytes to hold it.
constexpr int DECIMAL_SEPARATOR_BYTE = 42;
constexpr int NO_DRAFTING_DEFAULTS = -11;
constexpr int NO_HEADER = -2;
const int annotation_types[] = {V4_CODE_DIMENSION, V4_CODE_ANNOTATION, V4_CODE_DRAW_TEXT,
                                V4_CODE_ANNOTATION_100, V4_CODE_ANNOTATION_102};

// True at the step level alone: the test is an equality, so the dump level prints records without
// these step lines.
bool trace()
{
    return debug_level == DRAFT_DEBUG_STEPS;
}

// What one call shares between its steps.
struct Annotation {
    int model, entity, type, stype;
    // Borrowed from the caller and not freed here; null makes read_shape_record load the values
    // itself.
    const unsigned char* data;
    int length, layer, colour, bpln;
    // The block is kept rather than its slot array: slots() and num_ents() look through it at each
    // use, so they stay right after ensure_slots has grown it.
    GCO_Block* block;
    int mode, quiet;
    // These stay 1 and 0 for a member, for a plane that no view shows and for a view that cannot
    // be read.
    double view_scale = 1.0, view_angle = 0.0;
    GCO_Data* slots() const { return block->gco_data; }
    int& num_ents() const { return block->num_ents; }
};

// The trace that opens the reading of one annotation (format: its catia id,
// its first gco id and its plane).
void trace_start(const char* format, const Annotation& a)
{
    if (!trace()) return;
    print_debug_message("\n");
    print_message_continuation(format, a.entity, a.num_ents(), a.bpln);
}

// Reports the element and marks the whole read as failed; the calling reader still returns its own
// status.
void fail(const Annotation& a)
{
    report_entity_error(a.model, a.entity, a.type);
    run_status.read_status = 1;
}

// The scale and angle of the view that shows the plane.
void take_view_data(Annotation& a)
{
    const int view = find_view_gco(a.slots(), a.num_ents(), a.bpln);
    // That no view shows the plane is not an error: the neutral scale and angle stand.
    if (view < 0) return;
    View_Placement p;
    if (read_view_placement(a.model, a.slots()[view].he_id, &p) != 0) {
        print_error_message("Error: extracting view data for draw arrow\n");
        return;
    }
    a.view_scale = p.scale;
    a.view_angle = p.ang;
}

void move_to_draw(const Annotation& a, int slot)
{
    // A failed move is printed but alters neither the status nor num_ents, so the dimension keeps
    // its slot.
    if (move_dim_to_draw(a.model, a.slots(), slot, a.bpln) != 0)
        print_error_message("Error: moving dimension to DRAW realm\n");
}

// V4_CODE_DIMENSION has its own reader; the other type, which also needs its subtype, goes to
// dr_cat_dim_v4. Both advance num_ents themselves, which is why the new slot is found afterwards
// as the last one.
int read_dimension(const Annotation& a)
{
    trace_start("Debug: draw dim catia id %d, start gco %d, view back plane %d\n", a);
    const int status = a.type == V4_CODE_DIMENSION
                           ? dr_cat_dimension(a.model, a.entity, a.layer, DRAFT_USAGE_NORMAL,
                                              a.bpln, a.colour, &a.num_ents(), a.slots())
                           : dr_cat_dim_v4(a.model, a.entity, a.stype, a.layer, DRAFT_USAGE_NORMAL,
                                           a.bpln, a.colour, &a.num_ents(), a.slots());
    if (status != 0) {
        fail(a);
        return status;
    }
    const int id = a.num_ents() - 1;
    // In the other modes, member mode included, the slot is tied to its plane in the view realm
    // and its coordinates stay as the reader made them.
    if (a.mode == DIM_REALM_DRAW) {
        move_to_draw(a, id);
    } else {
        a.slots()[id].header->realm = GCO_REALM_VIEW;
        a.slots()[id].header->realm_id = a.bpln;
    }
    if (!a.quiet)
        log_processed_entity(a.model, a.entity, a.layer,
                             a.type == V4_CODE_DIMENSION ? "dimension" : "dimension2", id);
    add_colour_attribute(a.slots(), id, DRAFT_COLOUR_SOURCE, a.colour);
    if (debug_level == DRAFT_DEBUG_DUMPS)
        print_dimension2(static_cast<const GCO_Dimension2*>(a.slots()[id].entity));
    return 0;
}

// In the DRAW realm: on the plane's drawing, or moved into model space by the
// plane; false (the slots given back) when that cannot be done.
bool place_texts(const Annotation& a, int start)
{
    GCO_Data* s = a.slots();
    // When the plane has a drawing in the block, the texts go on it untransformed. Only without
    // one is the plane's transform fetched, and if that fails the loop below does not start.
    const bool on_drawing = drawing_exists_gco(s, a.num_ents(), a.bpln) != 0;
    Transform4x3 t;
    bool placed = on_drawing || get_bpln_transform(a.model, a.bpln, &t) == 0;
    if (placed && !on_drawing && trace()) print_debug_message("Debug: in VIEW mode\n");
    for (int id = start; placed && id < a.num_ents(); ++id) {
        // GCO_TEXT slots get the new realm but no transform, so they cannot make the placement
        // fail.
        if (!on_drawing && s[id].header->entity_type != GCO_TEXT &&
            transform_entity(&s[id], t) != 0)
            placed = false;
        s[id].header->realm = on_drawing ? GCO_REALM_DRAWING : GCO_REALM_VIEW;
        s[id].header->realm_id = a.bpln;
    }
    if (placed) return true;
    report_entity_error(a.model, a.entity, a.type);
    // A text that could not be carried into model space is not kept half placed.
    run_status.read_status = 1;
    // The whole annotation goes, slots already moved included. With start 40 and num_ents 43, a
    // failure on slot 41 empties 40 to 42 and sets num_ents back to 40, where the next element
    // begins.
    empty_slots(s, start, a.num_ents());
    a.num_ents() = start;
    return false;
}

int read_text(const Annotation& a)
{
    // Kept because the later steps run from start to num_ents - 1, which works for several slots
    // and for none.
    const int start = a.num_ents();
    trace_start("Debug: draw text catia id %d, start gco %d, view back plane %d\n", a);
    const int status =
        dr_cat_draw_text(a.model, a.entity, a.layer, DRAFT_USAGE_NORMAL, a.view_angle, a.view_scale,
                         a.colour, &a.num_ents(), a.slots(), a.bpln);
    if (status != 0) {
        if (trace()) print_debug_message("Debug: in read_ann_gco text read error %d\n", status);
        fail(a);
        return status;
    }
    // place_texts has then reported the element and emptied its slots, so nothing is left to log
    // or colour. A 0 from here can therefore mean that the text was given back.
    if (a.mode == DIM_REALM_DRAW && !place_texts(a, start)) return 0;
    if (!a.quiet) log_processed_entity(a.model, a.entity, a.layer, "draw text", start);
    for (int id = start; id < a.num_ents(); ++id)
        add_colour_attribute(a.slots(), id, DRAFT_COLOUR_SOURCE, a.colour);
    if (debug_level == DRAFT_DEBUG_DUMPS && a.num_ents() > start)
        print_dimension2(static_cast<const GCO_Dimension2*>(a.slots()[a.num_ents() - 1].entity));
    return 0;
}

// The arrow or area record from its data words; the reader's status.
int read_shape_record(const Annotation& a, void** record)
{
    Value_Buffer_V4 own;
    const unsigned char* data = a.data;
    int status = 0;
    if (data == nullptr && a.length > 0) {
        // The length counts 8-byte words, and 8LL makes the product 64-bit: a length of 12 asks
        // for 96 bytes.
        own.data = static_cast<unsigned char*>(std::malloc(8LL * a.length));
        own.capacity = own.data ? a.length : 0;
        status =
            own.data == nullptr ? DRAFT_FAILED : dr_cat_data(a.model, a.entity, a.length, &own);
        data = own.data;
    }
    if (status == 0 && a.type == V4_CODE_ANNOTATION_100) {
        status = dr_cat_arrow(a.model, a.stype, a.bpln, a.view_scale, a.view_angle, data, a.length,
                              a.colour, reinterpret_cast<GCO_Dimension2**>(record));
        // The warning only adds the subtype; the status goes back to read_shape unchanged.
        if (status == ARROW_UNKNOWN_TYPE)
            print_warn_message("Warning: unknown draw arrow type %d\n", a.stype);
    } else if (status == 0) {
        status = dr_cat_area(a.model, a.stype, a.bpln, a.view_scale, a.view_angle, data, a.length,
                             a.colour, reinterpret_cast<GCO_Xhatch**>(record));
    }
    // Releases the buffer filled here; values lent by the caller are not held in it.
    free_values(&own);
    return status;
}

// The arrow and area readers return a bare record, so the slot is built here. num_ents advances
// only once header, ids and record are in place, so a failure leaves the slot uncounted.
int read_shape(const Annotation& a)
{
    const bool arrow = a.type == V4_CODE_ANNOTATION_100;
    trace_start(arrow ? "Debug: draw arrow catia id %d, gco %d, view back plane %d\n"
                      : "Debug: draw area catia id %d, gco %d, view back plane %d\n",
                a);
    void* record = nullptr;
    int status = read_shape_record(a, &record);
    // The first free slot; read_ann_gco has made room for it before dispatching.
    GCO_Data& s = a.slots()[a.num_ents()];
    const int type = arrow ? GCO_DIMENSION2 : GCO_XHATCH;
    if (status == 0) {
        s.header = create_entity_header(GCO_HEADER_FULL, type, a.layer, GCO_REALM_VIEW, DRAFT_YES,
                                        DRAFT_YES, DRAFT_USAGE_NORMAL);
        if (s.header == nullptr) status = NO_HEADER;
    }
    // Also reached when the record was read but its header could not be made. No slot holds the
    // record yet, so it is freed here, by the routine of its own kind.
    if (status != 0) {
        if (arrow)
            free_dimension2(reinterpret_cast<GCO_Dimension2**>(&record));
        else
            free_xhatch(reinterpret_cast<GCO_Xhatch**>(&record));
        fail(a);
        return status;
    }
    s.header->realm_id = a.bpln;
    s.he_id = a.entity;
    s.entity = record;
    const int id = a.num_ents()++;
    if (a.mode == DIM_REALM_DRAW) move_to_draw(a, id);
    if (!a.quiet)
        log_processed_entity(a.model, a.entity, a.layer, arrow ? "draw arrow" : "draw area", id);
    if (!arrow && debug_level == DRAFT_DEBUG_DUMPS)
        print_xhatch(static_cast<const GCO_Xhatch*>(record));
    add_colour_attribute(a.slots(), id, DRAFT_COLOUR_SOURCE, a.colour);
    if (arrow && debug_level == DRAFT_DEBUG_DUMPS)
        print_dimension2(static_cast<const GCO_Dimension2*>(record));
    return 0;
}

// A type without a reader is passed over as success and adds nothing to the block.
int dispatch(const Annotation& a)
{
    switch (a.type) {
    case V4_CODE_DIMENSION:
    case V4_CODE_ANNOTATION: return read_dimension(a);
    case V4_CODE_DRAW_TEXT: return read_text(a);
    case V4_CODE_ANNOTATION_100:
    case V4_CODE_ANNOTATION_102: return read_shape(a);
    default: return 0;
    }
}

} // namespace

// Sets up what the readers need and undoes it afterwards. In member mode the values are held as
// the cached entity, and the subtype in member_stype, for the length of the call; no view is
// looked up, because the ditto or symbol moves its members later.
int read_ann_gco(int model, int entity, int type, int stype, const unsigned char* data, int length,
                 int layer, int, int colour, int bpln, int, int*, GCO_Block* block, int mode,
                 int quiet)
{
    Annotation a{model, entity, type, stype, data, length, layer, colour, bpln, block, mode, quiet};
    if (mode != DIM_REALM_MEMBER) take_view_data(a);
    if (mode == DIM_REALM_MEMBER) {
        set_cached_entity_v4(type, entity, length, data);
        reader_state_v4.drafting.member_stype = stype;
    }
    int status = 0;
    // Every reader makes one slot.
    if (!ensure_slots(block, static_cast<long long>(block->num_ents) + 1)) {
        fail(a);
        status = DRAFT_FAILED;
    } else {
        status = dispatch(a);
    }
    if (mode == DIM_REALM_MEMBER) {
        clear_cached_entity_v4();
        reader_state_v4.drafting.member_stype = -1;
    }
    return status;
}

const char* annotation_plane_message(int status)
{
    if (status == DRAFT_DIM_UNKNOWN_TYPE) return "Error: unrecognised dimension type\n";
    if (status == DRAFT_DIM_NOT_CONVERTED) return "Error: unsupported dimension type\n";
    return "Error: accessing entity back-plane\n";
}

// An earlier failure in *status is returned untouched. If the defaults cannot be read, the
// separator keeps its previous value. A stored byte of 0 becomes 1 and a stored 1 becomes 2.
int read_decimal_separator_v4(int* status)
{
    if (*status != 0) return *status;
    int length = 0, ier = 0;
    unsigned char* data = get_misc1_subrecord_v4(DRAFT_MISC_DEFAULTS_KIND,
                                                 DRAFT_SUB_DRAFTING_DEFAULTS, 1, &length, &ier);
    if (data == nullptr || ier != 0 || length <= DECIMAL_SEPARATOR_BYTE)
        *status = NO_DRAFTING_DEFAULTS;
    else
        read_run_state_v4.decimal_separator = 1 + data[DECIMAL_SEPARATOR_BYTE];
    // The data can be present and still be refused for its length, so it is freed on both
    // branches; free accepts null.
    std::free(data);
    return *status;
}

namespace {

// The element's plane, and whether it is read: 0 when it was given to
// read_ann_gco or passed over; the plane lookup's failure otherwise.
void take_element(int model, Element_V4& e, int* processed, GCO_Block* block, int mode)
{
    int bpln = 0;
    const int status = entity_bpln(model, e.jent, e.ptype, 0, &bpln);
    if (status == 0 && is_required_bpln(bpln, block->gco_data, block->num_ents)) {
        // The conversion replaces the index in place, so it works on a copy and e.col keeps the
        // index.
        int rgb = e.col;
        colour_index_to_rgb_v4(model, &rgb);
        // The result is dropped because a failing reader has already reported the element and set
        // the read status.
        read_ann_gco(model, e.jent, e.ptype, e.stype, nullptr, e.lmat, e.lay, e.sho, rgb, bpln, 0,
                     processed, block, mode, 0);
        return;
    }
    if (status == 0) {
        if (trace()) print_error_message("Debug: not on required background plane\n");
        return;
    }
    print_error_message("%s", annotation_plane_message(status));
    // The annotation is not converted: the read says so.
    run_status.read_status = 1;
}

// An id must be above 0 before it is looked up in the table. The layer goes in by address, so
// take_element passes on whatever the mask check leaves in e.lay.
bool wanted(int model, const int* processed, Element_V4& e)
{
    return e.jent > 0 && gco_id_of(processed, e.jent) < 0 &&
           gcheck_mask_cat(e.ptype, e.stype, &e.lay, e.sho) != 0 &&
           match_set_mask(model, e.jent) != 0;
}

} // namespace

int read_draw_annotations_gco(int model, int count, int* processed, GCO_Block* block)
{
    int status = 0;
    // A failure is not fatal: the pass runs on with the separator already set.
    read_decimal_separator_v4(&status);
    const int mode =
        catia4_drafting_settings.dim_realm == DIM_VIEW_REALM ? DIM_REALM_VIEW : DIM_REALM_DRAW;
    const int ntypes = static_cast<int>(sizeof annotation_types / sizeof annotation_types[0]);
    // A ring that delivers an element again has turned back on itself.
    std::vector<bool> met(processed ? static_cast<size_t>(-static_cast<long long>(processed[0])) + 1
                                    : 1);
    Element_V4 e;
    for (int visited = 0; visited < count && e.jent >= 0; ++visited) {
        const int s = next_entity_of(model, annotation_types, ntypes, &e);
        if (s != V4_OK) {
            print_error_message("Error: next entity error %d\n", s);
            // V4_ANOTHER_PLANE only prints a message and the element goes on to the tests below.
            // Another search error ends the pass, and what was read so far stays in the block.
            if (s != V4_ANOTHER_PLANE) {
                run_status.read_status = 1;
                return -1;
            }
        }
        if (e.jent < 0) break;
        // The flags are sized from processed[0], negated: -500 gives 501 flags, for ids 0 to 500.
        // An id beyond them is not tracked, and then count alone bounds the walk.
        if (e.jent < static_cast<int>(met.size())) {
            if (met[e.jent]) break;
            met[e.jent] = true;
        }
        if (!wanted(model, processed, e)) {
            if (trace()) print_debug_message("Debug: entity masked out or already processed\n");
            continue;
        }
        // Tested after the masks, so an element that is not wanted is not reported for unreadable
        // information.
        if (e.info_status != V4_OK && e.info_status != V4_ANOTHER_PLANE) {
            fail_entity(model, e.jent, e.ptype);
            continue;
        }
        take_element(model, e, processed, block, mode);
    }
    return 0;
}
