// The vertex origin fixers: a vertex that still lies off some of its surfaces
// moves to a better common point of its surfaces and edge curves. Each takes
// the vertex's entry (read only), the edge table with its size and the gap
// tolerance t, and writes at most the vertex position (fix_vertex_org5
// twice: once per stage). 0 when the fixer finished (moved or not).
#pragma once

#include <functional>

#include "fixer/core/fixer_tables.h"
#include "gco/store/gco_block.h"

struct Vertex_Fix_Args {
    GCO_Block* block;
    const Vertex_Data* v;
    const Edge_Data* edges;
    int nedges;
    double t;
};

// One surface: onto the common point of its edge curves, then onto the surface
// of its first edge. -1 for another surface count or a failed projection.
int fix_vertex_org1(const Vertex_Fix_Args& a);
// Three surfaces, three transverse edges: their common point. Always 0.
int fix_vertex_org3(const Vertex_Fix_Args& a);
// The common point of the three surfaces, kept only when it gains. Always 0.
int fix_vertex_org3b(const Vertex_Fix_Args& a);
// The same through three chosen surfaces; -1 when none can be chosen.
int fix_vertex_org4(const Vertex_Fix_Args& a);
// Three surfaces, two transverse edges and one mixed. Always 0.
int fix_vertex_org2a(const Vertex_Fix_Args& a);
// fix_vertex_org2, undone when the summed or the largest gap grew. -1 when a
// gap projection fails.
int check_fix_vertex_org2(const Vertex_Fix_Args& a);
// Where a tangent edge's curve meets a transverse neighbour's other surface.
// 0 fixed, -1 failed, or the damped retry's result.
int fix_vertex_org2(const Vertex_Fix_Args& a);
int fix_vertex_org2_retry(const Vertex_Fix_Args& a);

// The damped iteration of fix_vertex_org2_retry on any construction step:
// step(V, W, g) gives from V the next point W and the squared gap g at V
// (non-zero ends the search with -1). A step to a point whose gap is worse
// than the best so far is cut to a fifth, again each time; after five cuts in
// a row with the best squared gap below t^2 / 4 the search goes back to the
// best point. At most 50 rounds; converged when a step taken is shorter than
// 1e-8. 0 with V the point to accept (also unconverged when the last step
// taken was within t / 10) and *best_gap the best squared gap; else -1.
using Org2_Step = std::function<int(const double* V, double* W, double* gap)>;
int damped_org2_search(const Org2_Step& step, double t, double* V, double* best_gap);
// Four surfaces, three transverse edges: tangent-plane iterations. 0 or -1.
int fix_vertex_org3a(const Vertex_Fix_Args& a);
// Other multi-surface cases: averaged three-surface points, then relaxation. Always 0.
int fix_vertex_org5(const Vertex_Fix_Args& a);
// No solution: a trace only. Always 0.
int fix_vertex_org0(const Vertex_Fix_Args& a);

// The three surfaces fix_vertex_org4 works through; -1 without exactly three.
int choose_vertex_org4_surfaces(const Vertex_Fix_Args& a, int* out);
