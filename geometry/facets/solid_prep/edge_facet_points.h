// The points of a solid's edges for its faceting: segment counts at the edge tolerance, vertices
// moved onto the planes of their planar faces, the points of every edge curve with their
// parameters and their indices in the solid's point array, the (u,v) of every point on each face
// of the edge, and the cure of a small self-crossing of a one-face solid's outer (u,v) loop.
//
// These run with surf_facet_tol at a tenth of its value (solid_facet_data.h). Messages name
// entities by source_id_label and he_id; the solid_diags lines go to the info channel.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/facets/facet_work.h"

// Segment counts of every edge at the edge tolerance (edge_facet_tol when it is above 0 and below
// ten times surf_facet_tol, else surf_facet_tol): the largest (at least 1) and the sum; each
// edge's point count becomes its count plus 1. A curve that cannot be counted: "Error in
// processing edge curve %s %d to tolerance %f\n" and -1. surf_facet_tol is as it was on return.
int facet_edge_curves(GCO_Block* block, int nedges, Solid_Edge_Ogl_Record* edges, int* max_segs,
                      int* sum_segs);
// Segments of a pcurve edge from its distribution, refined where its chords stray from its
// faces' surfaces; the plain generator count when the edge's first face does not hold it.
int count_pcurve_edge_segments(GCO_Block* block, const Solid_Edge_Ogl_Record* edge);

// The vertex points (moved onto their planes) and then each edge's interior points into the
// work arrays, with every edge's parameters, point indices, end vertices, parameter pairs and
// (u,v) points. Edge records need room for max_segs + 1 points. 0, or -1.
int calc_solid_edge_points(GCO_Block* block, int max_segs, int nedges, Solid_Edge_Ogl_Record* edges,
                           int nvertices, Solid_Vertex_Ogl_Record* vertices,
                           Fsurf_Work_Arrays* work);
// The (u,v) of every point of the edge on each of its faces, moved until the surface points
// follow the edge's points; interior points of an edge on a plane are moved onto it. 0, or -1.
int calc_edge_uv_points(GCO_Block* block, Solid_Edge_Ogl_Record* edge, Fsurf_Work_Arrays* work);

// Interior points of an edge on a plane surface moved onto the plane (4.5e-6); with solid_diags
// each move is written on the error channel. 0 (also for another surface), or -1 with "  Invalid
// plane vectors - plane %s %d\n".
int fix_edge_points_to_plane(GCO_Block* block, int surf_id, const Solid_Edge_Ogl_Record& edge,
                             Fsurf_Work_Arrays* work);

// For a solid of one face: one crossing of the face's outer (u,v) loop between two neighbouring
// edges near their common point is cut off (the points between it and the common point leave
// both edges). A crossing farther than 0.01 / units_factor from that point: "Unable to cure
// self-intersecting 2D edge. dist = %f\n", nothing changed. 0, or -1 when memory runs out.
int cure_one_face_loop_crossing(GCO_Block* block, Solid_Edge_Ogl_Record* edges,
                                const Face_Ogl_Record* face);

// The crossings of a closed (u,v) polygon of n points (the last equal to the first), each listed
// on the error channel. The count, with the first crossing's segment indices and point.
int list_boundary_intersections(const double* uv, int n, int* seg1, int* seg2, double* point);

// Gaussian elimination with partial pivoting of the three planes N x = d; -1 for a pivot below
// 1e-6.
int solve_plane_system3(const double normals[3][3], const double d[3], double* x);
// Moves point P onto up to three planes (unit normals, signed distances of P); near-parallel
// planes merge first. A failed solution leaves P.
void fix_vertex_to_planes(double* P, double (*normals)[3], double* distances, int count);
