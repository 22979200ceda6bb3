/*
 * Decodes the big-endian data words of draw arrows and draw areas into neutral dimension2 and
 * cross hatch records. Both readers check the word count before they decode, make an empty record
 * and append each line through dr_cat_dim_grapics, which grows the owner's list and its count
 * together. An arrow ends up with one line and a termination symbol; an area keeps the lines of
 * all its polygons in one flat list, with a line count per boundary to split it again. The caller
 * gets the record only on success: *result is null until the end, and a record that fails half way
 * is freed.
 */
#include "catia4/read/drafting/arrows_areas.h"

#include <cmath>
#include <cstdlib>

#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/queries.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = 3.141592653589793;
constexpr double TWO_PI = 2.0 * PI;
constexpr double ARC_SPAN_MIN = 1e-5;
constexpr double UNIT_VIEW_TOLERANCE = 1e-6;
constexpr double LINE_THICKNESS = 0.2;

const char* const texture_names[] = {"unknown",  "Solid",   "Dotted", "Dashed",
                                     "Dot dash", "Phantom", "Break"};

const char* texture_name(int texture)
{
    return texture >= 1 && texture <= 6 ? texture_names[texture] : texture_names[0];
}

void trace_component(double thickness, int colour, int texture, int plot_type, const double p[6])
{
    print_debug_message("Debug: component thickness is %2.4f\n", thickness);
    print_debug_message("Debug: colour code is %i\n", colour);
    print_debug_message("Debug: component texture is %i %s\n", texture, texture_name(texture));
    print_debug_message("Debug: plot type is %s\n",
                        plot_type == PLOT_LINEAR ? "linear" : "circular");
    print_debug_message("Debug: point 1 coordinates are x %8.4f y %8.4f\n", p[0], p[1]);
    print_debug_message("Debug: point 2 coordinates are x %8.4f y %8.4f\n", p[2], p[3]);
    if (plot_type != PLOT_LINEAR)
        print_debug_message("Debug: centre coordinates are x %8.4f y %8.4f\n", p[4], p[5]);
}

// An arc takes its radius from the start point alone; the end point only supplies an angle, so an
// end point off the circle does not change the radius.
void fill_geometry(GCO_Dim2_Graphics* g, int plot_type, const double p[6])
{
    if (plot_type == PLOT_LINEAR) {
        g->sub_type = DIM2_GEOM_LINE;
        g->dim_graphics.dim_line.start = Vec2{p[0], p[1]};
        g->dim_graphics.dim_line.end = Vec2{p[2], p[3]};
        return;
    }
    g->sub_type = DIM2_GEOM_ARC;
    Dim2_Arc& arc = g->dim_graphics.dim_arc;
    arc.origin = Vec2{p[4], p[5]};
    arc.radius = std::hypot(p[0] - p[4], p[1] - p[5]);
    const Vec3 centre{p[4], p[5], 0.0};
    double opposite = 0.0;
    vec_angle_from_x_axis(Vec3{p[0], p[1], 0.0}, centre, &arc.start_angle, &opposite);
    vec_angle_from_x_axis(Vec3{p[2], p[3], 0.0}, centre, &arc.end_angle, &opposite);
    // Keeps the end angle beyond the start, for a counter-clockwise sweep. From 3π/2 to π/2 the
    // difference is -π, so the end becomes 5π/2. Coinciding start and end points give a difference
    // near 0 and so become a full circle, not an empty arc.
    if (arc.end_angle - arc.start_angle < ARC_SPAN_MIN) arc.end_angle += TWO_PI;
}

} // namespace

int texture_to_line_font(int texture)
{
    // Indexed by the texture itself, so entry 0 only fills the place below texture 1.
    static const int fonts[] = {0, 1, 5, 2, 7, 3, 8};
    return texture >= 1 && texture <= 6 ? fonts[texture] : -texture;
}

int dr_cat_dim_grapics(int type, double thickness, int colour, int texture, int plot_type,
                       const double points[6], int* count, GCO_Dim2_Graphics*** list)
{
    // A negative count is taken as an empty list, so the new component gets index 0.
    const int n = *count < 0 ? 0 : *count;
    // The list is grown first and stored back at once, because realloc may have released the old
    // block. If the component itself then cannot be allocated, the list merely has a spare slot:
    // the count is unchanged and the old entries stay valid.
    void* grown = std::realloc(*list, (static_cast<size_t>(n) + 1) * sizeof(GCO_Dim2_Graphics*));
    if (grown == nullptr) {
        print_error_message("Error: in dr_cat_dim_grapics allocating graphics structure\n");
        return -1;
    }
    *list = static_cast<GCO_Dim2_Graphics**>(grown);
    // Zeroed memory matters here: add_dim_term_symbol later grows g->term_symbols from null and
    // counts up from nsymbols 0.
    GCO_Dim2_Graphics* g =
        static_cast<GCO_Dim2_Graphics*>(std::calloc(1, sizeof(GCO_Dim2_Graphics)));
    if (g == nullptr) {
        print_error_message("Error: in dr_cat_dim_grapics allocating new_graphics structure\n");
        return -1;
    }
    g->type = type;
    fill_geometry(g, plot_type, points);
    g->visible = DRAFT_YES;
    g->colour = colour;
    g->line_font = texture_to_line_font(texture);
    g->line_density = DIM2_DENSITY_SPECIFIED;
    g->line_width = thickness;
    if (debug_level == DRAFT_DEBUG_DIM2)
        trace_component(thickness, colour, texture, plot_type, points);
    (*list)[n] = g;
    *count = n + 1;
    return n;
}

void add_dim_term_symbol(GCO_Dimension2* d, GCO_Dim2_Term_Symbol* symbol, int graphic)
{
    if (symbol == nullptr) return;
    // The symbol belongs to this function from the call on, so a wrong graphic index frees it
    // instead of leaving it to the caller.
    if (graphic < 0 || graphic >= d->ngraphics) {
        std::free(symbol);
        return;
    }
    GCO_Dim2_Graphics* g = d->graphics[graphic];
    void* symbols = std::realloc(d->term_symbols,
                                 (static_cast<size_t>(d->nsymbols) + 1) * sizeof(*d->term_symbols));
    if (symbols == nullptr) {
        std::free(symbol);
        return;
    }
    d->term_symbols = static_cast<GCO_Dim2_Term_Symbol**>(symbols);
    // Both arrays are grown before either count moves. When this second realloc fails, the
    // record's symbol list has room to spare but nsymbols still describes it correctly.
    void* own =
        std::realloc(g->term_symbols, (static_cast<size_t>(g->nsymbols) + 1) * sizeof(int32_t));
    if (own == nullptr) {
        std::free(symbol);
        return;
    }
    g->term_symbols = static_cast<int32_t*>(own);
    symbol->assoc_graphics = graphic;
    // Links both ways by index: the symbol holds its graphic's index and the graphic holds the
    // symbol's. This line must come before the next one, which raises d->nsymbols; with 2 symbols
    // present the new one is recorded as 2 and then stored at 2.
    g->term_symbols[g->nsymbols++] = d->nsymbols;
    d->term_symbols[d->nsymbols++] = symbol;
}

// ---------------------------------------------------------------- arrows

namespace {

enum { ARROW_FIRST = 11, ARROW_LAST = 22 };
// Five 8-byte words cover the doubles at bytes 0 to 39: x, y, angle, length and scale. arrow_data
// reads them unchecked, so this minimum must be tested before it is called.
constexpr int ARROW_MIN_WORDS = 5;
constexpr int ARROW_FLAG_WORDS = 6; // the two flags at bytes 40-43
enum { ARROW_SIZE_FLAG = 40, ARROW_ANCHOR_FLAG = 42 };
constexpr double ARROW_LENGTH = 5.0, ARROW_DIAMETER = 2.5;

struct Arrow_Kind {
    const char* name;
    int type, sub_type;
};
// One row for each secondary type from ARROW_FIRST to ARROW_LAST, in that order, since the row is
// found by subtraction: type 11 is row 0, the closed arrow, and type 22 is row 11, the plus. A new
// type needs its row in the matching place.
const Arrow_Kind arrow_kinds[] = {
    {"closed arrow", TERM_ARROW, TERM_CLOSED},
    {"filled arrow", TERM_ARROW, TERM_FILLED},
    {"open arrow 1", TERM_ARROW, TERM_OPEN},
    {"open arrow 2", TERM_ARROW, TERM_OPEN},
    {"open arrow", TERM_ARROW, TERM_OPEN},
    {"clipped arrow", TERM_ARROW, TERM_CLIPPED},
    {"closed circle", TERM_CIRCLE, TERM_CLOSED},
    {"clipped circle", TERM_CIRCLE, TERM_CLIPPED},
    {"filled circle", TERM_CIRCLE, TERM_FILLED},
    {"cross circle", TERM_CIRCLE, TERM_CROSS_IN_CIRCLE},
    {"X", TERM_X, TERM_VARIANT_NONE},
    {"plus", TERM_SLASH, TERM_VARIANT_NONE},
};

struct Arrow_Data {
    // The angle is in radians, as it goes straight to cos and sin; the length is the stored one,
    // before any division by the view scale.
    double x, y, angle, length, scale;
    int size_flag, anchor_flag;
};

Arrow_Data arrow_data(const unsigned char* d, int length)
{
    Arrow_Data a{model_double_v4(d),
                 model_double_v4(d + 8),
                 model_double_v4(d + 16),
                 model_double_v4(d + 24),
                 model_double_v4(d + 32),
                 0,
                 0};
    // The flags lie past the fifth word: an arrow without them has neither.
    if (length >= ARROW_FLAG_WORDS) {
        a.size_flag = be_int16_v4(d + ARROW_SIZE_FLAG);
        a.anchor_flag = be_int16_v4(d + ARROW_ANCHOR_FLAG);
    }
    return a;
}

GCO_Dim2_Term_Symbol* arrow_symbol(const Arrow_Kind& k, const Arrow_Data& a, double view_scale,
                                   int colour, const double end[2])
{
    GCO_Dim2_Term_Symbol* t =
        static_cast<GCO_Dim2_Term_Symbol*>(std::calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    if (t == nullptr) return nullptr;
    const double f = a.scale / view_scale;
    // With the size flag set, the view scale in f cancels out. For scale 1 in a view of scale 2, f
    // is 0.5: the length is 5 × 0.5 × 2 = 5 with the flag and 2.5 without it, before the division
    // by units_factor.
    const double sized = a.size_flag != 0 ? view_scale : 1.0;
    t->type = k.type;
    t->sub_type = k.sub_type;
    t->location = TERM_LOCATION_START;
    t->visible = DRAFT_YES;
    t->length = ARROW_LENGTH * f * sized / units_factor;
    t->diam = ARROW_DIAMETER * f * sized / units_factor;
    // Converted to degrees and turned by half a turn: a line drawn at 30 degrees gives a symbol
    // angle of 210.
    t->angle = 180.0 + a.angle * 180.0 / PI;
    t->colour = colour;
    t->line_font = LINE_FONT_SOLID;
    t->line_width = LINE_THICKNESS;
    t->position = Vec2{end[0], end[1]};
    return t;
}

} // namespace

int dr_cat_arrow(int, int stype, int bpln, double view_scale, double, const unsigned char* data,
                 int length, int colour, GCO_Dimension2** result)
{
    *result = nullptr;
    if (stype < ARROW_FIRST || stype > ARROW_LAST) return ARROW_UNKNOWN_TYPE;
    if (length < ARROW_MIN_WORDS || data == nullptr) return ARROW_TOO_SHORT;
    GCO_Dimension2* d = create_dimension2(GCO_MODE_EMPTY);
    if (d == nullptr) return DRAW_NO_MEMORY;
    d->picture_number = bpln;
    d->dim_type = DIM2_ARROW;
    const Arrow_Kind& k = arrow_kinds[stype - ARROW_FIRST];
    const Arrow_Data a = arrow_data(data, length);
    const bool trace = debug_level > DRAFT_DEBUG_DETAIL;
    if (trace) {
        print_debug_message("Debug: Arrow type %d %s\n", stype, k.name);
        print_debug_message("Debug: Arrow (x,y) %g %g\n", a.x, a.y);
        print_debug_message("Debug: Arrow angle %g\n", a.angle);
        print_debug_message("Debug: Arrow length %g\n", a.length);
        print_debug_message("Debug: Arrow scale %g\n", a.scale / view_scale);
    }
    const double c = std::cos(a.angle), s = std::sin(a.angle);
    double p[6] = {a.x, a.y, a.x + a.length * c, a.y + a.length * s, 0.0, 0.0};
    // Without the size flag the drawn length is divided by the view scale, and the anchor flag
    // tells which end stays put. Take a start at (0,0), length 10, angle 0 and view scale 2, so l
    // is 5: anchor flag 0 keeps the end (10,0) and moves the start to (5,0); otherwise the start
    // stays and the end moves to (5,0).
    if (a.size_flag == 0 && std::fabs(view_scale - 1.0) > UNIT_VIEW_TOLERANCE) {
        const double l = a.length / view_scale;
        if (a.anchor_flag == 0) {
            p[0] = p[2] - l * c;
            p[1] = p[3] - l * s;
        } else {
            p[2] = p[0] + l * c;
            p[3] = p[1] + l * s;
        }
    }
    const int line = dr_cat_dim_grapics(DIM2_ROLE_ADDED, LINE_THICKNESS, colour, TEXTURE_SOLID,
                                        PLOT_LINEAR, p, &d->ngraphics, &d->graphics);
    if (line < 0) {
        free_dimension2(&d);
        return ARROW_NO_LINE;
    }
    // Made after the line has been resized, because p + 2 must be the final end point. The
    // symbol's assoc_graphics stays at the 0 from calloc, which is the index of the arrow's only
    // line.
    GCO_Dim2_Term_Symbol* t = arrow_symbol(k, a, view_scale, colour, p + 2);
    void* list = t ? std::calloc(1, sizeof(GCO_Dim2_Term_Symbol*)) : nullptr;
    if (list != nullptr) {
        d->term_symbols = static_cast<GCO_Dim2_Term_Symbol**>(list);
        d->term_symbols[0] = t;
        d->nsymbols = 1;
    } else {
        // The arrow is still returned, with its line alone, when there is no memory for the symbol
        // or its list; free accepts the null of the first case.
        std::free(t);
    }
    if (trace) print_dimension2(d);
    *result = d;
    return 0;
}

// ---------------------------------------------------------------- areas

namespace {

constexpr int AREA_POLYGONS_START = 32;
// A polygon begins with 24 bytes: its point count in the first word, then x at 8 and y at 16. Each
// further point takes 16 bytes, x and y without a count.
constexpr int AREA_FIRST_POINT = 24, AREA_NEXT_POINT = 16;
constexpr int AREA_HATCH_CODE = 14;

struct Hatch {
    int type;
    double angle, offset;
};

// Codes 1-40: four groups of ten by angle, spacings by the code within its group.
Hatch spaced_hatch(int code)
{
    static const double angles[4] = {PI / 4, -PI / 4, 0.0, PI / 2};
    static const double spacings[10] = {0.5, 1, 2, 3, 4, 5, 6, 8, 10, 20};
    // Codes start at 1, hence the subtraction. Code 23 gives 22, so group 2 (angle 0) and place 2
    // (spacing 2); code 40 gives group 3 and place 9, so π/2 and 20.
    return Hatch{HATCH_IRON, angles[(code - 1) / 10], spacings[(code - 1) % 10]};
}

Hatch hatch_of(int code)
{
    struct Row {
        int first, last;
        Hatch h;
    };
    // The ranges do not overlap, so the order of the rows has no effect. A code in no row, such as
    // 0, 69 or 81, ends as HATCH_UNDEFINED.
    static const Row rows[] = {
        {41, 41, {2, 0, 4.762}},      {42, 43, {17, 0, 3.175}},     {44, 45, {12, 0, 6.773}},
        {46, 47, {16, 0, 15.24}},     {48, 49, {14, 0, 10}},        {50, 51, {13, 0, 5}},
        {52, 53, {17, 0, 5.588}},     {54, 54, {4, 0, 8.89}},       {55, 56, {8, 0, 3.493}},
        {57, 57, {11, 0, 7.62}},      {58, 59, {5, 0, 7.62}},       {60, 60, {15, PI / 3, 3.3}},
        {61, 61, {18, 0, 0}},         {64, 65, {18, 0, 0}},         {62, 62, {7, PI / 4, 1.5}},
        {63, 63, {19, PI / 4, 1.5}},  {66, 66, {1, PI / 4, 5}},     {67, 67, {1, 3 * PI / 2, 3}},
        {68, 68, {1, PI / 4, 3}},     {76, 76, {1, PI / 4, 3}},     {70, 70, {1, PI / 4, 1}},
        {74, 74, {1, PI / 4, 1}},     {77, 77, {1, PI / 4, 1}},     {71, 71, {9, 0, 1}},
        {72, 72, {1, 3 * PI / 2, 2}}, {73, 73, {1, PI / 4, 2}},     {78, 78, {1, PI / 4, 2}},
        {80, 80, {1, PI / 4, 2}},     {75, 75, {1, 3 * PI / 2, 1}}, {79, 79, {7, PI / 4, 3}},
    };
    if (code >= 1 && code <= 40) return spaced_hatch(code);
    for (const Row& r : rows)
        if (code >= r.first && code <= r.last) return r.h;
    return Hatch{HATCH_UNDEFINED, 0.0, 0.0};
}

// The lines of one polygon from byte *b on; false when it runs past the data.
bool read_polygon(const unsigned char* data, long long bytes, long long* b, int colour,
                  GCO_Xhatch* x, int index)
{
    if (*b + 2 > bytes) return false;
    const int n = be_int16_v4(data + *b);
    // The whole polygon is checked before its points are read, so the loop needs no checks of its
    // own. Four points need 24 + 3 × 16 = 72 bytes. A polygon without points is refused.
    if (n < 1 || *b + AREA_FIRST_POINT + static_cast<long long>(n - 1) * AREA_NEXT_POINT > bytes)
        return false;
    double first[2] = {model_double_v4(data + *b + 8), model_double_v4(data + *b + 16)};
    *b += AREA_FIRST_POINT;
    double p[6] = {first[0], first[1], 0, 0, 0, 0};
    // Makes n lines from n points: the last pass reads nothing and returns to the first point,
    // which closes the boundary. A single point gives one line of no length.
    for (int i = 1; i <= n; ++i) {
        if (i < n) {
            p[2] = model_double_v4(data + *b);
            p[3] = model_double_v4(data + *b + 8);
            *b += AREA_NEXT_POINT;
        } else {
            p[2] = first[0];
            p[3] = first[1];
        }
        if (dr_cat_dim_grapics(DIM2_ROLE_ADDED, 0.0, colour, TEXTURE_SOLID, PLOT_LINEAR, p,
                               &x->ngraphics, &x->graphics) < 0)
            return false;
        // Counted line by line, so the boundary counts add up to ngraphics; that sum is what lets
        // the flat list be divided into polygons.
        ++x->nbnd_graphics[index];
        p[0] = p[2];
        p[1] = p[3];
    }
    return true;
}

} // namespace

int dr_cat_area(int, int, int, double, double, const unsigned char* data, int length, int colour,
                GCO_Xhatch** result)
{
    *result = nullptr;
    // Missing data or a negative length becomes 0 bytes and fails the next test. The product is
    // taken in 64 bits so that a large word count cannot overflow.
    const long long bytes = data == nullptr || length < 0 ? 0 : 8LL * length;
    if (bytes < AREA_POLYGONS_START) return AREA_BAD_DATA;
    const int polygons = be_int16_v4(data);
    // Every polygon takes a count and its first point: a count the data
    // cannot hold is refused before anything is allocated.
    if (polygons < 0 ||
        AREA_POLYGONS_START + static_cast<long long>(polygons) * AREA_FIRST_POINT > bytes)
        return AREA_BAD_DATA;
    GCO_Xhatch* x = create_xhatch(GCO_MODE_EMPTY);
    if (x == nullptr) return DRAW_NO_MEMORY;
    if (debug_level == DRAFT_DEBUG_DETAIL)
        print_debug_message("Debug: Area %d polygons \n", polygons);
    // An area without polygons is accepted, and room for one count is still requested: calloc of 0
    // items may return null, which would look like a lack of memory.
    x->nbnd_graphics =
        static_cast<int32_t*>(std::calloc(polygons > 0 ? polygons : 1, sizeof(int32_t)));
    if (x->nbnd_graphics == nullptr) {
        free_xhatch(&x);
        return DRAW_NO_MEMORY;
    }
    x->nbnds = polygons;
    long long b = AREA_POLYGONS_START;
    for (int i = 0; i < polygons; ++i)
        if (!read_polygon(data, bytes, &b, colour, x, i)) {
            free_xhatch(&x);
            return AREA_BAD_DATA;
        }
    // The hatch code follows the last polygon, so its place is known only after all of them are
    // read. With one polygon of 4 points, b is 32 + 72 = 104, the code lies at byte 118 and the
    // data must hold at least 120 bytes, or 15 words.
    if (b + AREA_HATCH_CODE + 2 > bytes) {
        free_xhatch(&x);
        return AREA_BAD_DATA;
    }
    const Hatch h = hatch_of(be_int16_v4(data + b + AREA_HATCH_CODE));
    x->hatch_type = h.type;
    x->angle = h.angle;
    x->offset = h.offset;
    *result = x;
    return 0;
}
