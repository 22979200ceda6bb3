// In-place moves of the surface, topology, facet, sketch and espace records by a Transform4x3
// (row vectors: a point p becomes p.R + T, a direction only p.R). The curve records have theirs
// in curve_transforms.h. Every operation takes the address of the record's holder and returns
// 0, or -1 when the holder is empty; a wrapper rotates first and translates second.
#pragma once

#include "maths/vecmath.h"

struct GCO_Cone;
struct GCO_Constraint;
struct GCO_Cylinder;
struct GCO_Espace;
struct GCO_Fsol2;
struct GCO_Psurface;
struct GCO_Rsurface;
struct GCO_Sketch;
struct GCO_Sphere;
struct GCO_Torus;
struct GCO_Vertex;

// centre_point, reference_axis and centre_vector rotated; radii untouched.
int rotate_cylinder_frame(const Transform4x3& t, GCO_Cylinder** cylinder);
int rotate_cone_frame(const Transform4x3& t, GCO_Cone** cone);
int rotate_sphere_frame(const Transform4x3& t, GCO_Sphere** sphere);
int rotate_torus_frame(const Transform4x3& t, GCO_Torus** torus);

int rotate_vertex(const Transform4x3& t, GCO_Vertex** vertex);
int translate_vertex(const double* offset, GCO_Vertex** vertex);
int transform_vertex(const Transform4x3& t, GCO_Vertex** vertex);

// The three vectors of cpln rotated; the first (the origin) also moved.
int rotate_sketch_plane(const Transform4x3& t, GCO_Sketch** sketch);
int translate_sketch_plane(const double* offset, GCO_Sketch** sketch);
int transform_sketch(const Transform4x3& t, GCO_Sketch** sketch);

// The help point of every constraint geometry whose use_help is 1.
int rotate_constraint_geometry(const Transform4x3& t, GCO_Constraint** constraint);
int translate_constraint_geometry(const double* offset, GCO_Constraint** constraint);
int transform_constraint(const Transform4x3& t, GCO_Constraint** constraint);

// The corners string, then the curve of each generator by its kind (conic, string, pcurve);
// -1 at the first generator holding another kind, what was changed before stays.
int rotate_rsurface(const Transform4x3& t, GCO_Rsurface** rsurface);
int translate_rsurface(const double* offset, GCO_Rsurface** rsurface);

// Poles and origin rotated / poles moved, origin kept; the evaluation cache dropped after.
int transform_psurface_poles(const Transform4x3& t, GCO_Psurface** psurface);
int translate_psurface(const double* offset, GCO_Psurface** psurface);

// offset rotated and mapping becomes mapping.R / offset moved.
int rotate_espace(const Transform4x3& t, GCO_Espace** espace);
int translate_espace(const double* offset, GCO_Espace** espace);
int transform_espace_frame(const Transform4x3& t, GCO_Espace** espace);

// Every point and every normal rotated (the normals take any scale too) / the points moved.
int rotate_fsol2_points(const Transform4x3& t, GCO_Fsol2** fsol2);
int translate_fsol2_points(const double* offset, GCO_Fsol2** fsol2);
int transform_fsol2(const Transform4x3& t, GCO_Fsol2** fsol2);
// The point indices of every loop of every facet in reverse order, each loop's count first.
// 0; -1 without a record.
int reverse_fsol2_facets(GCO_Fsol2* fsol2);

// out = p + offset (out may be p).
void offset_point(const double* offset, const double* p, double* out);
