// Pcurve evaluation (kinds 'z' Bezier, 's' uniform B-spline, 'n' B-spline
// with its own knots and origin) and the pcurve's evaluation cache.
//
// Mode 1: the given values v are normalised, t = start + (end - start) v over
// extents when the trim flag is 1, else over [0, 1] (kind z) or the knot
// range. Other modes: t = v. Derivatives are always with respect to t.
// Points: 3 doubles per parameter; points with first derivatives: 6.
//
// None of the evaluators allocates: they read the record's control points in
// place and keep their work areas on the stack, sized for degrees up to
// kBsplineMaxDegree; a larger degree fails with -1.
#pragma once

#include "gco/store/curve_records.h"

// Point and derivatives (up to order) of a (rational) B-spline curve at t.
// points: dim doubles per control point; knots: n + p - 1. 0, or -1 when the
// basis refuses t, the weights sum to zero there, or the degree/order/dim
// exceed the work areas (rational: dim 1 to 3).
int eval_bspline_curve_derivs(const double* points, int n, int degree, const double* knots,
                              int rational, const double* weights, int dim, int order, double t,
                              double* out);

// De Casteljau on p + 1 homogeneous points of dim + 1 doubles: the point
// divided by its weight whenever that is non-zero. 0, or -1 for a zero
// weight, dim outside 1..3 or a degree beyond the work area.
int eval_rational_bezier_point(const double* points, int dim, int degree, double t, double* out);
// The same with the first derivative: out = point then derivative.
int eval_bezier_point_deriv(const double* points, int dim, int degree, double t, double* out);

int eval_pcurve_z_pts(GCO_Pcurve* pcurve, int count, const double* params, int mode, double* out);
int eval_pcurve_z_pts_derivs(GCO_Pcurve* pcurve, int count, const double* params, int mode,
                             double* out);
int eval_pcurve_s_pts(GCO_Pcurve* pcurve, int count, const double* params, int mode, double* out);
int eval_pcurve_s_pts_derivs(GCO_Pcurve* pcurve, int count, const double* params, int mode,
                             double* out);
int eval_pcurve_n_pts(GCO_Pcurve* pcurve, int count, const double* params, int mode, double* out);
int eval_pcurve_n_pts_derivs(GCO_Pcurve* pcurve, int count, const double* params, int mode,
                             double* out);

// Points (origin added) and first derivatives from the record's own knots,
// whatever the kind. When rational is 1 and every weight lies within 1e-8 of
// the first, rational is set to 0 for good.
int eval_pcurve_pts_derivs(GCO_Pcurve* pcurve, int count, const double* params, int mode,
                           double* out);

// Dispatch by kind letter; -1 for another kind or a null record.
int eval_pcurve_pts(GCO_Pcurve* pcurve, int count, const double* params, int mode, double* out);
int eval_pcurve_derivs_by_kind(GCO_Pcurve* pcurve, int count, const double* params, int mode,
                               double* out);

// Points (and first derivatives when with_derivative > 0) at parameters whose
// spans the caller gives. 6 doubles per parameter in out.
int eval_pcurve_pts_nderivs(GCO_Pcurve* pcurve, int count, const double* params, int mode,
                            const int* spans, int with_derivative, double* out);

// The pcurve's parameter range: extents when trimmed, else the first knot
// and the knot at npoints + degree - 2 (0 .. 1 for kind z without knots,
// 0 .. n - p for kind s without knots).
void pcurve_param_range(const GCO_Pcurve* pcurve, double* start, double* end);

// Builds (or rebuilds) the pcurve's evaluation cache. 0 with the cache set,
// -1 with it null.
int build_pcurve_eval_cache(GCO_Pcurve* pcurve);

// Span memory of a run of evaluations along one curve, and the spans the
// evaluations may use. span: the span of the previous call (-1 the first
// time); lowest, highest: when not -1, the found span is kept within them, so
// that a piece bounded by corner knots is evaluated with its own polynomial
// up to and beyond its ends.
struct Pcurve_Span_Hint {
    int span = -1;
    int lowest = -1;
    int highest = -1;
};

// Point and derivatives up to order (0 to 2) at t without the origin: order + 1
// rows of 3 doubles. The inner step of the point inversion: consecutive calls
// in one span cost no search. 0, or -1 for an unusable record, an order out of
// range or a zero weight sum.
int eval_pcurve_derivs_hint(const GCO_Pcurve* pcurve, double t, int order, Pcurve_Span_Hint* hint,
                            double* out);

// The first-order form with the span memory alone: point and first
// derivative (6 doubles) at t without the origin.
int eval_pcurve_point_deriv_hint(const GCO_Pcurve* pcurve, double t, int* span, double* out);

// Pcurve closure (ends agreeing to 1e-3, tightened while inner points keep away), with the
// pcurve's parameter range.
int check_pcurve_closed(GCO_Pcurve* pc, int* closed, double* range);
