/*
 * Fills the record of an angle dimension from its stored block. General data, standard, centre and
 * radius are gathered in one working object, then values and tables are read, and from these come
 * the texts, arcs, end symbols and witness lines. Under standard 1 the texts are placed before
 * anything is built, because that step both moves the text words and yields the angles where each
 * arc is interrupted. The arcs are chained, the end of one being the start of the next.
 */
#include "catia4/read/dimensions/angle_dimensions.h"

#include <cmath>
#include <vector>

#include "catia4/read/dimensions/dimension_block.h"
#include "catia4/read/dimensions/dimension_codes.h"
#include "catia4/read/dimensions/dimension_common.h"
#include "catia4/read/dimensions/dimension_points.h"
#include "catia4/read/drafting/arrows_areas.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/reader_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = DIM_PI_SINGLE;
constexpr double TWO_PI = 2 * 3.141592653589793;
constexpr double MIN_PRECI = 1e-5;
// A share of the total angle, not an absolute angle.
constexpr double BREAK_EPS = 0.001;
// Shares of the character height: the box tested against the circle is 1.3 heights tall, while the
// text corner is dropped by half a height.
constexpr double BOX_HALF_HEIGHT = 0.65, CORNER_DROP = 0.5;
// Offsets of the words within a text block, counted from the block's first word.
enum Text_Word : int { WORD_X = 1, WORD_Y = 2, WORD_HEIGHT = 3, WORD_WIDTH = 4, WORD_ANGLE = 5 };
constexpr int WORD_SPACING = 7, WORD_COUNT = 9;

bool trace()
{
    return debug_level == DRAFT_DEBUG_STEPS;
}

// A datum without a header gets type -1 and so ends up as the other kind.
int datum_by_entity(const GCO_Data& s)
{
    const int type = s.header ? s.header->entity_type : -1;
    return type == GCO_CONIC ? DATUM_ARC : type == GCO_STRING ? DATUM_LINE : DIM2_DATUM_OTHER;
}

// Working state of one dimension. The place is kept by reference and the record by plain pointer,
// so the caller keeps both alive. The breaks are radians, two per arc.
struct Angle {
    Angle(int m, int j, const Dim_Reader_Place& place, GCO_Dimension2* record)
        : model(m), jdim(j), p(place), d(record)
    {}
    int model, jdim;
    const Dim_Reader_Place& p;
    GCO_Dimension2* d;
    Dim_General g;
    Dim_Standard s;
    Dim_Graphic_Counts c;
    Dim_Table_Store store;
    Dim_Symbols symbols;
    P2 centre{0, 0};
    double radius = 0;
    std::vector<double> breaks;
};

// Has to run before the precision, the placement and the arcs, which take the standard, centre,
// radius and start angle from here.
void read_general(Angle& r)
{
    int ier = 0;
    cirdig(r.model, r.jdim, &r.g, &ier);
    r.d->nvals = r.g.nbval;
    r.d->ndatum = r.g.nbpar;
    if (trace())
        print_debug_message("Debug: cirdig - jent %d ityp %d nvals %d nbtxt %d dim->ndatum %d "
                            "nbwit %d iwitns %d itolm %d %d\n",
                            r.jdim, r.g.ityp, r.g.nbval, r.g.nbtxt, r.g.nbpar, r.g.nbwit,
                            r.g.iwitns, r.g.itolm[0], r.g.itolm[1]);
    cirdis(r.model, r.jdim, &r.s, &ier);
    if (trace())
        print_debug_message("Debug: cirdis - jent %d istand %d ifram %d preci %f %f itprec %d unit "
                            "%f %f\n",
                            r.jdim, r.s.istand, r.s.ifram, r.s.preci[0], r.s.preci[1], r.s.itprec,
                            r.s.unit[0], r.s.unit[1]);
    r.d->value_factor = r.s.unit[0];
    double dimpt[2];
    cirdan(r.model, r.jdim, dimpt, &r.d->dim_angle, &r.radius, &ier);
    r.centre = P2{dimpt[0], dimpt[1]};
    if (trace())
        print_debug_message("Debug: cirdan - jent %d dimpt %f %f dim->dim_angle %f dimrad %f\n",
                            r.jdim, dimpt[0], dimpt[1], r.d->dim_angle, r.radius);
}

void set_precision(Angle& r)
{
    GCO_Dim2_Value_Format* f = r.d->appearance->first_value;
    static const char codes[] = {'l', 'd', 'm', 's', 'l'};
    const int code = r.s.itprec;
    // The code indexes the letters, so a code outside the range leaves the angular precision as it
    // was.
    if (code >= ANGULAR_WHOLE && code <= ANGULAR_LINEAR) f->angular_precision = codes[code];
    // A step below 1e-5 is not passed on to dim_precision; 1 is used instead.
    const int n = r.s.preci[0] < MIN_PRECI ? 1 : dim_precision(r.s.preci[0], 1);
    f->linear_precision = f->toler_precision = n;
    // For these codes only the linear precision is cleared; the tolerance precision keeps n.
    if (code >= ANGULAR_DECIMAL && code <= ANGULAR_SECONDS) f->linear_precision = 0;
    if (trace())
        print_debug_message("Debug: inear_precision %d,angular_precision '%c'\n",
                            f->linear_precision, f->angular_precision);
}

P2 on_arc(const Angle& r, double a)
{
    return r.centre + r.radius * direction(a);
}

// One arc from angle a to angle b (radians) about the centre; its index.
int add_arc(Angle& r, double a, double b, double width)
{
    const P2 s = on_arc(r, a), e = on_arc(r, b);
    // The order is start, end, centre.
    const double pts[6] = {s.x, s.y, e.x, e.y, r.centre.x, r.centre.y};
    return dr_cat_dim_grapics(DIM2_ROLE_DIMENSION, width, r.p.colour, TEXTURE_SOLID, PLOT_CIRCULAR,
                              pts, &r.d->ngraphics, &r.d->graphics);
}

// Both symbols get the tangent direction that leads into the arc. For an arc from 0 to 60 degrees
// these are 90 at the start and -30 at the end. first and second are the graphics they attach to,
// which are the same one when the arc is unbroken.
void end_symbols(Angle& r, int first, int second, double a, double b)
{
    const P2 s = on_arc(r, a), e = on_arc(r, b);
    add_dim_term_symbol(r.d,
                        new_dim_symbol(r.symbols, TERM_LOCATION_START, (a + PI / 2) * 180 / PI, s.x,
                                       s.y, r.p.colour, SYMBOL_INSIDE),
                        first);
    add_dim_term_symbol(r.d,
                        new_dim_symbol(r.symbols, TERM_LOCATION_END, (b - PI / 2) * 180 / PI, e.x,
                                       e.y, r.p.colour, SYMBOL_INSIDE),
                        second);
}

// The arcs, one a pair of symbol points, each starting where the last ended.
void draw_arcs(Angle& r, int arcs)
{
    // With a start angle of 30 and values 40 and 20, the arcs run from 30 to 70 and from 70 to 90
    // degrees.
    double a = r.d->dim_angle * PI / 180;
    for (int k = 0; k < arcs; ++k) {
        // There can be more symbol pairs than values; such an arc gets a sweep of 0.
        const double v = k < r.d->nvals ? r.d->value[k] : 0.0;
        const double b = a + v * PI / 180;
        if (r.s.istand == 1) {
            const double width = DIM2_LINE_WIDTH / units_factor;
            // Two pieces leave the gap between the break angles open. Equal break angles make the
            // pieces meet.
            const int first = add_arc(r, a, r.breaks[2 * k], width);
            const int second = add_arc(r, r.breaks[2 * k + 1], b, width);
            end_symbols(r, first, second, a, b);
        } else {
            const int arc = add_arc(r, a, b, DIM2_ISO_LINE_WIDTH / units_factor);
            end_symbols(r, arc, arc, a, b);
        }
        a = b;
    }
}

} // namespace

void cirdan(int, int jdim, double dimpt[2], double* dim_angle, double* radius, int* ier)
{
    // Cleared first, so that every early return leaves zeros.
    dimpt[0] = dimpt[1] = *dim_angle = *radius = 0.0;
    Dim_Block b;
    *ier = load_dim_block(jdim, &b);
    if (*ier != 0) return;
    const double x = b.real(DIM_ORIGIN_X), y = b.real(DIM_ORIGIN_Y);
    const double a = b.real(DIM_THETA) * DIM_DEGREES_PER_RADIAN, rad = b.real(DIM_ANGLE_RADIUS);
    // The flag stays set once any read has missed, so one test after the four reads covers them
    // all, and the outputs are written only when all are good.
    if (b.short_read) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    dimpt[0] = x;
    dimpt[1] = y;
    *dim_angle = a;
    *radius = rad;
}

// The order matters: the record is started before its appearance is used, and the values and
// symbols are known before the arcs are laid out.
int dr_cat_angle_dim(int model, int jdim, const Dim_Reader_Place& p, GCO_Dimension2* d)
{
    start_dim_record(d, DIM2_ANGULAR, DIM2_SUB_UNDEFINED);
    Angle r(model, jdim, p, d);
    read_general(r);
    read_dim_parents(jdim, p, d, datum_by_entity, "Debug: cirdie found datum[%d] = %d\n");
    if (!read_dim_numbers(model, jdim, r.g, d,
                          "Debug: cirdit - jent %d i %d tolmin[%d] %f tolmax[%d] %f\n") ||
        !read_dim_tables(jdim, 1, &r.c, &r.store))
        return DRAFT_FAILED;
    d->appearance->standard = dim_standard(r.s.istand);
    if (trace())
        print_debug_message("Debug: preci[] %f,%f, itprec %d, unit %f,%f\n", r.s.preci[0],
                            r.s.preci[1], r.s.itprec, r.s.unit[0], r.s.unit[1]);
    set_precision(r);
    Dim_Tables t = r.store.tables();
    walk_dim_symbols(t.smb, r.c.nbsmb, &r.symbols);
    // Two symbols make an arc; an odd one left over is ignored, so 5 symbols give 2 arcs.
    const int arcs = r.symbols.count() / 2;
    r.breaks.assign(static_cast<size_t>(2 * arcs), 0.0);
    // Must come before the texts are built and the arcs drawn: it rewrites the text words in the
    // table and fills the breaks.
    if (r.s.istand == 1)
        place_ansi_angle_text(t.txt, 2 * arcs, d->nvals, d->value, r.breaks.data(), r.centre.x,
                              r.centre.y, r.radius, d->dim_angle);
    d->picture_number = p.bpln;
    build_dim_texts(d, p.colour, t.txt.words, t.txt.length);
    draw_arcs(r, arcs);
    add_dim_witnesses(d, t.wit, p.colour);
    return 0;
}

// ---------------------------------------------------------------- ANSI texts

namespace {

// The first of c, c + 2 pi, c - 2 pi strictly between low and high; false
// when none is.
bool turned_into(double c, double low, double high, double* out)
{
    // For -0.1 between 6.0 and 6.4 the second candidate, about 6.18, is taken. When none fits, out
    // is left untouched, which the caller relies on.
    for (double v : {c, c + TWO_PI, c - TWO_PI})
        if (v > low && v < high) {
            *out = v;
            return true;
        }
    return false;
}

// The gap in an arc that runs from s0 to e. lo and hi start together at the text's angle and only
// move apart: a crossing between s0 and lo becomes the new lo, one between hi and e the new hi,
// and one inside the gap changes nothing. The crossings farthest out therefore win, in whatever
// order they come.
struct Ansi_Arc {
    P2 c;
    double r, s0, e;
    double lo = 0, hi = 0;
    void cross(double angle)
    {
        turned_into(angle, s0, lo, &lo);
        turned_into(angle, hi, e, &hi);
    }
};

// Where the circle crosses the sides of the box about P (half width hw,
// half height hh), each crossing inside the side.
void box_crossings(Ansi_Arc& a, P2 p, double hw, double hh)
{
    for (double y : {p.y + hh, p.y - hh}) {
        const double dy = std::fabs(a.c.y - y);
        if (!(a.r > dy)) continue;
        // phi is measured from the vertical. With radius 10 and a side 5 above the centre it is 60
        // degrees, giving crossings at 30 and 150 degrees.
        const double phi = std::acos(dy / a.r), base = y > a.c.y ? PI / 2 : 3 * PI / 2;
        for (double angle : {base - phi, base + phi}) {
            const double x = a.c.x + a.r * std::cos(angle);
            // The circle crosses the endless line through the side; only a hit strictly between
            // the corners counts.
            if (x > p.x - hw && x < p.x + hw) a.cross(angle);
        }
    }
    for (double x : {p.x - hw, p.x + hw}) {
        const double dx = std::fabs(a.c.x - x);
        if (!(a.r > dx)) continue;
        const double phi = std::acos(dx / a.r);
        // Here phi is measured from the horizontal. A side 5 right of the centre of a radius 10
        // circle gives -60 and 60 degrees, one 5 to the left gives 120 and 240. Negative angles
        // are brought into range when the crossing is taken.
        const double first = x < a.c.x ? PI - phi : -phi, second = x < a.c.x ? PI + phi : phi;
        for (double angle : {first, second}) {
            const double y = a.c.y + a.r * std::sin(angle);
            if (y > p.y - hh && y < p.y + hh) a.cross(angle);
        }
    }
}

} // namespace

int place_ansi_angle_text(Dim_Table& txt, int arc_slots, int nvals, const double* values,
                          double* breaks, double cx, double cy, double r, double dim_angle)
{
    const int arcs = arc_slots / 2;
    const double s0 = dim_angle * PI / 180;
    double sum = 0.0, total = 0.0;
    for (int i = 0; i < arcs; ++i) {
        const double v = i < nvals ? values[i] * PI / 180 : 0.0;
        // Both breaks start at the middle of the arc, which is a gap of no width. A start of 30
        // degrees with values 40 and 20 gives middles at 50 and 80.
        breaks[2 * i] = breaks[2 * i + 1] = s0 + sum + v / 2;
        sum += v;
        total += v;
    }
    // For a total of 60 degrees this is 0.06 degrees; a smaller change does not move a break.
    const double eps = BREAK_EPS * total;
    Ansi_Arc a{P2{cx, cy}, r, s0, s0};
    P2 o1{0, 0}, n1{0, 0};
    double theta1 = 0;
    int i = 0;
    for (int k = 1; k < txt.length && i < nvals; ++i) {
        double* e = txt.words + k;
        const int type = table_first(e[0]), words = table_second(e[0]);
        // A count below 1 would not move the walk forward, and one past the table's end would read
        // outside it.
        if (words < 1 || words > txt.length - k) break;
        a.e = s0 + values[i] * PI / 180;
        // Requiring more than WORD_COUNT words guarantees that the character count read below lies
        // inside the block.
        if (type >= TEXT_VALUE && type <= TEXT_SIMPLE && words > WORD_COUNT && arcs > 0) {
            // Character count times width times spacing factor: 5 characters of width 2 at spacing
            // 1.2 take 12.
            const double w = table_first(e[WORD_COUNT]) * e[WORD_WIDTH] * e[WORD_SPACING];
            const double h = e[WORD_HEIGHT];
            const P2 p = a.c + r * direction(breaks[0]);
            // The first block is the reference: its old origin and angle, and the new corner that
            // centres it on the middle of the first arc. Later blocks are placed relative to it.
            if (k == 1) {
                o1 = P2{e[WORD_X], e[WORD_Y]};
                theta1 = e[WORD_ANGLE] * PI / 180;
                n1 = P2{p.x - w / 2, p.y - CORNER_DROP * h};
            }
            a.lo = a.hi = breaks[0];
            box_crossings(a, p, w / 2, BOX_HALF_HEIGHT * h);
            const P2 rel = P2{e[WORD_X], e[WORD_Y]} - o1;
            // The offset from the first text is turned back by that text's angle, so the layout
            // survives levelling. If the first stood at 90 degrees and another lay 3 above it,
            // that one ends up 3 to its right.
            const double u = rel.x * std::cos(theta1) + rel.y * std::sin(theta1);
            const double v = -rel.x * std::sin(theta1) + rel.y * std::cos(theta1);
            e[WORD_X] = n1.x + u;
            e[WORD_Y] = n1.y + v;
            e[WORD_ANGLE] = 0.0;
        }
        if (i < arcs && a.lo < breaks[2 * i] - eps) breaks[2 * i] = a.lo;
        if (i < arcs && a.hi > breaks[2 * i + 1] + eps) breaks[2 * i + 1] = a.hi;
        k += words;
    }
    return 0;
}
