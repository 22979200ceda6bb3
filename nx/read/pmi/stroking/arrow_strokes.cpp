#include "nx/read/pmi/stroking/arrow_strokes.h"

#include <climits>
#include <cmath>
#include <cstddef>

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/create_modes.h"
#include "geometry/curves/curve_eval.h"
#include "nx/read/display_props.h"
#include "nx/read/reader_environment.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/messages.h"

namespace {

// A stroke's line width: none of its own.
constexpr double ARROW_LINE_WIDTH = -1.0;
// eval_string_pts' normalised parameters: 0 the string's start, 1 its end.
constexpr int EVAL_NORMALISED = 1;
constexpr int TRIANGLE_SIDES = 3;
constexpr int POINT_VALUES = 3;

double full_turn()
{
    return 8.0 * std::atan(1.0);
}

struct Stroke_Style {
    int colour; // RGB
    int font;
    int density;
};

// Entry offset of an item's style from its first integer preference.
int style_entry(const int* mpi, int item, int offset)
{
    return mpi[item + offset];
}

// Arrowhead 1's style, which every stroke but a closed triangle's base line takes.
Stroke_Style head_style(const int* mpi)
{
    return {ug_colour_to_rgb(style_entry(mpi, DRF_I_ARROW_HEAD_1_STYLE, DRF_STYLE_COLOUR)),
            style_entry(mpi, DRF_I_ARROW_HEAD_1_STYLE, DRF_STYLE_FONT),
            style_entry(mpi, DRF_I_ARROW_HEAD_1_STYLE, DRF_STYLE_DENSITY)};
}

Stroke_Style base_line_style(const int* mpi)
{
    return {ug_colour_to_rgb(style_entry(mpi, DRF_I_ARROW_LINE_1_STYLE, DRF_STYLE_COLOUR)),
            LINE_FONT_SOLID, LINE_DENSITY_NORMAL};
}

// One stroke to append: a line from a to b, or a full circle about a of the radius.
struct Stroke {
    int sub_type;
    Vec2 a, b;
    double radius;
    Stroke_Style style;
};

Stroke line(Vec2 a, Vec2 b, const Stroke_Style& style)
{
    return {DIM2_GEOM_LINE, a, b, 0.0, style};
}

Stroke circle(Vec2 centre, double radius, const Stroke_Style& style)
{
    return {DIM2_GEOM_ARC, centre, {0.0, 0.0}, radius, style};
}

GCO_Dim2_Graphics* new_graphic(const Stroke& s)
{
    GCO_Dim2_Graphics* g =
        new_dim2_graphic(DIM2_ROLE_SYMBOL, s.sub_type,
                         {s.style.colour, s.style.font, s.style.density, ARROW_LINE_WIDTH});
    if (g == nullptr) return nullptr;
    if (s.sub_type == DIM2_GEOM_LINE)
        g->dim_graphics.dim_line = {s.a, s.b};
    else
        g->dim_graphics.dim_arc = {s.a, s.radius, 0.0, full_turn()};
    return g;
}

// Appends the count strokes stroke(0..count-1) gives, all or none: false, the record as it was,
// when the list or a graphic cannot be had.
template <typename Make>
bool append_strokes(GCO_Dimension2* d, int count, Make stroke)
{
    if (count <= 0) return true;
    if (d->ngraphics < 0 || count > INT_MAX - d->ngraphics) return false;
    if (!grow_dim2_graphics(d, count)) return false;
    for (int i = 0; i < count; ++i) {
        GCO_Dim2_Graphics* g = new_graphic(stroke(i));
        if (g == nullptr) {
            for (int k = 0; k < i; ++k) gco_free(d->graphics[d->ngraphics + k]);
            return false;
        }
        d->graphics[d->ngraphics + i] = g;
    }
    d->ngraphics += count;
    return true;
}

bool append_list(GCO_Dimension2* d, const Stroke* strokes, int count)
{
    return append_strokes(d, count, [strokes](int i) { return strokes[i]; });
}

// The fill factor, read once per read: a negative one fails the fill.
bool fill_factor(int* n)
{
    *n = nx_reader_environment.arrow_fill_fac;
    if (*n >= 0) return true;
    print_error_message("ERROR : arrow fill factor %d - arrowhead not filled\n", *n);
    return false;
}

bool debugging()
{
    return nx_reader_environment.debug;
}

Vec2 at(const double p[2])
{
    return {p[0], p[1]};
}

// --- The fill triangle's strings: from the centroid to each corner, evaluated at k / (n + 1).

struct Fill_Strings {
    GCO_String* s[TRIANGLE_SIDES] = {};
    ~Fill_Strings()
    {
        for (GCO_String*& string : s)
            if (string != nullptr) free_string(&string);
    }
};

bool make_fill_strings(Fill_Strings* f, Vec2 centre, const Vec2 corners[TRIANGLE_SIDES])
{
    for (int k = 0; k < TRIANGLE_SIDES; ++k) {
        const double ends[6] = {centre.x, centre.y, 0.0, corners[k].x, corners[k].y, 0.0};
        f->s[k] = create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END);
        if (f->s[k] == nullptr) {
            print_error_message("Error - creating string %d for arrow fill\n", k + 1);
            return false;
        }
    }
    return true;
}

// The n points of each string at k / (n + 1), three doubles a point: false when a buffer cannot
// be had or a string cannot be evaluated.
struct Fill_Points {
    double* params = nullptr;
    double* p[TRIANGLE_SIDES] = {};
    ~Fill_Points()
    {
        gco_free(params);
        for (double* points : p) gco_free(points);
    }
};

bool evaluate_fill_strings(const Fill_Strings& f, int n, Fill_Points* out)
{
    if (static_cast<size_t>(n) > SIZE_MAX / (POINT_VALUES * sizeof(double))) return false;
    out->params = static_cast<double*>(gco_malloc(static_cast<size_t>(n) * sizeof(double)));
    if (out->params == nullptr) return false;
    for (int k = 0; k < n; ++k) out->params[k] = (k + 1.0) / (n + 1.0);
    for (int side = 0; side < TRIANGLE_SIDES; ++side) {
        out->p[side] = static_cast<double*>(
            gco_malloc(static_cast<size_t>(n) * POINT_VALUES * sizeof(double)));
        if (out->p[side] == nullptr ||
            eval_string_pts(f.s[side], n, out->params, EVAL_NORMALISED, out->p[side]) != 0)
            return false;
    }
    return true;
}

Vec2 point(const double* points, int k)
{
    return {points[POINT_VALUES * k], points[POINT_VALUES * k + 1]};
}

} // namespace

int dr_ug_arrow_fill_triangle(GCO_Dimension2* dimension2, const double tip[2], const double p0[2],
                              const double p1[2], const double p2[2], const int* mpi)
{
    (void)p1;
    if (dimension2 == nullptr || tip == nullptr || p0 == nullptr || p2 == nullptr || mpi == nullptr)
        return -1;
    int n = 0;
    if (!fill_factor(&n)) return -1;
    const Vec2 corners[TRIANGLE_SIDES] = {at(tip), at(p0), at(p2)};
    const Vec2 centre{(tip[0] + p0[0] + p2[0]) / 3.0, (tip[1] + p0[1] + p2[1]) / 3.0};
    if (debugging()) print_debug_message("          med  =  (%f %f)\n", centre.x, centre.y);
    Fill_Strings strings;
    if (!make_fill_strings(&strings, centre, corners)) return -1;
    if (n == 0) return 0;
    // More sides than a graphics list can count: no memory could hold them.
    if (n > INT_MAX / TRIANGLE_SIDES) return -1;
    Fill_Points points;
    if (!evaluate_fill_strings(strings, n, &points)) return -1;
    const Stroke_Style style = head_style(mpi);
    // Triangle k: A_k to B_k, B_k to C_k, C_k to A_k.
    const bool added = append_strokes(dimension2, TRIANGLE_SIDES * n, [&](int i) {
        const int k = i / TRIANGLE_SIDES;
        const int side = i % TRIANGLE_SIDES;
        const int next = (side + 1) % TRIANGLE_SIDES;
        return line(point(points.p[side], k), point(points.p[next], k), style);
    });
    return added ? 0 : -1;
}

int dr_ug_arrow_fill_circle(GCO_Dimension2* dimension2, const double centre[2], double radius,
                            const int* mpi)
{
    if (dimension2 == nullptr || centre == nullptr || mpi == nullptr) return -1;
    int n = 0;
    if (!fill_factor(&n)) return -1;
    const Stroke_Style style = head_style(mpi);
    const bool added = append_strokes(dimension2, n, [&](int i) {
        return circle(at(centre), radius / (n + 1.0) * (i + 1), style);
    });
    return added ? 0 : -1;
}

namespace {

struct Arrow_Data {
    int type = 0;
    int filled = 0;
    double origin[2] = {0.0, 0.0};
    double angle = 0.0;
    double include_angle = 0.0;
    double height = 0.0;
    double length = 0.0;
};

int ask_arrow_data(const int ann_data[NX_ANN_DATA_SIZE], Arrow_Data* a)
{
    const int status = report_uf_failure(
        "UF_DRF_ask_arrow_data",
        UF_DRF_ask_arrow_data(ann_data, &a->type, &a->filled, a->origin, &a->angle,
                              &a->include_angle, &a->height, &a->length));
    if (status != 0) return status;
    print_debug_message("<INFO> - Arrow inst %d - type = %d, filled = %d\n",
                        ann_data[NX_ANN_DATA_ARROW_NUMBER], a->type, a->filled);
    print_debug_message("<INFO> - origin = (%f %f), angle %f, include_angle = %f\n", a->origin[0],
                        a->origin[1], a->angle, a->include_angle);
    print_debug_message("<INFO> - height %f, length = %f\n", a->height, a->length);
    return 0;
}

// The cross, drawn only under the cross arrowhead preference: two diagonals of half length
// L / sqrt 2 about the origin. Never filled.
int stroke_cross(GCO_Dimension2* d, const Arrow_Data& a, const int* mpi)
{
    if (mpi[DRF_I_ARROWHEAD_1] != DRF_ARROWHEAD_CROSS) return 0;
    const double s = a.length * (1.0 / std::sqrt(2.0));
    const double x = a.origin[0], y = a.origin[1];
    const Stroke_Style style = head_style(mpi);
    const Stroke strokes[] = {line({x - s, y - s}, {x + s, y + s}, style),
                              line({x - s, y + s}, {x + s, y - s}, style)};
    return append_list(d, strokes, 2) ? 0 : -1;
}

// The base corners of a triangle with its tip at t, opening back along direction sign x the axis:
// p0 on the axis turned by +i/2, p2 by -i/2, at d = L / cos(i/2); p1 the base's middle.
struct Triangle {
    Vec2 tip, p0, p1, p2;
};

Triangle triangle(Vec2 tip, const Arrow_Data& a, double sign)
{
    const double d = a.length / std::cos(a.include_angle / 2);
    const double up = a.angle + a.include_angle / 2, down = a.angle - a.include_angle / 2;
    Triangle t{tip, {}, {}, {}};
    t.p0 = {tip.x + sign * d * std::cos(up), tip.y + sign * d * std::sin(up)};
    t.p2 = {tip.x + sign * d * std::cos(down), tip.y + sign * d * std::sin(down)};
    t.p1 = {(t.p0.x + t.p2.x) / 2, (t.p0.y + t.p2.y) / 2};
    if (debugging()) {
        print_debug_message("op0 = %f, p[0] =  (%f %f)\n", d, t.p0.x, t.p0.y);
        print_debug_message("          p[2] =  (%f %f)\n", t.p2.x, t.p2.y);
        print_debug_message("          p[1] =  (%f %f)\n", t.p1.x, t.p1.y);
    }
    return t;
}

// The three lines from the tip to p0, p1 and p2, the base line p0 to p2 when closed, then the
// fill when the head is filled.
int stroke_triangle(GCO_Dimension2* d, const Triangle& t, bool closed, const Arrow_Data& a,
                    const int* mpi)
{
    const Stroke_Style style = head_style(mpi);
    const Stroke strokes[] = {line(t.tip, t.p0, style), line(t.tip, t.p1, style),
                              line(t.tip, t.p2, style), line(t.p0, t.p2, base_line_style(mpi))};
    if (!append_list(d, strokes, closed ? 4 : 3)) return -1;
    if (a.filled == 0) return 0;
    const double tip[2] = {t.tip.x, t.tip.y}, p0[2] = {t.p0.x, t.p0.y}, p1[2] = {t.p1.x, t.p1.y},
                 p2[2] = {t.p2.x, t.p2.y};
    return dr_ug_arrow_fill_triangle(d, tip, p0, p1, p2, mpi);
}

// A filled head's tip lies a length ahead of its origin along the axis; its triangle opens back.
int stroke_filled_head(GCO_Dimension2* d, const Arrow_Data& a, const int* mpi)
{
    const Vec2 tip{a.origin[0] + a.length * std::cos(a.angle),
                   a.origin[1] + a.length * std::sin(a.angle)};
    if (debugging()) print_debug_message("Adjusted org =  (%f %f)\n", tip.x, tip.y);
    return stroke_triangle(d, triangle(tip, a, -1.0), true, a, mpi);
}

int stroke_circle(GCO_Dimension2* d, const Arrow_Data& a, const int* mpi)
{
    const double r = a.height / 2;
    const Stroke one = circle(at(a.origin), r, head_style(mpi));
    if (!append_list(d, &one, 1)) return -1;
    return a.filled != 0 ? dr_ug_arrow_fill_circle(d, a.origin, r, mpi) : 0;
}

} // namespace

int read_dim_arrow_ug(GCO_Dimension2* dimension2, const int ann_data[NX_ANN_DATA_SIZE],
                      const int* mpi, const double* mpr)
{
    (void)mpr;
    if (dimension2 == nullptr || ann_data == nullptr || mpi == nullptr) return -1;
    Arrow_Data a;
    const int status = ask_arrow_data(ann_data, &a);
    if (status != 0) return status;
    switch (a.type) {
    case NX_ARROWHEAD_NONE: return stroke_cross(dimension2, a, mpi);
    case NX_ARROWHEAD_CLOSED:
    case NX_ARROWHEAD_OPEN:
    case NX_ARROWHEAD_ARCH_CROSS:
        return stroke_triangle(dimension2, triangle(at(a.origin), a, 1.0),
                               a.type == NX_ARROWHEAD_CLOSED, a, mpi);
    case NX_ARROWHEAD_FILLED: return stroke_filled_head(dimension2, a, mpi);
    default: return stroke_circle(dimension2, a, mpi);
    }
}
