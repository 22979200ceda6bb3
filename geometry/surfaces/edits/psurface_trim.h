// Cutting a psurface down to a sub-range of one parameter in place, and the
// merge of a grid of polynomial patches into one B-spline surface.
#pragma once

struct GCO_Psurface;

// Trims in u or v by knot insertion. The plain forms re-base the knots to
// start at 0; the clamped forms first keep the range inside the box on a
// degenerate side and keep the knot values. 0 (trimmed, or the range is the
// whole surface); -1 silently for a range shorter than 1e-4 of the knot range
// or reversed, -1 with "Error in parametric trimming of surface\n" when a cut
// fails. On -1 the psurface is as it was.
int trim_psurface_u(GCO_Psurface* ps, double a, double b);
int trim_psurface_v(GCO_Psurface* ps, double a, double b);
int trim_psurface_u_clamped(GCO_Psurface* ps, double a, double b);
int trim_psurface_v_clamped(GCO_Psurface* ps, double a, double b);

// The knots of one direction as a new array: the stored ones, or the clamped uniform ones that
// kinds s and z imply. Null when memory runs out.
double* psurface_knots_copy(const GCO_Psurface* ps, bool along_u);

// A psurface of kind s or z gets the clamped uniform knots it implies in both directions and
// becomes kind n; the shape does not change. False (nothing changed) when memory runs out.
bool give_psurface_knots(GCO_Psurface* ps);

// nu x nv patches of degrees pu, pv in power form (coefficient of s^k t^l at
// k + l (pu + 1) of block i nu + j, one array per coordinate) merged into one
// B-spline net with as much continuity between patches as tol allows. The
// caller provides room for (nu pu + 1)(nv pv + 1) points (3 doubles each, row
// after row, relative to origin), (nu + 1) pu U knots and (nv + 1) pv V
// knots. 0, or -1 when a collocation matrix or a pole cannot be had.
int merge_patches_to_bspline_surface(int nu, int nv, int pu, int pv, const double* X,
                                     const double* Y, const double* Z, double* origin, double tol,
                                     int* ncols, int* nrows, double* points, double* uknots,
                                     double* vknots);

// Knots of one direction: p zeros, each interior boundary repeated p - c[j]
// times, the last boundary p times; and p + 1 collocation samples per patch
// (normalised: patch index plus fraction). count receives the knot count.
void merge_patch_knots(int n, int p, const int* continuity, const double* boundaries, double* knots,
                       int* count, double* normalised, double* samples);

// Per patch: the inverse of its collocation matrix ((p + 1)^2 doubles), its
// column sums as weights (p + 1) and its first span. 0, or -1 with two
// warnings when a matrix cannot be inverted.
int optimise_knot_continuity(int n, int p, int knot_count, const double* knots,
                             const double* samples, double* inverses, double* weights, int* spans);
