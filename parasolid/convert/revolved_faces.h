// The faces and curves of a rotational sweep's B-rep: the surface of revolution and face of a
// profile curve over one angular segment, the planar caps of a closed profile, the discs and
// disc sectors traced by the ends of an open profile, the planar side caps of an open profile's
// partial turn, and the edge curves (profile copies, arcs of profile points, radial lines).
//
// Angles are measured about the axis in the frame of revolution (x from the axis toward the
// profile, z the axis), where the profile itself lies at angle 0. Every record made goes into
// the slot of the conversion block that the caller names.
#pragma once

#include "gco/store/contours.h"
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Conic;
struct GCO_Pcurve;
struct GCO_String;

// The geometry shared by the faces of one sweep: the axis point P and unit direction a, the unit
// profile plane normal n, the radial direction r = unit(a x n), the sweep sign s and the frame of
// revolution (x = -s r, y = s n, z = a).
struct Revolution {
    Vec3 P{}, a{}, n{}, r{};
    int s = 1;
    Vec3 x{}, y{}, z{};
};

// The model's slots that the faces read the profile curves from.
struct Profile_Source {
    GCO_Data* slots = nullptr;
    int count = 0;
};

// Row-vector application of a transform to a point and to a direction.
Vec3 transform_point(const Transform4x3& t, const Vec3& p);
Vec3 transform_direction(const Transform4x3& t, const Vec3& d);

// A copy of profile curve id as an edge curve: carried by t (own position when null); a pcurve
// is rebased on its first pole and, when try_arc, replaced by the circular arc pcurve_to_arc
// finds within 0.001 / units_factor. 0 with the record and its entity type; -1 after
// "Unsupported curve type %d" for a curve that is not an arc conic, a string or a pcurve.
int profile_curve_copy(const Profile_Source& src, int id, const Transform4x3* t, bool try_arc,
                       int* type, void** curve);

// The arc traced by point p over ta .. tb about the axis; null when it cannot be made.
GCO_Conic* revolution_arc(const Revolution& rev, const Vec3& p, double ta, double tb);

// The surface of revolution of profile curve id over ta .. tb and its face (edges: copy at ta,
// arc of the end point, copy at tb, arc of the start point; directions 1, 1, -1, -1; edge id 0
// where a point lies on the axis), in slots surface and surface + 1. 0, or -1 after
// "Unsupported srev generator type %d" or when a record cannot be made.
int make_revolved_face(const Revolution& rev, const Profile_Source& src, int id, double ta,
                       double tb, int brep, int surface, const int* edges, int dirn, GCO_Data* out);

// The cap of a closed profile at the position t carries the contour plane to: the plane and a
// face of the n profile copies (direction 1 each), whose (u,v) curves come from the profile in
// its own position. 0, or -1 (a conic without an exact pcurve, an unsupported curve).
int make_profile_cap_face(const Plane_Frame& contour, const Profile_Source& src, const int* ids,
                          int n, int dirn, int brep, int plane, const int* edges,
                          const Transform4x3& t, GCO_Data* out);

// The full disc traced by end point p on a full turn: two half-circle edges (first half, second
// half), both direction 1. 0, or -1 when a record cannot be made.
int make_end_disc_face(const Revolution& rev, int brep, int plane, const int* edges, int dirn,
                       const Vec3& p, GCO_Data* out);

// The sector traced by end point p over ta .. tb (angles in the plane's own frame): radial line
// at ta, arc, radial line at tb with directions 1, 1, -1. 0, or -1.
int make_end_sector_face(const Revolution& rev, int brep, int plane, const int* edges, int dirn,
                         double ta, double tb, const Vec3& p, GCO_Data* out);

// The side cap of a partial turn of an open profile: the first end's radial line (when e0), the
// n profile copies, the last end's radial line (when e1, direction -1), the axis line. closing:
// the first end's radial line, the last end's, the axis line, in the profile's own position.
// 0, or -1.
int make_open_side_cap_face(const Plane_Frame& contour, const Profile_Source& src, const int* ids,
                            int n, int dirn, int e0, int e1, GCO_String* const* closing, int brep,
                            int plane, const int* edges, const Transform4x3& t, GCO_Data* out);
