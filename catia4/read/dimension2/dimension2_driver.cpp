/*
 * Reads one annotation, or a ring of linked ones, into a single dimension2 record and puts it in
 * the slot at the next free id. The driver at the end walks the members and keeps its state in one
 * Walk. The first member creates and classifies the record; it and the members after it then add
 * their values, texts, lines, symbols and graphics to that same record. Storing comes once, after
 * the last member, because the id must not advance while members are still being read. A failed
 * type query, member count or ring link leaves nothing stored, and a record already begun is
 * freed.
 */
#include "catia4/read/dimension2/dimension2_driver.h"

#include <cstdlib>
#include <cstring>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/dim_standard.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/access/dimension2_parents.h"
#include "catia4/read/dimension2/dual_values.h"
#include "catia4/read/dimension2/member_counts.h"
#include "catia4/read/dimension2/member_readers.h"
#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/reader_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int DEBUG_DIM2 = 10;
constexpr int STYPE_VALUES = 2, STYPE_RING = 3;
constexpr int DRIVER_DROPPED = -1;
constexpr int DIM2_KIND_CHAMFER = 6;
// The record's variants of a dimension2 by the annotation's sub-type.
enum Record_Variant {
    // The numbers are unique only within one dim_type: 5 is a concentric diameter under
    // DIM2_RADIAL but a perpendicular distance under DIM2_LINEAR. Radius and diameter share
    // DIM2_RADIAL, so their ranges, 11 to 14 and 5 to 9, must not overlap.
    VARIANT_DIAMETER_CONCENTRIC = 5,
    VARIANT_DIAMETER_CYLINDER = 6,
    VARIANT_DIAMETER_TANGENTIAL = 7,
    VARIANT_DIAMETER_CONE = 8,
    VARIANT_DIAMETER_EDGE = 9,
    VARIANT_RADIUS_CONCENTRIC = 11,
    VARIANT_RADIUS_CYLINDER = 12,
    VARIANT_RADIUS_TANGENTIAL = 13,
    VARIANT_RADIUS_EDGE = 14,
    VARIANT_PARALLEL = 4,
    VARIANT_PERPENDICULAR = 5,
};
constexpr int CHAMFER_MEASURES = 4; // measure m gives variant m - 1

bool trace()
{
    // The level must be exactly 10; a higher one prints nothing here.
    return debug_level == DEBUG_DIM2;
}

// One line of a lookup table: the annotation's sub-type, the word for the trace and the variant
// written to the record.
struct Sub_Row {
    int sub_type;
    const char* word;
    int variant;
};
// Edge-on circles and curves share one variant, so the record cannot tell them apart; only the
// traced word does.
const Sub_Row radius_rows[] = {
    {SUB_LINEAR_EXTENSION, "linear extension line on circle", VARIANT_RADIUS_TANGENTIAL},
    {SUB_CURVILINEAR, "circular extension line on circle", VARIANT_RADIUS_CONCENTRIC},
    {SUB_EDGE_ON, "on a circle seen edge on", VARIANT_RADIUS_EDGE},
    {SUB_ON_CYLINDER, "on a cylinder", VARIANT_RADIUS_CYLINDER},
    {SUB_ON_CURVE, "on a curve", VARIANT_RADIUS_EDGE},
};
// Same layout as the radius table, with a further row for cones, which has no radius counterpart.
const Sub_Row diameter_rows[] = {
    {SUB_LINEAR_EXTENSION, "linear extension line on circle", VARIANT_DIAMETER_TANGENTIAL},
    {SUB_CURVILINEAR, "circular extension line on circle", VARIANT_DIAMETER_CONCENTRIC},
    {SUB_EDGE_ON, "on a circle seen edge on", VARIANT_DIAMETER_EDGE},
    {SUB_ON_CYLINDER, "on a cylinder", VARIANT_DIAMETER_CYLINDER},
    {SUB_ON_CURVE, "on a curve", VARIANT_DIAMETER_EDGE},
    {SUB_ON_CONE, "on a cone", VARIANT_DIAMETER_CONE},
};

template <size_t N>
void classify_circle(const Sub_Row (&rows)[N], int sub_type, GCO_Dimension2* d,
                     Dimension2_Words_V4* w)
{
    // The undefined values go in first, so a sub-type without a row still leaves a valid radial
    // record. Radius and diameter both become DIM2_RADIAL and differ only in sub_type.
    d->dim_type = DIM2_RADIAL;
    d->sub_type = DIM2_SUB_UNDEFINED;
    w->sub = "undefined";
    for (const Sub_Row& r : rows)
        if (r.sub_type == sub_type) {
            d->sub_type = r.variant;
            w->sub = r.word;
        }
}

void classify_chamfer(int model, int member, GCO_Dimension2* d)
{
    d->dim_type = DIM2_KIND_CHAMFER;
    // The parameter comes back as a buffer that this function owns: its integer is copied out and
    // the buffer freed before the value is tested.
    int second = 0, status = 0;
    void* v = util_dim_yrepn(model, member, "SMECHA  ", PARAM_INT, 1, "chamfer measure type",
                             &second, &status);
    if (v == nullptr) {
        // Without its measure a chamfer is still read, as of the first kind.
        d->sub_type = 0;
        return;
    }
    int measure = 0;
    std::memcpy(&measure, v, sizeof measure);
    std::free(v);
    // Measure 3, for example, gives sub_type 2. A measure outside 1 to 4 leaves sub_type as the
    // record was created.
    if (measure >= 1 && measure <= CHAMFER_MEASURES) d->sub_type = measure - 1;
}

} // namespace

void classify_dimension2_v4(int model, int member, const Annotation_Class_V4& c, GCO_Dimension2* d,
                            Dimension2_Words_V4* w)
{
    // The same sub-type code is read differently by type: a straight dimension line for a length,
    // a line as the target for an angle, and a table row for radius and diameter.
    const bool first_sub = c.sub_type == SUB_LINEAR_EXTENSION;
    switch (c.type) {
    case ANN_DISTANCE:
        w->type = "distance";
        d->dim_type = DIM2_LINEAR;
        d->sub_type = VARIANT_PERPENDICULAR;
        break;
    case ANN_LENGTH:
        w->type = "length";
        w->sub = first_sub ? "linear dimension line" : "curvilinear dimension line";
        d->dim_type = first_sub ? DIM2_LINEAR : DIM2_ARC_LENGTH;
        d->sub_type = VARIANT_PARALLEL;
        break;
    // No sub_type is set for angles or texts, and an unknown type sets nothing at all, so the
    // record must come with usable defaults.
    case ANN_ANGULAR:
        w->type = "angular";
        w->sub = first_sub ? "to a line" : "to a circle";
        d->dim_type = DIM2_ANGULAR;
        break;
    case ANN_RADIUS: w->type = "radius", classify_circle(radius_rows, c.sub_type, d, w); break;
    case ANN_DIAMETER:
        w->type = "diameter", classify_circle(diameter_rows, c.sub_type, d, w);
        break;
    case ANN_CHAMFER: w->type = "chamfer", classify_chamfer(model, member, d); break;
    case ANN_SIMPLE_TEXT: w->type = "simple text", d->dim_type = DIM2_TEXT; break;
    case ANN_TEXT_WITH_LEADER: w->type = "text with leader", d->dim_type = DIM2_TEXT; break;
    default: break;
    }
}

namespace {

using Words = Dimension2_Words_V4;

// What the walk over the members keeps.
struct Walk {
    // These members are filled by position in dr_cat_dim_v4, so a new or moved field must be
    // matched in the initialiser there.
    int model, entity, stype, layer, usage, picture, colour;
    int* free_id;
    GCO_Data* slots;
    // Owned by the walk until store takes it over; null means there is nothing to free.
    GCO_Dimension2* record = nullptr;
    Words words;
    int first_type = 0; // the first member's annotation type, for the line reader
    int result = 0;
};

// The record of the first member, classified. False when the type query fails.
bool create_record(Walk& w, int member)
{
    Annotation_Class_V4 c;
    int status = 0;
    gyratp(member, &c, &status);
    if (status != 0) {
        if (trace()) print_debug_message("Debug: dr_cat_dim_v4 error %i from gyratp\n", status);
        w.result = ANN_DRIVER_TYPE_FAILED + status;
        return false;
    }
    // Only stypes 2 and 3 get the styled record. read_member repeats this test before it reads
    // values and parents, so the two must stay in step.
    const bool values = w.stype == STYPE_VALUES || w.stype == STYPE_RING;
    w.record = create_dimension2(values ? GCO_DIM2_LINEAR_STYLED : GCO_DIM2_LINEAR);
    // A null record is not reported as a failure: the walk goes on without reading members and
    // ends with -1.
    if (w.record == nullptr) return true;
    // Kept because the line reader picks symbol attachment and leader graphics by this type, for
    // later ring members too.
    w.first_type = c.type;
    w.record->ntext = 0;
    w.record->picture_number = w.picture;
    w.words = Words{};
    classify_dimension2_v4(w.model, member, c, w.record, &w.words);
    if (trace()) {
        print_debug_message("Debug: dimension type is %s\n", w.words.type);
        print_debug_message("             sub-type is %s\n", w.words.sub);
    }
    return true;
}

void trace_counts(const Annotation_Counts_V4& c)
{
    if (!trace()) return;
    print_debug_message("Debug: number of associated texts %d\n", c.texts);
    print_debug_message("Debug: number of extension or leader lines components %d\n",
                        c.extension_lines);
    print_debug_message("Debug: number of dimension line components %d\n", c.dimension_lines);
    print_debug_message("Debug: number of symbols %d\n", c.symbols);
    print_debug_message("Debug: number of frames %d\n", c.frames);
    print_debug_message("Debug: number of geometric components %d\n", c.components);
    print_debug_message("Debug: number of masks %d\n", c.masks);
}

// The member's counts and readers. False when the counts cannot be had.
bool read_member(Walk& w, int member)
{
    Annotation_Counts_V4 c;
    int status = 0;
    annotation_counts_v4(member, &c, &status);
    if (status != 0) {
        // The words are those of the first member, even when a later one of the ring fails.
        print_error_message("Error: for annotation type %s %s\n", w.words.type, w.words.sub);
        w.result = ANN_DRIVER_COUNTS_FAILED + status;
        return false;
    }
    trace_counts(c);
    const bool values = w.stype == STYPE_VALUES || w.stype == STYPE_RING;
    if (values) dr_cat_dim_values_v4(w.model, member, w.record);
    // The readers append to the same record, so a ring gathers the texts and lines of its members
    // in the order of the links.
    dr_cat_dim_texts_v4(w.model, member, c.texts, c.frames, w.record, w.slots, w.colour);
    dr_cat_dim_lines_v4(w.model, member, c.dimension_lines, c.extension_lines, c.symbols, c.masks,
                        w.record, w.colour, w.first_type);
    // Family 0, component 0 and index -1 name no stored line. The line reader above makes its own
    // symbol calls, with family 1 or 2 and the index of the piece just stored.
    dr_cat_dim_symbols_v4(w.model, member, 0, c.symbols, 0, -1, w.record, w.colour);
    dr_cat_dim_graphics_v4(w.model, member, c.components, w.record, w.colour);
    // Gets the id the record is going to have, which holds only because store advances *free_id
    // after the last member.
    if (values) dr_cat_dim_par_v4(w.model, member, w.picture, *w.free_id, w.slots, w.record);
    return true;
}

// Stores the record at the free gco id, or frees it; true when stored.
bool store(Walk& w)
{
    GCO_Dimension2* d = w.record;
    // Ownership leaves the walk here, so the clean-up at the end of dr_cat_dim_v4 cannot free the
    // record a second time.
    w.record = nullptr;
    // A record without texts, graphics and symbols is dropped, even if values were read for it.
    if (d->ntext > 0 || d->ngraphics > 0 || d->nsymbols > 0) {
        const char realm = drawing_exists_gco(w.slots, *w.free_id, w.picture) != 0
                               ? GCO_REALM_DRAWING
                               : GCO_REALM_VIEW;
        GCO_Header* h = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, w.layer, realm,
                                             DRAFT_YES, DRAFT_YES, w.usage);
        if (h != nullptr) {
            h->realm_id = w.picture;
            GCO_Data& slot = w.slots[*w.free_id];
            slot.header = h;
            slot.entity = d;
            // A ring's record carries the group element's number, as a single one its own.
            slot.he_id = w.entity;
            // Advanced only once the slot is filled; a dropped record uses up no id.
            ++*w.free_id;
            if (trace()) print_dimension2(d);
            return true;
        }
    }
    free_dimension2(&d);
    w.result = DRIVER_DROPPED;
    return false;
}

// The element's colour from the visualisation mode, else the caller's.
int element_colour(int model, int entity, int colour)
{
    // The call gives a colour index, with 0 for none; the conversion below replaces the index in
    // place by the packed colour.
    int index = colour_from_visualisation_mode(model, entity, V4_CODE_ANNOTATION);
    if (index == 0) return colour;
    colour_index_to_rgb_v4(model, &index);
    return index;
}

} // namespace

int dr_cat_dim_v4(int model, int entity, int stype, int layer, int usage, int picture, int colour,
                  int* free_id, GCO_Data* slots)
{
    // The colour is settled once for the element, so the members of a ring share it.
    Walk w{model,   entity, stype,   layer,   usage, picture, element_colour(model, entity, colour),
           free_id, slots,  nullptr, Words{}, 0,     0};
    const bool ring_kind = stype == STYPE_RING;
    // A chain of links that never comes back is cut after as many members as entries.
    const int bound = reader_state_v4.index_count + 1;
    int previous = 0, current = 0, done = 0, status = 0, members = 0;
    bool ring = false, stored = false;
    while (!done && status == 0) {
        if (ring_kind) {
            next_linked_annotation_v4(entity, previous, &current, &done, &status);
            // With 10 index entries the bound is 11, and the 12th member sets a failure status.
            // That ends the loop with the record unstored, so an endless ring yields nothing
            // rather than a cut record.
            if (status == 0 && !done && ++members > bound) status = ANN_FAILED;
        } else {
            current = entity;
            done = 1;
        }
        annotation_access_begin_v4();
        // ring is still false only in the first pass, so later members never replace the record.
        if (status == 0 && !ring && current > 0) {
            if (!create_record(w, current)) return DRIVER_DROPPED;
        }
        if (status == 0 && w.record != nullptr && current > 0) {
            if (!read_member(w, current)) {
                free_dimension2(&w.record);
                return DRIVER_DROPPED;
            }
            // The next link is asked from the member just read; 0 asks for the first.
            previous = current;
        }
        annotation_access_end_v4();
        if (ring_kind) ring = true;
        if (status != 0 || w.record == nullptr) continue;
        // A single annotation has done set from the start and is stored in its only pass; a ring
        // waits until the links report the end.
        if (done || !ring) stored = store(w);
    }
    // Reached with a record only when the ring broke off with a failure status before store ran.
    if (w.record != nullptr) free_dimension2(&w.record);
    return stored ? 0 : DRIVER_DROPPED;
}
