// Contour-based CSG primitives: the prism (a contour swept along a vector
// between two limiting planes), the pyramid (a contour joined to an apex) and
// the pipe (a circular section swept along a path of curves). Each makes its
// contour curves from *next on and its psol last (the block grows as needed).
#pragma once

#include <vector>

#include "maths/vecmath.h"

struct GCO_Block;

// The characteristics of sub-record 14 in host doubles, the curve lists from
// the entry's links. status 0, 1991, 1992, 1999, or 1889 when a field or a
// curve link lies beyond its record.
void get_prism_data_v4(int model, int primitive, int* domains, std::vector<int>* counts,
                       std::vector<int>* curves, double sweep[3], double start[9], double end[9],
                       int* status);
void get_pyramid_data_v4(int model, int primitive, int* count, std::vector<int>* curves,
                         double apex[3], int* status);
void get_pipe_data_v4(int model, int primitive, int* count, std::vector<int>* curves,
                      double* radius, int* facets, int* status);

// The limiting frames turned and aligned with the contour frame (12 doubles
// each), the extents along the sweep direction (turned to the contour
// normal's side), the start never beyond the end. 0, or -1 with "Sweep
// vector in plane of contour\n".
int prism_extents(const double contour[12], double start[12], double end[12], Vec3* direction,
                  double extents[2], int* parallel);

void read_prism_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                         const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                         int* status);
void read_pyramid_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                           const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                           int* status);
void read_pipe_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                        const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                        int* status);
