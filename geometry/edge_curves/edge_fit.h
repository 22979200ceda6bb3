// The sampling pipeline behind the (u, v) curves of face edges: sample the
// edge's 3D curve, invert the samples onto the surface, repair seams and
// degenerate ends, fit one Hermite cubic per span, and cut the spans that
// miss the tolerance, for up to twelve steps. Planes, edges running into a
// degenerate side and straight iso lines take their exact routes first.
//
// The four entries of edge_curve_fits.h are members of this pipeline; they
// differ in tolerances, curve kinds, degenerate-side test, seam unwrapping,
// the step at which the tolerance doubles and the last resort.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/edge_curves/edge_fit_subdivide.h"
#include "geometry/surfaces/surface_breakpoints.h"

struct GCO_Pcurve;

enum Edge_Fit_Member {
    EDGE_FIT_BY_SAMPLING,     // the caller's tolerance; conics, strings, pcurves
    EDGE_FIT_FROM_PCURVE,     // the caller's tolerance; pcurves, within their trim range
    EDGE_FIT_BY_SAMPLING_ALT, // fixed tolerances; conics, strings, pcurves
    EDGE_FIT_PCURVE_ALT       // fixed tolerances; pcurves, with the relaxed fit last
};

// How the edge curve was made.
enum Edge_Fit_Route {
    EDGE_FIT_FAILED,
    EDGE_FIT_PLANAR,           // exact on a plane
    EDGE_FIT_DEGENERATE_SIDE,  // straight line into a degenerate side, before sampling
    EDGE_FIT_ISO_LINE,         // straight iso line through the inverted samples
    EDGE_FIT_SPANS,            // the span-wise cubic
    EDGE_FIT_DEGENERATE_RETRY, // straight line into a degenerate side, after five failed steps
    EDGE_FIT_FORCED_ENDS,      // forced cubic, the failures only at degenerate ends
    EDGE_FIT_RELAXED           // the relaxed last resort
};

constexpr int kEdgeFitSteps = 12;
constexpr int kEdgeFitSamplesPerSpan = 4;

// What one run did, for tests and measurements.
struct Edge_Fit_Trace {
    double fit_tol, snap_tol, inversion_tol, degenerate_tol; // at the start
    int breakpoints;                                         // at the start
    int samples;                                             // at the start
    int capacity_factor;
    int span_limit;
    long work_bytes; // allocated for the work arrays
    int steps;       // fitting steps run
    double step_tol[kEdgeFitSteps];
    int step_unwrapped[kEdgeFitSteps];
    int step_forced[kEdgeFitSteps];       // the fit of the step ran with the forced tolerance
    int step_failed_spans[kEdgeFitSteps]; // -1: the step fitted
    Edge_Fit_Route route;
};

// The sample parameters of n breakpoints: each breakpoint, with three
// quarter steps of its span added one after the other before the next
// (which is copied exactly). 4 (n - 1) + 1 values.
void edge_fit_sample_params(const double* breaks, int n, double* params);

// Factor by which the work arrays exceed their starting size: 256, or
// 6400 / breakpoints + 1 above 25 breakpoints.
int edge_fit_capacity_factor(int breakpoints);

// The pipeline for one member. sense: 1 with the curve, -1 against it; tol
// is read by the first two members only. ends: the 3D start and end of the
// edge in its direction. 0 with the pcurve (in edge direction) in *out, or -1
// with *out untouched. trace may be null.
int run_edge_fit(GCO_Block* block, int surface_id, int curve_id, int sense, double tol,
                 Edge_Fit_Member member, double* ends, GCO_Pcurve** out, Edge_Fit_Trace* trace);

// The work arrays of one run, all allocated at once.
struct Edge_Fit_Work {
    Edge_Fit_Arrays arrays; // breaks, parameters, curve, surface and uv samples, span flags
    double* uv_derivs;
    double* sample_points;
    Edge_Fit_Scratch scratch;
    double* saved_points; // the first samples as inverted, for the dump
    double* saved_surface;
    double* saved_uv;
};

// Frees every array of the work that is not null, the curve's breakpoint
// list, and the breakpoint record's arrays; everything is null afterwards.
void free_edge_fit_arrays(Edge_Fit_Work* work, double** curve_breaks,
                          Surface_Breakpoints* breakpoints);

// Cuts an increasing list of values (knots) to the trim range [t0, t1]: the
// first value becomes t0 with the values up to it dropped, and the last
// becomes t1 with those after it dropped. Values within 1e-7 of the list's
// span count as equal; a range that covers the list changes nothing.
void clip_knots_to_trim_range(const double* extents, int* count, double* values);
