// A projection primitive (a face swept along a vector onto a target plane) as a B-rep solid in a
// conversion block (gco/store/conversion/conversion_block.h). With T the face's real edges, F of them
// needing a side face and V starting off the plane, the block has 3T + 4F + 3V + 5 slots:
//   0 brep; 1, 2 the face's surface and the top face; 3, 4 the target plane and the base face;
//   5 + 2s, 6 + 2s side face s; E = 2F + 5: top edges, base edges, vertical edges;
//   C = E + T + F + V: their curves in the same order; P = C + T + F + V: top vertices, then
//   base vertices.
// Before building, the primitive's vectors and the face's geometry are tidied in the caller's
// model (exact zeros, unit vectors, straight or planar edge curves, no folded-back curve ends).
#pragma once

#include "gco/store/contours.h"
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Face;
struct GCO_Pcurve;
struct GCO_Plane;
struct GCO_Pproj;
struct GCO_Psurface;
struct GCO_String;

// The entry: the primitive's slot (a psol of a projection) and the model's slots. 0 with the new
// block, or -1 after its message ("Project primitive - surface not yet supported", "Project
// primitive - unsupported projection entity type %d", "Projection vector and plane are
// parallel", "Projection direction altered sides - invalid projection", ...) with nothing handed
// back.
int projection_to_brep(const GCO_Data* primitive, GCO_Data* slots, int num_slots, GCO_Data** out,
                       int* count);

// ---- preparation of the caller's model

// Components below tol become 0 (unless all three are: -1, unchanged); a length within tol of 1
// becomes exactly 1.
int tidy_unit_vector(Vec3* v, double tol);
// The vector and both axes of the target plane.
void tidy_projection_vectors(GCO_Pproj* proj, double tol);
// Ends of the net's first and last rows and columns whose neighbour lies behind them, seen
// along W, mirrored in front within tol; beyond tol "Warning for project surface edge -
// reentrant at" and the point.
void fix_reentrant_psurface_edges(GCO_Psurface* ps, const Vec3& W, double tol);
// The same for both ends of the face's edge pcurves ("Warning for project primitive edge curve
// - reentrant at").
void fix_reentrant_edge_curves(GCO_Data* slots, int num_slots, const GCO_Face* face, const Vec3& W,
                               double tol);
// Edge pcurves (and the psurface's boundary rows and columns) within 0.01 / units_factor of a
// line or a plane are put on it exactly; a psurface side shorter than that collapses. 0.
int flatten_planar_face_curves(GCO_Data* slots, int num_slots, int face_id);
int flatten_psurface_boundary(GCO_Psurface* ps, double tol);

// ---- caps, side faces and projected curves

// A curve's points moved along W onto the plane (origin O, axes A and B, normal N), taken in
// edge order (reversed for a direction below 1; for a string, 0 or below): the (u,v) pcurve in
// the plane's frame and, when want_3d, the moved curve (a one-section string, or a pcurve with
// the curve's degree, knots in edge order, weights and flags). 0.
int project_string_to_plane(const GCO_String* s, int a, const Vec3& O, const Vec3& A, const Vec3& B,
                            const Vec3& N, const Vec3& W, bool want_3d, GCO_Pcurve** uv,
                            GCO_String** out_3d);
int project_pcurve_to_plane(const GCO_Pcurve* pc, int a, const Vec3& O, const Vec3& A,
                            const Vec3& B, const Vec3& N, const Vec3& W, bool want_3d,
                            GCO_Pcurve** uv, GCO_Pcurve** out_3d);

// The side face of one edge: its curve, its projection (stored in the edge curve's own order),
// the edge's direction a in the face, the surface slot, the face's dirn and the edge ids q1..q4
// (0 where absent). The plane builders decline with -1 when the edge and its projection do not
// lie in one plane; the psurface builders build the ruled surface between them.
struct Side_Face_Request {
    int a = 1;
    int surface_slot = 0;
    int dirn = 1;
    int q[4] = {0, 0, 0, 0};
};
int make_side_plane_pcurve(const GCO_Pcurve* edge, const GCO_Pcurve* proj,
                           const Side_Face_Request& r, GCO_Plane** surface, GCO_Face** face);
int make_side_plane_string(const GCO_String* edge, const GCO_String* proj,
                           const Side_Face_Request& r, GCO_Plane** surface, GCO_Face** face);
int make_side_psurface_pcurve(const GCO_Pcurve* edge, const GCO_Pcurve* proj,
                              const Side_Face_Request& r, GCO_Psurface** surface, GCO_Face** face);
int make_side_psurface_string(const GCO_String* edge, const GCO_String* proj,
                              const Side_Face_Request& r, GCO_Psurface** surface, GCO_Face** face);
