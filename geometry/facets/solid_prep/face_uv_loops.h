// The (u,v) loops of every face of a solid made free of crossings before the solid's facet data
// is stored: edges of faces on surfaces of revolution densified where their chords stray from
// the surface, points inserted into edges that other edges' points pass within the tolerance of,
// and, where that fails, the two edges that hold a crossing split into quarters with their
// faces' grids.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/facets/facet_work.h"

// Every face in turn, at most 20 attempts each. 0 when every face has valid loops; -1 otherwise
// (a face whose loops still cross writes "  Error in creating non-overlapping boundary for face"
// ... "Solid not processed\n" and the other faces are still processed). A face whose edges cannot
// be walked ends the call at once with -1.
int create_face_uv_boundaries(GCO_Block* block, Face_Ogl_Record* faces, int nfaces,
                              Solid_Edge_Ogl_Record* edges, Fsurf_Work_Arrays* work);

// Adds k points inside every segment of an edge (k + 1 equal parameter steps), both point
// counts becoming the new count, and recomputes its (u,v) points. 0, or -1.
int raise_edge_definition(GCO_Block* block, Solid_Edge_Ogl_Record* edge, int k,
                          Fsurf_Work_Arrays* work);
// Every interval of a face's u and v grid (of more than two values) split into four.
int quarter_face_grid(Face_Ogl_Record* face);

// 0 when a closed (u,v) point list runs counter-clockwise, -1 when clockwise or empty.
int check_boundary_rotation(const double* uv, int n);
// The first crossing between the segments of two closed polygons: true with the start point
// index of each segment.
bool find_polygon_pair_crossing(const double* a, int na, const double* b, int nb, int* ia, int* ib);
// Where the lines of two 3D segments P0 P1 and P2 P3 meet (seen along the first): 0, or -1 with
// the point P0.
int segment_crossing_point3d(const double* P0, const double* P1, const double* P2, const double* P3,
                             double* out);
