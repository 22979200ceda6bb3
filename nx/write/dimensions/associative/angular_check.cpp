/*
 * Judges a freshly created angular dimension by reading its texts, arrows and arc back and
 * comparing them with the neutral record, and pulls a distant text towards the arc before
 * creation. The check collects limits and neutral figures first, then tests in a fixed order:
 * value, arc radius, arrows. The first test that fails decides the code returned. The text move is
 * independent of the check and changes the caller's origin in place. Nothing is kept between
 * calls; the settings and environment globals are read afresh.
 */
#include "nx/write/dimensions/associative/angular_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gco/store/drafting_records.h"
#include "nx/write/dimensions/associative/dimension_check.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"

namespace {

// Absolute difference, applied alike to figures in degrees and in radians.
constexpr double VALUE_MATCH = 1e-4;
constexpr double DEFAULT_RADIUS_RATIO = 2.0;
constexpr double DEFAULT_ARROW_TOL = 0.35; // of the neutral arc's radius
// Lifts a value stored just under a whole degree before truncation: 89.9995 becomes 90.0005 and
// counts as 90, not 89.
constexpr double WHOLE_DEGREE_NUDGE = 0.001;
constexpr int FULL_TURN_DEGREES = 360;
// A text nearer the arc than this fraction of its radius stays where it is.
constexpr double TEXT_NEAR_ARC = 0.1;
constexpr int VALUE_TEXT_FORM = 1;
// Each mask holds a single 1 whose position picks the kind of item visited: slot 2 for texts, slot
// 3 for arrows, slot 1 for arcs.
const int TEXT_ITEMS[NX_ANN_MASK_SIZE] = {0, 0, 1, 0};
const int ARROW_ITEMS[NX_ANN_MASK_SIZE] = {0, 0, 0, 1};
const int ARC_ITEMS[NX_ANN_MASK_SIZE] = {0, 1, 0, 0};

bool debug()
{
    return nx_write_environment.debug;
}

double pi()
{
    return 4 * std::atan(1.0);
}

// The zero defaults matter: an arrow that is never found stays at (0, 0) and is still measured as
// if it stood there.
struct Point2 {
    double x = 0, y = 0;
};

double distance(Point2 a, Point2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The limits of one call: the qex variables read once.
struct Limits {
    // The given flags record that a value came from the environment rather than the default, so
    // that the tolerance notes are printed just for those.
    double radius_ratio = DEFAULT_RADIUS_RATIO;
    bool ratio_given = false;
    double arrow_tol = DEFAULT_ARROW_TOL;
    bool arrow_tol_given = false;
};

Limits read_limits()
{
    Limits l;
    // With qex at 0 the defaults hold even when the two environment variables are set.
    if (nx_write_settings.qex == 0) return l;
    const Nx_Write_Environment& env = nx_write_environment;
    if (env.angular_dim_tol.set) {
        l.ratio_given = true;
        l.radius_ratio = std::atof(env.angular_dim_tol.c_str());
    }
    if (env.angular_dim_arrow_tol.set) {
        l.arrow_tol_given = true;
        l.arrow_tol = std::atof(env.angular_dim_arrow_tol.c_str());
    }
    return l;
}

void note_arrow_tol(const Limits& l)
{
    if (l.arrow_tol_given)
        print_info_message("<INFO> - Angular dim arrow tolerance set to '%f' of arc radius\n",
                           l.arrow_tol);
}

// --- The neutral dimension.

struct Original {
    double value = 0;    // v, degrees
    double in_units = 0; // a
    int degrees = 0;     // whole degrees, 0 beyond a turn
    double radius = 0;   // r0
    Point2 arrow[2];
};

// Neutral angle values are degrees, as both readers fill them.
int whole_degrees(double value)
{
    const double d = std::trunc(value + WHOLE_DEGREE_NUDGE);
    // Only 1 to 360 can divide a turn; anything else (or not a number) never does.
    if (!(d >= 0 && d <= FULL_TURN_DEGREES)) return 0;
    return static_cast<int>(d);
}

// The arc radius of graphics[0]: 0 when it is no arc (its geometry holds no radius).
double first_arc_radius(const GCO_Dimension2* d)
{
    if (d->graphics == nullptr || d->ngraphics < 1 || d->graphics[0] == nullptr) return 0;
    const GCO_Dim2_Graphics* g = d->graphics[0];
    return g->sub_type == DIM2_GEOM_ARC ? g->dim_graphics.dim_arc.radius : 0;
}

// Fills the two arrow slots in record order, passing over null entries and symbols that are no
// arrows. The first arrow goes to slot 0 and a later one to slot 1, so with more than two the last
// one stays there. The offset is taken off because the created dimension's positions are already
// relative to the drawing's minimum extent.
void original_arrows(const GCO_Dimension2* d, const double offset[2], Original* o)
{
    int seen = 0;
    for (int i = 0; d->term_symbols != nullptr && i < d->nsymbols; ++i) {
        const GCO_Dim2_Term_Symbol* s = d->term_symbols[i];
        if (s == nullptr || s->type != TERM_ARROW) continue;
        o->arrow[seen == 0 ? 0 : 1] = {s->position.x - offset[0], s->position.y - offset[1]};
        ++seen;
    }
}

void trace_arrows(const Point2 arrow[2])
{
    print_debug_message("<DIM_INFO> - Arrow 1 pos = %f %f\n", arrow[0].x, arrow[0].y);
    print_debug_message("<DIM_INFO> - Arrow 2 pos = %f %f\n", arrow[1].x, arrow[1].y);
}

// Reads value[0] unguarded: the caller must already have checked that the record has a value. A
// missing appearance is passed on as a null format.
Original original_dimension(const GCO_Dimension2* d, const double offset[2])
{
    Original o;
    o.value = d->value[0];
    o.degrees = whole_degrees(o.value);
    o.in_units = value_in_format_units(
        o.value, d->appearance != nullptr ? d->appearance->first_value : nullptr);
    o.radius = first_arc_radius(d);
    original_arrows(d, offset, &o);
    if (debug()) {
        print_debug_message("<DIM_INFO> - Original Angular dim info\n");
        print_debug_message("<DIM_INFO> - Dim value = %f\n", o.value);
        print_debug_message("<DIM_INFO> - Arc radius = %f\n", o.radius);
        trace_arrows(o.arrow);
    }
    return o;
}

// --- The created dimension's three read passes.

void trace_origin(const Dim_Ann_Item& item)
{
    print_write_message(".............Origin X = %.6g, Y = %.6g, Angle = %.6g\n", item.origin[0],
                        item.origin[1], item.radius_angle);
}

// The degrees of the last value text (0 when none reads), and the same in radians.
struct Created_Value {
    double degrees = 0;
    double radians = 0;
};

// Walks the text items and keeps the last number read. Items of another form are traced but not
// parsed.
Created_Value created_value(tag_t tag)
{
    Created_Value v;
    for_each_dim_ann_item(tag, TEXT_ITEMS, [&](const Dim_Ann_Item& item) {
        if (debug()) {
            print_write_message("%s Part %d Type %d Modifier %d Nlines %d\n",
                                dim_ann_item_label(tag, item).c_str(), item.cycle, item.type,
                                item.form, item.segments);
            trace_origin(item);
        }
        if (item.form != VALUE_TEXT_FORM) return;
        const std::string line = dim_ann_item_text(item);
        double t = v.degrees;
        // sscanf takes a number at the start of the line and ignores what follows, so "45.5 deg"
        // gives 45.5. A line that starts with no number leaves the earlier value standing.
        if (std::sscanf(line.c_str(), "%lf", &t) == 1) v.degrees = t;
        v.radians = v.degrees * pi() / 180;
        if (debug()) {
            print_write_message(".............Text Line = %s (%d characters)\n", line.c_str(),
                                static_cast<int>(line.size()));
            print_write_message(".............Dim value = %f, rad_dim_value = %f\n", v.degrees,
                                v.radians);
        }
    });
    return v;
}

// The created value passes if any one of four pairings agrees: its degrees or radians against the
// neutral value or against that value in format units. For a neutral 90 whose format figure is
// 1.570796, a text "1.5708" differs from 90 but matches the format figure within 0.0001.
bool value_differs(const Original& o, const Created_Value& c)
{
    // Written as a negated <= so that a NaN on either side counts as a difference.
    const auto off = [](double a, double b) { return !(std::fabs(a - b) <= VALUE_MATCH); };
    return off(c.degrees, o.value) && off(c.radians, o.value) && off(c.radians, o.in_units) &&
           off(c.degrees, o.in_units);
}

// Stores the first arrow item in slot 0 and later ones in slot 1. The order NX lists them in need
// not follow the neutral record, which is why pair_arrows matches them by distance.
void created_arrows(tag_t tag, Point2 arrow[2])
{
    bool first = true;
    for_each_dim_ann_item(tag, ARROW_ITEMS, [&](const Dim_Ann_Item& item) {
        print_write_message("%s Part %d Type %d Modifier %d\n",
                            dim_ann_item_label(tag, item).c_str(), item.cycle, item.type,
                            item.form);
        trace_origin(item);
        arrow[first ? 0 : 1] = {item.origin[0], item.origin[1]};
        first = false;
    });
    if (debug()) {
        print_debug_message("<DIM_INFO> - Created Angular dim info\n");
        trace_arrows(arrow);
    }
}

// The last arc item visited sets the radius; 0 comes back when there is none, and radius_differs
// then skips its test.
double created_arc_radius(tag_t tag, double original_radius)
{
    double radius = 0;
    for_each_dim_ann_item(tag, ARC_ITEMS, [&](const Dim_Ann_Item& item) {
        print_write_message("%s Part %d Type %d Modifier %d Nsegs %d\n",
                            dim_ann_item_label(tag, item).c_str(), item.cycle, item.type, item.form,
                            item.segments);
        trace_origin(item);
        radius = item.radius_angle;
    });
    if (debug()) {
        print_debug_message("<DIM_INFO> - Arc radius = %f\n", radius);
        print_debug_message("<DIM_INFO> - Arc radius difference = %f\n",
                            std::fabs(original_radius - radius));
    }
    return radius;
}

// --- The comparisons.

// The distances of the neutral arrows to the created arrows they pair with.
struct Arrow_Distances {
    double first = 0, second = 0;
};

// The first neutral arrow takes the nearer created one and the second gets whichever is left, so
// one created arrow is never used twice. With neutral arrows at (0, 0) and (10, 0) and created
// ones at (10, 0) and (0, 0), d1 is 10 and d1a is 0; the pairs are crossed and both distances are
// 0.
Arrow_Distances pair_arrows(const Point2 original[2], const Point2 created[2])
{
    const double d1 = distance(original[0], created[0]);
    const double d1a = distance(original[0], created[1]);
    Arrow_Distances a;
    if (d1 < d1a)
        a = {d1, distance(original[1], created[1])};
    else
        a = {d1a, distance(original[1], created[0])};
    if (debug()) {
        print_debug_message("<DIM_INFO> - Dist1 = %f, dist1a = %f\n", d1, d1a);
        print_debug_message("<DIM_INFO> - Dist between arrow 1 = %f\n", a.first);
        print_debug_message("<DIM_INFO> - Dist between arrow 2 = %f\n", a.second);
    }
    return a;
}

// Either radius zero or less (no arc read) leaves nothing to compare: the test is skipped.
bool radius_differs(double r0, double r1, const Limits& l)
{
    if (l.ratio_given)
        print_info_message("<INFO> - Angular dim tolerance set to '%f' of radius diff\n",
                           l.radius_ratio);
    if (!(r0 > 0 && r1 > 0)) return false;
    // Larger over smaller, so the ratio is at least 1 and a shrunken arc counts like a grown one.
    // At the default limit, radii 10 and 25 give 2.5 and fail, while 10 and 20 give exactly 2 and
    // pass.
    const double ratio = std::max(r0, r1) / std::min(r0, r1);
    if (!(ratio > l.radius_ratio)) return false;
    print_debug_message("<DIM_INFO> - Error - Arc radius of created ang dim is %f times greater "
                        "than original\n",
                        ratio);
    return true;
}

// One arrow beyond the limit is enough; a NaN distance also counts as off.
bool arrows_off(const Arrow_Distances& a, double limit)
{
    return !(a.first <= limit) || !(a.second <= limit);
}

// Integer division drops the remainder, so the product returns to 360 just for divisors: 360 / 45
// * 45 is 360, but 360 / 50 * 50 is 350. The test for a positive number comes first because
// whole_degrees can give 0, which must not reach the division.
bool divides_turn(int degrees)
{
    return degrees > 0 && FULL_TURN_DEGREES / degrees * degrees == FULL_TURN_DEGREES;
}

constexpr const char* ARROW_ERROR =
    "<DIM_INFO> - Error - Arrow position differs significantly from original\n";

int arrow_tests(const Original& o, const Arrow_Distances& a, const Limits& l)
{
    if (divides_turn(o.degrees)) {
        note_arrow_tol(l);
        if (arrows_off(a, l.arrow_tol * o.radius)) {
            print_debug_message("%s", ARROW_ERROR);
            return ANGULAR_CHECK_ARROWS;
        }
    }
    if (!nx_write_environment.check_arrow_pos) return ANGULAR_CHECK_ACCEPTED;
    note_arrow_tol(l);
    if (debug())
        print_debug_message("<DIM_INFO> - atol = %f, orig_arc_rad = %f, (product = %f)\n",
                            l.arrow_tol, o.radius, l.arrow_tol * o.radius);
    if (arrows_off(a, l.arrow_tol * o.radius)) {
        print_info_message("%s", ARROW_ERROR);
        return ANGULAR_CHECK_ARROWS;
    }
    return ANGULAR_CHECK_ACCEPTED;
}

// The first dimension arc of the record, or null.
const GCO_Dim2_Graphics* dimension_arc(const GCO_Dimension2* d)
{
    for (int i = 0; i < d->ngraphics; ++i) {
        const GCO_Dim2_Graphics* g = d->graphics[i];
        if (g != nullptr && g->type == DIM2_ROLE_DIMENSION && g->sub_type == DIM2_GEOM_ARC)
            return g;
    }
    return nullptr;
}

bool has_leader(const GCO_Dimension2* d)
{
    for (int i = 0; i < d->ngraphics; ++i)
        if (d->graphics[i] != nullptr && d->graphics[i]->type == DIM2_ROLE_LEADER) return true;
    return false;
}

} // namespace

// Returns the code that judge_cycle acts on: a value failure gets the dimension deleted, whereas
// one failing on radius or arrows may be kept as a fallback. Hence the value is tested first, and
// a mismatch ends the call before arrows and arc are read.
int check_created_angular_dim(const GCO_Dimension2* dimension, tag_t tag,
                              const double drawing_offset[2])
{
    // Without a neutral angle there is nothing the created one could match.
    if (dimension == nullptr || dimension->value == nullptr || dimension->nvals < 1)
        return ANGULAR_CHECK_VALUE;
    const double no_offset[2] = {0, 0};
    const Limits limits = read_limits();
    const Original o =
        original_dimension(dimension, drawing_offset != nullptr ? drawing_offset : no_offset);
    if (value_differs(o, created_value(tag))) return ANGULAR_CHECK_VALUE;
    Point2 arrows[2];
    created_arrows(tag, arrows);
    const double r1 = created_arc_radius(tag, o.radius);
    const Arrow_Distances a = pair_arrows(o.arrow, arrows);
    if (radius_differs(o.radius, r1, limits)) return ANGULAR_CHECK_RADIUS;
    return arrow_tests(o, a, limits);
}

int adjust_angular_text_origin(const GCO_Dimension2* dimension, double origin[2],
                               double* text_distance)
{
    if (dimension == nullptr || origin == nullptr || dimension->graphics == nullptr ||
        dimension->ngraphics < 1)
        return 0;
    const GCO_Dim2_Graphics* arc = dimension_arc(dimension);
    // The negated comparison turns away a NaN radius as well as a negative one.
    if (arc == nullptr || !(arc->dim_graphics.dim_arc.radius >= 0)) return 0;
    const Point2 centre{arc->dim_graphics.dim_arc.origin.x, arc->dim_graphics.dim_arc.origin.y};
    const double r = arc->dim_graphics.dim_arc.radius;
    const double dist = distance(centre, {origin[0], origin[1]});
    if (text_distance != nullptr) *text_distance = dist;
    if (debug()) {
        print_debug_message("<DIM_INFO> - Text origin = %f %f\n", origin[0], origin[1]);
        print_debug_message("<DIM_INFO> -  Arc origin = %f %f\n", centre.x, centre.y);
        print_debug_message("<DIM_INFO> -  Arc radius = %f\n", r);
        print_debug_message("<DIM_INFO> -  Text dist  = %f\n", dist);
    }
    // A text on the centre has no ray to move along.
    if (!has_leader(dimension) || !(std::fabs(r - dist) > TEXT_NEAR_ARC * r) || !(dist > 0))
        return 0;
    // Scale about the centre that puts the text midway between its old distance and the arc. With
    // radius 10 and distance 30, c is 2/3 and the text lands at 20; with distance 2, c is 3 and it
    // moves out to 6. The direction from the centre is unchanged.
    const double c = (r + dist) / 2 / dist;
    origin[0] = centre.x * (1 - c) + origin[0] * c;
    origin[1] = centre.y * (1 - c) + origin[1] * c;
    // Measured again from the moved origin, so the caller receives the final distance, replacing
    // the one stored earlier.
    const double moved = distance(centre, {origin[0], origin[1]});
    if (text_distance != nullptr) *text_distance = moved;
    if (debug()) {
        print_debug_message("<DIM_INFO> - New text origin = %f %f\n", origin[0], origin[1]);
        print_debug_message("<DIM_INFO> - New Text dist  = %f\n", moved);
    }
    return 0;
}
