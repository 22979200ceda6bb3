/*
 * Builds a dimension2's graphics and termination symbols from annotation items, then corrects
 * their order and roles. Line and arc segments are asked from NX one at a time and appended. An
 * arrow is matched against the graphics already there, by their ends first and by the whole curve
 * second, and the symbol and its graphic then hold each other's index. So lines and arcs have to
 * be appended before their arrows, and reordering has to come before indices are held. The two
 * role fixes read the finished symbols and change nothing but a graphic's type.
 */
#include "nx/read/pmi/annotation_graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "geometry/curves/curve_inversion.h"
#include "nx/read/display_props.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_drafting_objects.h"

namespace {

// A graphic or symbol drawn from NX has no line width of its own.
constexpr double ANN_LINE_WIDTH = -1.0;

bool usable(const GCO_Dimension2* d, const int* mpi, const double* mpr)
{
    // Negative counts are refused as well as nulls, because the counts serve as loop limits, list
    // sizes and the index of the next entry.
    return d != nullptr && mpi != nullptr && mpr != nullptr && d->ngraphics >= 0 &&
           d->nsymbols >= 0;
}

int role_of_line(int form, int dim_type)
{
    switch (form) {
    case NX_ANN_LINE_EXTENSION: return DIM2_ROLE_EXTENSION;
    case NX_ANN_LINE_DIMENSION:
        // A note's or datum feature's "dimension line" is the leader to what it points at.
        return dim_type == DIM2_TEXT || dim_type == DIM2_DATUM_FEATURE ? DIM2_ROLE_LEADER
                                                                       : DIM2_ROLE_DIMENSION;
    case NX_ANN_LINE_LEADER: return DIM2_ROLE_LEADER;
    case NX_ANN_LINE_DUAL_BRACKET: return DIM2_ROLE_DUAL_BRACKET;
    case NX_ANN_LINE_BASIC_TOL_BOX: return DIM2_ROLE_BASIC_TOL;
    case NX_ANN_LINE_ISO: return DIM2_ROLE_ISO;
    case NX_ANN_LINE_ADDED: return DIM2_ROLE_ADDED;
    default: return DIM2_ROLE_UNKNOWN;
    }
}

// Arrow line 1's colour as RGB: the colour of a drawn line or arrow by default.
int arrow_line_colour(const int* mpi)
{
    const int style = DRF_I_ARROW_LINE_1_STYLE;
    return ug_colour_to_rgb(mpi[style + DRF_STYLE_COLOUR]);
}

int line_colour(int role, const int* mpi)
{
    if (role == DIM2_ROLE_DUAL_BRACKET)
        return ug_colour_to_rgb(mpi[DRF_DIMENSION_TEXT.integer_base + DRF_KIND_COLOUR]);
    if (role == DIM2_ROLE_BASIC_TOL)
        return ug_colour_to_rgb(mpi[DRF_TOLERANCE_TEXT.integer_base + DRF_KIND_COLOUR]);
    return arrow_line_colour(mpi);
}

// Appends a new visible, solid graphic of the role, geometry kind and colour; null, the record
// unchanged, when memory runs out.
GCO_Dim2_Graphics* append_graphic(GCO_Dimension2* d, int role, int sub_type, int colour)
{
    Dim2_Graphic_Style style;
    style.colour = colour;
    style.line_width = ANN_LINE_WIDTH;
    return append_dim2_graphic(d, role, sub_type, style);
}

double distance(Vec2 a, const double p[2])
{
    return std::hypot(a.x - p[0], a.y - p[1]);
}

// The nearer end of two (the end on a tie) and its distance from p.
int nearer_end(Vec2 start, Vec2 end, const double p[2], double* d)
{
    // Distances 3 and 5 give the start with 3; equal distances fail d2 > d1 and give the end.
    const double d1 = distance(start, p), d2 = distance(end, p);
    *d = d2 > d1 ? d1 : d2;
    return d2 > d1 ? TERM_AT_START : TERM_AT_END;
}

Vec2 arc_point(const Dim2_Arc& a, double angle)
{
    // The angle goes straight to cos and sin, so an arc's angles are taken as radians.
    return {a.origin.x + a.radius * std::cos(angle), a.origin.y + a.radius * std::sin(angle)};
}

bool at_or_one_size_from(double d, double arrow_size)
{
    // A line drawn only up to the base of an arrowhead stops one arrow size short of its tip. With
    // size 3, distances of 0 and 3 match while 1.5 does not.
    return d < ANN_ARROW_MATCH || std::fabs(d - arrow_size) < ANN_ARROW_MATCH;
}

// First pass: the graphic's end the point lies on; 0 when it lies on neither.
int end_match(const GCO_Dim2_Graphics& g, const double p[2], double arrow_size)
{
    double d = 0;
    if (g.sub_type == DIM2_GEOM_LINE) {
        const Dim2_Line& l = g.dim_graphics.dim_line;
        const int at = nearer_end(l.start, l.end, p, &d);
        // Only the nearer end is tested: with size 3, a point 1 from one end and 3 from the other
        // matches neither end here.
        return at_or_one_size_from(d, arrow_size) ? at : TERM_AT_UNDEFINED;
    }
    if (g.sub_type == DIM2_GEOM_ARC) {
        const Dim2_Arc& a = g.dim_graphics.dim_arc;
        const int at = nearer_end(arc_point(a, a.start_angle), arc_point(a, a.end_angle), p, &d);
        // An arc gets no allowance for the arrow size: its end has to coincide with the point.
        return d < ANN_ARROW_MATCH ? at : TERM_AT_UNDEFINED;
    }
    return TERM_AT_UNDEFINED;
}

// Second pass: whether the point lies on the graphic's line (unbounded) or arc.
bool on_graphic(const GCO_Dim2_Graphics& g, const double p[2], double arrow_size)
{
    if (g.sub_type == DIM2_GEOM_LINE) {
        const Dim2_Line& l = g.dim_graphics.dim_line;
        const double a[2] = {l.start.x, l.start.y}, b[2] = {l.end.x, l.end.y};
        double foot[2], t = 0, d = 0;
        project_point_to_segment(a, b, p, 2, foot, &t, &d);
        return at_or_one_size_from(d, arrow_size);
    }
    if (g.sub_type != DIM2_GEOM_ARC) return false;
    const Dim2_Arc& a = g.dim_graphics.dim_arc;
    // The flat arc becomes a conic in the plane z = 0, with equal half axes and identity
    // orientation, so that the 3D projection measures the distance within the drawing plane.
    GCO_Conic arc{};
    arc.type = 'a';
    arc.vertex = {a.origin.x, a.origin.y, 0.0};
    arc.hmajor = arc.hminor = a.radius;
    arc.start_angle = a.start_angle;
    arc.end_angle = a.end_angle;
    mat3_identity(&arc.orient);
    const double q[3] = {p[0], p[1], 0.0};
    double foot[3], t = 0, d = 0;
    // A projection that returns non-zero counts as no match, whatever distance it left in d.
    return project_point_to_arc(&arc, q, foot, &t, &d) == 0 && d < ANN_ARROW_MATCH;
}

bool drawn_arrow(int form)
{
    return form >= NX_ARROWHEAD_CLOSED && form <= NX_ARROWHEAD_FILLED;
}

struct Symbol_Kind {
    int type;
    int sub_type;
};

Symbol_Kind symbol_kind(int form, int filled)
{
    // The closed arrow is filled for any preference but DRF_CHOICE_NO, whereas the dot and the
    // triangle are filled only for DRF_CHOICE_YES. A value that is neither gives a filled arrow
    // but a plain dot.
    const bool yes = filled == DRF_CHOICE_YES;
    switch (form) {
    case NX_ARROWHEAD_CLOSED:
        return {TERM_ARROW, filled == DRF_CHOICE_NO ? TERM_CLOSED : TERM_FILLED};
    case NX_ARROWHEAD_OPEN: return {TERM_ARROW, TERM_OPEN};
    case NX_ARROWHEAD_ARCH_CROSS: return {TERM_SLASH, TERM_VARIANT_NONE};
    case NX_ARROWHEAD_DOT: return {TERM_DOT, yes ? TERM_FILLED : TERM_VARIANT_NONE};
    case NX_ARROWHEAD_ORIGIN_SYMBOL: return {TERM_CIRCLE, TERM_VARIANT_NONE};
    case NX_ARROWHEAD_NONE: return {TERM_X, TERM_VARIANT_NONE};
    case NX_ARROWHEAD_FILLED: return {TERM_TRIANGLE, yes ? TERM_FILLED : TERM_VARIANT_NONE};
    default: return {TERM_NONE, TERM_VARIANT_NONE};
    }
}

// Room for one more symbol in the record's list, its count unchanged.
bool grow_symbols(GCO_Dimension2* d)
{
    auto* grown = static_cast<GCO_Dim2_Term_Symbol**>(gco_realloc(
        d->term_symbols, (static_cast<size_t>(d->nsymbols) + 1) * sizeof(GCO_Dim2_Term_Symbol*)));
    // The old pointer is replaced only after this check, so a failed growth does not lose the list
    // the record holds.
    if (grown == nullptr) return false;
    d->term_symbols = grown;
    return true;
}

// Room for one more symbol index in the graphic's list, its count unchanged.
bool grow_graphic_symbols(GCO_Dim2_Graphics* g)
{
    // The record's own count was checked by usable, but a graphic's was not; a negative one would
    // give a wrong size here and a wrong index later.
    if (g->nsymbols < 0) return false;
    auto* grown = static_cast<int32_t*>(
        gco_realloc(g->term_symbols, (static_cast<size_t>(g->nsymbols) + 1) * sizeof(int32_t)));
    if (grown == nullptr) return false;
    g->term_symbols = grown;
    return true;
}

bool same_point(Vec2 a, Vec2 b)
{
    // Each axis is tested alone, so ends 0.00009 apart in both x and y still meet, although the
    // distance between them is about 0.00013.
    return std::fabs(a.x - b.x) < ANN_GDT_POINT_MATCH && std::fabs(a.y - b.y) < ANN_GDT_POINT_MATCH;
}

bool is_line(const GCO_Dim2_Graphics* g, int role)
{
    return g != nullptr && g->type == role && g->sub_type == DIM2_GEOM_LINE;
}

// The dimension line A and the leader B meet end to end, and an end of either lies on q.
bool gdt_lines_meet(const Dim2_Line& a, const Dim2_Line& b, Vec2 q)
{
    // The first pair of ends that meets decides, and only the two far ends are then compared with
    // q. For A from (0,0) to (5,0) and B from (5,0) to (5,3), A's end meets B's start, so q has to
    // lie at (0,0) or (5,3).
    if (same_point(a.start, b.start)) return same_point(a.end, q) || same_point(b.end, q);
    if (same_point(a.start, b.end)) return same_point(a.end, q) || same_point(b.start, q);
    if (same_point(a.end, b.end)) return same_point(a.start, q) || same_point(b.start, q);
    if (same_point(a.end, b.start)) return same_point(a.start, q) || same_point(b.end, q);
    return false;
}

} // namespace

void dr_ug_dim2_line_segs(GCO_Dimension2* dimension2, const int ann_data[NX_ANN_DATA_SIZE],
                          int form, int segments, const int* mpi, const double* mpr)
{
    if (!usable(dimension2, mpi, mpr) || ann_data == nullptr) return;
    // The role depends on the record's dim_type, which therefore has to be set before its lines
    // are appended.
    const int role = role_of_line(form, dimension2->dim_type);
    for (int i = 1; i <= segments; ++i) {
        double start[2] = {0, 0}, end[2] = {0, 0};
        if (report_uf_failure("UF_DRF_ask_ann_line_seg_ends",
                              UF_DRF_ask_ann_line_seg_ends(i, ann_data, start, end)) != 0)
            continue;
        // The negated comparison also drops a segment whose ends are not numbers, which a plain <=
        // would let through.
        if (!(std::fabs(start[0] - end[0]) + std::fabs(start[1] - end[1]) > ANN_SEGMENT_MIN_LENGTH))
            continue;
        GCO_Dim2_Graphics* g =
            append_graphic(dimension2, role, DIM2_GEOM_LINE, line_colour(role, mpi));
        if (g != nullptr) g->dim_graphics.dim_line = {{start[0], start[1]}, {end[0], end[1]}};
    }
}

void dr_ug_dim2_arc_segs(GCO_Dimension2* dimension2, const int ann_data[NX_ANN_DATA_SIZE],
                         int segments, const double origin[3], double radius, const int* mpi,
                         const double* mpr)
{
    if (!usable(dimension2, mpi, mpr) || ann_data == nullptr || origin == nullptr) return;
    const int colour = arrow_line_colour(mpi);
    for (int i = 1; i <= segments; ++i) {
        double start = 0, end = 0;
        if (report_uf_failure("UF_DRF_ask_ann_arc_seg_angles",
                              UF_DRF_ask_ann_arc_seg_angles(i, ann_data, &start, &end)) != 0)
            continue;
        // Arcs are dimension graphics whatever the record's dim_type; the change to leader that
        // lines get in a text or datum feature record does not apply.
        GCO_Dim2_Graphics* g =
            append_graphic(dimension2, DIM2_ROLE_DIMENSION, DIM2_GEOM_ARC, colour);
        if (g != nullptr) g->dim_graphics.dim_arc = {{origin[0], origin[1]}, radius, start, end};
    }
}

void dr_ug_dim2_arrow(GCO_Dimension2* dimension2, int form, const double point[2], double angle,
                      const int* mpi, const double* mpr)
{
    if (!usable(dimension2, mpi, mpr) || point == nullptr || !drawn_arrow(form)) return;
    const double size = mpr[DRF_R_ARROW_SIZE];
    // graphic is both the result and the stop signal: the loops run while it is negative, so the
    // first match wins and the second pass is skipped once the first has found something.
    int graphic = -1, location = TERM_AT_UNDEFINED;
    for (int i = 0; i < dimension2->ngraphics && graphic < 0; ++i) {
        const GCO_Dim2_Graphics* g = dimension2->graphics[i];
        // For an arrow at (10,0) of size 3 and a line from (0,0) to (7,0), the nearer end is 3
        // away, exactly one arrow size, so the location is the line's end.
        const int at = g != nullptr ? end_match(*g, point, size) : TERM_AT_UNDEFINED;
        if (at != TERM_AT_UNDEFINED) graphic = i, location = at;
    }
    for (int i = 0; i < dimension2->ngraphics && graphic < 0; ++i) {
        const GCO_Dim2_Graphics* g = dimension2->graphics[i];
        // Arrows along the middle of a line are caught here. On a line from (0,0) to (10,0) with
        // size 3, the point (4,0) is 4 from the nearer end and fails the first pass, but its
        // distance from the line is 0.
        if (g != nullptr && on_graphic(*g, point, size)) graphic = i;
    }
    // add_dim2_term_symbol returns nothing, so the count is what shows whether a symbol was added;
    // without one, sub_type stays as it was.
    const int before = dimension2->nsymbols;
    add_dim2_term_symbol(dimension2, form, angle, graphic, location, point[0], point[1], mpi, mpr);
    if (dimension2->nsymbols > before) dimension2->sub_type = DIM2_SUB_UNDEFINED;
}

void add_dim2_term_symbol(GCO_Dimension2* dimension2, int form, double angle, int graphic,
                          int location, double x, double y, const int* mpi, const double* mpr)
{
    if (!usable(dimension2, mpi, mpr)) return;
    // An index outside the list becomes a null g: the symbol is still added, with assoc_graphics
    // -1 and no graphic listing it.
    GCO_Dim2_Graphics* g =
        graphic >= 0 && graphic < dimension2->ngraphics ? dimension2->graphics[graphic] : nullptr;
    // Both lists get their room first: a failure leaves neither holding half a symbol.
    if (!grow_symbols(dimension2) || (g != nullptr && !grow_graphic_symbols(g))) return;
    auto* s = static_cast<GCO_Dim2_Term_Symbol*>(gco_calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    // Leaving here costs only spare room in the grown lists; the counts are raised last and still
    // match the contents.
    if (s == nullptr) return;
    const Symbol_Kind kind = symbol_kind(form, mpi[DRF_I_FILLED_ARROWHEAD]);
    const double size = mpr[DRF_R_ARROW_SIZE];
    s->type = kind.type;
    s->sub_type = kind.sub_type;
    s->assoc_graphics = g != nullptr ? graphic : -1;
    s->location = location;
    s->visible = DRAFT_YES;
    s->length = size;
    // The preference is the full included angle in degrees, and pi / 360 halves it and converts it
    // to radians in one step. Size 3 and 30 degrees give 2 * 3 * tan(15 degrees), about 1.61.
    s->diam = 2.0 * size * std::tan(mpr[DRF_R_ARROW_ANGLE] * std::numbers::pi / 360.0);
    s->angle = angle * 180.0 / std::numbers::pi;
    s->symbol_in =
        mpi[DRF_I_PLACEMENT] == DRF_PLACEMENT_ARROWS_OUT ? TERM_POINTS_OUT : TERM_POINTS_IN;
    s->colour = s->int_colour = arrow_line_colour(mpi);
    s->line_font = LINE_FONT_SOLID;
    s->line_density = LINE_DENSITY_NORMAL;
    s->line_width = ANN_LINE_WIDTH;
    s->position = {x, y};
    // This stores the index the new symbol is about to take, so it has to run before the record's
    // count is raised. With two symbols present the graphic lists 2, and the symbol then goes to
    // term_symbols[2].
    if (g != nullptr) g->term_symbols[g->nsymbols++] = dimension2->nsymbols;
    dimension2->term_symbols[dimension2->nsymbols++] = s;
}

void order_dim2_graphics(GCO_Dimension2* dimension2)
{
    if (dimension2 == nullptr || dimension2->graphics == nullptr || dimension2->ngraphics <= 1)
        return;
    GCO_Dim2_Graphics** first = dimension2->graphics;
    GCO_Dim2_Graphics** last = first + dimension2->ngraphics;
    const auto is = [](int role) {
        return [role](const GCO_Dim2_Graphics* g) { return g != nullptr && g->type == role; };
    };
    // The first partition returns the end of the dimension group, and the second starts there, so
    // it cannot disturb the dimensions. Leader 1, dimension 1, extension, leader 2, dimension 2
    // becomes dimension 1, dimension 2, leader 1, leader 2, extension. Null entries count as the
    // rest.
    GCO_Dim2_Graphics** leaders = std::stable_partition(first, last, is(DIM2_ROLE_DIMENSION));
    std::stable_partition(leaders, last, is(DIM2_ROLE_LEADER));
}

void fix_datum_symbol_leaders(GCO_Dimension2* dimension2)
{
    const GCO_Dimension2* d = dimension2;
    // The symbol is recognised by its shape alone, without looking at dim_type, and each pointer
    // is tested before the next one is reached through it.
    if (d == nullptr || d->nsymbols != 1 || d->term_symbols == nullptr ||
        d->term_symbols[0] == nullptr || d->term_symbols[0]->type != TERM_TRIANGLE ||
        d->ntext != 1 || d->text == nullptr || d->text[0] == nullptr || d->text[0]->nstxt != 1 ||
        d->text[0]->stxt == nullptr || d->text[0]->stxt[0] == nullptr ||
        d->text[0]->stxt[0]->frame == nullptr || d->graphics == nullptr)
        return;
    // Extension lines and other roles are left alone.
    for (int i = 0; i < d->ngraphics; ++i)
        if (d->graphics[i] != nullptr && d->graphics[i]->type == DIM2_ROLE_DIMENSION)
            d->graphics[i]->type = DIM2_ROLE_LEADER;
}

void fix_gdt_leader(GCO_Dimension2* dimension2)
{
    const GCO_Dimension2* d = dimension2;
    // The places are fixed: the dimension line at 0 and the leader at 1, as order_dim2_graphics
    // leaves them. After the change graphic 0 is no longer a dimension line, so a second call does
    // nothing.
    if (d == nullptr || d->dim_type != DIM2_GDT || d->nsymbols != 1 || d->ngraphics != 2 ||
        d->term_symbols == nullptr || d->term_symbols[0] == nullptr || d->graphics == nullptr ||
        !is_line(d->graphics[0], DIM2_ROLE_DIMENSION) || !is_line(d->graphics[1], DIM2_ROLE_LEADER))
        return;
    // The symbol's position is the arrow's point as add_dim2_term_symbol stored it, so the arrow
    // has to be read before this test can succeed.
    if (gdt_lines_meet(d->graphics[0]->dim_graphics.dim_line, d->graphics[1]->dim_graphics.dim_line,
                       d->term_symbols[0]->position))
        d->graphics[0]->type = DIM2_ROLE_LEADER;
}
