// The per-operand steps of the healing of CSG solids. For each operand of a CSG solid a collect
// step fills one Csg_Operand_Geometry with the planes, points, axes, radii and directions the
// operand holds; the alignment makes those directions agree across the operands; a normalise
// step then writes the aligned directions back into the operand's records and repairs what
// depends on them (plane frames, axis end points, contour curves, limit distances).
//
// Every step takes the block, the operand's gco id, the array of geometries and the operand's
// index in it. Messages go to the info channel unless named errors; "the write status" is
// run_status.write_status, set to RUN_STATUS_FAILED so that the run reports errors.
#pragma once

#include <cstdint>

#include "gco/store/gco_block.h"
#include "geometry/curves/plane_projection.h"
#include "maths/vecmath.h"

struct GCO_Cont_Def;
struct GCO_Pcurve;
struct GCO_Plane;
struct GCO_String;

// The geometry of one operand, zeroed by the driver before the collect step and released with
// free_csg_operand_geometry after the normalise step. An operand whose collect step failed, or
// found it degenerate, is excluded: its counts stay 0 and its normalise step changes nothing.
struct Csg_Operand_Geometry {
    int32_t n_planes;
    int32_t n_points;
    int32_t n_axes;
    int32_t n_radii;
    int32_t n_dirs;
    double* planes; // 7 each: unit normal N, offset d = -N.P, a point P of the plane
    Vec3* points;
    double* axes; // 6 each: a point of the axis, its unit direction
    double* radii;
    Vec3* dirs;       // unit directions (a parallelepiped's edge directions as it holds them)
    int32_t excluded; // 1: left out of the alignment and of its normalise step
};

constexpr int CSG_PLANE_VALUES = 7;
constexpr int CSG_AXIS_VALUES = 6;

// Releases the arrays and zeroes the geometry.
void free_csg_operand_geometry(Csg_Operand_Geometry* g);

// ---- collect steps: 0, or -1 where a cross product fails (the operand is then excluded)

int collect_plane_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int collect_half_space_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
// A brep solid (for a volume primitive, the brep its solid_id names): one plane per planar face;
// a plane origin farther than 5 times its face's (u,v) box diagonal from the box centre moves to
// the centre and the face's edge curves are made again.
int collect_brep_plane_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int collect_sphere_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int collect_parallelepiped_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int collect_cylinder_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int collect_cone_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int collect_torus_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int collect_vase_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int collect_prism_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int collect_pyramid_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int collect_close_solid_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int collect_projection_geometry(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);

// ---- normalise steps: 0, or -1 where a plane frame cannot be made again (plane entity, half
// space, brep)

int normalise_plane_entity(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int normalise_half_space_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int normalise_brep_planes(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int normalise_cylinder_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int normalise_cone_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int normalise_vase_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int normalise_prism_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int normalise_pyramid_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int normalise_projection_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);
int normalise_offset_primitive(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);

// ---- shared helpers

// The mean of one point per curve (a conic's start, a string's first point, a pcurve's first
// pole) moved into the plane (origin, x, y), and the largest distance from it to the points.
// -1 without curves, for a degenerate plane, or after "Error in curve point calc for type %d\n"
// (error channel) for a curve of another kind (or an id outside the block).
int contour_def_centre(const GCO_Block* block, const GCO_Cont_Def* def, const Vec3& origin,
                       const Vec3& x, const Vec3& y, Vec3* centre, double* size);
int prism_contour_centre(const GCO_Block* block, int id, Vec3* centre, double* size);
int curve_list_centre(const GCO_Block* block, int n, const int32_t* ids, const Vec3& origin,
                      const Vec3& x, const Vec3& y, Vec3* centre, double* size);

// Projects every string and pcurve of the curves into the plane (origin, x, y); a conic is
// refused ("Error in projection of conic\n") and another kind too ("Error in projection of curce
// type %d\n"), both on the error channel. 0 when every curve was projected, else non-zero (the
// others are projected all the same).
int flatten_contour_def_curves(GCO_Block* block, const GCO_Cont_Def* def, const Vec3& origin,
                               const Vec3& x, const Vec3& y);
int flatten_prism_contour(GCO_Block* block, int id);
int flatten_curve_list(GCO_Block* block, int n, const int32_t* ids, const Vec3& origin,
                       const Vec3& x, const Vec3& y);

// project_string_onto_plane and project_pcurve_onto_plane: geometry/curves/plane_projection.h.

// The side of the (u,v) box (umin, vmin, umax, vmax) that every control point of the edge's
// (u,v) curve lies on within t: 1 v = vmin, 2 v = vmax, 3 u = umin, 4 u = umax, tried in that
// order; 0 for none; 1 for a curve without control points.
int uv_curve_box_side(const GCO_Pcurve* pcurve, const UvBox& box, double t);
