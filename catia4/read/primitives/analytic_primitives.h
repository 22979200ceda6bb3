// The CSG primitives whose shape is a few numbers: the parallelepiped, the
// sphere, the cylinder, the cone and the torus (placed by trasfc alone), and
// the split plane (placed by traspa, then trasfc).
//
// Every reader fills slots from *next on (the block grows as needed, so the
// caller fetches block->gco_data again) and leaves the primitive in the last
// slot it fills; ier 0, or the status of the failure.
#pragma once

#include "maths/vecmath.h"

struct GCO_Block;

// The data routines of sub-record 14 (found along the primitive's chain):
// each value an 8-byte model double. ier 0, 1991, 1992, 1999, or 1889 when
// the sub-record is too short for the fields or an edge of the cuboid has no
// length.
void get_cuboid_data_v4(int primitive, unsigned char corner[24], unsigned char e1[24],
                        unsigned char e2[24], unsigned char e3[24], unsigned char lengths[24],
                        unsigned char extra[8], int* ier);
void get_sphere_data_v4(int primitive, unsigned char centre[24], unsigned char second_radius[8],
                        unsigned char radius[8], int* ier);
void get_cylinder_data_v4(int primitive, unsigned char p1[24], unsigned char p2[24],
                          unsigned char inner_radius[8], unsigned char radius[8], int* ier);
void get_cone_data_v4(int primitive, unsigned char p1[24], unsigned char p2[24],
                      unsigned char r1[8], unsigned char r2[8], int* ier);
void get_torus_data_v4(int primitive, unsigned char centre[24], unsigned char axis[24],
                       unsigned char major[8], unsigned char minor[8], int* ier);
// The plane block (nine model doubles), its second axis negated when the
// split flag is -1.
void get_split_plane_data_v4(int primitive, unsigned char block[72], int* ier);

void read_cuboid_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                          GCO_Block* block, int* next, int* ier);
void read_sphere_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                          GCO_Block* block, int* next, int* ier);
void read_cylinder_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                            GCO_Block* block, int* next, int* ier);
void read_cone_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                        GCO_Block* block, int* next, int* ier);
void read_torus_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                         GCO_Block* block, int* next, int* ier);
void read_split_plane_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                               const Transform4x3& traspa, GCO_Block* block, int* next, int* ier);
