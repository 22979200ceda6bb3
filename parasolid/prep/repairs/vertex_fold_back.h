// Vertices where two consecutive edges of a face loop double back on each other: the vertex is
// moved to where the two edges part, and both edges are cut there.
#pragma once

#include "gco/store/gco_block.h"

// How two curves meet: a's point at t and b's nearest point, their unit-tangent cosine (the
// senses applied) and their distance, and b's parameter there.
struct Curve_Tangent_Compare {
    double pa[3], pb[3];
    double cosine;
    double distance;
    double tb;
};

// Curve a at its parameter t with its derivative, projected onto curve b, b evaluated there:
// cosine = sa sb (Ta . Tb) / (|Ta| |Tb|). 0, or -1 when an evaluation fails or a squared tangent
// length is below 1e-10.
int compare_curve_tangents(GCO_Block* block, int curve_a, int curve_b, double t, int sense_a,
                           int sense_b, Curve_Tangent_Compare* out);

// The vertex of the face where the loop's edge starting (or ending) there and its neighbour in
// the loop fold back (cosine within 0.0025 of -1, or within 0.1 when 0.005 mm apart): the
// neighbour is walked back from the vertex to where the tangents part, the vertex moved to the
// middle of the two curves there and both curves cut. -1 for a bad vertex or face or a failed
// evaluation, 0 when nothing was done (not two edges at the vertex, no fold-back, no parting
// found), else the sum of the two cuts' results.
int fix_vertex_fold_back(GCO_Block* block, int face_id, int vertex_id);
