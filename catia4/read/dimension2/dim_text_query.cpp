/*
 * Works out where one text of a dimension is written: its point, its angle, its sizes and its
 * style. A scene is gathered from the model by a chain of queries. One of four cases then turns
 * the dimension line into a local frame, from which an anchor, the start of the text's group and
 * the text's offset inside that group follow in turn. The primary and the dual group are stacked
 * on opposite sides of the frame's centre. The frame has to come first, because the gap, anchor
 * and offsets are measured along its axes. Notes share the public entry point but are read by
 * another query.
 */
#include "catia4/read/dimension2/dim_text_query.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "catia4/read/appearance/fonts.h"
#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/member_readers.h"
#include "catia4/read/dimension2/text_annotation_layout.h"

namespace {

// One tolerance serves for radians, degrees, unit vector components and model coordinates alike,
// so changing it moves several unrelated decisions at once.
constexpr double EPS = 1e-4;
constexpr double TWO_PI = 2 * PI_V4;
constexpr float ANSI_DUAL_GAP = 2.0f;
constexpr double SPECIAL_FACTOR = 0.2;
constexpr double TEXT_THICKNESS_ANSI = 0.8128, TEXT_THICKNESS = 0.2;
constexpr int SHORT_NAME = 4;
constexpr int DIRECTION_NEGATED = 2;
constexpr int LAYOUT_END = 3, LAYOUT_AT_TEXT = 1, LAYOUT_BESIDE = 2;
enum { ARC_AT_START = 1, ARC_OTHER = 2, ARC_AT_END = 3 };
// TEXT_PAST_BLOCK is also the base to which arc_middle adds a failing head status: a status of -3
// would come back as -83.
enum { NO_RULE = -2, NO_VALUES = -3, NO_GEOMETRY = -4, TEXT_PAST_BLOCK = -80 };

struct V2 {
    double x = 0.0, y = 0.0;
};
V2 operator+(V2 a, V2 b)
{
    return {a.x + b.x, a.y + b.y};
}
V2 operator-(V2 a, V2 b)
{
    return {a.x - b.x, a.y - b.y};
}
V2 operator*(double k, V2 a)
{
    return {k * a.x, k * a.y};
}
V2 operator-(V2 a)
{
    return {-a.x, -a.y};
}
double norm(V2 a)
{
    return std::hypot(a.x, a.y);
}
// A zero vector stays zero instead of dividing by zero, so coincident points give a zero direction
// rather than NaN.
V2 unit(V2 a)
{
    const double l = norm(a);
    return l > 0 ? (1.0 / l) * a : V2{};
}
V2 rotate(V2 a, double phi)
{
    const double c = std::cos(phi), s = std::sin(phi);
    return {c * a.x - s * a.y, s * a.x + c * a.y};
}
V2 direction(double theta)
{
    return {std::cos(theta), std::sin(theta)};
}
// A quarter turn counterclockwise: (1, 0) becomes (0, 1).
V2 normal_of(V2 d)
{
    return {-d.y, d.x};
}

// Brings an angle into [0, 2 pi). std::fmod keeps the sign of its argument, so -pi/2 stays
// negative until a full turn is added and gives 3 pi/2. The last test folds a tiny negative
// remainder that rounds up to a full turn.
double normalise(double a)
{
    if (std::fabs(a) < EPS) return 0.0;
    a = std::fmod(a, TWO_PI);
    if (a < 0) a += TWO_PI;
    return a >= TWO_PI ? a - TWO_PI : a;
}

// True for a direction that reads left to right, or upwards when vertical: (0, 1) passes, while
// (0, -1) and (-1, 0) do not.
bool upright(V2 d)
{
    return !((std::fabs(d.x) < EPS && d.y < 0) || d.x < -EPS);
}

// What the case of the dimension line gives: the text centre, direction and
// normal, the line normal (or radial unit), the layout byte L and the gap.
struct Frame {
    // n is not always the quarter turn of d: line_with_placement may turn one without the other.
    // Code that takes the frame must use n as given and not derive it again from d.
    V2 c, d, n, m;
    int layout = 0;
    double gap = 0.0;
};

// The text and its neighbours in the block.
struct Text_View {
    // Holds a reference, so the scene must outlive the view. The group bounds are clamped to
    // count, which keeps them inside the block when first_dual lies beyond its end.
    const Dim_Text_Scene_V4& s;
    int t = 0, count = 0, first_dual = 0;
    bool dual = false, in_dual = false, ansi = false, ansi_dual_gap = false;
    // B is the wider of the two groups' widths; Wt and Ht belong to the group of text t. sigma is
    // the lift of a degree, minute or second sign, and gp the spacing added after each extra part.
    double B = 0.0, Wt = 0.0, Ht = 0.0, sigma = 0.0, gp = 0.0;
    double lambda = 0.0, alpha = 0.0, rho = 0.0; // line and text angle, alpha - lambda
    int kind(int i) const { return s.block.items[i].code; }
    double len(int i) const { return s.block.items[i].width; }
    double hgt(int i) const { return s.block.items[i].height; }
    int group_begin() const { return in_dual ? std::min(first_dual, count) : 0; }
    int group_end() const { return in_dual ? count : std::min(first_dual, count); }
};

// On a straight line points 0 and 1 are the ends; on an arc point 2 is the centre they turn about.
V2 point(const Dim_Text_Scene_V4& s, int k)
{
    return {s.p[k][0], s.p[k][1]};
}

double clamp_unit(double x)
{
    // A half chord longer than the radius has no arc: the half angle is the largest.
    return x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x);
}

// Case 1: an arc line with its text placed explicitly.
void arc_with_placement(const Text_View& v, Frame* f)
{
    const Dim_Text_Scene_V4& s = v.s;
    const V2 P1 = point(s, 1), P2 = point(s, 2);
    const double r = norm(P1 - P2), beta = s.shift.angle;
    const double a = s.shift.distance, e = s.shift.second_distance;
    // The distance a is an arc length, so dividing by the radius gives the turn from P1, clockwise
    // when a is positive: a = 5 on a radius of 10 turns by 0.5 radian. A zero radius gives no
    // turn.
    const V2 Q = P2 + rotate(P1 - P2, r > 0 ? -a / r : 0.0);
    const V2 radial = r > 0 ? (1.0 / r) * (Q - P2) : V2{};
    // The radial turned clockwise, the same way as a positive distance runs: at the top of the
    // arc, radial (0, 1) gives tangent (1, 0).
    const V2 tangent{radial.y, -radial.x};
    const double theta = std::atan2(tangent.y, tangent.x) + beta;
    f->d = direction(theta);
    f->n = normal_of(f->d);
    V2 k{};
    if (!upright(f->d))
        f->n = -f->n;
    else
        k = (std::fabs(std::sin(beta)) * v.Ht) * tangent;
    const double sb = std::fabs(std::sin(beta));
    // With beta 0 the sine terms vanish and the text begins at Q: a block 30 wide has its centre
    // 15 further along d. The second distance counts only when the text is tilted against the
    // tangent.
    f->c = Q + k + (0.5 * v.B + sb * e) * f->d - (sb * e) * f->n;
    // The normal turned above serves the centre alone. The frame leaves with n as the quarter turn
    // of d, and place_dim_text_v4 later turns both together if d is not upright.
    f->n = normal_of(f->d);
    f->m = radial;
}

// Case 2: any other arc line; the text at the middle of the arc.
int arc_middle(const Text_View& v, Frame* f)
{
    const Dim_Text_Scene_V4& s = v.s;
    const V2 P0 = point(s, 0), P1 = point(s, 1), P2 = point(s, 2);
    // Half the opening angle from the chord: a chord of 10 on a radius of 10 gives asin(0.5), 30
    // degrees, half of 60. asin ends at 90 degrees, so this cannot describe an arc of more than a
    // half circle; an angular dimension takes its own value below instead.
    double gamma = std::asin(clamp_unit(norm(P1 - P0) / (2 * norm(P2 - P0))));
    if (s.type == ANN_ANGULAR) {
        if (s.values_status != 0) return NO_VALUES;
        if (s.geometry_status != 0) return NO_GEOMETRY;
        gamma = 0.5 * s.first_value * (s.direction_code == DIRECTION_NEGATED ? -1.0 : 1.0);
    }
    f->c = P2 + rotate(P0 - P2, gamma);
    const V2 u = unit(f->c - P2);
    const V2 tangent{u.y, -u.x};
    // A dimension with a place keeps g at 1. Without one the head kind decides, and only then does
    // an unread head kind end the case.
    int g = 1;
    if (s.place == PLACE_NONE) {
        if (s.head_status != 0) return TEXT_PAST_BLOCK + s.head_status;
        g = s.head_kind;
    }
    // Under ANSI a positive g keeps the text horizontal; otherwise it follows the tangent, turned
    // by rho.
    const double theta = v.ansi && g > 0 ? 0.0 : std::atan2(tangent.y, tangent.x) + v.rho;
    f->d = direction(theta);
    f->n = normal_of(f->d);
    f->m = u;
    return ANN_OK;
}

// Case 3: a straight line of a linked dimension with its text placed explicitly.
void line_with_placement(const Text_View& v, Frame* f)
{
    const Dim_Text_Scene_V4& s = v.s;
    const V2 P0 = point(s, 0), P1 = point(s, 1);
    const V2 u = unit(P1 - P0), m = normal_of(u);
    const double a = s.shift.distance, e = s.shift.second_distance, beta0 = s.shift.angle;
    double beta = beta0;
    double theta = std::atan2(u.y, u.x) + beta;
    if (beta > PI_V4 / 2 && beta <= 3 * PI_V4 / 2) beta += PI_V4;
    beta = normalise(beta);
    theta = normalise(theta);
    f->d = direction(theta);
    f->n = normal_of(f->d);
    // At LAYOUT_AT_TEXT only d is turned and n keeps its side, which decides later on which side
    // of the line the group is stacked.
    if (!upright(f->d)) {
        f->d = -f->d;
        if (f->layout != LAYOUT_AT_TEXT) f->n = -f->n;
    }
    const double cb = std::fabs(std::cos(beta)), sb = std::fabs(std::sin(beta));
    // The two layouts lie on either side of P1. With a = 5, B = 20 and beta = 0, the centre is 15
    // before P1 here and 15 beyond it in the other branch. The cosine and sine project the tilted
    // block onto the line.
    if (f->layout == LAYOUT_AT_TEXT) {
        f->c = P1 - (a + 0.5 * v.B * cb) * u;
        if (!v.dual) f->c = f->c + (e + 0.5 * v.B * sb) * m;
        // Tests the angle as it was read, beta0, since beta has been turned and normalised by now.
        if (beta0 >= PI_V4 - EPS && beta0 < TWO_PI - EPS) f->n = -f->n;
    } else {
        f->c = P1 + (a + 0.5 * v.B * cb + 0.5 * v.Ht * sb) * u;
        if (!(v.dual || v.ansi)) f->c = f->c - (0.5 * v.Ht - e) * f->n;
    }
    f->m = m;
    // The placement already states the distances, so no spacing is added; the gap then comes
    // solely from texts above or below the value.
    f->gap = 0.0;
}

// Case 4: any other straight line; the text at its middle.
int line_middle(const Text_View& v, Frame* f)
{
    const Dim_Text_Scene_V4& s = v.s;
    const V2 P0 = point(s, 0), P1 = point(s, 1);
    const V2 u0 = unit(P1 - P0);
    const double shift = s.sizes.gap_code == 1 ? s.sizes.gap : 0.5 * s.sizes.gap;
    f->c = 0.5 * (P0 + P1) + shift * u0;
    V2 u = u0;
    // Points the line rightwards, or upwards when vertical, for the sake of the normal m. The
    // shifts of the centre keep using u0, the true direction from P0 to P1.
    if (P0.x - P1.x > EPS || (std::fabs(P0.x - P1.x) < EPS && P0.y - P1.y > EPS)) u = -u;
    f->m = normal_of(u);
    f->d = direction(normalise(v.alpha));
    f->n = normal_of(f->d);
    if (!upright(f->d)) f->d = -f->d, f->n = -f->n;
    // A straight line placed at its middle needs the geometry record to be readable, whichever
    // standard applies.
    if (s.geometry_status != 0) return NO_GEOMETRY;
    const bool iso = s.standard == DIM_STD_ISO;
    if (iso || (v.ansi && s.geometry_mode == GEOMETRY_MODE_BLOCK)) {
        // A text longer than its line is pushed forward until it begins at P0. With no gap shift,
        // a line of 10 and a text of 16 move the centre from 5 to 8, so the text runs from 0 to
        // 16.
        const double Lt = v.B * std::cos(v.rho), length = norm(P1 - P0);
        if (length < Lt) f->c = f->c + (0.5 * (Lt - length)) * u0;
    }
    return ANN_OK;
}

// Chooses the case. A place or link that could not be read is no error here: the dimension falls
// through to the middle of its arc or line.
int frame_of(const Text_View& v, Frame* f)
{
    const Dim_Text_Scene_V4& s = v.s;
    const bool arc = s.writing_mode == 2;
    const bool has_place = s.place_status == 0 && s.place != PLACE_NONE;
    const bool placed = has_place && s.shift_status == 0;
    if (arc && placed) {
        arc_with_placement(v, f);
        return ANN_OK;
    }
    if (arc) return arc_middle(v, f);
    // The layout byte is asked of a straight line of a linked distance or angle.
    const bool asked = (s.type == ANN_DISTANCE || s.type == ANN_ANGULAR) && has_place;
    // The layout stays set even when the line is then handled by line_middle, because anchor_of
    // reads it too. Arcs keep 0.
    f->layout = asked && s.link_status == 0 ? s.link.mode : 0;
    if (asked && s.link_status == 0 && s.link.mode != LAYOUT_END && s.shift_status == 0) {
        line_with_placement(v, f);
        return ANN_OK;
    }
    return line_middle(v, f);
}

} // namespace

// ---------------------------------------------------------------- offsets within the group

namespace {

constexpr double STACK_Q = 0.75, STACK_Q_FOLLOWED = 1.375, STACK_Q_UPPER = 2.0;
constexpr double TWO_LINE = 0.75;
constexpr double ABOVE_BELOW_STEP = 1.5;
// The run of a chamfer sign: its own length plus one separator on each side, which matches the
// single separator the sign itself is moved in by.
constexpr double CHAMFER_SIGN_RUN = 1.0 + 2 * static_cast<double>(SEPARATOR_FACTOR);

// Takes off whole code steps to find the basic kind. With a step of 100, 207 becomes 7; a kind
// equal to the step is left as it is.
int reduced(int kind)
{
    while (kind > ITEM_CODE_STEP) kind -= ITEM_CODE_STEP;
    return kind;
}

// The reduced code alone is not enough: kinds from the code step up to PIECE_NUMERATOR are refused
// even when they reduce into the tolerance range.
bool is_tolerance(int k)
{
    const int r = reduced(k);
    return r >= ITEM_UPPER_TOL && r <= ITEM_LOWER_TOL_2 &&
           (k < ITEM_CODE_STEP || k > PIECE_NUMERATOR);
}

bool is_value(int k)
{
    return k == ITEM_VALUE || k == ITEM_AFTER || k == ITEM_NUMERATOR || k == ITEM_DENOMINATOR;
}

// Sum of len over [lo, hi) of the kinds the predicate takes.
template <class P>
double sum_len(const Text_View& v, int lo, int hi, P take)
{
    double s = 0.0;
    for (int i = std::max(lo, 0); i < hi && i < v.count; ++i)
        if (take(v.kind(i))) s += v.len(i);
    return s;
}

// Tolerance kinds are stacked over one another, so the widest run counts, not the sum. An upper
// tolerance of 8 with a denominator piece of 4 against a lower one of 10 gives 12. Numerators are
// left out because they share the run of their denominators.
double tolerance_max(const Text_View& v)
{
    double m = 0.0;
    for (int k = ITEM_UPPER_TOL; k <= ITEM_LOWER_TOL_2; ++k)
        m = std::max(m, sum_len(v, v.group_begin(), v.group_end(),
                                [k](int x) { return x == k || x == k + PIECE_DENOMINATOR; }));
    return m;
}

// How many text heights a tolerance lies from the value line. The outer pieces, upper numerator
// and lower denominator, take 2.0 and the inner ones 0.75. A whole number followed by a fraction
// takes 1.375, midway between the two, so it is centred on the fraction when the heights are
// equal.
double stack_factor(const Text_View& v)
{
    const int k = v.kind(v.t);
    if (k <= ITEM_LOWER_TOL_2) {
        int i = v.t;
        while (i < v.count && v.kind(i) == k) ++i;
        return i < v.count && v.kind(i) == k + PIECE_NUMERATOR ? STACK_Q_FOLLOWED : STACK_Q;
    }
    const bool upper =
        k == ITEM_UPPER_TOL + PIECE_NUMERATOR || k == ITEM_UPPER_TOL_2 + PIECE_NUMERATOR ||
        k == ITEM_LOWER_TOL + PIECE_DENOMINATOR || k == ITEM_LOWER_TOL_2 + PIECE_DENOMINATOR;
    return upper ? STACK_Q_UPPER : STACK_Q;
}

// Upper kinds go to the positive side and lower ones to the negative. At height 2 an upper
// numerator lies at +4 and its denominator at +1.5.
double tolerance_across(const Text_View& v)
{
    const int k = v.kind(v.t);
    const bool positive =
        k == ITEM_UPPER_TOL || k == ITEM_UPPER_TOL_2 || k == ITEM_UPPER_TOL + PIECE_NUMERATOR ||
        k == ITEM_UPPER_TOL_2 + PIECE_NUMERATOR || k == ITEM_UPPER_TOL + PIECE_DENOMINATOR ||
        k == ITEM_UPPER_TOL_2 + PIECE_DENOMINATOR;
    const double q = stack_factor(v) * v.hgt(v.t);
    return (positive ? q : -q) + v.sigma;
}

double value_across(const Text_View& v)
{
    const int k = v.kind(v.t);
    if (k == ITEM_NUMERATOR) return TWO_LINE * v.hgt(v.t);
    if (k == ITEM_DENOMINATOR) return -TWO_LINE * v.hgt(v.t);
    return v.sigma;
}

// The height of the group's first text of the kind, 0 without one.
double first_height(const Text_View& v, int kind)
{
    for (int i = v.group_begin(); i < v.group_end(); ++i)
        if (v.kind(i) == kind) return v.hgt(i);
    return 0.0;
}

// The lambda copies the list object but not its elements, which live until the end of the full
// expression that wrote the list. Use the predicate within that expression; a stored one would
// refer to a dead array.
auto kinds(std::initializer_list<int> list)
{
    return [list](int k) { return std::find(list.begin(), list.end(), k) != list.end(); };
}

// h is the distance of the text's left edge from the start of its group along d, and v the
// distance across along n.
struct Offsets {
    double h = 0.0, v = 0.0;
    bool plain = false; // colour 0 and the thickness of kinds 7 to 11
};

// Sums over the group (g), and of the texts before t (from the group's start).
struct Sums {
    const Text_View& v;
    double group(std::initializer_list<int> k) const
    {
        return sum_len(v, v.group_begin(), v.group_end(), kinds(k));
    }
    // Each matching text brings its own spacing: extras of 10 and 12 with gp = 1 add up to 24.
    double group_plus_gap(std::initializer_list<int> k) const
    {
        double s = 0.0;
        for (int i = v.group_begin(); i < v.group_end(); ++i)
            if (kinds(k)(v.kind(i))) s += v.len(i) + v.gp;
        return s;
    }
    double before(std::initializer_list<int> k) const
    {
        return sum_len(v, v.in_dual ? v.group_begin() : 0, v.t, kinds(k));
    }
};

// Parts run in the order prefix, extra, value, after, tolerances, second extra, suffix, chamfer
// sign, chamfer value. With prefix 4, value 20, after 3 and tolerances 12, the suffix starts at
// 39. The before sums count only texts earlier in the block, so the values must precede the parts
// that follow them.
int primary_offsets(const Text_View& v, Offsets* o)
{
    const Sums s{v};
    const int k = v.kind(v.t), K = reduced(k);
    const double H1 = v.s.block.h1;
    if (is_value(k)) {
        o->h = s.before({ITEM_VALUE, ITEM_DENOMINATOR}) + s.group({ITEM_PREFIX}) +
               s.group_plus_gap({ITEM_EXTRA});
        o->v = value_across(v);
        o->plain = k == ITEM_AFTER;
    } else if (is_tolerance(k)) {
        // Only earlier texts of the same tolerance kind push this one along, so upper and lower
        // tolerances start at the same place. Numerators are not counted, which lets a denominator
        // start under its numerator.
        o->h = s.before({ITEM_VALUE, ITEM_DENOMINATOR, K, K + PIECE_DENOMINATOR}) +
               s.group({ITEM_PREFIX, ITEM_AFTER}) + s.group_plus_gap({ITEM_EXTRA});
        o->v = tolerance_across(v);
    } else if (k == ITEM_PREFIX) {
        o->plain = true;
    } else if (k == ITEM_SUFFIX) {
        o->h = s.before({ITEM_VALUE, ITEM_DENOMINATOR}) + s.group({ITEM_PREFIX, ITEM_AFTER}) +
               s.group_plus_gap({ITEM_EXTRA, ITEM_EXTRA_2}) + tolerance_max(v);
        o->plain = true;
    } else if (k == ITEM_ABOVE || k == ITEM_BELOW) {
        const double V = s.before({ITEM_VALUE, ITEM_DENOMINATOR});
        // Centres the text on the values: a text of 8 over values of 20 moves in by 6, while one
        // of 30 starts 5 before them.
        o->h = s.group({ITEM_PREFIX}) + s.group_plus_gap({ITEM_EXTRA}) + 0.5 * (V - v.len(v.t));
        o->v = k == ITEM_ABOVE
                   ? 0.5 * H1 + v.hgt(v.t) - ABOVE_BELOW_STEP * first_height(v, ITEM_BELOW)
                   : -0.5 * H1 - v.hgt(v.t) + ABOVE_BELOW_STEP * first_height(v, ITEM_ABOVE);
        o->plain = true;
    } else if (k == ITEM_EXTRA) {
        o->h = s.group({ITEM_PREFIX});
    } else if (k == ITEM_EXTRA_2) {
        o->h = v.gp + s.before({ITEM_VALUE, ITEM_DENOMINATOR}) +
               s.group({ITEM_PREFIX, ITEM_AFTER}) + s.group_plus_gap({ITEM_EXTRA}) +
               tolerance_max(v);
    } else if (k == ITEM_CHAMFER_VALUE) {
        // A chamfer value belongs to the primary group even if it stands among the dual items. The
        // values are therefore cut off at the group's end, while chamfer values and signs are
        // summed from the start of the block.
        o->h = sum_len(v, 0, std::min(v.t, v.group_end()), kinds({ITEM_VALUE})) +
               s.group({ITEM_PREFIX, ITEM_SUFFIX, ITEM_AFTER}) +
               s.group_plus_gap({ITEM_EXTRA, ITEM_EXTRA_2}) +
               sum_len(v, 0, v.t, kinds({ITEM_CHAMFER_VALUE})) +
               CHAMFER_SIGN_RUN * sum_len(v, 0, v.count, kinds({ITEM_CHAMFER_SIGN})) +
               tolerance_max(v);
        o->v = v.sigma;
    } else if (k == ITEM_CHAMFER_SIGN) {
        o->h = SEPARATOR_FACTOR * v.len(v.t) +
               s.group({ITEM_VALUE, ITEM_PREFIX, ITEM_SUFFIX, ITEM_AFTER}) +
               s.group_plus_gap({ITEM_EXTRA, ITEM_EXTRA_2}) + tolerance_max(v);
    } else {
        return NO_RULE;
    }
    return ANN_OK;
}

// The same running order as the primary group, but without extras: an extra part in the dual group
// ends in NO_RULE. The chamfer parts have dual kinds of their own.
int dual_offsets(const Text_View& v, Offsets* o)
{
    const Sums s{v};
    const int k = v.kind(v.t), K = reduced(k);
    const double H2 = v.s.block.h2;
    if (is_value(k)) {
        o->h = s.before({ITEM_VALUE, ITEM_DENOMINATOR}) + s.group({ITEM_PREFIX});
        o->v = value_across(v);
        o->plain = k == ITEM_AFTER;
    } else if (is_tolerance(k)) {
        o->h = s.before({ITEM_VALUE, ITEM_DENOMINATOR, K, K + PIECE_DENOMINATOR}) +
               s.group({ITEM_PREFIX, ITEM_AFTER});
        o->v = tolerance_across(v);
    } else if (k == ITEM_PREFIX) {
        o->plain = true;
    } else if (k == ITEM_SUFFIX) {
        o->h = s.before({ITEM_VALUE, ITEM_DENOMINATOR}) + s.group({ITEM_PREFIX, ITEM_AFTER}) +
               tolerance_max(v);
        o->plain = true;
    } else if (k == ITEM_ABOVE || k == ITEM_BELOW) {
        const double V = s.before({ITEM_VALUE, ITEM_DENOMINATOR});
        o->h = s.group({ITEM_PREFIX}) + 0.5 * (V - v.len(v.t));
        o->v = k == ITEM_ABOVE
                   ? 0.5 * H2 + v.hgt(v.t) - ABOVE_BELOW_STEP * first_height(v, ITEM_BELOW)
                   : -0.5 * H2 - v.hgt(v.t) + ABOVE_BELOW_STEP * first_height(v, ITEM_ABOVE);
        o->plain = true;
    } else if (k == ITEM_DUAL_CHAMFER_VALUE) {
        o->h = s.before({ITEM_VALUE, ITEM_DUAL_CHAMFER_VALUE}) +
               s.group({ITEM_PREFIX, ITEM_SUFFIX, ITEM_AFTER}) +
               CHAMFER_SIGN_RUN * s.group({ITEM_DUAL_CHAMFER_SIGN}) + tolerance_max(v);
        o->v = v.sigma;
    } else if (k == ITEM_DUAL_CHAMFER_SIGN) {
        o->h = SEPARATOR_FACTOR * v.len(v.t) +
               s.group({ITEM_VALUE, ITEM_PREFIX, ITEM_SUFFIX, ITEM_AFTER}) + tolerance_max(v);
    } else {
        return NO_RULE;
    }
    return ANN_OK;
}

} // namespace

// ---------------------------------------------------------------- the text's place

namespace {

// The gap after the texts above and below the value line.
double adjusted_gap(const Text_View& v, double gap)
{
    // The signs differ because the groups are stacked in opposite directions. With a gap of 2, a
    // text of height 4 above the primary value gives -4, and one below gives 8.
    for (int i = v.group_begin(); i < v.group_end(); ++i) {
        const int k = v.kind(i);
        const double step = ABOVE_BELOW_STEP * v.hgt(i);
        if (k == ITEM_ABOVE) gap += v.in_dual ? step : -step;
        if (k == ITEM_BELOW) gap += v.in_dual ? -step : step;
    }
    return gap;
}

// The anchor A of the group's block, from the centre along the stack direction w.
V2 anchor_of(const Text_View& v, const Frame& f, V2 w, double G)
{
    const Dim_Text_Scene_V4& s = v.s;
    const bool linked_place = s.place_status == 0 && s.place != PLACE_NONE;
    const bool chamfer = s.type == ANN_CHAMFER;
    const double cr = std::fabs(std::cos(v.rho)), sr = std::fabs(std::sin(v.rho));
    const int L = f.layout;
    if (v.in_dual) {
        const double H2 = s.block.h2, W2 = s.block.w2;
        // Half the extent across the line of a block tilted by rho: 4 high and 20 wide, it reaches
        // 2 at no tilt and 10 at a right angle.
        if (!v.ansi && chamfer) return f.c - (G + 0.5 * H2 * cr + 0.5 * W2 * sr) * w;
        V2 a = f.c - (v.ansi ? G : G + 0.5 * H2) * w;
        if (linked_place && L != LAYOUT_END) a = a - (0.5 * H2) * w;
        if (v.ansi && v.ansi_dual_gap) a = a - (0.5 * H2) * w;
        return a;
    }
    const double H1 = s.block.h1, W1 = s.block.w1;
    if (!v.ansi && chamfer) return f.c + (G + 0.5 * H1 * cr + 0.5 * W1 * sr) * w;
    // ANSI leaves out the half height here and gets it back below when there is a dual group. With
    // H1 = 4 and the fixed gap of 2, the anchor then lies 4 from the centre.
    V2 a = f.c + (v.ansi ? G : G + 0.5 * H1) * w;
    if (linked_place && v.dual &&
        (L == LAYOUT_AT_TEXT || (L == LAYOUT_BESIDE && s.type == ANN_DISTANCE)))
        a = a + (0.5 * H1) * w;
    if (v.ansi && v.dual) a = a + (0.5 * H1) * w;
    return a;
}

// The narrower group is lined up with the wider one at the start, at the end or at the middle. For
// B = 30 and Wt = 20 the group begins at -15, -5 or -10 from the anchor.
V2 start_of(const Text_View& v, V2 a, V2 d)
{
    const int code = v.s.arc_kind;
    if (code == ARC_AT_START) return a - (0.5 * v.B) * d;
    if (code == ARC_AT_END) return a + (0.5 * v.B - v.Wt) * d;
    return a - (0.5 * v.Wt) * d;
}

double degrees_of(V2 d)
{
    double a = std::atan2(d.y, d.x) * 180.0 / PI_V4;
    if (std::fabs(a) < EPS) return 0.0;
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

// The length the writing point centres on: a stacked piece followed by the
// piece of its kind + 100 centres on that one.
double centring_length(const Text_View& v)
{
    // The piece underneath must be the very next item. A numerator 3 wide over a denominator 6
    // wide is then centred at 3 instead of 1.5.
    const int k = v.kind(v.t);
    if (k >= ITEM_NUMERATOR && k <= PIECE_NUMERATOR + ITEM_LOWER_TOL_2 && v.t + 1 < v.count &&
        v.kind(v.t + 1) == k + ITEM_CODE_STEP)
        return v.len(v.t + 1);
    return v.len(v.t);
}

// Leaves sigma and the angles at 0; place_dim_text_v4 sets them before the frame and offsets are
// computed.
Text_View view_of(const Dim_Text_Scene_V4& s, int t)
{
    Text_View v{s};
    v.t = t;
    v.count = static_cast<int>(s.block.items.size());
    v.first_dual = s.block.first_dual;
    v.dual = v.first_dual != NO_DUAL_ITEMS;
    v.ansi = s.standard == DIM_STD_ANSI;
    v.ansi_dual_gap = v.ansi && v.dual;
    const int k = s.block.items[t].code;
    // Chamfer values and signs count as primary wherever they stand, so t may lie outside the
    // group's own bounds.
    v.in_dual = t >= v.first_dual && k != ITEM_CHAMFER_VALUE && k != ITEM_CHAMFER_SIGN;
    v.B = std::max(s.block.w1, s.block.w2);
    v.Wt = v.in_dual ? s.block.w2 : s.block.w1;
    v.Ht = v.in_dual ? s.block.h2 : s.block.h1;
    v.gp = s.sizes.part_spacing;
    return v;
}

void fill_text(const Dim_Text_Scene_V4& s, int t, Ann_Text_V4* out)
{
    const Dim_Text_Item_V4& item = s.block.items[t];
    size_t at = 0;
    // The block's characters are one run without separators: with counts 3 and 2 the third text
    // starts at 5. A start at or past the end gives an empty text.
    for (int i = 0; i < t; ++i) at += static_cast<size_t>(s.block.items[i].count);
    out->kind = item.code;
    out->count = item.count;
    out->chars = at < s.block.chars.size() ? s.block.chars.substr(at, item.count) : "";
    out->writing_mode = 1;
    out->position[2] = out->position[3] = 0.0;
    // The sizes are length, height, slant, spacing and angle. The angle is known only once the
    // frame is, so place_dim_text_v4 fills it in.
    out->sizes[0] = item.width;
    out->sizes[1] = item.height;
    out->sizes[2] = 0.0;
    out->sizes[3] = CHAR_GAP_FACTOR;
    for (int& f : out->flags) f = 1;
    out->colour = s.style.colour;
    out->thickness = s.style.thickness;
    out->texture = s.style.font;
    int font_type = 0;
    float f1 = 0, f2 = 0, f3 = 0;
    find_graphism_v4(item.font, SHORT_NAME, out->font, &font_type, &f1, &f2, &f3);
}

bool special(const std::string& chars)
{
    if (chars.empty()) return false;
    // The cast matters where char is signed: a code above 127 would otherwise be negative and
    // match no positive constant.
    const unsigned char c = static_cast<unsigned char>(chars[0]);
    return c == CHAR_DEGREE || c == CHAR_MINUTE || c == CHAR_SECOND;
}

} // namespace

// t counts from 0. On a failure after the range test *out is already partly filled, while
// *dual_group is set on success alone.
int place_dim_text_v4(const Dim_Text_Scene_V4& s, int t, Ann_Text_V4* out, int* dual_group)
{
    if (t < 0 || t >= static_cast<int>(s.block.items.size())) return TEXT_PAST_BLOCK;
    fill_text(s, t, out);
    Text_View v = view_of(s, t);
    // Needs fill_text to have run, as it reads the characters and the height: a degree sign of
    // height 5 is lifted by 1.
    v.sigma = special(out->chars) ? SPECIAL_FACTOR * out->sizes[1] : 0.0;
    // Outside ANSI the text angle is carried over to the line's own direction.
    const double l0 = std::atan2(s.p[1][1] - s.p[0][1], s.p[1][0] - s.p[0][0]);
    v.lambda = s.line_angle;
    v.alpha = s.text_angle;
    if (!v.ansi && std::fabs(v.lambda - l0) > EPS) {
        v.alpha = v.alpha - v.lambda + l0;
        v.lambda = l0;
    }
    v.rho = v.alpha - v.lambda;
    Frame f;
    f.gap = v.ansi_dual_gap ? ANSI_DUAL_GAP : s.sizes.spacing;
    int status = frame_of(v, &f);
    if (status != 0) return status;
    // An ISO chamfer is stacked along the normal of its line; the others are stacked along the
    // normal of the text.
    V2 w = s.type == ANN_CHAMFER && s.standard == DIM_STD_ISO ? f.m : f.n;
    // All three axes turn together, so the stack keeps its place relative to the reading
    // direction. The gap, start and offsets below rely on d being upright already.
    if (!upright(f.d)) f.d = -f.d, f.n = -f.n, w = -w;
    const double G = adjusted_gap(v, f.gap);
    const V2 start = start_of(v, anchor_of(v, f, w, G), f.d);
    Offsets o;
    status = v.in_dual ? dual_offsets(v, &o) : primary_offsets(v, &o);
    if (status != 0) return status;
    if (o.plain) {
        out->colour = 0;
        out->thickness = v.ansi ? TEXT_THICKNESS_ANSI : TEXT_THICKNESS;
    }
    // The writing point is the middle of the text along d, not its left edge, hence the added half
    // length.
    const V2 p = start + (o.h + 0.5 * centring_length(v)) * f.d + o.v * f.n;
    out->position[0] = p.x;
    out->position[1] = p.y;
    out->sizes[4] = degrees_of(f.d);
    *dual_group = v.in_dual ? 1 : 0;
    return ANN_OK;
}

// ---------------------------------------------------------------- gathering

namespace {

constexpr int VALUE_AT = 8, DIRECTION_CODE_AT = 1;
constexpr int MODE_AT = 4, CHAMFER_MODE_AT = 69;

// The answers that only some cases use, with their statuses.
void gather_case_queries(int position, Dim_Text_Scene_V4* s)
{
    // Failures are stored and not returned. Each case looks at the statuses it depends on, so a
    // dimension without a link or a head can still be placed.
    s->place_status = annotation_link_position_v4(position, &s->place);
    s->head_status = group_head_kind_v4(position, &s->head_kind);
    s->link_status = linked_dimension_params_v4(position, &s->link);
    s->shift_status = get_dim_text_placement_v4(position, &s->shift);
    Ann_Subrecord values(position, ANN_SUB_VALUES);
    s->values_status =
        values.f64(VALUE_AT, &s->first_value) && values.u8(DIRECTION_CODE_AT, &s->direction_code)
            ? ANN_OK
            : ANN_UNREADABLE;
    Ann_Subrecord geometry(position, ANN_SUB_GEOMETRY);
    s->geometry_status =
        geometry.u8(s->type == ANN_CHAMFER ? CHAMFER_MODE_AT : MODE_AT, &s->geometry_mode)
            ? ANN_OK
            : ANN_UNREADABLE;
    Arc_Component_V4 arc;
    s->arc_kind = extension_arc_component_v4(position, &arc) == 0 ? arc.kind : ARC_OTHER;
}

// Each query takes its own step off the failing status, which lets the caller tell which one
// stopped the gathering.
int gather_scene(int position, Dim_Text_Scene_V4* s)
{
    int status = get_dim_text_block_v4(position, &s->block);
    if (status != 0) return status - STEP_1;
    status = get_dim_line_points_v4(position, 1, &s->writing_mode, s->p);
    if (status != 0) return status - STEP_2;
    status = get_value_text_sizes_v4(position, &s->sizes);
    if (status != 0) return status - STEP_3;
    status = annotation_dim_standard_v4(position, &s->standard);
    if (status != 0) return status - STEP_4;
    status = separator_style_v4(position, &s->style);
    if (status != 0) return status - STEP_5;
    status = get_dim_text_angles_v4(position, &s->line_angle, &s->text_angle);
    if (status != 0) return status - STEP_6;
    int sub_type = 0;
    status = annotation_type_v4(position, &s->type, &sub_type);
    if (status != 0) return status - STEP_7;
    gather_case_queries(position, s);
    return ANN_OK;
}

constexpr const char* KANJI_FONT = "KAN";
constexpr int KANJI_PAD = 2;

// A Kanji text is padded with two blanks that are not its characters.
void drop_kanji_pad(Ann_Text_V4* t)
{
    const size_t n = t->chars.size();
    // Exactly two blanks go, and only if both are there; further trailing blanks remain as
    // characters. The count and the string are shortened together so that they stay in agreement.
    if (std::strstr(t->font, KANJI_FONT) != nullptr && n >= KANJI_PAD && t->chars[n - 1] == ' ' &&
        t->chars[n - 2] == ' ') {
        t->count -= KANJI_PAD;
        t->chars.resize(n - KANJI_PAD);
    }
}

} // namespace

// n counts from 1. The whole scene is gathered anew for each text asked for.
int get_dim_text_v4(int position, int n, Ann_Text_V4* text, int* dual_group)
{
    Dim_Text_Scene_V4 s;
    const int status = gather_scene(position, &s);
    if (status != 0) return status;
    return place_dim_text_v4(s, n - 1, text, dual_group);
}

// Entities count from 1 and lie 8 apart, so entity 3 is at position 16. The detailed statuses of
// the queries are folded into ANN_FAILED.
int get_ann_text_v4(int, int entity, int n, Ann_Text_V4* text)
{
    const int position = (entity - 1) * 8;
    int type = 0, sub_type = 0;
    if (annotation_type_v4(position, &type, &sub_type) != 0) return ANN_FAILED;
    if (annotation_is_dimension(type)) {
        int dual_group = 0;
        if (get_dim_text_v4(position, n, text, &dual_group) != 0) return ANN_FAILED;
        // Callers see the basic kind, without the marks that tell a numerator or denominator piece
        // from a whole text.
        text->kind = reduced(text->kind);
    } else if (annotation_is_note(type)) {
        if (get_note_text_v4(position, n, text) != 0) return ANN_FAILED;
    } else {
        return ANN_NOT_A_TEXT_TYPE;
    }
    drop_kanji_pad(text);
    return ANN_OK;
}

// Counts the denominator pieces of stacked tolerances. It calls get_dim_text_v4 directly because
// get_ann_text_v4 would already have reduced the kinds. One text that cannot be placed ends the
// count, and *count then holds the number found so far.
int text_geometric_component_count_v4(int position, int* count)
{
    *count = 0;
    int n = 0;
    int status = annotation_text_count_v4(position, &n);
    if (status != 0) return status - STEP_1;
    for (int i = 1; i <= n; ++i) {
        Ann_Text_V4 t;
        int dual_group = 0;
        status = get_dim_text_v4(position, i, &t, &dual_group);
        if (status != 0) return status - STEP_2;
        if (t.kind > PIECE_DENOMINATOR && t.kind <= PIECE_DENOMINATOR + ITEM_LOWER_TOL_2) ++*count;
    }
    return ANN_OK;
}
