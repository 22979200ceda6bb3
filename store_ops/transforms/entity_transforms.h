// Moving, rotating, scaling and mirroring entities in place by a Transform4x3 M = (R0, R1, R2,
// T): a point p becomes p.x R0 + p.y R1 + p.z R2 + T (row-vector form).
//
// Every entry point splits M into
//   s     the scale, the length of R's first column (R0.x, R1.x, R2.x);
//   U     the unit rotation R / s with a zero offset row;
//   det   the determinant of R; negative means M mirrors.
// Some kinds are mapped through R itself (points, strings, pcurves, psurfaces, texts, vertices);
// others are rotated by U with their points and lengths multiplied by s (conics, planes,
// analytic surfaces, espaces). The per-kind steps take the address of the record's holder and
// return 0, or -1 for an empty holder or a record of another kind.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Cone;
struct GCO_Conic;
struct GCO_Cst;
struct GCO_Cylinder;
struct GCO_Espace;
struct GCO_Face;
struct GCO_Fsol;
struct GCO_Plane;
struct GCO_Psurface;
struct GCO_Rsurface;
struct GCO_Sphere;
struct GCO_Srev;
struct GCO_Tcyl;
struct GCO_Text;
struct GCO_Torus;

// The parts every entry point derives from M.
struct Transform_Parts {
    Transform4x3 unit; // R / s, zero offset row
    double scale;      // s
    double det;        // determinant of R
};

// 0, or -1 (out unchanged) when R's first column has no length or is not a number: there is
// nothing to divide R by, and the transform is refused.
int split_transform(const Transform4x3& m, Transform_Parts* out);

// ---- per-kind steps

// orient = U^T.orient; a mirror rebuilds the frame right-handed with the curve kept in place;
// vertex = s.vertex + orient^T.T; half axes by s, a parabola's parameter range too.
int transform_conic(GCO_Conic** conic, const Transform4x3& m, const Transform4x3& u, double s,
                    double mirror);
// Normal, origin and axes rotated by U; a mirror negates the normal and d; org = s.org + T and
// d recomputed as -(n.org).
int transform_plane(GCO_Plane** plane, const Transform4x3& m, const Transform4x3& u, double s,
                    double mirror);
// rotate_plane then translate_plane by t's own offset row.
int transform_plane_rigid(const Transform4x3& t, GCO_Plane** plane);
// Normal, org, uvec and vvec by t's 3x3 part; d unchanged.
int rotate_plane(const Transform4x3& t, GCO_Plane** plane);
// org += offset and d -= n.offset, so that d stays -(n.org).
int translate_plane(const double* offset, GCO_Plane** plane);
// Cache dropped, poles and origin through R, T added to the poles.
int transform_psurface(const Transform4x3& m, GCO_Psurface** psurface);
// Directrix (a string) rotated by R only; generator by its kind. -1 for a directrix that is not
// a string (the cache is already dropped then).
int transform_tcyl(GCO_Tcyl** tcyl, const Transform4x3& m, const Transform4x3& u, double s,
                   double mirror);
// Axis string through M, generator by its kind, cache dropped; 0 whatever the curve steps give.
int transform_srev(GCO_Srev** srev, const Transform4x3& m, const Transform4x3& u, double s,
                   double mirror);
// Corners string through M, each generator by its kind.
int transform_rsurface(GCO_Rsurface** rsurface, const Transform4x3& m, const Transform4x3& u,
                       double s, double mirror);
// orient = R^T.orient (scale included), then origin += orient^T.T.
int transform_text(const Transform4x3& m, GCO_Text** text);
// Every constrained point through M; the constraint vectors stay.
int transform_cst(const Transform4x3& m, GCO_Cst** cst);
// offset and mapping rotated by U, a mirror rebuilds the mapping right-handed, offset and scale
// by s, then offset += T.
int transform_espace(GCO_Espace** espace, const Transform4x3& m, const Transform4x3& u, double s,
                     double mirror);

// Analytic surfaces: the rotate step turns the point and both axes by n's 3x3 part and adds its
// offset row to the point; the scale step multiplies the point and the radii by s (a cone's
// angle stays); the translate step adds the offset to the point.
int rotate_cylinder(const Transform4x3& n, GCO_Cylinder** cylinder);
int scale_cylinder(double s, GCO_Cylinder** cylinder);
int translate_cylinder(const double* offset, GCO_Cylinder** cylinder);
int rotate_cone(const Transform4x3& n, GCO_Cone** cone);
int scale_cone(double s, GCO_Cone** cone);
int translate_cone(const double* offset, GCO_Cone** cone);
int rotate_sphere(const Transform4x3& n, GCO_Sphere** sphere);
int scale_sphere(double s, GCO_Sphere** sphere);
int translate_sphere(const double* offset, GCO_Sphere** sphere);
int rotate_torus(const Transform4x3& n, GCO_Torus** torus);
int scale_torus(double s, GCO_Torus** torus);
int translate_torus(const double* offset, GCO_Torus** torus);
// The three steps of the surface in slot (types 31 to 34) with U, s and T, their results added;
// -1 for another type.
int transform_analytic_surface(GCO_Data* slot, const Transform4x3& m, const Transform4x3& u,
                               double s);

// Facetted solid of kind 0 (plain), 1 (CGR: positions then normals) or 2 (texture: positions,
// normals, texture entries). Positions times s, positions and normals rotated by U (kind 2: the
// first two thirds of the entries), every facet normal rotated, T added to the positions.
int transform_fsol(int kind, const Transform4x3& m, GCO_Fsol** fsol);
int rotate_fsol(const Transform4x3& u, GCO_Fsol** fsol);
int rotate_fsol_points_normals(const Transform4x3& u, GCO_Fsol** fsol);
int translate_fsol(int kind, const double* offset, GCO_Fsol** fsol);
// The mirror step: kind 0 reverses the indices of every facet loop (the count stays first);
// kinds 1 and 2 negate the per-point normals.
int reverse_fsol_facets(GCO_Fsol** fsol, int kind);

// The FACET_POINT rows (241103) of slots[id]: x, y, z through M; u, v kept. 0.
int transform_facet_point_attrs(GCO_Data* slots, int id, const Transform4x3& m);

// A face in the block: a mirror negates dirn and re-sides faces on analytic surfaces
// (reverse_face_sense) and srevs (reverse_face_surface); a scale beyond 1e-6 then scales the
// (u, v) curves of faces on planes (s, s) and on cylinders and cones (s, 1). 0 or -1.
int transform_face(GCO_Block* block, int id, const Transform4x3& m, const Transform4x3& u, double s,
                   double mirror);

// ---- entry points

// The entity of one slot, by entity type; -1 for a type not handled (drawings, views, breps,
// edges, details, dittos, groups...), an empty slot, or a transform refused by split_transform.
int transform_entity(GCO_Data* slot, const Transform4x3& m);
// The ids first .. last - 1 of the block (clamped to it): faces through transform_face, and
// the FACET_POINT rows of surfaces and faces under surf_check. Types not handled, and texts,
// dimensions, cross hatches, constraints, sketches and expressions, count 0. The sum of the
// results; -1 for a refused transform.
int transform_entity_range(GCO_Block* block, int first, int last, const Transform4x3& m);
