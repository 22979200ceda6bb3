// The planar faces that the kernel's sweep methods turn into solids: a contour's curves and their
// start points made in the kernel, a face bounded by them on the contour's plane (built from a
// topology table), or a minimum body with the contour scribed on it and its face given the plane.
// A contour is one contour solid of a profile: its domains are rings of curve gco ids, the first
// the outer boundary. Lengths go to the kernel divided by scale_factor.
#pragma once

#include <vector>

#include "gco/store/contours.h"
#include "gco/store/gco_block.h"

struct GCO_Pcurve;
struct GCO_String;

// The rings of a contour: every curve id ring after ring, and each ring's number of curves.
struct Ps_Contour_Rings {
    std::vector<int> ids;
    std::vector<int> sizes;
};
Ps_Contour_Rings contour_rings(const GCO_Cont_Sol* contour);

// A minimum body (CRMINO) and its vertex. 0, or -1 after "Error %d in creation of minimum
// body\n".
int create_ps_minimum_body(int* body, int* vertex);

// The kernel curve of a contour curve: a pcurve that is a circular arc within 0.01 mm becomes its
// circle, anything else goes through create_ps_curve. 0, or the builder's failure.
int create_ps_contour_curve(GCO_Block* block, int id, int* tag);
// Per curve its kernel curve and a kernel point at its start. 0, or -1 after "Error in creation
// of curve id %d for contour face\n", "Error in evaluation of vertex for curve id %d for contour
// face\n" or "Error in creation of vertex for curve id %d for contour face\n".
int create_ps_contour_curves(const int* ids, int n, GCO_Block* block, int* curves, int* points);

// The contour face on the plane from the curves and start points, ring after ring: a sheet of
// the face and a rubber face (CRTOBY, body type 15202), the rubber face pierced, the plane, the
// curves and the points attached. Unless nocheck is on the body is checked and any fault fails
// it. 0 with *body, or -1 after the failing step's message.
int build_ps_planar_face(const int* curves, const int* points, const int* ring_sizes, int nrings,
                         const Plane_Frame& plane, int* body);

// The planar face of a whole contour (linear sweeps, method 1).
int create_ps_contour_face(const GCO_Cont_Sol* contour, const Plane_Frame& plane, GCO_Block* block,
                           int* body);

// The kernel curve a contour curve is scribed with: straight pcurves become lines, circular ones
// circles, conics too large for the kernel (radius above 10000 scale_factor) their exact
// B-spline (or line), the rest through create_ps_curve. 0, or the builder's failure.
int create_ps_scribe_curve(GCO_Block* block, int id, int* tag);
// A line through the pcurve's first point (its origin added) towards its second.
int create_ps_line_from_pcurve(const GCO_Pcurve* pcurve, int* tag);
// A line through the string's first segment, reversed for a negative sense.
int create_ps_line_from_string(const GCO_String* string, int sense, int* tag);
// Each curve in order scribed onto the body between its end points. 0, or the failing code
// ("Error - contour self intersects\n" for a scribe that crosses an edge or a vertex, 942 or
// 943).
int scribe_contour_curves(int body, const int* ids, int n, GCO_Block* block);
// A minimum body with one ring scribed on it. 0, or -1 after "Error in creation of contour
// face\n".
int create_ps_contour_body(const int* ids, int n, GCO_Block* block, int* body);

// The faces of the body's first shell (IDCOEN), empty when it has none.
std::vector<int> first_shell_faces(int body);
// The number of faults the body's check (CHCKEN) finds and the first one's token in *first; -1
// when the check fails. The check's lists are deleted.
int count_body_faults(int body, int* first);

// The face of the body's first shell that has no surface yet takes the plane. 0, or -1 after
// the failing step's message ("Error %d in attaching plane to rubber face\n").
int attach_plane_to_contour_body(int body, const Plane_Frame& plane);

// One-ring contours for the kernel's second method: the ring scribed on a minimum body and its
// face given the plane, then checked ("%d CHCKEN Error(s) on prism face , 1st is %d\n", write
// status 1: the body is kept). 0 with *body, or -1.
int create_ps_prism_face(const GCO_Cont_Sol* contour, const Plane_Frame& plane, GCO_Block* block,
                         int* body);

// The axis of a rotational sweep in model units.
struct Ps_Sweep_Axis {
    Vec3 point;
    Vec3 direction; // unit
};

// Rotational sweeps, method 1: the planar face of the contour; an open profile (closure flag 0)
// is closed by lines from its ends to their feet on the axis (where an end lies more than
// 0.01 mm off it) and along the axis between the feet.
int create_ps_revolution_face(const GCO_Cont_Sol* contour, const Plane_Frame& plane,
                              const Ps_Sweep_Axis& axis, GCO_Block* block, int* body);
// Rotational sweeps, method 2 (one ring): the ring scribed on a minimum body; an open profile
// swept less than a full turn is closed to the axis first (close_vase_profile, ends more than
// 1e-6 off it); an open profile swept a full turn, or a closure flag other than 0 and 1, comes
// back as it is scribed; otherwise its face takes the plane and is checked ("vase face has %d
// errors\n"). 0 with *body, or -1.
int create_ps_vase_face(const GCO_Cont_Sol* contour, const Plane_Frame& plane,
                        const Ps_Sweep_Axis& axis, double sweep_angle, GCO_Block* block, int* body);
// The closing lines of an open profile from its last end to its first through the axis, scribed
// onto the body; ends within min_distance of the axis need no line of their own. 0 or -1.
int close_vase_profile(int body, const Vec3& first, const Vec3& last, const Ps_Sweep_Axis& axis,
                       double min_distance);
