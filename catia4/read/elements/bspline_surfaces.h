// Surface elements (a grid of polynomial patches, perhaps with the B-spline
// block they were made from), NURBS surface elements and edge elements (a
// curve in a surface's patch parameters) as psurfaces and pcurves.
//
// Patch coefficients: each patch a block of order U x order V per coordinate,
// U fastest (a(r, s) at r + s * order U); blocks with the U patch index
// fastest (block iu + iv * patches U). Poles: 3 doubles each.
#pragma once

#include <vector>

struct GCO_Psurface;
struct GCO_Pcurve;
struct GCO_Data;

// A surface element's values into a psurface, its closed sides made exact,
// its degenerate sides collapsed and its partial degeneracy checked: 0, or
// -1 (damaged values, no memory).
int read_surface_cat(int model, int catia_id, const unsigned char* values, int count,
                     GCO_Psurface** out);
// An edge's values into a planar pcurve in the surface's (u, v): 0, or -1
// (damaged values, a degree below 1).
int read_edge_curve_cat(const unsigned char* values, int count, GCO_Pcurve** out);
// A NURBS surface element into the slot at *next (advanced on success): 0 or
// -1. Without the Surface mask's plain or B-spline bit nothing is read and the
// result is 0. A failure leaves the slot empty.
int read_nurbs_surface_cat(int model, int catia_id, int element_type, int layer, int colour,
                           int show, int* gco_ids, int* next, GCO_Data* slots);

// The patches of a surface's values: where each begins (patch number
// iu * patches V + iv, as stored) and its orders.
struct Patch_Grid_V4 {
    int patches_u = 0, patches_v = 0;
    std::vector<long long> starts;
    std::vector<int> orders_u, orders_v;
    int largest_u = 0, largest_v = 0;
};
// False when the counts are below 1, a patch or its coefficients lie past
// the values, or an order is below 1.
bool walk_surface_patches_v4(const unsigned char* values, int count, Patch_Grid_V4* grid);
void unpack_surface_patches_v4(const unsigned char* values, const Patch_Grid_V4& grid, int order_u,
                               int order_v, double* x, double* y, double* z);

// The exact conversion: every patch a Bezier patch of (dU + 1) x (dV + 1)
// poles in a net of pU dU + 1 columns and pV dV + 1 rows (row after row),
// relative to the origin; knots the integers 0 .. pU (0 .. pV), each degree
// times. Returns 0.
int patches_to_bspline_surface(int patches_u, int patches_v, int degree_u, int degree_v,
                               const double* x, const double* y, const double* z,
                               const double origin[3], double* net, double* knots_u,
                               double* knots_v);
// The (dU + 1)(dV + 1) Bezier poles of one patch (u fastest), less the origin.
void patch_coeffs_to_poles(const double* x, const double* y, const double* z, int degree_u,
                           int degree_v, const double origin[3], double* poles);

// Sets the psurface's partial degeneracy code (5 a boundary span collapsed,
// 6 collapsed at one corner) when its first or last rows or columns meet
// only where a side collapses; the error and the read status follow.
void check_surface_partial_degeneracy(GCO_Psurface* psurface, double tolerance);

// Keeps the part of a Bezier segment (degree + 1 poles of 3 doubles) between
// local parameters a and b.
void bezier_subsegment(double a, double b, int degree, double* poles);
// Removes a copy of every joint knot of multiplicity degree where the curve
// is C1 within the tolerance, with the pole there.
void remove_c1_knots(int* poles, double* pole_values, int degree, double* knots, double tolerance);

// ---- the NURBS surface element

struct Nurbs_Surface_Sizes_V4 {
    int degree_u = 0, degree_v = 0, knots_u = 0, knots_v = 0; // separate knots
    int poles_u = 0, poles_v = 0, rational = 0;
};
struct Nurbs_Surface_Data_V4 {
    std::vector<double> poles; // x, y, z per pole, rows of poles U
    std::vector<int> multiplicities_u, multiplicities_v;
    std::vector<double> knots_u, knots_v; // separate knots
    std::vector<double> weights;
    double start_u = 0.0, end_u = 0.0, start_v = 0.0, end_v = 0.0;
};
// ier 0, the status of the read, 4508 for a surface of no degree, or 1889
// when the counts do not fit the sub-record.
void read_nurbs_surface_sizes_v4(int catia_id, Nurbs_Surface_Sizes_V4* sizes, int* ier);
void read_nurbs_surface_data_v4(int catia_id, const Nurbs_Surface_Sizes_V4& sizes,
                                Nurbs_Surface_Data_V4* data, int* ier);
