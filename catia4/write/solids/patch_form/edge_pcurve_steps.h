// The steps of the edge-curve fixing for patch output (edge_pcurve_fixing.h),
// on a working curve: degree d, n control points as (u, v) pairs, one weight
// each and n + d - 1 knots (the clamped vector without its outermost knot at
// each end). Bezier-split, a curve of s segments has n = s d + 1 points and
// (s + 1) d knots; junction j is point j d and its breakpoint knots j d ..
// j d + d - 1.
#pragma once

#include <vector>

#include "catia4/write/solids/patch_form/edge_pcurve_fixing.h"
#include "catia4/write/solids/solid_settings.h"
#include "gco/store/gco_block.h"

struct Pcurve_Work {
    int d = 0, n = 0, rational = 0;
    double* pts = nullptr;   // (u, v) per point
    double* w = nullptr;     // a weight per point
    double* knots = nullptr; // n + d - 1
    int capacity = 0;        // points the three arrays have room for
};

// Room for points more points (gco_realloc: tests can refuse it); false,
// the curve as it was, when memory runs out.
bool grow_pcurve_work(Pcurve_Work* c, int points);
void free_pcurve_work(Pcurve_Work* c);
// Removes the d points (and weights) from position first on, and the d
// knots of junction j's breakpoint.
void remove_pcurve_work_points(Pcurve_Work* c, int first, int junction);

// One direction's breakpoint tables: patches + 1 entries, each with its
// surface-parameter value and its patch-index value.
struct Breakpoint_Table {
    int patches = 0;
    std::vector<double> param, index;
};

// The table of one direction from its source lists: patches the last
// patch-index value truncated; breakpoint i inside is the first entry, from
// the one found for i - 1 on, whose index differs from i by less than 1e-4
// (else the entry the search started at). false, with the error line "Error:
// Invalid %c breakpoint list for fix edge\n" (direction letter), for fewer
// than two entries, values or indices not ascending, or no whole patch.
bool build_breakpoint_table(const Breakpoint_Lists& lists, char direction, Breakpoint_Table* table);

// The tolerance of each breakpoint b[0 .. patches] of a direction of the
// given length: base t = 1e-8 D (b[last] - b[0]) / length when both lengths
// are known (lengths_known), else 1e-8 D; t w at the ends (w the end
// patch's width), min(max(t w, 1.1 t), 0.25 w) inside (w the narrower
// neighbouring patch); any above the KWC_CAT_PTOL cap lowered to it.
std::vector<double> breakpoint_tolerances(const std::vector<double>& b, int patches, double length,
                                          bool lengths_known, const Pcurve_Fix_Settings& settings);

// Moves every junction (end points included) within tolerance of a
// breakpoint onto it, first in u then in v, keeping the inner points of the
// neighbouring segment on their side (tables in surface parameters).
void snap_pcurve_junctions(double* pts, int n, int d, const Breakpoint_Table& u,
                           const Breakpoint_Table& v, double u_length, double v_length,
                           const Pcurve_Fix_Settings& settings);

// The knot values at which one Bezier segment (d + 1 points from pts, their
// weights, knots from the segment's start knot, whose offset d is its end
// knot) crosses an interior breakpoint: u crossings by breakpoint, then v.
// A direction of one patch is not searched, nor a breakpoint outside the
// ends of a monotonic segment. Appended to out.
void find_segment_patch_crossings(const double* pts, const double* w, const double* knots, int d,
                                  int rational, const Breakpoint_Table& u,
                                  const Breakpoint_Table& v, double u_length, double v_length,
                                  const Pcurve_Fix_Settings& settings, std::vector<double>* out);

// Every point into patch-index space through the source lists (bisection,
// linear in the interval; outside, the end intervals extended; a zero-width
// interval gives its lower index).
void map_pcurve_to_patch_space(double* pts, int n, const Breakpoint_Lists& u,
                               const Breakpoint_Lists& v);

// The fixing against the edge's 3D curve, in patch-index space (bu, bv the
// index tables): short segments along breakpoint lines absorbed, junctions
// classified and fixed on the curve, junctions too close in 3D merged, then
// free junctions out of order removed and inner points placed again. The
// first and last points come back as they were after the absorption (not
// when the fixing stops early). Points, weights and knots stay in step.
// Returns the count.
int fix_edge_segments_catia(GCO_Data* slots, int surface, int curve, Pcurve_Work* c,
                            const Breakpoint_Table& u, const Breakpoint_Table& v, double u_length,
                            double v_length, const Pcurve_Fix_Settings& settings);

// Merges segments shorter than tol on the surface (a slot read as gco id 0 of
// surface) into a neighbour in the same patch (any neighbour on a plane).
// PCURVE_FIXED; PCURVE_FIX_ALL_TOO_SMALL when a short segment stayed alone;
// PCURVE_FIX_SMALL_SEGMENT_KEPT when one stayed among others ("Edge curve
// segment too small %f but cannot be removed\n") or the junctions could not
// be evaluated ("  Failure to evaluate edge curve segments end points\n",
// curve unchanged).
int remove_small_pcurve_segments(Pcurve_Work* c, GCO_Data* surface, double tol,
                                 const Pcurve_Fix_Settings& settings);
