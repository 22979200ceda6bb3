// Two repairs of a face just read on its own: a loop made of one closed edge
// split into two edges (the neighbour face sharing the edge split at the
// same point), and a null edge whose ends lie apart in 3D given a real edge,
// a 3D curve built from its (u,v) curve and a new vertex.
//
// Both take the next free gco id in/out and use consecutive ids from it, 3
// per split loop or rebuilt edge.
#pragma once

struct GCO_Block;
struct GCO_Pcurve;

// 0, or -1 at the first failure (loops split before it stay split).
int split_single_edge_faces(int face_id, GCO_Block* block, int* next);
// 0, or -1 when an end of a null edge's (u,v) curve or the surface point
// there cannot be evaluated. A null edge without a 3D curve, or without
// real edges on both sides in its loop, stays as it is.
int rebuild_null_face_edges(int face_id, GCO_Block* block, int* next);
// The parameter of the (u,v) curve whose surface point lies nearest the 3D
// point. 0 or -1.
int invert_point_on_face_edge(GCO_Block* block, int surface, GCO_Pcurve* uv, const double* point,
                              double* t);
