// ZID surfaces into kernel surfaces, each kind as close to its own definition as the kernel
// allows: analytic kinds stay analytic, surfaces of revolution and tabulated cylinders are swept
// from their generators, ruled surfaces lofted between their two curves, psurfaces pass their
// net and knots. Lengths are divided by scale_factor; the kernel's model space is the cube of
// +-500 about the origin. Every builder reports its failure once and returns -1.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Cone;
struct GCO_Cylinder;
struct GCO_Plane;
struct GCO_Psurface;
struct GCO_Rsurface;
struct GCO_Sphere;
struct GCO_Srev;
struct GCO_Tcyl;
struct GCO_Torus;

// Half the side of the kernel's model space, in kernel units.
constexpr double PS_MODEL_SPACE = 500.0;

// The surface of the slot by its entity type; the kind name ("psurf", "tcyl", "srev", "rsurf",
// "plane", "cylinder", "cone", "sphere", "torus", " " for another type) is given in every case.
// 0, -1 after a reported failure, or the entity type after "Error in creation of unsupported
// surface type %d\n".
int create_ps_surface(GCO_Data* slot, const char** kind_name, int* tag);

// CRPLSU at org, or, when org lies outside the model space, at the plane's point nearest the
// model origin (911 "Error %d in creation of plane - origin is outside modeller space \n" when
// that lies outside too).
int create_ps_plane(const GCO_Plane* plane, int* tag);
// CRCYSU on the centre line; a point outside the model space is replaced by the foot of the
// model origin on the line (911 "Error %d in creation of cylinder - origin is outside modeller
// space \n" when still outside).
int create_ps_cylinder(const GCO_Cylinder* cylinder, int* tag);
// CRCOSU with minus the cone angle.
int create_ps_cone(const GCO_Cone* cone, int* tag);
int create_ps_sphere(const GCO_Sphere* sphere, int* tag);
int create_ps_torus(const GCO_Torus* torus, int* tag);

// The generator swept about the axis (CRSIPS). The record is changed on the way: the generator
// snapped onto the axis, its range and the angle range widened by 0.1% where open, a string
// generator turned into a pcurve, a start angle below 1e-7 stored as 0.
int create_ps_srev_surface(GCO_Srev* srev, int* tag);
// The generator moved to the directrix and swept along it (CRSEPS).
int create_ps_tcyl_surface(GCO_Tcyl* tcyl, int* tag);
// Ruled between the two generators (CRLFPS, option 13711 value 0).
int create_ps_ruled_surface(GCO_Rsurface* rsurface, int* tag);
// A psurface: the surface-of-revolution route first (kind n with an interior knot of full
// multiplicity that psurface_to_srev recognises within 1e-5 mm), else create_ps_bspline_surface.
int create_ps_psurface(GCO_Psurface* psurface, int* tag);
// CRBSPS of the psurface's net (v outer, u inner, scaled) and clamped knots.
int create_ps_bspline_surface(const GCO_Psurface* psurface, int* tag);
// True when the psurface is of kind n with an interior distinct knot whose multiplicity is the
// degree in its direction (the surface-of-revolution route is tried only then).
bool psurface_has_full_interior_knot(const GCO_Psurface* psurface);
