// Analytic surfaces (cylinder, cone, sphere, torus) as equivalent surfaces of
// revolution, and the face converters that replace a face's analytic or ruled
// surface by one sized to the face.
//
// Every srev made here turns 0 .. 2 pi about the axis string from the centre
// point P to P + z (z the axis vector), so its v is the analytic v (the angle
// from the reference axis a towards z x a). Generators:
//   cylinder  string P + r a .. P + r a + 5 r z (u 0..1 along it)
//   cone      string from P + r a along (sin alpha a + cos alpha z), length 5
//             or, for a negative half-angle, the distance to the apex (<= 5)
//   sphere    circle of radius r about P in the plane of a and z, -pi/2 .. pi/2
//   torus     circle of radius r about P + R a in that plane
// Sphere and torus keep the analytic u (the circle angle); cylinder and cone
// faces get their uv curves rescaled to the sized generator.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Cylinder;
struct GCO_Cone;
struct GCO_Sphere;
struct GCO_Torus;
struct GCO_Srev;

// 0 with a new srev the caller owns, or -1 (out null). The analytic record
// stays; cone_to_srev zeroes a radius of magnitude below 1e-4 on a cone of
// negative half-angle (its apex case: axis from P + z to P, generator from P
// away from the surface side along the cone). Sphere and torus fail when the
// reference axis and axis vector are parallel within 1e-7.
int cylinder_to_srev(GCO_Cylinder* cylinder, GCO_Srev** out);
int cone_to_srev(GCO_Cone* cone, GCO_Srev** out);
int sphere_to_srev(GCO_Sphere* sphere, GCO_Srev** out);
int torus_to_srev(GCO_Torus* torus, GCO_Srev** out);

// Moves the generator string's end nearer the axis onto the axis line. 0, or
// -1 when the generator is no string, either string is not one two-point
// segment, or the lines do not meet.
int extend_cone_srev_to_apex(GCO_Srev* srev);

// The face's surface slot replaced by its equivalent sized to the face (type
// 9; the rsurface one: a psurface, type 7), the old record freed. 0, or -1
// with the slot unchanged. A face without uv curves gets the full equivalent.
int cylinder_face_to_srev(GCO_Data* slots, int face_id, int surf_id);
int cone_face_to_srev(GCO_Block* block, int face_id, int surf_id);
int sphere_face_to_srev(GCO_Data* slots, int face_id, int surf_id);
int torus_face_to_srev(GCO_Data* slots, int face_id, int surf_id);
int rsurface_face_to_psurface(GCO_Data* slots, int face_id, int surf_id);
