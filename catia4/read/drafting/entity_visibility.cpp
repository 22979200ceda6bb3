/*
 * Collects how an element is displayed, as a whole and in each view of the given drawings, and
 * writes the entries that differ from the default onto its slot. The whole element is listed
 * first, then, per view plane, the pieces of a curve or the hidden state of another element; rows
 * are added once all views have been read. The raw record is kept in the shared reader state with
 * the position of the item found last, so the range and attribute queries must directly follow a
 * successful next_vis_subpart_v4 on the same element.
 */
#include "catia4/read/drafting/entity_visibility.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "catia4/read/drafting/arrows_areas.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafting_index.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// One visibility entry: the whole element (plane -1) or one piece of it in a view.
struct Subpart {
    // An entry is identified by its plane and its number within that plane; the whole element
    // keeps -1 for both.
    int bpln = -1, number = -1;
    int start_arc = 0;
    double start_parameter = 0.0;
    int end_arc = 0;
    double end_parameter = 1.0;
    // For colour, thickness and line font -1 means not given, which plain() accepts as the
    // default.
    int isho = 1, icol = -1, ithk = -1, ilnt = -1;
};

// Cells of a row in order: plane, start segment, start parameter, end segment, end parameter,
// font, thickness, colour.
constexpr int ENT_VIS_VALUES = 8;
constexpr int THICKNESS_STEP = 10;
constexpr int LINE_TYPES = 7;
constexpr double UNBOUNDED_PARAMETER = 1e-6;
constexpr double PI = 3.141592653589793;
// The two visibility records: a curve's 32-byte items, an element's 16-byte items.
enum Vis_Kind { VIS_NONE = 0, VIS_CURVE = 1, VIS_ELEMENT = 2 };
constexpr int CURVE_ITEM = 32, ELEMENT_ITEM = 16;
// Bytes of an item.
enum {
    ITEM_PLANE = 0,
    ITEM_HAS_ATTRIBUTES = 2,
    ITEM_THICKNESS_FLAGS = 6,
    ITEM_FLAGS = 7,
    ITEM_START_ARC = 8,
    ITEM_END_ARC = 10,
    ITEM_COLOUR = 13,
    ITEM_THICKNESS = 14,
    ITEM_LINE_TYPE = 15,
    ITEM_START_PARAMETER = 16,
    ITEM_END_PARAMETER = 24,
};
enum { FLAG_LINE_TYPE = 0x01, FLAG_NOT_PICKABLE = 0x04, FLAG_HIDDEN = 0x08, FLAG_COLOUR = 0x20 };
constexpr int THICKNESS_GIVEN = 0x04;
// Status of get_subrecord_v4 that hold_record treats as an element without a visibility record,
// not as a failure.
constexpr int SUBRECORD_MISSING = -5;

Drafting_State_V4& held()
{
    return reader_state_v4.drafting;
}

bool trace()
{
    return debug_level == DRAFT_DEBUG_STEPS;
}

bool is_curve_type(int t)
{
    return t == V4_CODE_LINE || t == V4_CODE_CURVE ||
           (t >= V4_CODE_ARC && t <= V4_CODE_COMPOSITE_CURVE) || t == V4_CODE_CONIC;
}

bool has_view_subparts(int t)
{
    switch (t) {
    case V4_CODE_POINT:
    case V4_CODE_SURFACE:
    case V4_CODE_FACE:
    case V4_CODE_CSG_SOLID:
    case V4_CODE_SKIN:
    case V4_CODE_SOLID:
    case V4_CODE_FACETED_SOLID:
    case V4_CODE_POLYHEDRAL_SOLID: return true;
    default: return is_curve_type(t);
    }
}

// Holds the visibility record of the kind for the element; the read status
// (a missing record holds an empty one).
int hold_record(int entity, int kind)
{
    // One record is cached at a time, keyed by element and kind. Asking for another element, or
    // for the other kind of the same one, replaces the bytes and drops the current item.
    Drafting_State_V4& h = held();
    if (h.vis_entity == entity && h.vis_kind == kind) return 0;
    // The key, item and bytes are reset before anything is read, so an early return leaves an
    // empty record under the new key and never the items of the previous element.
    h.vis_entity = entity;
    h.vis_kind = kind;
    h.vis_item = -1;
    h.vis_record.clear();
    // An element's record hangs on its own id. For a curve the id is replaced by that of the entry
    // its first extra pointer leads to; without such an entry the curve simply has no pieces and
    // the status is 0.
    uint32_t n = static_cast<uint32_t>(entity);
    if (kind == VIS_CURVE) {
        const int w = element_entry_word_v4(entity);
        const int x = w < 0 ? -1 : get_index_extra_pointer_v4(w * 4, 1);
        if (x <= 0 || !entry_catia_id_v4(x / 4, &n)) return 0;
    }
    if (!valid_catia_id_v4(n)) return 0;
    int length = 0, ier = 0;
    // Ids count from 1 and each stands for 8 bytes, so id 5 gives offset 32.
    unsigned char* data =
        get_subrecord_v4(static_cast<int>((n - 1) * 8), DRAFT_SUB_VISIBILITY, 1, &length, &ier);
    if (data == nullptr) {
        // A record that cannot be read now is read again by the next query.
        if (ier != SUBRECORD_MISSING) h.vis_entity = 0;
        return ier == SUBRECORD_MISSING ? 0 : ier;
    }
    // The bytes are copied into the cache, so the buffer handed out by get_subrecord_v4 is owned
    // and released here.
    h.vis_record.assign(data, data + length);
    std::free(data);
    return 0;
}

// Null when no piece is selected or its 32 bytes would run past the record. The pointer goes into
// the cached record and is invalid once hold_record loads another one.
const unsigned char* current_item()
{
    const Drafting_State_V4& h = held();
    return h.vis_item >= 0 && h.vis_item + CURVE_ITEM <= static_cast<int>(h.vis_record.size())
               ? h.vis_record.data() + h.vis_item
               : nullptr;
}

int current_plane()
{
    return reader_state_v4.background_plane;
}

void list_entry(const char* head, int index, const Subpart& s)
{
    print_debug_message(head, index);
    print_debug_message("\t .bpln %d\n", s.bpln);
    print_debug_message("\t .number %d\n", s.number);
    print_debug_message("\t .start_arc %d\n", s.start_arc);
    print_debug_message("\t .start_parameter %f\n", s.start_parameter);
    print_debug_message("\t .end_arc %d\n", s.end_arc);
    print_debug_message("\t .end_parameter %f\n", s.end_parameter);
    print_debug_message("\t .isho %d\n", s.isho);
    print_debug_message("\t .icol %d\n", s.icol);
    print_debug_message("\t .ithk %d\n", s.ithk);
    print_debug_message("\t .ilnt %d\n", s.ilnt);
}

} // namespace

// 6 stays 6 while 7 becomes 1. Negative types pass through unchanged, so a caller must sort out a
// missing type (-1) first.
int line_type_to_ilnt(int type)
{
    return type < LINE_TYPES ? type : 1;
}

void next_vis_subpart_v4(int entity, int previous, int* number, int* end, int* status)
{
    *end = 1;
    *status = hold_record(entity, VIS_CURVE);
    // The selection is dropped before the search, so after an end or an error current_item returns
    // null instead of the piece found earlier.
    Drafting_State_V4& h = held();
    h.vis_item = -1;
    if (*status != 0) return;
    const int plane = current_plane();
    const int items = static_cast<int>(h.vis_record.size()) / CURVE_ITEM;
    int count = 0;
    // Pieces are numbered by counting the items of the current plane, which must lie next to each
    // other: the first item of another plane after them ends the search. With planes 3, 5, 5, 7
    // and current plane 5, previous 1 selects the third item (offset 64) as number 2, and previous
    // 2 stops at plane 7 with *end still 1.
    for (int i = 0; i < items; ++i) {
        const int p = be_int16_v4(h.vis_record.data() + i * CURVE_ITEM + ITEM_PLANE);
        if (p == plane) {
            if (++count == previous + 1) {
                *number = count;
                *end = 0;
                h.vis_item = i * CURVE_ITEM;
                return;
            }
        } else if (count > 0) {
            *number = previous;
            return;
        }
    }
}

void vis_subpart_range_v4(int entity, int* start_arc, double* start_param, int* end_arc,
                          double* end_param)
{
    const unsigned char* item = current_item();
    // The outputs stay untouched without a selected piece, so callers set their defaults
    // beforehand.
    if (item == nullptr) return;
    *start_arc = be_int16_v4(item + ITEM_START_ARC);
    *end_arc = be_int16_v4(item + ITEM_END_ARC);
    *start_param = model_double_v4(item + ITEM_START_PARAMETER);
    *end_param = model_double_v4(item + ITEM_END_PARAMETER);
    // 45 / atan(1) is 180 / pi, so a circle's angles leave here in degrees; subpart_to_gco_param
    // turns degrees back into radians for arcs and conics.
    const int w = element_entry_word_v4(entity);
    // A circle keeps its parameters as angles.
    if (w >= 0 && entity_ptype_v4(w) == V4_CODE_CURVE && entity_stype_v4(w) == 0 &&
        element_data_kind_v4(w) == V4_CODE_CONIC) {
        *start_param *= 45.0 / std::atan(1.0);
        *end_param *= 45.0 / std::atan(1.0);
    }
    // An item with both segments 0 and both parameters practically 0 gives no range. Segment -1
    // then tells subpart_to_gco_param to use the ends of the record itself.
    if (*start_arc == 0 && *end_arc == 0 && std::fabs(*start_param) < UNBOUNDED_PARAMETER &&
        std::fabs(*end_param) < UNBOUNDED_PARAMETER)
        *start_arc = *end_arc = -1;
}

void vis_subpart_attributes_v4(int, int* isho, int* pick, int* icol, int* flag4, int* ithk,
                               int* iltp)
{
    const unsigned char* item = current_item();
    if (item == nullptr) return;
    *isho = *pick = *icol = *flag4 = *ithk = *iltp = -1;
    // An item without attributes still selects a range; all six outputs then remain -1, meaning
    // not given.
    if (item[ITEM_HAS_ATTRIBUTES] == 0) return;
    // Each value counts only if its flag is set, and the thickness flag sits in a different byte
    // from the others. The line type is the high half of its byte plus one: 0x20 gives 3, and 0x60
    // gives 7, which line_type_to_ilnt later maps to 1.
    const int flags = item[ITEM_FLAGS];
    *isho = (flags & FLAG_HIDDEN) ? 0 : 1;
    *pick = (flags & FLAG_NOT_PICKABLE) ? 0 : 1;
    *icol = (flags & FLAG_COLOUR) ? item[ITEM_COLOUR] : -1;
    *flag4 = (item[ITEM_THICKNESS_FLAGS] & THICKNESS_GIVEN) ? 1 : 0;
    *ithk = *flag4 == 1 ? item[ITEM_THICKNESS] : -1;
    *iltp = (flags & FLAG_LINE_TYPE) ? (item[ITEM_LINE_TYPE] >> 4) + 1 : -1;
}

int element_vis_flags_v4(int entity, int* isho, int* pick)
{
    *isho = *pick = -1;
    const int status = hold_record(entity, VIS_ELEMENT);
    if (status != 0) return status;
    const std::vector<unsigned char>& r = held().vis_record;
    const int plane = current_plane();
    // The first item of the current plane decides, even if it has no attributes; later items of
    // that plane are not looked at. An incomplete item at the end of the record is ignored.
    for (size_t at = 0; at + ELEMENT_ITEM <= r.size(); at += ELEMENT_ITEM) {
        if (be_int16_v4(r.data() + at + ITEM_PLANE) != plane) continue;
        if (r[at + ITEM_HAS_ATTRIBUTES] != 0) {
            *isho = (r[at + ITEM_FLAGS] & FLAG_HIDDEN) ? 0 : 1;
            *pick = (r[at + ITEM_FLAGS] & FLAG_NOT_PICKABLE) ? 0 : 1;
        }
        break;
    }
    return 0;
}

// ---------------------------------------------------------------- parameters

namespace {

// The slot number is not checked against the block, so the caller must pass one that exists.
bool slot_holds(const GCO_Data* slots, int slot, int type)
{
    const GCO_Data& s = slots[slot];
    return s.header != nullptr && s.header->entity_type == type && s.entity != nullptr;
}

// A position along a pcurve's knots: segment a (from 1) at parameter p; the
// spans' ends outside them.
double knot_position(const GCO_Pcurve& c, int a, double p, bool is_start)
{
    // Index of the last knot, for a knot array of npoints + degree - 1 values: a cubic with 7
    // points has knots 0 to 8.
    const int last = c.npoints + c.degree - 2;
    const bool trimmed = c.trim == 1;
    const double first_knot = trimmed ? c.extents[0] : c.knots[0];
    const double last_knot = trimmed ? c.extents[1] : c.knots[last];
    if (a == -1) return is_start ? first_knot : last_knot;
    // Each segment advances by degree knots. In that cubic, segment 2 runs from knot 3 to knot 6,
    // while segment 3 would need knot 9 and so returns the last knot; segment 0 falls below the
    // array and returns the first. The product is formed in 64 bits so that a large segment number
    // cannot overflow before these checks.
    const long long low = static_cast<long long>(c.degree) * (a - 1), high = low + c.degree;
    if (low < 0) return first_knot;
    if (high > last) return last_knot;
    return c.knots[low] + p * (c.knots[high] - c.knots[low]);
}

} // namespace

void subpart_to_gco_param(const GCO_Data* slots, int slot, const unsigned char* data, int type,
                          int arc, double param, int is_start, int* seg, double* param_out)
{
    *seg = 0;
    // A line's parameter is rescaled to 0..1 over the range in data, or over 0..1 if data is null.
    // With a range of -2 to 2, parameter 1 gives 0.75.
    if (type == V4_CODE_LINE) {
        const double p0 = data ? model_double_v4(data) : 0.0,
                     p1 = data ? model_double_v4(data + 8) : 1.0;
        // Equal range ends would divide by zero and give 0 instead; results outside 0..1 are
        // clamped by the next line.
        double t = arc == -1 ? (is_start ? 0.0 : 1.0) : p1 == p0 ? 0.0 : (param - p0) / (p1 - p0);
        *param_out = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
        return;
    }
    // Arcs and conics have no segments, so *seg stays 0 and 90 degrees become about 1.5708. An
    // unbounded end takes the record's own angle, or 0 and 2 pi when the slot holds no conic.
    if ((type >= V4_CODE_ARC && type <= V4_CODE_HYPERBOLA) || type == V4_CODE_CONIC) {
        const GCO_Conic* c = slot_holds(slots, slot, GCO_CONIC)
                                 ? static_cast<const GCO_Conic*>(slots[slot].entity)
                                 : nullptr;
        if (arc != -1)
            *param_out = param * PI / 180.0;
        else
            *param_out = c ? (is_start ? c->start_angle : c->end_angle) : (is_start ? 0.0 : 2 * PI);
        return;
    }
    const GCO_Pcurve* c = slot_holds(slots, slot, GCO_PCURVE)
                              ? static_cast<const GCO_Pcurve*>(slots[slot].entity)
                              : nullptr;
    // Without usable knots there is nothing to convert against, so segment and parameter are
    // passed on as they came, including a segment of -1.
    if (c == nullptr || c->knots == nullptr || c->npoints + c->degree - 2 < 0) {
        *seg = arc;
        *param_out = param;
        return;
    }
    // The knot value is split into its whole part and the rest: 2.25 becomes segment 2 at 0.25.
    // floor keeps the rest at or above 0 for negative values too, so -0.5 becomes segment -1 at
    // 0.5.
    const double v = knot_position(*c, arc, param, is_start != 0);
    *seg = static_cast<int>(std::floor(v));
    *param_out = v - *seg;
}

void clear_view_entity_bit(GCO_Attributes* list, int slot)
{
    for (int r = 0; list != nullptr && r < list->count; ++r) {
        // Mask rows are the ones handled: the first value holds the size, the second the bytes.
        // Rows of another code or without bytes are passed over, since one list can mix several
        // kinds.
        GCO_Attribute& row = list->rows[r];
        if (row.code != GCO_ATTR_MASK_CODE || row.nvalues < 2 || row.values == nullptr ||
            row.values[1].bytes == nullptr)
            continue;
        const int capacity = row.values[0].i;
        if (capacity < 0) continue;
        int k = slot < 0 ? 0 : slot;
        if (k > capacity) {
            print_warn_message("Warning: View %d VIEW ENT VIS BITMASK is too small\n", capacity);
            k = capacity;
        }
        // Bits count from the high end of each byte: slot 10 is bit 2 of byte 1, so the mask is
        // 0x20 and the other seven bits are kept. Clearing a bit twice does no harm, as happens
        // when several pieces of a curve are hidden in one view.
        row.values[1].bytes[k / 8] &= static_cast<unsigned char>(~(0x80 >> (k % 8)));
    }
}

// ---------------------------------------------------------------- the element

namespace {

// Arguments shared by the per-view readers. It owns nothing: slots, data and parts belong to the
// caller and must outlive it, and data may be null.
struct Vis_Job {
    int model;
    GCO_Data* slots;
    int num_ents;
    int slot;
    int entity;
    const unsigned char* data;
    int type;
    std::vector<Subpart>* parts;
};

bool plain(const Subpart& s)
{
    // isho -1 (not given) counts as shown, and only a hidden entry with 0 fails the first test.
    // Thickness 0 or -1 and font 1, 0 or -1 also pass.
    return s.isho != 0 && s.icol != 0 && s.ithk <= 0 && s.ilnt <= 1;
}

bool append(std::vector<Subpart>* parts, const Subpart& s)
{
    // Running out of memory is turned into a false result here, so the callers can report it as
    // status -1.
    try {
        parts->push_back(s);
    } catch (const std::bad_alloc&) {
        print_error_message("Error: in malloc subpart_struct\n");
        print_error_message("      insufficient memory available.\n");
        return false;
    }
    return true;
}

// The pieces of a curve in the view of the plane: 0, or a status.
int curve_subparts(const Vis_Job& j, int plane, GCO_Attributes* view)
{
    int previous = 0;
    const int bound = static_cast<int>(held().vis_record.size()) / CURVE_ITEM + 1;
    for (int step = 0; step <= bound; ++step) {
        int number = 0, end = 0, status = 0;
        next_vis_subpart_v4(j.entity, previous, &number, &end, &status);
        if (status != 0) return status;
        if (end != 0) return 0;
        Subpart s;
        s.bpln = plane;
        s.number = number;
        double start = 0, stop = 1;
        vis_subpart_range_v4(j.entity, &s.start_arc, &start, &s.end_arc, &stop);
        // The segment goes in by value and comes back through the pointer to the same field, which
        // works although the callee clears *seg first. The last argument before the outputs says
        // which end an unbounded segment stands for.
        subpart_to_gco_param(j.slots, j.slot, j.data, j.type, s.start_arc, start, 1, &s.start_arc,
                             &s.start_parameter);
        subpart_to_gco_param(j.slots, j.slot, j.data, j.type, s.end_arc, stop, 0, &s.end_arc,
                             &s.end_parameter);
        int pick = 0, flag4 = 0, line_type = -1;
        vis_subpart_attributes_v4(j.entity, &s.isho, &pick, &s.icol, &flag4, &s.ithk, &line_type);
        // One hidden piece is enough to clear the curve's bit for the whole view.
        if (s.isho == 0) clear_view_entity_bit(view, j.slot);
        // A missing line type has to stay -1 and is therefore kept away from the conversion.
        s.ilnt = line_type < 0 ? -1 : line_type_to_ilnt(line_type);
        if (!append(j.parts, s)) return -1;
        if (trace())
            list_entry("Debug: *subparts_struct[%d]\n", static_cast<int>(j.parts->size()) - 1, s);
        previous = number;
    }
    return 0;
}

int element_subparts(const Vis_Job& j, int plane, GCO_Attributes* view)
{
    int isho = -1, pick = -1;
    const int status = element_vis_flags_v4(j.entity, &isho, &pick);
    // Nothing is listed for an element that is shown (1) or has no entry in this plane (-1); both
    // end with status 0.
    if (status != 0 || isho != 0) return status;
    Subpart s;
    s.bpln = plane;
    // The hidden element is entered as one piece from segment 0 to segment 1, both at parameter 0,
    // so that no end needs converting.
    s.number = 0;
    s.start_parameter = 0.0;
    s.end_arc = 1;
    s.end_parameter = 0.0;
    s.isho = 0;
    s.icol = s.ithk = s.ilnt = -1;
    if (!append(j.parts, s)) return -1;
    if (trace()) {
        print_debug_message("Debug: subparts_struct[%d]\n", static_cast<int>(j.parts->size()) - 1);
        print_debug_message("\t .bpln %d\n", s.bpln);
        print_debug_message("\t .number %d\n", s.number);
        print_debug_message("\t .isho %d\n", s.isho);
    }
    clear_view_entity_bit(view, j.slot);
    return 0;
}

int read_view_subparts(const Vis_Job& j, int drawing_count, const int* drawing_list)
{
    const GCO_Header* h = j.slots[j.slot].header;
    // When per-view display does not apply, the answer is success and the list keeps just the
    // entry for the whole element.
    if (catia4_driver_settings.drafting_level <= 0 || h == nullptr || h->realm != GCO_REALM_MODEL ||
        drawing_count <= 0 || !has_view_subparts(j.type))
        return 0;
    for (int k = 0; k < drawing_count; ++k) {
        const int d = drawing_list[k];
        // List entries that are negative or point at something other than a drawing are skipped,
        // whereas a view id that cannot be found below fails the element.
        if (d < 0 || !slot_holds(j.slots, d, GCO_DRAWING)) continue;
        const GCO_Drawing* drawing = static_cast<const GCO_Drawing*>(j.slots[d].entity);
        for (int v = 0; v < drawing->view_count && drawing->view_ids != nullptr; ++v) {
            const int view = find_view_by_he_id(j.slots, j.num_ents, drawing->view_ids[v]);
            if (view < 0) return -1;
            int plane = static_cast<const GCO_View*>(j.slots[view].entity)->number, ier = 0;
            // This has to precede the reading of the pieces: both readers match items against the
            // reader's background plane, and the plane passed to them is merely stored in the
            // entries.
            cicbpl(&j.model, &plane, &ier);
            if (ier != 0) return ier;
            if (trace()) print_debug_message("Debug: VISIBILITY in bpln %d\n", plane);
            GCO_Attributes* attributes = j.slots[view].attributes;
            const int status = is_curve_type(j.type) ? curve_subparts(j, plane, attributes)
                                                     : element_subparts(j, plane, attributes);
            if (status != 0) return status;
        }
    }
    return 0;
}

// One "ENT VIS ATTR" row: ints in their cells, the two parameters as doubles.
int add_row(GCO_Data* slots, int slot, const Subpart& s)
{
    // Font 0 marks a hidden entry whatever its line type; font and thickness values below 1 are
    // written as -1.
    const int font = s.isho == 0 ? 0 : s.ilnt < 1 ? -1 : s.ilnt;
    const int thick = s.ithk < 1 ? -1 : s.ithk;
    // The zeros for cells 2 and 4 only keep the places of the parameters, which are stored as
    // doubles once the row exists.
    GCO_Attributes* row = create_attributes(GCO_ATTRIBUTES_VALUES, 1, ATTR_CODE_ENT_VIS, ATTR_KNOWN,
                                            "ENT VIS ATTR", 'i', ENT_VIS_VALUES, s.bpln,
                                            s.start_arc, 0, s.end_arc, 0, font, thick, -1);
    if (row == nullptr) return -1;
    row->rows[0].values[2].d = s.start_parameter;
    row->rows[0].values[4].d = s.end_parameter;
    const int result = add_attribute_record(slots, slot, row);
    // The temporary row is released whether or not it could be added; the outcome is returned
    // afterwards.
    free_attributes(&row);
    if (trace()) {
        print_debug_message("Debug: ENT_VIS_ATTR added : \n");
        print_debug_message("Debug: view number = %d\n", s.bpln);
        print_debug_message("Debug: start seg   = %d\n", s.start_arc);
        print_debug_message("Debug: start param = %f\n", s.start_parameter);
        print_debug_message("Debug: end   seg   = %d\n", s.end_arc);
        print_debug_message("Debug: end   param = %f\n", s.end_parameter);
        print_debug_message("Debug: line font   = %d\n", font);
        print_debug_message("Debug: line thick  = %d\n", thick);
        print_debug_message("Debug: line colour = %d\n", -1);
    }
    return result;
}

int add_ent_vis_attributes(GCO_Data* slots, int slot, const std::vector<Subpart>& parts)
{
    for (const Subpart& s : parts) {
        // Default entries produce no row, so an element shown normally everywhere gets none.
        if (plain(s)) continue;
        if (add_row(slots, slot, s) != 0) {
            print_error_message("Error: in malloc/realloc for visiblity attributes\n");
            return -1;
        }
    }
    return 0;
}

} // namespace

int read_entity_subparts_v4(int model, GCO_Data* slots, int num_ents, int slot, int entity,
                            const unsigned char* data, int, int type, int drawing_count,
                            const int* drawing_list)
{
    if (trace()) print_debug_message("Debug: ENTITY VISIBLIITY jele %d\n", entity);
    int sho = 0, pic = 0, col = 0, blnk = 0, thk = 0, lng = 0, ier = 0;
    cirvis(&model, &entity, &sho, &pic, &col, &blnk, &thk, &lng, &ier);
    if (ier != 0) return ier;
    // One list for the whole read, emptied per element: no allocation per element read.
    static std::vector<Subpart> parts;
    // The list is shared between calls, so it must be emptied before use and calls must not
    // overlap.
    parts.clear();
    Subpart whole;
    whole.isho = sho;
    whole.icol = col;
    // Thickness is cut down to a multiple of 10: 37 becomes 30, and anything below 10 becomes 0,
    // which counts as the default.
    whole.ithk = thk / THICKNESS_STEP * THICKNESS_STEP;
    whole.ilnt = texture_to_line_font(lng);
    if (!append(&parts, whole)) return -1;
    if (trace()) list_entry("Debug: subparts_struct[%d]\n", 0, whole);
    const Vis_Job job{model, slots, num_ents, slot, entity, data, type, &parts};
    const int status = read_view_subparts(job, drawing_count, drawing_list);
    // If a view fails, no rows are written at all, but bits already cleared in the masks of
    // earlier views stay cleared.
    return status != 0 ? status : add_ent_vis_attributes(slots, slot, parts);
}
