// Face surfaces read back: every face gets a surface slot of its own, approximated as a B-spline
// (fitted to the face, or over a (u,v) box of the surface) or read natively (planes always;
// cylinders, cones, spheres and tori when read_nurbs is off). The B-spline data is repaired on
// the way: periodic data unwrapped, knots clamped to the valid range, surplus knots removed,
// spheres extended to their poles, closed directions made exactly closed.
#pragma once

#include "gco/store/gco_block.h"
#include "gco/store/surface_records.h"

// The face's surface into slot *next (advanced by one on success); *face_sense receives the
// sense of the ZID face against the ZID surface (1 or -1). type: the kernel's surface type of the
// face. 0 or -1.
int rd_face_surface(int face, int type, GCO_Data* slots, int* next, int* face_sense);

// A kernel surface natively; *surface_sense receives OUTSUR's sense flag. 0 or -1.
int rd_surface(int surface, GCO_Data* slots, int* next, int* surface_sense);
int rd_plane(int surface, const double point[3], const double normal[3], GCO_Data* slots,
             int* next);
int rd_cylinder(int surface, const double point[3], const double axis[3], double radius,
                GCO_Data* slots, int* next);
int rd_cone(int surface, const double point[3], const double axis[3], double radius,
            double half_angle, GCO_Data* slots, int* next);
int rd_sphere(int surface, const double centre[3], double radius, GCO_Data* slots, int* next);
int rd_torus(int surface, const double centre[3], const double axis[3], double major_radius,
             double minor_radius, GCO_Data* slots, int* next);
int rd_bsurface(int surface, GCO_Data* slots, int* next);

// Periodic control nets (4 doubles a point, nrows rows of ncols) widened in place by the first
// degree columns (rows); the knots of one period (ncols + 1, nrows + 1 values) widened by a
// period on both sides. The buffers have room for the added points and knots.
void unwrap_periodic_u(double* points, double* knots, int nrows, int* ncols, int degree);
void unwrap_periodic_v(double* points, double* knots, int* nrows, int ncols, int degree);

// Interior knots of more than degree copies lose the surplus where the control points beside
// them agree within tol. 0, or -1 when the surface is really discontinuous at a knot (nothing
// changed then).
int check_psurface_multiple_knots(GCO_Psurface* psurface, double tol);

// A psurface of revolution approximated up to a pole and not beyond is extended in u to that
// pole and its pole side collapsed. 0 when extended, -1 when left as it was.
int extend_sphere_psurface_to_poles(GCO_Psurface* psurface);
