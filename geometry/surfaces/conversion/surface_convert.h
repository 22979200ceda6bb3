// Conversions between surface kinds: recognition of planes and surfaces of
// revolution in psurface data (with the axis snapped to a psurface's poles),
// analytic forms of surfaces of revolution, and
// psurface approximations of swept surfaces. Every conversion creates a new
// record owned by the caller and leaves its input as it was; a recognition
// returns -1 silently when the surface is not of the target form.
#pragma once

struct GCO_Plane;
struct GCO_Psurface;
struct GCO_Srev;
struct GCO_Tcyl;

// A plane through a flat psurface within tol: a bilinear 2 x 2 patch from its
// edges, any other net by psurface_planarity_to_plane. 0 or -1.
int psurface_to_plane(GCO_Psurface* ps, GCO_Plane** out, double tol);
// The least-squares plane of the poles, else a plane from the net's own
// directions; every pole within t of it. 0 or -1.
int psurface_planarity_to_plane(GCO_Psurface* ps, GCO_Plane** out, double t);
// The least-squares plane alone; -1 when the normal cannot be pinned or a
// pole lies farther than t from the plane.
int test_psurface_planar(GCO_Psurface* ps, GCO_Plane** out, double t);

// The plane of a tcyl whose generator and directrix are both straight
// two-point strings: through the generator's start, u along the generator.
// 0 with *out new, or -1.
int tcylinder_to_plane(const GCO_Tcyl* tcyl, GCO_Plane** out);

// Psurface of a srev: the generator within tol along u, the revolution along
// v. 0, or -1 when the generator cannot be converted.
int srev_to_psurface(GCO_Srev* srev, double tol, GCO_Psurface** out);
// Psurface of a tcyl: the generator (within tol, or fitted at degree 11 by
// the exact form) along u, the directrix as a linear v direction. 0, or -1
// for an unconvertible generator or a directrix that is not one two-point
// section ("Tcyl unsupported directrix definition nsegs %d nlocs %d\n" on the
// screen).
int tcyl_to_psurface(GCO_Tcyl* tcyl, double tol, GCO_Psurface** out);
int tcyl_to_psurface_exact(GCO_Tcyl* tcyl, GCO_Psurface** out);

// A srev from a psurface whose iso-curves in one direction are coaxial arcs
// of one sweep. 0 or -1.
int psurface_to_srev(GCO_Psurface* ps, GCO_Srev** out, double tol);

// The analytic form of a srev with an arc generator (sphere 33, torus 34) or
// a two-point line generator (cylinder 31, cone 32). sense -1: a face on the
// surface must be reversed. 0, or -1 (record null, type 0).
int srev_to_analytic(GCO_Srev* srev, double tol, void** out, int* type, int* sense);

// Moves the axis (point, unit direction) onto the degenerate sides of the
// psurface within tol. pole_params: (u, v) of the start pole, then of the end
// pole. 0, or -1 when a pole is off the axis or the pole-to-pole line is not
// parallel to it.
int snap_axis_to_poles(GCO_Psurface* psurface, double tol, int u_code, int v_code,
                       double* axis_point, double* axis_dir, const double* pole_params);
