// Tangency tests between surfaces of different kinds (a srev and a plane, a
// tcyl and a srev, two tcyls with different generators, two srevs whose axes
// are not parallel): whether the two surfaces touch along a line or a circle,
// and the parameter of the contact on each. All distances are compared with
// the caller's tolerance x. Nothing is changed; every failing step
// (projection, nearest point, unit cross product) gives the code for no
// contact. p1 and p2 belong to the first and second surface argument; an
// output a code does not name is left unset.
//
// Parameters: on a srev u runs along the generator and v is the angle; on a
// tcyl u runs along the generator and v along the direction.
#pragma once

#include "gco/store/gco_block.h"
#include "gco/store/surface_records.h"

enum Srev_Plane_Contact {
    SREV_PLANE_NONE = 0,
    SREV_PLANE_MERIDIAN = 1, // along a meridian line; p the srev's v
    SREV_PLANE_CIRCLE = 2    // along a parallel circle; p the srev's u
};

enum Tcyl_Plane_Contact {
    TCYL_PLANE_DEGENERATE = -1, // no direction or no plane normal
    TCYL_PLANE_NONE = 0,
    TCYL_PLANE_RULING = 1 // the rulings lie in the plane; p the tcyl's u
};

// Codes of compare_tcyl_srev and the relations it calls.
enum Tcyl_Srev_Code {
    TCYL_SREV_NONE = 0,
    TCYL_SREV_SAME_CYLINDER = 1, // T and S the same circular cylinder
    TCYL_SREV_COAXIAL = 2,       // contact circle of a coaxial cylinder
    TCYL_SREV_AXIAL_LINE = 3,    // line contact parallel to S's axis
    TCYL_SREV_FLAT_ALONG = 4,    // a strip along a cone's generator
    TCYL_SREV_TOUCH = 5,         // a sphere-like srev inside, or a strip on a torus circle
    TCYL_SREV_FLAT_ACROSS = 6,   // a strip touching a cone across its generator
    TCYL_SREV_THREADED = 7       // a torus-like srev threaded by the cylinder
};

enum Tcyl_Pair_Code {
    TCYL_PAIR_NONE = 0,
    TCYL_PAIR_SHARED_RULING = 4,
    TCYL_PAIR_CIRCLE_ON_FLAT = 5, // also tcyl_ruling_match's match
    TCYL_PAIR_FLAT_SECOND = 6,    // the second tcyl's plane through an end of the first's generator
    TCYL_PAIR_FLAT_FIRST = 7      // the first tcyl's plane through an end of the second's
};

enum Srev_Pair_Contact {
    SREV_PAIR_NONE = 0,
    SREV_PAIR_TORUS = 5,      // torus-like contact
    SREV_PAIR_SPHERE = 6,     // sphere-like, or axes parallel
    SREV_PAIR_SPHERE_SKEW = 7 // a sphere in a cone or cylinder, axes not parallel
};

int srev_plane_tangency(GCO_Srev* s, const GCO_Plane* plane, double x, double* p);
// v1, v2: gco ids of the edge's vertices.
int tcyl_plane_tangency(GCO_Tcyl* t, const GCO_Plane* plane, double x, GCO_Block* block, int v1,
                        int v2, double* p);

int compare_tcyl_srev(GCO_Tcyl* t, GCO_Srev* s, double x, double* p1, double* p2);
int tcyl_srev_line_relation(GCO_Tcyl* t, GCO_Srev* s, double x, double* p1, double* p2);
int tcyl_srev_circle_relation(GCO_Tcyl* t, GCO_Srev* s, double x, double* p1, double* p2);
int flat_tcyl_circle_srev_relation(GCO_Tcyl* t, GCO_Srev* s, double x, double* p2);
int flat_tcyl_line_srev_relation(GCO_Tcyl* t, GCO_Srev* s, double x, double* p1, double* p2);

int tcyl_pair_tangency(GCO_Tcyl* t1, GCO_Tcyl* t2, double x, double* p1, double* p2);
// TCYL_PAIR_CIRCLE_ON_FLAT when the ruling of t2 at generator parameter u2
// passes within x of t1's generator point at u1 (directions parallel).
int tcyl_ruling_match(GCO_Tcyl* t1, GCO_Tcyl* t2, double x, double u1, double u2);

// One srev with a circular generator, the other with a line generator.
int srev_circle_line_relation(GCO_Srev* s1, GCO_Srev* s2, double x, double* p1, double* p2);
