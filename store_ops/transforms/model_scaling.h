// Lengths stored inside records that change with a scaled transform: solids and their members,
// mass properties, facetted solids, CSG solids, composite curves, 3D views, feature primitives
// and the (u, v) curves of faces. T is the whole Transform4x3 (rotation rows carrying the scale
// s, then the offset row), U its rotation divided by s with a zero offset row, det the
// determinant of T's rotation rows (negative: a mirror).
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Csol;
struct GCO_Face;
struct GCO_Fsol;
struct GCO_Fsol2;
struct GCO_View3d;

// Every surface, edge curve and vertex of the brep or open solid id, each once, then its faces,
// through transform_entity_scaled; under a mirror the faces on cylinders, cones, spheres and
// tori get their edge data made again. The sum of the results; -1 when the slot is not a brep
// or open solid or uses nothing.
int transform_brep_scaled(GCO_Block* block, int id, const Transform4x3& t, const Transform4x3& u,
                          double s, double det);

// Volume by s^3, area by s^2, the centre of gravity through T.
void transform_mprops_values(double* values, const Transform4x3& t, double s);

// Every point entry multiplied by s. 0, or -1 for an empty holder.
int scale_fsol_points(double s, GCO_Fsol** fsol);
int scale_fsol2_points(double s, GCO_Fsol2** fsol2);

// Split operations 4 and 5 exchanged in every triple: what a mirror does to a CSG solid.
void swap_csol_split_codes(GCO_Csol* csol);
// Cutting surfaces (a psurface through T, a plane rotated by U then its origin and offset
// scaled by s) and the primitives of each operation below 6 through transform_primitive_scaled.
// The sum of the primitive results.
int transform_csol_scaled(const Transform4x3& t, const Transform4x3& u, double s, GCO_Csol* csol,
                          GCO_Block* block);

// tolerance by s, then every member curve through transform_entity_scaled. The sum; -1 when the
// slot is not a composite curve.
int transform_comp_crv_scaled(GCO_Block* block, int id, const Transform4x3& t,
                              const Transform4x3& u, double s, double det);

// Sizes by s, origin through T, xvec and yvec by U, and the CAMERA_TARGET, CLIP_PLANE_ORG and
// CLIP_PLANE_NORM attributes with them. 0, or -1 when the slot holds no 3D view.
int transform_view_3d(const Transform4x3& t, const Transform4x3& u, double s, GCO_Block* block,
                      int id);
int rotate_view_3d(const Transform4x3& t, const Transform4x3& u, GCO_View3d** view);
int translate_view_3d(const double* offset, GCO_View3d** view);

// The feature primitive solid id of a CSG operation, by its kind, with the entities it names.
// 0 or the sum of its steps; -1 with "Unsupported primitive type for transformation\n" and the
// kind for a kind it cannot move.
int transform_primitive_scaled(const Transform4x3& t, const Transform4x3& u, double s, int id,
                               GCO_Block* block);

// The (u, v) curves of the face: the first coordinate of each origin and control point times a,
// the second times b. 0.
int scale_face_edge_curves(GCO_Face* face, double a, double b);
