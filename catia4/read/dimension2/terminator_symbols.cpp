/*
 * Reads the terminator symbols of an annotation and adds them to its record, tied to the line or
 * arc they sit on. dr_cat_dim_symbols_v4 expects one call per graphics entry and a closing call
 * with graphic -1. For symbol n, symbol_data_v4 finds position, angle and style, measure_on tests
 * the position against the entry, and make_symbol builds and appends the result. The flags of the
 * symbols made and the default length live in the file-wide book between calls, so annotations
 * have to be read one after the other. The closing call makes the symbols that no entry took and
 * clears the book.
 */
#include "catia4/read/dimension2/terminator_symbols.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/description_accessors.h"
#include "catia4/read/dimension2/access/dim_standard.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/access/note_text_entries.h"
#include "catia4/read/dimension2/access/plane_vectors.h"
#include "catia4/read/dimension2/access/symbol_helpers.h"
#include "catia4/read/dimension2/line_components.h"
#include "gco/store/drafting_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// ---------------------------------------------------------------- one symbol

namespace {

enum { TYPE_FAILED = -6, BAD_SIZE = -7, BAD_KIND = -8 };
// A step's number is subtracted from the status that came back, so the result tells both: -3 from
// the link parameters becomes -93.
constexpr int STEP_9 = 90;
// Kinds as stored in the symbol table. In dimension_symbol the kind picks the point a symbol sits
// at, in symbol_data_v4 the style it takes; a kind not listed ends in BAD_KIND.
enum Symbol_Entry_Kind {
    ENTRY_INSIDE_1 = 257,
    ENTRY_INSIDE_2 = 258,
    ENTRY_INSIDE_3 = 769,
    ENTRY_OUTSIDE_1 = 1025,
    ENTRY_OUTSIDE_2 = 1026,
    ENTRY_LINKED_LINE = 1283,
};
// Byte offsets into the geometry sub-record; a point is two doubles, so its y follows 8 bytes
// after its x.
constexpr int P1_AT = 8, P2_AT = 24, CENTRE_AT = 40, ORIENTATION_AT = 1, ARC_MODE_AT = 4;
// Unlike the offsets above, the TABLE_ values count halfwords: entry_kind adds them up and doubles
// the sum to get bytes.
constexpr int TABLE_SINGLE = 48, TABLE_OTHER = 68, TABLE_ANGULAR = 8, TABLE_CURVILINEAR = 8;
constexpr int TABLE_ARC = 12, TABLE_CIRCULAR_SINGLE = 8, TABLE_CIRCULAR = 16, TABLE_VARIANT = 8;
constexpr int TABLE_FIRST_ENTRY = 4;
constexpr int VALUE_AT = 8;
constexpr int HEAD_OWNS_SYMBOLS = 3, HEAD_PLAIN_1 = 1, HEAD_PLAIN_2 = 2;
constexpr int FAMILY_DIMENSION = 1, FAMILY_OTHER = 2;
constexpr int LINK_MODE_LINE = 1;

// Halfwords of a symbol table entry by its size code; 0 for a code it does not know.
int entry_halfwords(int size_code)
{
    // A 0 stops the walk in entry_kind, since without a length the next entry cannot be found.
    switch (size_code) {
    case 0: return 4;
    case 8: return 6;
    case 12:
    case 256:
    case 512:
    case 768: return 8;
    case 780: return 12;
    case 1799: return 16;
    default: return 0;
    }
}

// Holds a reference to the sub-record, which therefore has to outlive the context; symbol_data_v4
// keeps both as locals.
struct Symbol_Ctx {
    int position;
    const Ann_Subrecord& geo;
    int type = 0, sub_type = 0, single = 0, place = 0;
};

// The kind of entry n of the symbol table.
int entry_kind(const Symbol_Ctx& c, int n, int* kind)
{
    // The table has no fixed place: its halfword offset s is summed up from the type, the geometry
    // mode and the variant. With single at 1 and no additions s is 48, so the entry count is at
    // byte 96 and the first entry at halfword 52, byte 104.
    long long s = c.single == 1 ? TABLE_SINGLE : TABLE_OTHER;
    if (c.type == ANN_ANGULAR) s += TABLE_ANGULAR;
    if (c.type == ANN_LENGTH && c.sub_type == SUB_CURVILINEAR) s += TABLE_CURVILINEAR;
    int mode = 0;
    if (!c.geo.u8(ARC_MODE_AT, &mode)) return ANN_UNREADABLE;
    if (mode == GEOMETRY_MODE_BLOCK && c.type != ANN_CHAMFER) s += TABLE_ARC;
    if ((c.type == ANN_RADIUS || c.type == ANN_DIAMETER) && c.sub_type == SUB_CURVILINEAR)
        s += c.single == 1 ? TABLE_CIRCULAR_SINGLE : TABLE_CIRCULAR;
    if (c.type == ANN_RADIUS) {
        int variant = 0;
        if (annotation_geometry_variant_v4(c.position, &variant) != 0) return -STEP_3;
        if (variant == 1) s += TABLE_VARIANT;
    }
    int entries = 0;
    if (!c.geo.i16(2 * s, &entries)) return ANN_UNREADABLE;
    // n counts from 1; a number beyond the table is refused before the walk.
    if (n < 1 || n > entries) return BAD_SIZE;
    long long at = s + TABLE_FIRST_ENTRY;
    // Entries differ in length, so entry n is reached by stepping over those before it. kind is
    // overwritten at each step and ends as that of entry n. With size code 8 in the first entry at
    // halfword 52, the second is at 58.
    for (int k = 1; k <= n; ++k) {
        int size = 0;
        if (!c.geo.i16(2 * at, kind) || !c.geo.i16(2 * at + 2, &size)) return ANN_UNREADABLE;
        const int halfwords = entry_halfwords(size);
        if (halfwords == 0) return BAD_SIZE;
        at += halfwords;
    }
    return ANN_OK;
}

bool read_p(const Ann_Subrecord& g, int at, P2* p)
{
    return g.f64(at, &p->x) && g.f64(at + 8, &p->y);
}

// Position and implant angle of a dimension's symbol of entry kind `kind`.
int dimension_symbol(const Symbol_Ctx& c, int kind, Symbol_Data_V4* out)
{
    double phi = 0.0;
    if (c.type == ANN_ANGULAR) {
        Ann_Subrecord values(c.position, ANN_SUB_VALUES);
        if (!values.f64(VALUE_AT, &phi)) return ANN_UNREADABLE;
    }
    int head = 0;
    int s = group_head_kind_v4(c.position, &head);
    if (s != 0) return s - STEP_6;
    // With o at 1 the first symbol belongs to p1. An angular dimension with a head kind other than
    // 1 and 2 reads o from the record, and another value swaps the two ends.
    int o = 1;
    if (c.type == ANN_ANGULAR && head != HEAD_PLAIN_1 && head != HEAD_PLAIN_2 &&
        !c.geo.u8(ORIENTATION_AT, &o))
        return ANN_UNREADABLE;
    P2 p1, p2, centre;
    if (!read_p(c.geo, P1_AT, &p1) || !read_p(c.geo, P2_AT, &p2) ||
        !read_p(c.geo, CENTRE_AT, &centre))
        return ANN_UNREADABLE;
    P2 pos, other;
    bool towards = true; // the implant angle points from the position to the other point
    switch (kind) {
    case ENTRY_INSIDE_1:
    case ENTRY_INSIDE_3: pos = o == 1 ? p1 : p2; break;
    case ENTRY_INSIDE_2: pos = o == 1 ? p2 : p1; break;
    case ENTRY_OUTSIDE_1: pos = o == 1 ? p1 : p2, towards = false; break;
    case ENTRY_OUTSIDE_2: pos = o == 1 ? p2 : p1, towards = false; break;
    // Sits on a line component instead of at p1 or p2: component 2, or 1 when the annotation is
    // linked and the link mode is a line. The symbol is at the line's first point and its angle is
    // taken towards the second.
    case ENTRY_LINKED_LINE: {
        int component = 2, place = 0;
        if (annotation_link_position_v4(c.position, &place) == 0 && place != PLACE_NONE) {
            Link_Params_V4 link;
            s = linked_dimension_params_v4(c.position, &link);
            if (s != 0) return s - STEP_9;
            if (link.mode == LINK_MODE_LINE) component = 1;
        }
        Line_Component_V4 line;
        s = dr_cat_dim_line_geometry_v4(c.position, component, 1, &line);
        if (s != 0) return s - STEP_4;
        out->x = line.points[0], out->y = line.points[1];
        out->implant = dr_cat_dim_line_symbol_angle_v4(line.points, line.points + 2, 0);
        out->family = FAMILY_OTHER, out->component = 2;
        return ANN_OK;
    }
    default: return BAD_KIND;
    }
    // pos is a copy of p1 or p2, so the exact comparison finds which. If the two points coincide,
    // other has the same coordinates as pos.
    other = pos.x == p1.x && pos.y == p1.y ? p2 : p1;
    const double a[2] = {pos.x, pos.y}, b[2] = {other.x, other.y}, cc[2] = {centre.x, centre.y};
    // On an arc the centre and phi go into the angle and towards is not used; on a straight line
    // towards picks the direction.
    const bool on_arc =
        c.type == ANN_ANGULAR || (c.type == ANN_LENGTH && c.sub_type == SUB_CURVILINEAR);
    out->implant = on_arc ? dr_cat_dim_arc_symbol_angle_v4(a, b, cc, phi)
                          : dr_cat_dim_line_symbol_angle_v4(a, b, towards ? 0 : 1);
    out->x = pos.x, out->y = pos.y;
    out->family = FAMILY_DIMENSION, out->component = 1;
    return ANN_OK;
}

// The overrides of a text with leader's symbol descriptor; -1 absent.
struct Overrides {
    int type = -1, colour1 = -1, colour2 = -1;
    double width = -1.0;
};

constexpr int LEADERS_AT = 48, FIRST_LEADER_AT = 56;
constexpr int LEADER_POINTS = 8, LEADER_STYLE_FLAG = 11, LEADER_PLAIN = 8;
constexpr int LEADER_HEAD = 16, LEADER_STYLE = 8, LEADER_POINT = 24, POINT_X = 8, POINT_Y = 16;
constexpr int DESCRIPTORS_SKIP = 8, DESCRIPTOR_A = 2, DESCRIPTOR_B = 3, DESCRIPTOR_HEAD = 4;
constexpr int FIELD = 4, DESCRIPTOR_TAIL = 4;
constexpr int B_SPARE = 1 << 2, B_TYPE = 1 << 3, A_WIDTH = 1 << 0, A_COLOURS = 1 << 1;

// Descriptor n's overrides, the descriptors starting at `at`.
bool read_overrides(const Ann_Subrecord& g, long long at, int n, Overrides* o)
{
    int count = 0;
    if (!g.i16(at, &count)) return false;
    at += DESCRIPTORS_SKIP;
    // Descriptors vary in length, so those before n are stepped over with the same flag tests, and
    // values are kept for k == n alone. The order of the tests is the order of the fields. With b
    // = 8 and a = 1 a descriptor takes 4 bytes of head, 4 of type, 4 of width and 4 of tail, 16 in
    // all. With n beyond count the overrides stay absent and the call still succeeds.
    for (int k = 1; k <= count && k <= n; ++k) {
        int a = 0, b = 0;
        if (!g.u8(at + DESCRIPTOR_A, &a) || !g.u8(at + DESCRIPTOR_B, &b)) return false;
        at += DESCRIPTOR_HEAD;
        if (b & B_SPARE) at += FIELD;
        if (b & B_TYPE) {
            if (k == n && !g.u8(at + 1, &o->type)) return false;
            at += FIELD;
        }
        if (a & A_WIDTH) {
            // Stored as a four-byte float, hence the detour through w to the double.
            float w = 0.0f;
            if (k == n && !g.f32(at, &w)) return false;
            if (k == n) o->width = w;
            at += FIELD;
        }
        if (a & A_COLOURS) {
            if (k == n && (!g.i16(at, &o->colour1) || !g.i16(at + 2, &o->colour2))) return false;
            at += FIELD;
        }
        at += DESCRIPTOR_TAIL;
    }
    return true;
}

// A text with leader's symbol: at the last leader's end, pointing along it.
int leader_symbol(const Symbol_Ctx& c, int n, Symbol_Data_V4* out, Overrides* o)
{
    double anchor[2] = {};
    get_annotation_anchor_v4(c.position, anchor);
    int leaders = 0;
    if (!c.geo.i16(LEADERS_AT, &leaders)) return ANN_UNREADABLE;
    // Both start at the anchor, so an annotation without leaders gets its symbol there.
    P2 previous = point_at(anchor), current = point_at(anchor);
    long long at = FIRST_LEADER_AT;
    int points = 0;
    for (int k = 0; k < leaders; ++k) {
        int count = 0, flag = 0;
        if (!c.geo.s8(at + LEADER_POINTS, &count) || !c.geo.u8(at + LEADER_STYLE_FLAG, &flag))
            return ANN_UNREADABLE;
        // A leader has a head of 16 bytes, 8 more unless its style flag is 8, then 24 for each
        // point: two points with flag 8 take 16 + 48 = 64 bytes.
        const long long first = at + LEADER_HEAD + (flag != LEADER_PLAIN ? LEADER_STYLE : 0);
        // count comes from a signed byte, so a negative one is refused here. The check covers the
        // whole point list, which is why the reads below go untested.
        if (count < 0 || !c.geo.holds(first, static_cast<long long>(count) * LEADER_POINT))
            return ANN_UNREADABLE;
        previous = current;
        if (count > 0) {
            c.geo.f64(first + POINT_X, &current.x);
            c.geo.f64(first + POINT_Y, &current.y);
        }
        // A one-point leader runs from its point to the anchor: point (5, 0) and anchor (0, 0) put
        // the symbol at (5, 0), facing the anchor.
        if (count == 1) previous = current, current = point_at(anchor);
        points += count;
        // After the last leader this is where the symbol descriptors start.
        at = first + static_cast<long long>(count) * LEADER_POINT;
    }
    if (!read_overrides(c.geo, at, n, o)) return ANN_UNREADABLE;
    out->x = previous.x, out->y = previous.y;
    const double a[2] = {previous.x, previous.y}, b[2] = {current.x, current.y};
    out->implant = dr_cat_dim_line_symbol_angle_v4(a, b, 0);
    out->vertex = 0.0;
    // Here component is the number of points of all leaders together, unlike the 1 or 2 of a
    // dimension's symbol.
    out->family = FAMILY_OTHER, out->component = points;
    return ANN_OK;
}

// The owner's symbol for the inside symbols of a group whose head draws them.
int owner_override(int position, int kind, int* type, int* count, double* vertex)
{
    Owner_Symbol_V4 owner;
    int s = dr_cat_dim_owner_symbol_v4(position, &owner);
    if (s != 0) return s - STEP_7;
    int place = 0;
    s = annotation_group_position_v4(position, &place);
    if (s != 0) return s - STEP_8;
    // At place 2 both inside symbols come from the owner, at place 1 only ENTRY_INSIDE_2 and at
    // place 3 only ENTRY_INSIDE_1. Otherwise, or with a negative owner code, the caller's values
    // stand.
    if (owner.code >= 0 && (place == 2 || (place == 1 && kind == ENTRY_INSIDE_2) ||
                            (place == 3 && kind == ENTRY_INSIDE_1))) {
        *type = owner.code;
        *count = owner.style;
        *vertex = owner.opening;
    }
    return ANN_OK;
}

constexpr int LAST_SYMBOL_TYPE = 13, DEFAULT_SYMBOL_TYPE = 1;

} // namespace

// Works in two stages: position, angle and component from the geometry, then the style from the
// symbol parameters, over which the owner's symbol or a leader's overrides are laid. n counts from
// 1. After a failure out may be partly filled, so the status has to be tested first.
int symbol_data_v4(int position, int n, Symbol_Data_V4* out)
{
    *out = Symbol_Data_V4{};
    Ann_Subrecord geo(position, ANN_SUB_GEOMETRY);
    if (!geo.ok()) return ANN_UNREADABLE;
    Symbol_Ctx c{position, geo};
    if (annotation_type_v4(position, &c.type, &c.sub_type) != 0) return TYPE_FAILED;
    int s = single_extension_line_v4(position, &c.single);
    if (s != 0) return s - STEP_1;
    s = annotation_link_position_v4(position, &c.place);
    if (s != 0) return s - STEP_2;
    int kind = 0, head = 0;
    Overrides o;
    // kind and head stay 0 for a text with leader, which keeps it clear of the owner's symbol and
    // gives it style 0 below.
    if (c.type != ANN_TEXT_WITH_LEADER) {
        s = entry_kind(c, n, &kind);
        if (s == 0) s = dimension_symbol(c, kind, out);
        if (s == 0) s = group_head_kind_v4(position, &head);
    } else {
        s = leader_symbol(c, n, out, &o);
    }
    if (s != 0) return s;
    Symbol_Params_V4 p;
    s = symbol_params_v4(position, &p);
    if (s != 0) {
        // The position is already filled in by now, so it is taken back.
        out->x = out->y = 0.0, out->family = out->component = 0;
        return s - STEP_5;
    }
    out->colour = out->int_colour = p.following;
    out->font = p.constant;
    out->width = p.last_value;
    double vertex = p.first_value;
    int general = p.codes[0], general_count = p.classes[0];
    if ((kind == ENTRY_INSIDE_1 || kind == ENTRY_INSIDE_2) && head == HEAD_OWNS_SYMBOLS) {
        s = owner_override(position, kind, &general, &general_count, &vertex);
        if (s != 0) return s;
    }
    // From radians to degrees, pi / 6 becoming 30; make_symbol turns it back for its sines and
    // cosines.
    out->vertex = vertex * 180.0 / PI_V4;
    // Index into codes and classes: 2 for outside symbols, 1 for the linked line, 0 for the rest.
    // The owner's symbol can replace style 0 alone.
    const int pair = kind == ENTRY_OUTSIDE_1 || kind == ENTRY_OUTSIDE_2 ? 2
                     : kind == ENTRY_LINKED_LINE                        ? 1
                                                                        : 0;
    out->type = pair == 0 ? general : p.codes[pair];
    out->count = pair == 0 ? general_count : p.classes[pair];
    if (c.type == ANN_TEXT_WITH_LEADER) {
        // An override beyond the known symbols is read as the default arrow.
        if (o.type >= 0) out->type = o.type <= LAST_SYMBOL_TYPE ? o.type : DEFAULT_SYMBOL_TYPE;
        // Either colour sets both fields, so when both are present the second wins.
        if (o.colour1 >= 0) out->colour = out->int_colour = o.colour1;
        if (o.colour2 >= 0) out->colour = out->int_colour = o.colour2;
        if (o.width > -1.0) out->width = o.width;
    }
    return ANN_OK;
}

// Narrows the detailed status to done or failed; member 2 is at position 8.
void cygayi(int, int member, int n, Symbol_Data_V4* out, int* status)
{
    *status = symbol_data_v4((member - 1) * 8, n, out) == 0 ? ANN_OK : ANN_FAILED;
}

void read_symbol_graphic_v4(int, int, int, int, int* plot, double geometry[6], int* status)
{
    *plot = 0;
    for (int k = 0; k < 6; ++k) geometry[k] = 0.0;
    *status = 1;
}

// ---------------------------------------------------------------- attaching and creating

namespace {

constexpr int DEBUG_FAILURES = 4, DEBUG_TRACE = 10;
// Serves as a distance, as an angle on arcs and as slack on the 0 to 1 parameter, so a change
// shifts all these tests.
constexpr double ON_LINE = 0.001;
constexpr double DEFAULT_LENGTH = 1.0, DEFAULT_LENGTH_SHARE = 1.0 / 20;
constexpr int LOCATION_UNDEFINED = 0, LOCATION_START = 1, LOCATION_END = 2;
constexpr int SYMBOL_LENGTHS = 13;
constexpr double TWO_PI = 2 * M_PI;

struct Symbol_Row {
    const char* name;
    int type, sub_type;
};
// Indexed by symbol type, so the order of the rows gives the numbers their meaning: 3 is a filled
// arrow. A row put in between would shift those after it, and LAST_SYMBOL_TYPE has to stay the
// last index, 13.
const Symbol_Row symbol_rows[] = {
    {"none", TERM_NONE, TERM_VARIANT_NONE},         {"arrow open", TERM_ARROW, TERM_OPEN},
    {"arrow closed", TERM_ARROW, TERM_CLOSED},      {"arrow filled", TERM_ARROW, TERM_FILLED},
    {"arrow clipped", TERM_ARROW, TERM_CLIPPED},    {"slash", TERM_SLASH, TERM_VARIANT_NONE},
    {"circle clipped", TERM_CIRCLE, TERM_CLIPPED},  {"circle filled", TERM_CIRCLE, TERM_FILLED},
    {"circle empty", TERM_CIRCLE, TERM_CLOSED},     {"circle x", TERM_CIRCLE, TERM_CROSS_IN_CIRCLE},
    {"triangle empty", TERM_TRIANGLE, TERM_CLOSED}, {"triangle filled", TERM_TRIANGLE, TERM_FILLED},
    {"cross", TERM_CROSS, TERM_VARIANT_NONE},       {"x", TERM_X, TERM_VARIANT_NONE},
};
constexpr int SYMBOL_KINDS = sizeof symbol_rows / sizeof symbol_rows[0];

// The bookkeeping of the annotation being read: which symbols were made, and
// the default length, one twentieth of the first line a symbol of this
// annotation was measured against (1 before any).
struct Symbol_Book {
    int member = 0;
    std::vector<char> created;
    double default_length = DEFAULT_LENGTH;
    bool length_set = false;
};
Symbol_Book book;

void open_book(int member, int symbols)
{
    // Further calls for the same annotation keep the flags and the default length. One opened with
    // 0 symbols has no flags, so its next call opens it anew.
    if (book.member == member && !book.created.empty()) return;
    book = Symbol_Book{};
    book.member = member;
    if (symbols > 0) book.created.assign(static_cast<size_t>(symbols), 0);
}

// d is the distance from the line or arc and t the place along it, 0 at the start and 1 at the
// end. done stays false when nothing was measured, so that the zeros are not taken for a hit.
struct Measure {
    bool done = false;
    double d = 0.0, t = 0.0;
};

// Also sets the default length on the first measurement for an annotation, even if the point turns
// out to lie elsewhere.
Measure measure_on(const GCO_Dim2_Graphics& g, double x, double y)
{
    Measure m;
    m.done = true;
    const P2 p{x, y};
    if (g.sub_type == DIM2_GEOM_ARC) {
        const Dim2_Arc& a = g.dim_graphics.dim_arc;
        const P2 c{a.origin.x, a.origin.y};
        double end = a.end_angle;
        // An arc across angle 0 gets its end one turn up, and alpha follows. From 5.5 to 0.5 the
        // end becomes 6.78; a point at angle 0 becomes 6.28, and t is 0.78 / 1.28 = 0.61.
        if (end < a.start_angle) end += TWO_PI;
        // The slack in the loop keeps a point just before the start at a t slightly below 0
        // instead of nearly a turn further on.
        double alpha = std::atan2(p.y - c.y, p.x - c.x);
        while (alpha < a.start_angle - ON_LINE) alpha += TWO_PI;
        // Signed: negative inside the circle. The caller takes the absolute value.
        m.d = length_of(p - c) - a.radius;
        // An arc without sweep would divide by zero, hence t 0.
        m.t = end > a.start_angle ? (alpha - a.start_angle) / (end - a.start_angle) : 0.0;
        // Radius 10 with a sweep of pi has a chord of 20 and gives a default length of 1.
        if (!book.length_set) {
            // End to end: the chord of the arc.
            book.default_length = DEFAULT_LENGTH_SHARE * 2 * a.radius *
                                  std::fabs(std::sin((end - a.start_angle) / 2));
            book.length_set = true;
        }
        return m;
    }
    const Dim2_Line& l = g.dim_graphics.dim_line;
    const P2 s{l.start.x, l.start.y}, e{l.end.x, l.end.y};
    const P2 u = e - s;
    const double len2 = u.x * u.x + u.y * u.y;
    // Projection onto the line: from (0, 0) to (10, 0) the point (5, 0.0005) gives t 0.5 and d
    // 0.0005, within ON_LINE. A line of no length gives t 0, and d is then the distance to its
    // start.
    m.t = len2 > 0 ? ((p.x - s.x) * u.x + (p.y - s.y) * u.y) / len2 : 0.0;
    m.d = length_of(p - (s + m.t * u));
    if (!book.length_set) {
        book.default_length = DEFAULT_LENGTH_SHARE * std::sqrt(len2);
        book.length_set = true;
    }
    return m;
}

// The standard's length of a symbol type, scaled; the default when not had.
double symbol_length(int model, int member, int type, double beta)
{
    // Types below 1 have no entry among the lengths and get the default unscaled.
    double length = book.default_length;
    if (type < 1) return length;
    int second = 0, status = 0;
    void* v = util_dim_yrepn(model, member, "SSYLO1  ", PARAM_REAL, SYMBOL_LENGTHS, "symbol length",
                             &second, &status);
    // The returned block is released here once its values are copied out; a null leaves length as
    // it was.
    if (v != nullptr) {
        double lengths[SYMBOL_LENGTHS];
        std::memcpy(lengths, v, sizeof lengths);
        std::free(v);
        // The lengths start with type 1 at index 0. The cosine of half the vertex angle shortens
        // them: 3 at 60 degrees gives 2.6.
        if (type <= SYMBOL_LENGTHS) length = lengths[type - 1] * std::cos(beta / 2);
    }
    v = util_dim_yrepn(model, member, "SECHE5  ", PARAM_REAL, 1, "symbol scale", &second, &status);
    if (v != nullptr) {
        double scale = 0.0;
        std::memcpy(&scale, v, sizeof scale);
        std::free(v);
        // The scale applies to the default too when the lengths were not had.
        length *= scale;
    }
    // Keeps the sign of a negative length or scale out of the record.
    return std::fabs(length);
}

int symbol_in(int model, int member)
{
    int second = 0, status = 0;
    void* v = util_dim_yrepn(model, member, "USYPOS  ", PARAM_INT, 1, "symbol reversal", &second,
                             &status);
    std::free(v);
    return 0; // the standard's reversal is not had: every symbol points in
}

void trace_symbol(const Symbol_Row& row, const GCO_Dim2_Term_Symbol& s, const Symbol_Data_V4& q)
{
    // A test for equality, so a level above 10 prints nothing here.
    if (debug_level != DEBUG_TRACE) return;
    print_debug_message("Debug: Symbol type %s\n", row.name);
    if (q.type < 1) return;
    print_debug_message("Debug: symbol length %f\n", s.length);
    print_debug_message("Debug: symbol diameter %f\n", s.diam);
    print_debug_message("Debug: symbol colour %d\n", s.colour);
    print_debug_message("Debug: symbol internal colour %d\n", s.int_colour);
    print_debug_message("Debug: symbol font   %d\n", s.line_font);
    print_debug_message("Debug: symbol width  %f\n", s.line_width);
    print_debug_message("Debug: Symbols are %s\n", s.symbol_in == 0 ? "in" : "out");
    print_debug_message("Debug: symbol vertex angle %f\n", q.vertex);
    print_debug_message("Debug: symbol implant angle %f\n", q.implant);
    print_debug_message("Debug: symbol at %f, %f\n", q.x, q.y);
    print_debug_message("Debug: symbol on component %d\n", q.component);
}

// Appends the symbol to the record (freed when the list cannot grow) and its
// index to the graphics entry that carries it.
bool append_symbol(GCO_Dimension2* d, GCO_Dim2_Term_Symbol* s, int graphic)
{
    // The result goes into a variable of its own: when realloc fails, the old list is still valid
    // and stays in the record.
    void* list =
        std::realloc(d->term_symbols, (static_cast<size_t>(d->nsymbols) + 1) * sizeof(void*));
    if (list == nullptr) {
        std::free(s);
        return false;
    }
    d->term_symbols = static_cast<GCO_Dim2_Term_Symbol**>(list);
    // The graphics entry stores this index, not the pointer, so the order of the record's list
    // must not change afterwards.
    const int index = d->nsymbols;
    d->term_symbols[d->nsymbols++] = s;
    // A symbol without a graphics entry is in the record's list alone.
    if (graphic < 0 || graphic >= d->ngraphics) return true;
    GCO_Dim2_Graphics* g = d->graphics[graphic];
    void* own = std::realloc(g->term_symbols, (static_cast<size_t>(g->nsymbols) + 1) * sizeof(int));
    // The symbol is already in the record, so it counts as appended even without the link from its
    // graphics entry.
    if (own == nullptr) return true;
    g->term_symbols = static_cast<int32_t*>(own);
    g->term_symbols[g->nsymbols++] = index;
    return true;
}

struct Make {
    int model, member, graphic, colour;
    GCO_Dimension2* record;
};

// With a graphics entry, measure_on has to run before this, since symbol_length may fall back on
// the default length it set.
void make_symbol(const Make& m, const Symbol_Data_V4& q, int colour, int int_colour, double t)
{
    const bool known = q.type >= 0 && q.type < SYMBOL_KINDS;
    // A type outside the table gets row 0, so the symbol is still recorded, as none.
    const Symbol_Row& row = symbol_rows[known ? q.type : 0];
    // Zeroed, so that fields not set below are 0, and from calloc because append_symbol releases
    // it with free.
    auto* s = static_cast<GCO_Dim2_Term_Symbol*>(std::calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    if (s == nullptr) return;
    const double beta = q.vertex * M_PI / 180.0;
    s->type = row.type;
    s->sub_type = row.sub_type;
    s->assoc_graphics = m.graphic;
    // The test for a missing graphics entry comes first: t is 0 then and would pass for the start.
    // A symbol in the middle of a line, at t 0.5, is undefined too.
    s->location = m.graphic < 0                  ? LOCATION_UNDEFINED
                  : std::fabs(t) < ON_LINE       ? LOCATION_START
                  : std::fabs(t - 1.0) < ON_LINE ? LOCATION_END
                                                 : LOCATION_UNDEFINED;
    s->visible = DRAFT_YES;
    s->length = symbol_length(m.model, m.member, q.type, beta);
    s->symbol_in = symbol_in(m.model, m.member);
    s->diam = std::fabs(2 * s->length * std::sin(beta / 2));
    s->angle = q.implant;
    s->colour = colour;
    s->int_colour = int_colour;
    s->line_font = q.font;
    s->line_density = 0;
    s->line_width = q.width;
    s->position = {q.x, q.y};
    trace_symbol(row, *s, q);
    for (int k = 1; k <= q.count; ++k) {
        int plot = 0, status = 0;
        double g[6];
        read_symbol_graphic_v4(m.model, m.member, 0, k, &plot, g, &status);
    }
    // Has to be the last step, because s may be freed in it.
    append_symbol(m.record, s, m.graphic);
}

int rgb(int model, int index, int colour)
{
    // Index 0 takes the colour handed down by the caller; another index is replaced by its RGB
    // value in place.
    if (index == 0) return colour;
    colour_index_to_rgb_v4(model, &index);
    return index;
}

} // namespace

int dr_cat_dim_symbols_v4(int model, int member, int family, int symbols, int component,
                          int graphic, GCO_Dimension2* record, int colour)
{
    // A negative count opens nothing and makes nothing; with graphic -1 it still clears the book.
    if (symbols >= 0) open_book(member, symbols);
    const Make m{model, member, graphic, colour, record};
    // n is held to the flags set up when the book was opened: opened with 2, a later call with 3
    // still visits 1 and 2.
    for (int n = 1; n <= symbols && n <= static_cast<int>(book.created.size()); ++n) {
        Symbol_Data_V4 q;
        int status = 0;
        cygayi(model, member, n, &q, &status);
        // One unreadable symbol does not stop the others. Its flag stays 0, so a later call for
        // the annotation tries it again.
        if (status != 0) {
            if (debug_level == DEBUG_FAILURES)
                print_debug_message("Warning: in dr_cat_dim_symbols_v4 from cygayi %d\n", status);
            continue;
        }
        // family and component tell which part of the annotation the entry draws. A symbol that
        // belongs to another part is not measured and waits for its own entry or the closing call.
        Measure at;
        if (graphic >= 0 && graphic < record->ngraphics && q.family == family &&
            q.component == component)
            at = measure_on(*record->graphics[graphic], q.x, q.y);
        // With t from -0.001 to 1.001 both ends count as on the line.
        const bool on =
            at.done && std::fabs(at.d) < ON_LINE && at.t > -ON_LINE && at.t < 1 + ON_LINE;
        char& made = book.created[static_cast<size_t>(n - 1)];
        // The flag keeps a symbol from being made twice where two entries pass through its point.
        // At graphic -1 the remaining ones are made, unmeasured and unattached.
        if (made || !(on || graphic == -1)) continue;
        made = 1;
        Make here = m;
        if (graphic >= 0 && !on) here.graphic = -1;
        make_symbol(here, q, rgb(model, q.colour, colour), rgb(model, q.int_colour, colour), at.t);
    }
    // Without this a later annotation with the same member number would find the flags set and
    // lose its symbols.
    if (graphic == -1) book = Symbol_Book{};
    return symbols;
}
