// Offset copies of a psurface or a plane: the surfaces of an offset-face solid.
//
// A psurface is sampled at (p+1) x (q+1) parameters in every Bezier patch, every sample moved
// along its unit normal, and every patch interpolated again through the moved samples: the
// result keeps the base's degrees, net size and knots, so a (u,v) parameter of the base
// addresses the matching point of the offset. Samples on a patch boundary get one common point
// (at the offset distance from the tangent planes of both sides), so the patches stay joined.
// A base not in piecewise Bezier form is first brought to it (on a copy) by knot insertion.
#pragma once

struct GCO_Plane;
struct GCO_Psurface;

// S1 at offset1 and S2 at offset2. A distance below 0.001 in magnitude gives a copy of the base
// (of its Bezier form when it had to be brought to it). 0, or -1 with nothing created.
int offset_psurface_pair(GCO_Psurface* base, double offset1, double offset2, GCO_Psurface** s1,
                         GCO_Psurface** s2);

// One offset surface per distance (count 1 or 2) from one sampling of the base. The base's
// collapsed sides are opened before sampling (the change stays) and its degenerate code is
// stored. 0, or -1 after "Error - failure to evaluate surface for offset", "Error - failure to
// evaluate surface normal for offset -" / "surface is degenerate", or the matrices of a failed
// inversion; nothing created then.
int offset_psurface(GCO_Psurface* base, int count, const double* distances, GCO_Psurface** out);

// Two copies of the plane, each moved along its unit normal by its distance when that exceeds
// 0.001 in magnitude. Always 0 (the copies are null only when memory runs out).
int offset_plane_pair(const GCO_Plane* plane, double offset1, double offset2, GCO_Plane** p1,
                      GCO_Plane** p2);

// ---- steps, reachable for their own checks

// True when the psurface has stored knots and every interior knot value repeats as often as
// the degree (its net then has degree x spans + 1 points in each direction).
bool psurface_in_bezier_form(const GCO_Psurface* ps);
// A kind 'n' copy of the psurface in piecewise Bezier form (implied uniform knots made explicit
// for kinds 's' and 'z', interior knots inserted up to the degree); the shape and the
// parameterisation are unchanged. 0 with the copy, -1 when the net cannot be read.
int psurface_to_bezier_form(const GCO_Psurface* ps, GCO_Psurface** out);

// Opens every side of the net collapsed within 0.0025 / units_factor by ten times that towards
// its neighbouring row or column (v-min, v-max, u-min, u-max, each seeing the earlier changes).
void spread_degenerate_sides(GCO_Psurface* ps);

// The sample parameters of `spans` spans of `degree` on the stored knots: degree + 1 per span,
// the first span from its start knot, later ones from 1e-5 of the span inside it, each ending on
// its end knot.
void offset_sample_params(const double* knots, int spans, int degree, double* out);

// The samples (12 doubles: point, Su, Sv, unit normal) of the U x V grid, v outer. 0, or -1
// after the evaluation or normal messages.
int sample_psurface_for_offset(GCO_Psurface* ps, int U, int V, const double* u, const double* v,
                               double* samples);

// The offset point of every sample at distance d; samples on interior span boundaries share
// one point at d from the tangent planes of their sides (the least-squares point of the four
// where two boundaries cross).
void offset_sample_points(const double* samples, int nu, int nv, int p, int q, double d,
                          double* out);

// Per span the inverse of the (degree+1)^2 Bezier interpolation matrix at its parameters,
// row-major, span after span. 0, or -1 after "Offset surface primitive matrix inversion failed"
// and the two matrices.
int bezier_span_inverses(int spans, int degree, const double* params, double* out);
