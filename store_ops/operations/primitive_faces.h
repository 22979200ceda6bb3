// Faces of primitive solids built as B-rep: the plane and four-edge face of one side of a
// parallelepiped, the plane and face of a pyramid's base, the ruled surface and face of one
// pyramid side, and the (u,v) curves of strings and pcurves lying in a plane.
//
// The builders only create records: the caller passes the gco ids of the solid, the surface and
// the edges, puts the records into its slots with their entity types and owns them from then on.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Face;
struct GCO_Pcurve;
struct GCO_Plane;
struct GCO_Pprmd;
struct GCO_Psurface;
struct GCO_String;

// The plane through P with axes U and V' (V made perpendicular to U in the plane of U and V) and
// the face of edges 1 to 4 with directions (1, 1, -1, -1) whose (u,v) loop runs (0,0), (Lu,0),
// (Lu + c Lv, s Lv), (c Lv, s Lv); s and c are the sine and cosine of the angle of unit U and V.
// -1 with "  Degenerate plane defined\n" and the three vectors (error channel) when U and V are
// parallel, nothing made.
struct Parallelogram_Face {
    Vec3 origin;
    Vec3 u, v;
    double u_length, v_length;
    int solid_id, surface_id;
    int edge_ids[4];
    int direction;
};
int build_parallelogram_plane_face(const Parallelogram_Face& in, GCO_Plane** plane,
                                   GCO_Face** face);

// The plane of the base (normal x_axis x y_axis of base_plane, not normalised) and its face,
// one edge per base curve (edge_ids[i]) with direction 1; sense is -1 when the apex lies on
// the negative side of the plane, and the face's direction is -sense. Each edge has the (u,v)
// curve of its string or pcurve in the base frame; a curve of another kind (or an id outside
// the model block) leaves its edge without one. 0, or -1 when memory runs out.
int build_pyramid_base_face(const GCO_Pprmd* pyramid, const GCO_Block* model, int solid_id,
                            int surface_id, const int* edge_ids, int* sense, GCO_Plane** plane,
                            GCO_Face** face);

// The ruled surface from one base curve (a string's first two points, or a pcurve) to the apex,
// and its face of four edges with directions (1, 1, 1, -1): along the curve, up its end, along
// the collapsed apex side (edge id 0 allowed), down its start. -1 after "Unsupported curve type
// %d for pyramid\n" (error channel) for another curve type, nothing made.
int build_pyramid_side_face(const GCO_Pprmd* pyramid, const GCO_Data* curve_slot, int solid_id,
                            int surface_id, const int* edge_ids, int direction,
                            GCO_Psurface** surface, GCO_Face** face);

// (u,v) pcurves of a curve lying in the plane through O with axes X and Y: u = (p - O).X,
// v = (p - O).Y. The string's first section becomes a degree-1 pcurve with knots 0 .. n-1 (-1
// for fewer than two points); a pcurve keeps its degree, weights, knots, trim and flags.
int string_to_plane_uv_pcurve(const GCO_String* string, const Vec3& O, const Vec3& X, const Vec3& Y,
                              GCO_Pcurve** out);
int pcurve_to_plane_uv_pcurve(const GCO_Pcurve* pcurve, const Vec3& O, const Vec3& X, const Vec3& Y,
                              GCO_Pcurve** out);

// A face of one domain of n entries with the given edge ids and directions (all +1 when
// directions is null) and no (u,v) curves yet. Null when the record cannot be made.
GCO_Face* one_loop_face(int solid, int surface, int dirn, int n, const int* edge_ids,
                        const int* directions);
