// Relations the ordering sets before its local sweeps: psurface faces after
// their non-psurface neighbours (and between two psurfaces the one whose
// edge lies on a side of its patch second), and fillet blocks (a srev with a
// circular generator of radius r, the tcyls and srevs that continue it at
// that radius, the flat faces they run into and the faces of the same
// profile): one radius for the whole block, the block's faces ordered among
// themselves and against the flat faces, and type 12 or 13 entries between
// parallel or perpendicular flat faces. A block with no fillet link goes to
// the annulus ordering. Traces go through the debug channel.
#pragma once

#include <vector>

#include "fixer/constraints/surface_constraints.h"
#include "gco/store/gco_block.h"

void order_psurf_constraints(GCO_Block* block, surface_constraints* records, int f);

// order_fillet_block for every srev member that has a type 10 or 11 entry
// and nothing before it yet. 0, or -1 when one failed.
int check_fillet_blocks(GCO_Block* block, surface_constraints* records, const int* group, int n,
                        double tol);
// -1 when f's surface is not a srev, else 0. n: the group's size.
int order_fillet_block(GCO_Block* block, surface_constraints* records, int f, int n, double tol);

// The two ordering passes over the block's faces (all: the block's members,
// then its secondary faces s not among them).
void order_fillet_block_faces(GCO_Block* block, surface_constraints* records,
                              const std::vector<int>& all, const std::vector<int>& s, double tol);

// p: the block's flat faces; b: the block's faces. -1 when a flat face has
// no usable normal (nothing added then), else 0.
int order_parallel_flat_faces(GCO_Block* block, surface_constraints* records, const int* p, int np,
                              const int* b, int nb);
// pairs: (X, Y) rows of perpendicular flat faces, count entries in all. 0.
int order_perpendicular_flat_faces(GCO_Block* block, surface_constraints* records, const int* b,
                                   int nb, const int* pairs, int count);
