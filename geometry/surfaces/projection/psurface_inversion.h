// Point inversion on psurfaces: the corner and boundary search, the start
// values (iso-curves of the surface, or the control net), the damped Newton
// steps and the ways out of an iteration that does not converge. The driver
// is project_point_to_psurface (surface_projection.h); everything here that
// evaluates the surface reads the projection workspace of
// psurface_point_eval.h, which the driver fills.
//
// Parameter tolerances are relative to a knot range: eps = 1e-7 x (last knot
// - first knot) of the direction concerned. Result records are 9 doubles:
// point, dS/du, dS/dv. Results: 0 for success, -1 for failure.
#pragma once

#include <cmath>

#include "maths/vecmath.h"

struct GCO_Psurface;

// What an inversion knows of the sides of its surface.
struct Psurface_Sides {
    UvBox box;
    int ucode, vcode;       // degenerate sides: 0 none, 1 low, 2 high, 3 both
    int closed_u, closed_v; // closed directions (0 or 1)
};

// Degenerate-side codes: the low side (1), the high side (2), both (3).
constexpr int kDegenerateLow = 1;
constexpr int kDegenerateHigh = 2;
inline bool degenerate_low(int code)
{
    return (code & kDegenerateLow) != 0;
}
inline bool degenerate_high(int code)
{
    return (code & kDegenerateHigh) != 0;
}

// A point every inversion can work with: three finite coordinates.
inline bool finite_point(const double* P)
{
    return P && std::isfinite(P[0]) && std::isfinite(P[1]) && std::isfinite(P[2]);
}

// ---- Newton increments and steps

// The step (du, dv) that takes S towards P in the tangent plane, and the
// length the iteration compares with its tolerance: the tangential residual,
// or the whole distance when one tangent is shorter than 1e-7. parallel is
// set for nearly parallel tangents of very different lengths whose simple
// split could not be used. -1 when both tangents are shorter than 1e-7.
int solve_uv_increment(const double* P, const double* S, double* du, double* dv, double* residual,
                       int* parallel);

// One Newton step and the one before it.
struct Uv_Step {
    double du, dv;
    double prev_du, prev_dv;
};

// Applies the step to uv: damped when it reverses the previous step, limited
// to 0.75 of the knot range, kept within the hinted span's neighbourhood, on
// the knot range in iterations 0 and 1, and wrapped onto the other end in a
// wrapped direction. cross[d] is 1 when direction d crossed out of that
// neighbourhood or wrapped. Always 0.
int damp_psurface_uv_step(double* uv, const Uv_Step& step, const int* wrap, const int* hints,
                          const GCO_Psurface* ps, int k, int* cross);

// Crossing counters: each grows while its flag comes in every step, and falls
// back to 0 at the first step without it.
void count_knot_crossings(const int* cross, int* counters);

// The way out of an iteration that keeps crossing one knot (a counter above
// 20): the parameter goes onto the seam (wrapped, within eps of an end) or
// onto the nearest knot of its span that the last step crossed, and the
// surface is evaluated there. 0 after a snap and a good evaluation; -1 when
// nothing was snapped, or the evaluation's failure.
int snap_oscillating_uv_to_knot(double* uv, const double* saved, int* hints, const GCO_Psurface* ps,
                                double* S, const int* counters, const int* wrap);

// A second start: P projected onto the iso-curves at 0 (0.01 beside a
// degenerate low side), 0.5 and 0.99 of each direction of the box, the best
// of each sweep refined across. -1 when no iso-curve gave a start or one of
// the sweep's iso-curves cannot be made.
int psurface_projection_restart(const double* P, GCO_Psurface* ps, double* u, double* v);
// The three iso values of one direction of the restart: 0 (0.01 beside a
// degenerate low side), 0.5 and 0.99 of [lo, hi].
void psurface_restart_samples(int code, double lo, double hi, double* out);

// The last resort beside a degenerate side: a uv within 0.001 (parameter
// units) of one is put on it, the other parameter clamped into the box, and
// evaluated. -1 when uv is not that near one, or the evaluation's failure.
int snap_uv_to_degenerate_side(const double* P, const GCO_Psurface* ps, double tol,
                               const Psurface_Sides& sides, double* S, double* uv);

// Running totals of the psurface projections, for measurements: calls,
// Newton iterations, restarts from iso-curves, and answers that the search of
// the whole surface gave (psurface_nearest.h).
struct Psurface_Projection_Counts {
    long projections, iterations, restarts, searched;
};
Psurface_Projection_Counts& psurface_projection_counts();

// ---- Corners and boundary

// Tries the four corners of the box (a corner on a degenerate side within
// 50 tol, any other within tol) and short searches from the corners within
// 100 tol (5000 tol on a degenerate side). With start_given 1 only the
// corners on the side of the given start in uv are tried. 0 with uv and S
// at the accepted point; -1 when none was accepted or a corner could not be
// evaluated (uv and S untouched).
int project_point_to_psurface_boundary(const double* P, const GCO_Psurface* ps, double tol,
                                       const Psurface_Sides& sides, int start_given, double* S,
                                       double* uv);

// One Newton step along u or v alone, limited to Lu, Lv and kept on the box
// edge of a degenerate or closed direction; S and dist2 = |S - P|^2 are
// updated when the new uv evaluates. Always 0.
int psurface_single_direction_step(const double* P, const GCO_Psurface* ps,
                                   const Psurface_Sides& sides, double* S, double* uv, double Lu,
                                   double Lv, double* dist2);

// ---- Start values

// The iso-curves of the psurface at its distinct knots (with midpoints for
// rational and sparse nets, the ends 0.1 % inside), each with its evaluation
// cache, kept in the psurface's eval_cache. 0, or -1 with no cache.
int build_psurface_eval_data(GCO_Psurface* ps);

// Start from the iso-curves: P projected onto each, neighbouring projections
// interpolated, the best refined by projecting across. The distance is that
// of the start point from P. -1 when the iso-curves cannot be built or none
// gives a projection.
int psurface_projection_start(const double* P, GCO_Psurface* ps, double* u, double* v,
                              double* distance);

// Start from the control net (bilinear and dense polynomial nets; any other
// goes to psurface_projection_start): the nearest of the net's cells, edges,
// creases and vertices. -1 when even the nearest pole lies 1000 model units
// or more from P.
int psurface_projection_start_grid(const double* P, GCO_Psurface* ps, double* u, double* v);
