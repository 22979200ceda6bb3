// The gaps of a brep's edges and vertices measured and kept as the tolerance attributes that
// the kernel's tolerant modelling takes (EDGE_TOL on edges, VERTEX_TOL on vertices), the small
// stretch of curves and surfaces to vertices just outside them, and the simple (u,v) edge data
// of a face that lacks it.
#pragma once

#include "gco/store/gco_block.h"

struct Vertex_Data;
struct Edge_Data;

// Measures every edge (its curve against its faces' surfaces and vertices) and every vertex
// (against its surfaces and its edges' ends) and appends EDGE_TOL = 1.1 d and VERTEX_TOL =
// 1.1 d as new rows (earlier rows stay first). With KWC_PS_EDGES set, each gap above 1e-9 is
// written: "edge %d error %.9f\n", "vertex %d error %.9f\n". *largest gets the largest gap.
// 0, or the number of gap evaluations that failed (the attributes are written all the same).
int compute_ps_edge_vertex_tolerances(GCO_Block* block, int brep_id, double* largest);

// For each vertex: a surface around it (not a plane) whose (u,v) box it projects just outside
// (by less than 1 % of the range) is widened to take it, with 2e-6 of the range to spare; an
// edge curve whose range it projects just outside (within 1 %, after one Newton step near the
// ends) is extended to it. The vertex's first gap is raised to its distance from each curve.
// Always 0.
int extend_curves_surfaces_to_vertices(GCO_Block* block, int nvertices, Vertex_Data* vertex_data,
                                       const Edge_Data* edge_data);

// The (u,v) curve of every edge entry of the face that has none (the curve sampled at its knots),
// "Simple edge generated for face %d edge data\n" for each, and of every degenerate entry. A face
// marked -9999 is marked -9998 first; a failure marks it -9999 ("Error in generation of face %d
// degenerate edge data\n" for a degenerate entry). 0, or -1 when the face is marked failed; the
// curves of a face that is not are shifted by whole periods to join.
int generate_simple_edge_data(GCO_Block* block, int face_id);
