// Refit of an edge curve onto the intersection of the two surfaces of its
// faces (or onto one surface): the edge's curve becomes a trimmed pcurve cut at
// its vertices, whose control points are pulled onto the target and whose knot
// vector is refined where the curve still strays from it.
#pragma once

#include <vector>

#include "gco/store/gco_block.h"

struct GCO_Pcurve;

// Work done by the massage since the counts were last zeroed: points placed
// on the target, correction sweeps, and levels (calls, the refinements
// included). For benchmarks.
struct Massage_Counts {
    long long placements = 0;
    long long sweeps = 0;
    long long levels = 0;
};
extern Massage_Counts massage_counts;

// Massages a free-standing B-spline of K control points (absolute x, y, z in
// points, moved in place), degree p, K + p - 1 stored knots, K weights (read
// when rational is 1) onto surface a and surface b (b negative: surface a
// alone), with tolerance x, and writes it into record. Control points are
// corrected over at most 100 sweeps; wherever the curve between two nodes lies
// farther than x from the target, knots are inserted and the massage runs again
// on the refined curve, at most ten levels deep (depth 0 from outside).
// 0 when every midpoint lies within x; -1 otherwise (also when a point cannot
// be placed), or the code of a failed knot insertion. The record is written
// when no knots were left to insert, and left as it was when the refinement
// stopped at its depth limit or something failed.
int massage_pcurve_to_intersection(GCO_Block* block, int surf_a, int surf_b, GCO_Pcurve* record,
                                   double x, int K, int p, const double* knots, double* points,
                                   const double* weights, int rational, int depth);

// The refinement rules of the massage, over the distinct knots K_0 .. K_(h-1);
// span i (1 .. h - 1) is [K_(i-1), K_i] and asked[i] the knots it asks.
// Knots asked for a midpoint that lies w (above x) from its target: 10 above
// 1000 x, 5 above 100 x, 3 above 10 x, 2 above 4 x, else 1.
int midpoint_error_knots(double w, double x);
// Span `span` asks n knots: asked[span] rises to n when n is larger, and only
// then the span before (unless it is the first) and the span after (unless it
// is the last) ask at least one.
void ask_span_knots(int* asked, int h, int span, int n);
// The knots to insert: n evenly spaced in each span asking n, fewer when their
// spacing would fall below ten times floor (none in a span of 10 floor or less).
std::vector<double> span_knot_insertions(const double* distinct, int h, const int* asked,
                                         double floor);

// The edge's curve becomes a pcurve in its slot (a conic exactly, a string
// raised to degree 3), trimmed to the edge's range and cut at the parameters
// of its vertices' points on the intersection (which become its end control
// points), then massaged onto surfaces a and b. 0, -1, or the massage's result.
// A failure may leave the slot's curve already converted and trimmed; the
// vertex records are not changed.
int edge_curve_to_trimmed_pcurve(GCO_Block* block, int edge_id, int surf_a, int surf_b, double x);
