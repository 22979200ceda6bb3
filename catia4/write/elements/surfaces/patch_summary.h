// The patch summary of a patchwork surface element: display counts and boxes
// of every patch and of the surface, filled into the packed surface
// (surface_patchwork.h), and the summary (sub-record kind 45), 8 units per
// patch in patch order:
//   0  two singles, both the largest gap across the seam in u (patches of
//      the last u column, else 0)
//   1  two singles: the largest folded angle between the normals, and
//      between the cross-boundary derivatives, along the patch's edge u = 1
//   2  as 0 across the seam in v (the last v row)
//   3  as 1 along the edge v = 1
//   4-7  doubles: the lengths of the edges u = 0, u = 1, v = 0, v = 1.
// Each edge is sampled at t = 0.05 k, k = 0..20; lengths in model units.
#pragma once

#include "maths/vecmath.h"

// One patch of a packed surface: c x d coefficients per axis (k c + i the
// coefficient of u^i v^k).
struct Catia_Patch {
    int c = 0, d = 0;
    const double* x = nullptr;
    const double* y = nullptr;
    const double* z = nullptr;
};

// Horner evaluation: the point, and its derivatives in u and in v.
void eval_patch_point(const Catia_Patch& patch, double u, double v, Vec3* point);
void eval_patch_point_derivs(const Catia_Patch& patch, double u, double v, Vec3* point, Vec3* su,
                             Vec3* sv);

// The angle between two vectors in radians: a vector whose squared length is
// not above 1e-9 counts as null (so a null vector gives pi/2), the cosine is
// held to [-1, 1] within 1e-15. Unlike vec_angle, which gives 0 for a null
// vector.
void vec_angle_catia(const Vec3& a, const Vec3& b, double* angle);
// The angle folded into [0, pi/2], whatever the sense of the two directions.
double fold_normal_angle(double angle);

// Box of six singles (xmin, xmax, ymin, ymax, zmin, zmax).
void init_packed_surface_boxes(unsigned char* packed);
void extend_box_float(float* box, const Vec3* points, int count);
// The patch box widened by the margin, then merged, widened once more, into
// the surface box.
void merge_patch_box_catia(float* patch_box, float* surface_box, double margin);

// Fills the display counts and boxes of the native packed surface and makes
// its summary (8ab units, native, catia_calloc'ed: the caller frees it).
// 0, or 1 when the summary cannot be allocated ("Error: Failed to malloc
// memory for surface srec5 ni %d nj %d\n" with a and b).
int build_patch_summary_catia(unsigned char* packed, unsigned char** summary, int* units);
