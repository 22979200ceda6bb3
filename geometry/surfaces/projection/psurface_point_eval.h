// Point and first derivatives of a psurface at one (u, v), for the Newton
// iteration of the psurface projection: the knots and basis buffers come from
// a process-wide workspace filled once per projection, and one span hint per
// direction skips the span search while the parameter stays in its span.
//
// Knots: a direction of n poles and degree p has m = n + p - 1 knots K[0..m-1]
// (kind n: the record's own; kinds s and z: the clamped uniform vector).
// Span hint: the first pole index of the span the last evaluation used; -1
// when there is none. Result record: 9 doubles, point S (origin added), then
// dS/du and dS/dv (never with the origin).
#pragma once

struct GCO_Psurface;

// Filled for one psurface between the start and the end of one projection;
// surface is null while it is empty. Psurface projections never nest.
struct Psurface_Projection_Workspace {
    const GCO_Psurface* surface;
    const double* u_knots; // u_count knots
    const double* v_knots; // v_count knots
    int u_count;
    int v_count;
    double* u_basis; // 2 x (degree_u + 1): the basis values, then their derivatives
    double* v_basis; // 2 x (degree_v + 1)
    double* block;   // the allocation behind the buffers and any uniform knots
};

const Psurface_Projection_Workspace& psurface_projection_workspace();

// 0, or -1 with the workspace empty: a kind other than n, s, z prints
// "  Unsupported surface\n"; a net without rows or knots, fewer poles than
// one span, a degree beyond the work areas, or knots that do not ascend over
// a positive range fail silently.
int fill_psurface_projection_workspace(const GCO_Psurface* ps);
void release_psurface_projection_workspace();

// Releases the workspace when it leaves scope: every return path of a
// projection.
struct Psurface_Workspace_Guard {
    Psurface_Workspace_Guard() = default;
    Psurface_Workspace_Guard(const Psurface_Workspace_Guard&) = delete;
    Psurface_Workspace_Guard& operator=(const Psurface_Workspace_Guard&) = delete;
    ~Psurface_Workspace_Guard() { release_psurface_projection_workspace(); }
};

// Span of t with the hint narrowing the search, then the p + 1 non-zero basis
// functions and their derivatives up to order d ((d + 1) x (p + 1) doubles).
// A parameter less than 0.01 of the knot tolerance (1e-7 of the range) above
// a knot counts as below it; one within 0.001 of it of an end knot is taken
// as that knot; outside the first and last non-empty spans the end span's
// polynomial extrapolates. The hint receives the first pole index of the span
// used. 0; -1 (nothing written) for a parameter that is not finite.
int eval_bspline_basis_with_hint(int knot_count, int degree, const double* knots, double t,
                                 int order, double* basis, int* hint);

// The evaluation from the workspace, which must hold this psurface. A hint
// whose span still holds the parameter is used as it is. 0; -1 (result and
// hints untouched) when the workspace holds another surface, a basis cannot
// be evaluated (with "  Failure to evaluate u basis values for u = %f, v = %f
// on nsurface\n" and "  u limits for surface are %f, %f\n", or the v forms), or
// the weights of a rational net sum to zero there. Allocates nothing.
int eval_psurface_point_derivs(const double* uv, const GCO_Psurface* ps, double* out, int* u_hint,
                               int* v_hint);
