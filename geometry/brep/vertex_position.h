// Moving a vertex to the best common point of its edge curves.
#pragma once

#include "gco/store/gco_block.h"

// Projects the vertex onto each of its edge curves (a pcurve is extended when
// the vertex lies beyond its end). Within 0.9 tol of every curve it stays;
// otherwise it moves to the first acceptable of three candidates: H, the
// centre of its feet; B, the centre of the box of A and A's feet; A, the mean
// of the curves' pairwise meeting points near it. A candidate is refused when
// it lies farther from a curve than the vertex did, or farther than a later
// candidate. The curves are cut at the chosen point's feet and the vertex's
// VERTEX_TOL attribute, when present, raised to the remaining spread.
// The sum of the cuts' results; 0 unchanged when no pair of curves gives an
// estimate; -1 when the slot is no vertex, an edge or its curve is missing, or
// the vertex cannot be put onto a curve.
int fix_vertex_position(GCO_Block* block, int vertex_id, double tol);
