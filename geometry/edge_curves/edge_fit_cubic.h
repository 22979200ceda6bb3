// The span-wise cubic (u, v) fit of a sampled edge: one Hermite cubic per
// span through the (u, v) samples with their t-derivatives, checked at the
// span's inner samples against the 3D tolerance through the surface
// partials. Failing spans are marked so that the caller can cut them and
// sample again; a fit without a marked span gives the pcurve.
//
// The result is a kind n cubic over the edge curve's own parameter t: P0,
// then P1 and P2 of every span, then P3 of the last; every inner span end is
// a double knot (C1), or a triple knot with its junction point when a
// replaced end derivative turns away by more than about 3.1 degrees.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Pcurve;

// One sample set of an edge fit. count = spans x per_span + 1.
struct Edge_Fit_Samples {
    const double* uv;        // (u, v) per sample
    const double* uv_derivs; // (du/dt, dv/dt)
    const double* surface;   // 9 per sample: S, Su, Sv at the sample's (u, v)
    const double* curve;     // 6 per sample: C and dC/dt
    const double* params;    // t
    int count;
    int per_span; // sample intervals per span, at least 3
};

// The settings of one fitting pass.
struct Edge_Fit_Pass {
    double tol;   // 3D tolerance
    int gap_flag; // non-zero: the tolerance grows to a tenth of the worst inversion gap of a span
    int pass;     // 0 first; passes 0 and 1 test the derivative sizes, passes above 5 floor tol
};

// The edge and surface a 3D recheck projects onto.
struct Edge_Fit_Target {
    GCO_Block* block;
    int surface_id;
    int curve_id;
};

// Fitting tolerance while make_face_force and force_fit_now are both 1.
constexpr double kForcedFitTolerance = 100000.0;

// 0 with the new pcurve in *out (a straight line when every (u, v) sample
// lies on one, span_flags then left as they were), or -1 with *out untouched
// and span_flags[k] -1 for every failed span k (0 for the good ones).
int fit_uv_cubic_spans(const Edge_Fit_Samples& samples, const Edge_Fit_Pass& pass, GCO_Pcurve** out,
                       int* span_flags);
// The same, but a sample that misses to first order is measured again in 3D:
// the surface point of the fitted (u, v), its nearest edge point, and that
// point's projection back onto the surface.
int fit_uv_cubic_spans_3d(const Edge_Fit_Target& target, const Edge_Fit_Samples& samples,
                          const Edge_Fit_Pass& pass, GCO_Pcurve** out, int* span_flags);

// A kind n (u, v) curve: points (u, v, 0, 1) from 4 doubles each, the stored
// knots (npoints + degree - 1), origin zero, not trimmed, every flag 0. Null
// when the record cannot be made (counts beyond the record's limit included).
GCO_Pcurve* create_uv_bspline(int degree, int npoints, const double* points, const double* knots);
