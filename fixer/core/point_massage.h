// Point massaging of a B-spline curve onto a target: the control points are
// moved until the curve lies on the target within a tolerance, and where the
// points alone cannot do it knots are inserted and the massage runs again on
// the finer curve, level by level. One engine serves every target (a surface,
// two surfaces, a curve entity, a pcurve on a psurface side); the target, its
// knot-count table and what becomes of a converged curve are the caller's.
#pragma once

#include <functional>
#include <vector>

#include "maths/vecmath.h"

// Work done by the massage since the counts were last zeroed: points placed
// on the target, correction passes, and levels (calls, the refinements
// included). For benchmarks.
struct Massage_Counts {
    long long placements = 0;
    long long sweeps = 0;
    long long levels = 0;
};
extern Massage_Counts massage_counts;

// Which step asks for a target point: the snap of a pole the curve passes
// through, a correction pass, or the check between two poles.
enum class Massage_Step { Snap, Pass, Midpoint };

// What a placement answered.
enum Massage_Place {
    MASSAGE_PLACE_FAILED = -1,
    MASSAGE_PLACED = 0,
    MASSAGE_NO_TARGET = 1, // the point has no target (beyond a target's extended range)
    MASSAGE_EXTENDED = 2   // a check point past the target's end but in its extended range
};

// The curve as the massage holds it: n poles of degree p, n + p - 1 stored
// knots, absolute poles (3 doubles each, changed in place), n weights read
// when rational is 1.
struct Massage_Curve {
    int n = 0, p = 0, rational = 0;
    const double* knots = nullptr;
    double* poles = nullptr;
    const double* weights = nullptr;
    int knot_count() const { return n + p - 1; }
};

// The knot-count tables (errors in multiples of t above which 10, 5, 3 and 2
// knots are asked): of the massage onto a curve entity, and onto surfaces or
// a psurface side's target.
extern const double kCurveMassageCounts[4];
extern const double kSurfaceMassageCounts[4];

// Per pole, four doubles the target keeps between its calls (the (u,v) pairs
// of its projections, or a parameter on a target curve).
constexpr int kMassageState = 4;

struct Massage_Rules {
    // Places from (the curve point of pole k, or a check point: k = -1) on the
    // target. state is in/out; pass counts from 0; seeded is 1 when the
    // state was copied from the pole before in the first pass.
    std::function<int(const Vec3& from, Vec3* target, double* state, Massage_Step step, int pass,
                      int seeded)>
        place;
    // The errors (in multiples of t) above which 10, 5, 3 and 2 knots are
    // asked; above t one.
    double counts_above[4] = {1000, 100, 10, 4};
    // New knots spaced no closer than 1e-6 of the knot range.
    bool spacing_floor = false;
    // In the first pass of a curve of more than 20 poles each pole's state
    // starts from the pole before.
    bool chain_states = false;
    // Makes the poles' states continuous before the check points take their means.
    std::function<void(std::vector<double>* states)> unwrap;
    // A curve with no knot left to add: stored or written by the caller.
    // level is the level this call worked at; the result is the massage's.
    std::function<int(const Massage_Curve& c, int level)> converged;
};

// The massage at level + 1. 0 fitted (and stored by converged); -1 not
// fitted, failed or at the level limit (below 6, or below 10 while fewer new
// knots than half the distinct knots are needed); or converged's result. The
// caller's poles are moved in place; refined levels work on copies.
int massage_points(const Massage_Rules& rules, double t, Massage_Curve curve, int level);

// The knot requests of the check between poles, over the distinct knots
// K_0 .. K_(h-1); span i (1 .. h - 1) is [K_(i-1), K_i].
// Knots asked for an error w above t with the table of counts_above.
int knots_for_error(double w, double t, const double* counts_above);
// The surface table: 10 above 1000 t, 5 above 100 t, 3 above 10 t, 2 above 4 t, else 1.
int midpoint_error_knots(double w, double x);
// Span `span` asks n knots: asked[span] rises to n when n is larger, and only
// then the span before (unless it is the first) and the span after (unless it
// is the last) ask at least one.
void ask_span_knots(int* asked, int h, int span, int n);
// The knots to insert: n evenly spaced in each span asking n, fewer when their
// spacing would fall below ten times floor (none in a span of 10 floor or less).
std::vector<double> span_knot_insertions(const double* distinct, int h, const int* asked,
                                         double floor);
