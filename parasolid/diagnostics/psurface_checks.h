// Checks of a psurface run by the face structure report when a face fails in the kernel: C1
// continuity across full-multiplicity knots, the validity of its stored knot lists, and the
// derivative report of its patches. Nothing in the model changes; reports go to the info channel.
#pragma once

#include <vector>

#include "maths/vecmath.h"
#include "parasolid/diagnostics/knot_checks.h"

struct GCO_Psurface;

// Curvature from the first and second derivatives: |d1 x d2| / |d1|^3, or 0 when |d1 x d2| is
// at most 1e-6 (a straight or degenerate direction).
void curve_curvature(const Vec3& d1, const Vec3& d2, double* out);

// 1 when the surface is C1 across every interior knot of full multiplicity (or is not of kind
// n), 0 when it is not.
void psurface_c1_check(const GCO_Psurface* psurface, int* out_flag);

enum Knot_List_Dirn { KNOT_LIST_U = 0, KNOT_LIST_V = 1 };

// Validates one stored knot list (count values, ends of multiplicity degree): the ends must
// reach the degree at relative tolerance 1e-8; an interior multiplicity above the degree has the
// relative tolerance tightened by ten, down to 1e-11. Prints the check lines; 1 when the list
// passes, 0 when it fails (out keeps the distinct knots of the last pass either way, or none
// when they could not be allocated, which fails).
int check_psurface_knot_list(const double* knots, int count, int degree, Knot_List_Dirn dirn,
                             Knot_List_Check* out);

// Corner values of one patch, corners 0 (u start, v start), 1 (u end, v start), 2 (u start,
// v end), 3 (u end, v end), each the point, du, d2u, dv, d2v and dudv.
enum Patch_Corner_Vector {
    CORNER_POINT = 0,
    CORNER_DU = 1,
    CORNER_D2U = 2,
    CORNER_DV = 3,
    CORNER_D2V = 4,
    CORNER_DUDV = 5
};
constexpr int PATCH_CORNER_VALUES = 4 * 18;

// Homogeneous derivatives S(k, l), k + l <= order (order at most 2), at one (u, v) from the basis
// rows of both directions (the layout of bspline_basis_derivs_in_span) on spans span_u and
// span_v. net: ncols x nrows xyzw points, row (v index) major. out: (order + 1) x (order + 1)
// four-vectors, S(k, l) at (k * (order + 1) + l) * 4; entries with k + l > order are zero.
void psurf_mixed_derivatives(const double* basis_u, const double* basis_v, const double* net,
                             int ncols, int degu, int degv, int span_u, int span_v, int order,
                             double* out);

// Cartesian derivatives SKL(k, l), k + l <= order, from the homogeneous ones of
// psurf_mixed_derivatives (quotient rule with binomial coefficients). out: three doubles per
// (k, l) in the same order. -1 when the weight is zero (out untouched), else 0.
int rational_surface_derivs(const double* homogeneous, int order, double* out);

// Corner values of every patch of the surface, patches in row order (v index major), at the
// distinct knots of the checks, each corner from the patch's own spans (one-sided across a
// boundary). out: PATCH_CORNER_VALUES per patch, corner c's vector v at 18 c + 3 v. -1 when the
// knots of a kind could not be made, a degree is above kBsplineMaxDegree or a weight sum is
// zero at a corner, else 0.
int psurface_patch_corner_derivs(const GCO_Psurface* psurface, const Knot_List_Check& u,
                                 const Knot_List_Check& v, std::vector<double>* out);

// The stored knots of one direction (count + degree - 1 values): the record's own for kind n,
// else the clamped uniform list the kind implies. malloc'ed, the caller's; null when they cannot
// be made.
double* psurface_stored_knots(const GCO_Psurface* psurface, bool u);

// The derivative report of the surface, tolerance the face report's 3D tolerance: both knot
// lists checked (the report ends after "Unable to continue due to knotlist error" when either
// fails), the corner points and first and second derivatives of every patch with the curvature
// of its iso lines, the lengths of the patch sides, coincident ends of the surface's boundaries,
// the knot lists, and the derivatives compared across the boundaries between neighbouring
// patches, each direction with its largest differences. Returns 0.
int dump_psurface_derivatives(GCO_Psurface* psurface, double tolerance);
