// The inner ring of a face boundary: every boundary point offset a short, nearly constant
// model-space distance into the face, cleaned so that it crosses neither itself, another loop nor
// the boundary; and the snap tolerances of the grid intersection settled with it.
//
// Boundary points are w (u,v) pairs, loops one after the other, oriented as orient_face_boundary
// leaves them (outer loop counter-clockwise, holes clockwise). Loops come from the edge starts
// (geometry/face_facet_boundary.h): a loop runs from its first edge's first point to the point
// before the next loop's. Ring point k is the offset of boundary point k.
#pragma once

#include <cstdint>

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

// Metric factors of at most this many edges live in fixed room; larger faces allocate them.
constexpr int INNER_RING_FIXED_EDGES = 20;
// Rounds of the ring's self-intersection removal and of the pull between loops.
constexpr int INNER_RING_UNTANGLE_ROUNDS = 25;
constexpr int INNER_RING_SEPARATE_ROUNDS = 15;

// The inner ring into ring (w pairs), du and dv lowered. 0, or -1 after "Failure to calculate u to
// v ratio for surface %d at %f, %f\n", "  Error = outer boundary self intersection\n" or
// "  Failure to create inner boundary which does not self-intersect\n".
int offset_face_boundary_inward(GCO_Block* block, int surfid, const double* boundary, int w,
                                const int32_t* edge_starts, int nedges, double* du, double* dv,
                                double* ring);

// Model-space length per unit u and per unit v at (u, v), measured by steps of a fiftieth to a
// hundredth of the box, one step inside when the first try meets a degenerate side. 0, or -1 (a
// step below 1e-7, a failed evaluation with "  Error in calculating points on surface %s %d\n",
// or a degeneracy that does not behave smoothly).
int surface_metric_at_uv(GCO_Block* block, int surfid, double u, double v, const UvBox& box,
                         double* su, double* sv);

// P offset to the left of the travel A -> P -> C, at distance g from both adjacent segments in
// the plane scaled by su and sv.
void miter_offset_uv_point(const double* P, const double* A, const double* C, double su, double sv,
                           double g, double* out);

// Rounds of pulls towards the boundary (points b (boundary) and r (ring) of one loop of n points,
// kept fractions k) until the ring loop does not cross itself. 0, or -1 after 25 rounds with
// "  Failure to create inner boundary which does not self-intersect\n".
int remove_inner_loop_self_intersections(const double* b, double* r, double* k, int n);
