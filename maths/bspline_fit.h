// Least-squares fitting of Bezier and B-spline curves to sample points, the
// small dense solver they rest on, and the numeric steps of merging a grid of
// polynomial patches into one B-spline surface.
//
// Point arrays are packed: point i of dimension dim occupies dim consecutive
// doubles. Parameters run over [0, 1]. Knots are in the stored form (n + p - 1
// values for n poles of degree p, the outermost knot of each end left out).
#pragma once

// Gaussian elimination without row exchanges on an augmented n x (n + 1)
// row-major system, destroyed in place. 0, or -1 on a pivot it refuses.
int solve_linear_system(double* a, int n, double* x);

// Chord-length parameters with a correction per point (not normalised).
void modified_chord_params(int n, const double* points, int dim, double* params);

// Power tables T[k * n + i] = t_i^k and U[k * n + i] = (1 - t_i)^k for
// k = 0 .. m - 1, and the normal-equation table (rows of m entries) for the
// free poles 1 .. m - 2 (fixed ends) or 2 .. m - 3 (fixed ends and tangents).
int bernstein_table_fixed_ends(int n, const double* params, int m, double* table, double* T,
                               double* U);
int bernstein_table_fixed_tangents(int n, const double* params, int m, double* table, double* T,
                                   double* U);

// Bezier of m poles through the samples with the end points kept. 0 or -1.
int fit_bezier_fixed_ends(const double* points, int n, const double* params, int dim, int m,
                          double* poles);

// Point and first derivative (2 x dim doubles) of a Bezier of degree d at t.
void eval_bezier_nd_point_deriv(const double* poles, int degree, int dim, double t, double* out);

// Largest parameter correction (signed, from 0) and largest squared distance
// of the samples from the Bezier; corrects the parameters in place.
void bezier_fit_error(const double* poles, int m, int n, const double* points, int dim,
                      double* params, double* max_correction, double* max_sq_distance);

// Power-basis coefficients ((degree + 1) x dim) of a Bezier.
void bezier_to_power_basis(const double* poles, int degree, int dim, double* coefficients);

// Break parameters (at most 102, on a 0.01 grid, 0 first, 1 last) where the
// terms of the Bezier above cubic exceed 2 tol.
void find_fit_segment_breaks(const double* poles, int m, double tol, int dim, int* count,
                             double* breaks);

// Moves or removes breaks so that every interior break has data around it.
void snap_knots_to_params(int* count, double* breaks, int n, const double* params);

// Breaks with the end values repeated e times and the interior ones r times
// (malloc'ed, the caller frees it; null with count 0 when memory runs out).
void build_knot_vector(int break_count, const double* breaks, int end_mult, int interior_mult,
                       int* knot_count, double** knots);

// Least-squares B-spline of c poles on the given knots with the end samples
// kept as end poles. 0 or -1.
int fit_bspline_least_squares(int n, const double* points, const double* params, int degree,
                              int dim, int knot_count, const double* knots, int c, double* poles);

// One Bezier span of c poles through a samples at parameters t with fixed end
// points and end tangents T0, T1 (derivatives for the span's 0 .. 1
// parameter). -1 when c <= 3, when c > 4 and a < c, or when the system fails.
int fit_bspline_with_end_tangents(const double* samples, int a, const double* t, const double* T0,
                                  const double* T1, int dim, int c, double* poles);

// Largest distance between the samples and the Bezier span of c poles. 0.
int bspline_fit_error(const double* samples, int a, const double* t, int dim, int c,
                      const double* poles, double* error);

// Iso-curve rows of a grid of nu x nv polynomial patches (g x h coefficients
// each, u fastest). Mode 1 along v, mode 2 along u.
void sample_patch_grid_isocurves(int mode, int nu, int nv, int g, int h, const double* X,
                                 const double* Y, const double* Z, double* outX, double* outY,
                                 double* outZ, int* row_count);

// Boundary parameters (N + 1) and continuity orders (N) of R coefficient rows
// of N patches of degree q along one direction. 0.
int patch_boundary_continuity(int R, int N, int q, const double* X, const double* Y,
                              const double* Z, double tol, double* params, int* orders);

// Points of the patch grid at parameters in patch units, u fastest.
void eval_patch_grid(int nu, int nv, int g, int h, const double* uparams, const double* vparams,
                     const double* X, const double* Y, const double* Z, double* out);

// Averages per-patch pole contributions into global poles. points holds rows
// of (patches x k) points of 3 doubles on entry and rows of global_count poles
// on return. 0, or -1 ("Pole not defined %d\n") when a pole gets no weight.
int average_patch_poles_u(int patch_count, int k, const double* matrices, const double* weights,
                          const int* first_index, int row_count, int global_count, double* points);
int average_patch_poles_v(int patch_count, int k, const double* matrices, const double* weights,
                          const int* first_index, int row_count, int global_count, double* points);
