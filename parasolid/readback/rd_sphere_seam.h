// Faces on spheres turned off the surface's seam: the sphere's frame (or the psurface that is a
// sphere) is turned about its axis to the middle of the face and tilted a little, so that a face
// touching a pole side no longer straddles the seam.
#pragma once

#include "gco/store/gco_block.h"
#include "gco/store/surface_records.h"

// The sphere's x direction turned about its axis by angle, then x direction and axis tilted
// together by 0.05 x u_range.
void rotate_sphere_frame(GCO_Sphere* sphere, double angle, double u_range);
// A psurface closed in v and degenerate at both u ends that is a sphere (within 0.001 /
// units_factor) turned as rotate_sphere_frame turns that sphere; any other psurface, or a failure,
// leaves it unchanged.
void rotate_sphere_like_psurface(GCO_Psurface* psurface, double angle, double u_range);
// The face's sphere (or spherical psurface) turned when the face covers at most 0.9 of either
// parameter range and touches the low or high u side. Always 0.
int rotate_sphere_face_seam(int face_id, GCO_Block* block);
