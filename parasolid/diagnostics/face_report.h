// The face structure report: one ZID face told in the progress file with its surface, loops of
// (u,v) curves and the 3D edges, curves and vertices behind every loop entry, with the checks that
// tell why a face may fail to become a kernel face. A line that begins with "*" reports a
// suspected defect. The report reads the model and never changes it, apart from the rational flag
// that a pcurve with all weights equal loses (pcurve_checks.h). Lines go to the info channel; the
// spike checks write straight into the progress file.
//
// Every gco id the face leads to is checked against the slot count before it is followed: an id
// outside the block is reported as the slot it names would be when empty.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Face;
struct GCO_Plane;
struct GCO_Sphere;

// Optional sections of the report, by mode.
enum Face_Report_Mode {
    FACE_REPORT_PLAIN = 0,
    FACE_REPORT_DETAILS = 1,     // plane and sphere frames, psurface and pcurve structure reports
    FACE_REPORT_POINTS = 2,      // the 20-point listings of every entry
    FACE_REPORT_BOTH = 3,        // both of the above
    FACE_REPORT_CHECK_POINTS = 4 // the listing of the face's surface check points
};

// The report of one face. With a gco id of 0 or more the face is that slot's record (face is
// ignored); with a negative one the given record is reported without names or surface check
// data. A tolerance of 0 becomes 0.0025 in a millimetre model and 0.0001 otherwise. Returns 0.
int dump_gco_face_structure(GCO_Data* slots, int num_slots, int face_id, GCO_Face* face, int mode,
                            double tolerance);

// "  Plane coeffs = (%f, %f, %f, %f)", its origin, u and v vectors and an empty line.
void dump_plane_details(const GCO_Plane* plane);
// Radius, centre and the frame of the reference axis, the axis crossed with it and the axis.
void dump_sphere_details(const GCO_Sphere* sphere);

// Where the surface points along an entry's (u,v) curve lie farthest from its 3D edge curve.
struct Edge_Curve_Deviation {
    double deviation;        // the largest distance of a surface point from the 3D curve
    Vec3 edge_point;         // its projection onto the 3D curve
    double param_2d;         // the sample's normalised parameter on the (u,v) curve
    double param_3d;         // the projection's parameter on the 3D curve
    double surface_distance; // the distance of edge_point from the surface
    double uv[2];            // edge_point projected onto the surface
    Vec3 surface_point;
};

// Where an entry's 3D edge curve lies farthest from the surface.
struct Edge_Surface_Deviation {
    Vec3 edge_point; // the sample point of the 3D curve
    double param;    // its normalised parameter
    double deviation;
    double uv[2]; // its projection onto the surface
    Vec3 surface_point;
};

// Both measures take the entry's 3D curve as a pcurve (a conic through its exact form, a string
// through its degree-1 form, released afterwards) and sample it by its knot spans. 0; -1 when an
// evaluation, projection or conversion fails (or the curve is of another kind); -2 when the entry
// has no (u,v) curve (first) or no edge (second).
int edge_deviation_from_surface_curve(GCO_Data* slots, int num_slots, const GCO_Face* face,
                                      int entry, double tolerance, Edge_Curve_Deviation* out);
int edge_deviation_from_surface(GCO_Data* slots, int num_slots, const GCO_Face* face, int entry,
                                double tolerance, Edge_Surface_Deviation* out);
