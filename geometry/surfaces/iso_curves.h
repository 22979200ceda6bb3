// Iso-parameter curves of surfaces: the curve along which one surface
// parameter keeps a given value, as a new curve record that the caller owns
// (entity type 2 conic, 3 string or 6 pcurve).
//
// direction 1 holds u (the curve runs in v); any other value holds v.
// normalised 1: the value is a fraction of the surface's range in that
// direction; otherwise it is the surface's own parameter. Results: 0, or -1
// with nothing returned (also when the record cannot be made).
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Cone;
struct GCO_Cylinder;
struct GCO_Pcurve;
struct GCO_Psurface;
struct GCO_Sphere;
struct GCO_Srev;
struct GCO_Tcyl;
struct GCO_Torus;

// By the entity type of the slot: psurface, tcyl, srev, rsurface (through its
// psurface form; a straight ruling in direction 1 comes back as a string),
// cylinder, cone, sphere, torus. -1 for any other type, the plane included.
int extract_iso_curve(GCO_Data* slots, int id, int direction, double value, int normalised,
                      int* type, void** curve);

// Kind n to extract_nsurface_iso_curve, kinds s and z to
// extract_bsurface_iso_curve, -1 for another kind.
int extract_psurface_iso_curve(GCO_Psurface* ps, int direction, double value, int normalised,
                               GCO_Pcurve** out);
// Any kind, on its own knots (kind n) or the uniform ones; a held value
// within 1e-7 of the range from an end copies that boundary column or row.
// The pcurve is re-based on its first pole.
int extract_nsurface_iso_curve(GCO_Psurface* ps, int direction, double value, int normalised,
                               GCO_Pcurve** out);
// Kinds s and z on uniform knots; poles keep the psurface origin.
int extract_bsurface_iso_curve(GCO_Psurface* ps, int direction, double value, int normalised,
                               GCO_Pcurve** out);

int extract_srev_iso_curve(GCO_Srev* srev, int direction, double value, int normalised, int* type,
                           void** curve);
int extract_tcyl_iso_curve(GCO_Tcyl* tcyl, int direction, double value, int normalised, int* type,
                           void** curve);
int extract_cylinder_iso_curve(GCO_Cylinder* cyl, int direction, double value, int normalised,
                               int* type, void** curve);
int extract_cone_iso_curve(GCO_Cone* cone, int direction, double value, int normalised, int* type,
                           void** curve);
int extract_sphere_iso_curve(GCO_Sphere* sphere, int direction, double value, int normalised,
                             int* type, void** curve);
int extract_torus_iso_curve(GCO_Torus* torus, int direction, double value, int normalised,
                            int* type, void** curve);

// Whether a (u, v) pcurve (pole x = u, y = v) is iso-parametric: kind 1
// constant u, 2 constant v (every pole within 1e-5 of the first in that
// coordinate; when both hold, the last pole's differences decide), 0 none.
// value, start and end (origin added) are written for kinds 1 and 2 only.
void check_isoparametric_pcurve(const GCO_Pcurve* pc, int* kind, double* value, double* start,
                                double* end);
