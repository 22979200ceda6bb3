// Rational fillet psurfaces recognised and rebuilt for CATIA V4 output. A psurface is a fillet
// when one family of its iso-parameter curves consists of circular arcs. The rebuild cuts the
// surface at a dense set of parameters across the arcs, replaces each cut by an exact arc,
// approximates every arc by a polynomial curve of one common degree and span count, and fits the
// arcs' control points across the cuts by one Bezier span or by a C1 B-spline of several spans:
// a non-rational psurface (kind n, made by create_psurface mode 802) that the caller may take.
//
// Trace lines go to the debug channel only while the environment variable KW_FILLET_DEBUG was set when the writer read its environment
// (any value); it is read once at each recognition and each rebuild.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Psurface;

// Fillet kinds: which iso-curves are arcs.
enum Fillet_Kind {
    FILLET_NONE = 0,
    FILLET_ARCS_CONSTANT_V = 1, // the iso-curves of constant v (running along u)
    FILLET_ARCS_CONSTANT_U = 2, // the iso-curves of constant u (running along v)
    FILLET_ARCS_BOTH = 3
};
// Radius trends along a fillet.
enum Fillet_Trend {
    FILLET_TREND_MIXED = 0,
    FILLET_TREND_CONSTANT = 1,
    FILLET_TREND_INCREASING = 2,
    FILLET_TREND_DECREASING = 3,
    FILLET_TREND_BOTH_FAMILIES = 3 // what a kind-3 fillet reports
};

constexpr int FILLET_FIT_MAX_DEGREE = 11;
constexpr int FILLET_MULTIPLIER_MAX = 4;

// ---- recognition and replacement

// The face's surface (slot of its surface id) tested as a fillet with tolerance tol (tol <= 0:
// 1e-4 / units_factor, or 1e-4 when units_factor is 1e-5 or less) and rebuilt; the rebuilt
// surface takes the old one's slot when it is smaller than the old surface's size bound, and the
// face's edge curves are made again. 1 replaced, 0 no fillet or rebuilt surface not taken, -1
// the rebuild failed (the face keeps its surface).
int replace_fillet_surface(GCO_Block* block, int face_id, double tol);

// Whether the psurface is a fillet within tol: *kind (Fillet_Kind), *radius (of kind 1 or 2; kind
// 3 keeps the kind-2 radius; 0 when none), *trend (Fillet_Trend; 3 for kind 3). 0 when it is
// one, else 1 (no arcs) or -1 (an iso-curve could not be taken). The surface is not changed.
int check_fillet_psurface(GCO_Psurface* ps, double tol, int* kind, double* radius, int* trend);

// The tolerance of the replacement: tol, or for tol <= 0 1e-4 / units_factor (1e-4 when
// units_factor is 1e-5 or less).
double fillet_tolerance_or_default(double tol);
// The size bound of a surface before its rebuild: (columns - degree u) x (rows - degree v) x 60
// for degrees 3 and 2 with 10 or more columns, 40 for degrees 3 and 2 with 4 columns, 100
// otherwise; and the size of a rebuilt surface, (degree u + 1)(degree v + 1) x its spans each
// way. A rebuilt surface is taken only below the bound.
long fillet_size_bound(const GCO_Psurface* ps);
long rebuilt_fillet_size(const GCO_Psurface* ps);

// ---- rebuild

// The rebuilt psurface of a fillet of that kind (3 resolved from the curves at the start of each
// range), sampled at multiplier m (1 on the first call; raised by one on a retry, up to 4), within
// tol. 0 with *out, or -1 with *out null; the input is unchanged and every buffer is freed.
int convert_fillet_psurface(GCO_Psurface* ps, int kind, int multiplier, double tol,
                            GCO_Psurface** out);

// The kind the rebuild works in: 1 and 2 as given; 3 resolved from the curves at the start of
// each range: a family whose start curve is no arc (within tol) is not the arcs' family, and of
// two arcs the smaller radius is the cross-section (equal radii: 2). 0 for any other kind or
// when neither start curve is an arc.
int resolve_fillet_kind(GCO_Psurface* ps, int kind, double tol);

// The net: `rows` rows of n points (x, y, z) each, row i at net + 3 n i.
//
// One Bezier span per row with the row's first and last covered points kept, from degree
// *degree, raised (up to max_degree) while a row misses tol; at max_degree the samples covered
// drop instead. out: rows x (max_degree + 1) poles, row stride 3 (max_degree + 1). 0 with *degree
// and *covered, or -1.
int fit_single_bezier_rows(const double* net, int rows, int n, const double* params, double tol,
                           int max_degree, int* covered, int* degree, double* out);

// A C1 B-spline of `spans` spans (breaks: spans + 1 parameters) per row with the end points
// kept, from degree *degree raised while a row misses tol; the parameters may be corrected once
// (in place). out: rows x (spans (max_degree - 1) + 2) poles, row stride 3 x that. 0 or -1; the
// degree reached is written back either way.
int fit_multi_segment_rows(const double* net, int rows, int n, double* params, double tol,
                           int max_degree, int spans, const double* breaks, int* degree,
                           double* out);

// Largest squared distance of the points from the B-spline (count poles of the degree on the
// stored knots) at their parameters. 0, or -1 when an evaluation fails.
int max_squared_fit_error(const double* points, int n, const double* params, int degree,
                          const double* knots, int count, const double* poles, double* error);

// The result psurface from the arcs' polynomial form (degree p, s spans, W control points):
// along the arcs the arc control points, across the cuts the two net columns (ruled: degree 1,
// knots 0, 1; net as above with n = 2), one Bezier span of degree d (poles as
// fit_single_bezier_rows writes them), or d on the spans' breaks (poles as
// fit_multi_segment_rows writes them). Kind 1 runs u along the arcs, kind 2 v. Origin the first
// control point, the others relative to it, weights 1, flags 0. 0, or -1 when the record cannot
// be made.
int build_ruled_arc_surface(int kind, int p, int s, int W, const double* net, GCO_Psurface** out);
int build_bezier_arc_surface(int kind, int p, int s, int W, int d, const double* poles,
                             GCO_Psurface** out);
int build_bspline_arc_surface(int kind, int p, int s, int W, int d, int spans, const double* breaks,
                              const double* poles, GCO_Psurface** out);
