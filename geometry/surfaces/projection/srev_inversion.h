// Point inversion on surfaces of revolution (a generator curve turned about a
// line axis; u the generator parameter, v the angle in radians, right-handed
// about the direction from the axis's first point to its second): the
// evaluation with derivatives, the iso-circle table, start values, Newton
// increments, step damping and the recoveries of an iteration that does not
// converge. The driver is project_point_to_srev (surface_projection.h).
//
// Pcurve generators: K their knots, m = npoints + degree - 1 of them,
// R = K[m-1] - K[0], eps = 1e-7 R; the span is the knot index s of the
// interval [K[s], K[s+1]] that holds u. Result records: 9 doubles, point,
// dS/du, dS/dv. Results: 0 for success, -1 for failure.
#pragma once

#include "maths/vecmath.h"

struct GCO_Generator;
struct GCO_Pcurve;
struct GCO_Srev;

// Damping of a step that turns back on the previous one: by 0.5 for an
// exact reversal, by -0.5 c / g for a longer one, by 0.8 for a shorter one
// (g = step . previous, c = |previous|^2 above 1e-10). Shared by the swept
// and ruled surface iterations.
void damp_uv_reversal(double* du, double* dv, double prev_du, double prev_dv);

// The knot span of u on a pcurve generator (the first knot above u - eps
// ends it; beyond the last knot, fallback), with u within 0.001 eps of an end
// knot taken as on it. false for a pcurve without usable knots.
bool generator_knot_span(const GCO_Generator* g, double u, int fallback, int* span,
                         double* end_offset);

// The range a pcurve generator's sample tables span: 0 .. npoints - degree
// for kinds s and z, the extents when trimmed, else the knots up to the
// domain end. false when that needs knots the pcurve does not have.
bool pcurve_generator_range(const GCO_Pcurve* pc, double* lo, double* hi);

// The trust region of a pcurve generator's span: U no further than 1 % into
// the knot interval beyond the neighbours of the span's ends. A pcurve
// without usable knots leaves U as it is.
double limit_to_span_trust_region(const GCO_Pcurve* pc, double U, int span);

// The middle of the generator's parameter range (a conic's angles, a
// pcurve's range, otherwise 0.5): the start when the start search fails.
double generator_middle(const GCO_Generator* g);

// The point and derivatives at (u, v). An axis that is not one section of two
// points prints "  Srev evaluation - unsupported axis definition\n" on the
// screen; a generator that is not a conic, string or pcurve prints
// "  Unsupported Srevolution generator\n" on the error channel. span receives
// the knot span of a pcurve generator. Allocates nothing.
int eval_srev_point_derivs(const double* uv, const GCO_Srev* srev, double* out, int* span);

// The table of iso-circles along the generator, kept in the srev's
// eval_cache (an old one is freed first). -1 with no table.
int build_srev_eval_data(GCO_Srev* srev);
// Frees a conic, string or pcurve by its entity type; another type is left.
void free_curve_by_kind(void** curve, int type);

// Start values: the nearest iso-circle, then the generator copies at that
// angle and at the opposite one (a line generator is tried in closed form
// first).
int srev_projection_start(const double* P, GCO_Srev* srev, double* u, double* v);
int srev_projection_start_line(const double* P, GCO_Srev* srev, double* u, double* v);
// Whether the projection onto the opposite generator copy (parameter u2 at
// distance d2) may replace the start u found at distance best: a pcurve's
// u2 within its range, any string's, and a conic's ([a0, a1] its angles)
// when d2 > 1e-5 best and u2 lies in [a0, a1], when u2 lies in it and u does
// not, or when u2 < a0 or u2 <= a1 while u lies outside and u2 is nearer to
// the nearer end than u is.
bool srev_opposite_start_accepted(const GCO_Srev* srev, double u, double u2, double d2,
                                  double best);

// The Newton increment: the shared increment where the parametrisation is
// not orthogonal, else du along Su and dv the angle about the axis (0 for a
// point on the axis). step is the length the iteration compares with tol.
int solve_srev_uv_increment(const double* P, const double* S, const double* axis_point,
                            const double* axis_dir, double* du, double* dv, double* step,
                            int* flag);
// The gentler increment of the restart: du shortened when far, dv the angle
// between the radii of P and S about the axis.
int srev_restart_uv_increment(const GCO_Srev* srev, const double* P, const double* S, double* du,
                              double* dv, double* step);

// What a srev step needs to know of the surface.
struct Srev_Step_Frame {
    int closed_u, closed_v;
    int ucode; // degenerate sides in u
    UvBox box;
    int span; // of a pcurve generator
};

// Reversal damping, seams of closed directions, the span trust region and
// range limits of a pcurve generator, and the mirror across a degenerate
// side (v turning half a turn). Always 0.
int damp_srev_uv_step(double* uv, double du, double dv, double prev_du, double prev_dv,
                      const Srev_Step_Frame& frame, const GCO_Srev* srev);

// Moves u to the end of its pcurve span nearer to P when that is nearer than
// the current point. 0 when it moved; -1 otherwise (uv, S unchanged).
int srev_snap_u_to_span_end(const GCO_Srev* srev, double* uv, const double* P, double* S, int span);

// A slower iteration with the restart increment, its steps halved from
// iteration 26 and cut to a tenth from 76. 0 on convergence.
int srev_projection_restart(const double* P, GCO_Srev* srev, double tol, double* S, double* uv);
