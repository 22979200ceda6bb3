// Point inversion on tabulated cylinders (a generator curve swept along a
// straight directrix; u the generator parameter, v from low_bound to
// high_bound along the directrix) and ruled surfaces (straight rulings from
// curve 1 to curve 2; u and v in 0 .. 1). The drivers are
// project_point_to_tcyl and project_point_to_rsurface (surface_projection.h);
// the Newton increment is solve_uv_increment (psurface_inversion.h), the
// reversal damping and pcurve-generator conventions those of
// srev_inversion.h. Result records: 9 doubles, point, dS/du, dS/dv.
#pragma once

#include "maths/vecmath.h"

struct GCO_Rsurface;
struct GCO_Tcyl;

// Point and derivatives at (u, v). A directrix that is not one section of
// two points prints "  Tcyl unsupported directrix definition nsegs %d nlocs
// %d\n"; a pcurve generator that cannot be evaluated (or has no knots)
// "Error in evaluation of tcyl generator pcurve\n"; another generator
// "  Unsupported Tcylinder generator\n". span receives the knot span of a
// pcurve generator. Allocates nothing.
int eval_tcyl_point_derivs(const double* uv, const GCO_Tcyl* tcyl, double* out, int* span);

// Curve 1 at u (1 - u for jdir 1) and curve 2 at u, normalised, with their
// derivatives scaled to the normalised parameter (and turned for jdir 1).
// Another generator prints "  Unsupported Rsurface generator\n".
int eval_rsurface_point_derivs(const double* uv, const GCO_Rsurface* rs, double* out);

// The table of generator points, kept in the tcyl's eval_cache (an old one is
// freed first). -1 with no table.
int build_tcyl_eval_data(GCO_Tcyl* tcyl);

// Start values. The tcyl: the nearest point of the strips that the table's
// generator chords sweep along the directrix (-1 when a chord runs parallel
// to the directrix). The rsurface: the nearest of 11 rulings, or of the two
// generators; (0.5, 0.5) when neither gives one; -1 only when a generator
// cannot be sampled.
int tcyl_projection_start(const double* P, GCO_Tcyl* tcyl, double* u, double* v);
int rsurface_projection_start(const double* P, GCO_Rsurface* rs, double* u, double* v,
                              double* distance);

// Reversal damping, the seam of a closed generator, and for a pcurve
// generator the span trust region and the knot-crossing flag. Always 0.
int damp_tcyl_uv_step(double* uv, double du, double dv, double prev_du, double prev_dv,
                      int closed_u, int span, const GCO_Tcyl* tcyl, int* crossed);

// What a rsurface step needs to know of the surface.
struct Rsurface_Step_Frame {
    int ucode, vcode; // degenerate sides
    int closed_u;
    UvBox box;
};
// Reversal damping, the seam of a closed u, and the box kept on degenerate
// sides. Always 0.
int damp_rsurface_uv_step(double* uv, double du, double dv, double prev_du, double prev_dv,
                          const Rsurface_Step_Frame& frame);

// Moves uv along the step (du, dv) onto the end of the pcurve span it keeps
// crossing and evaluates there: the evaluation's status; -1 for a generator
// that is no pcurve with knots.
int tcyl_snap_u_to_span_end(double* uv, double du, double dv, int span, const GCO_Tcyl* tcyl,
                            double* S);
