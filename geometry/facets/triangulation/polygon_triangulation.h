// Triangles from polygon facets: a facetted solid's polygons (with holes) become triangles for
// the writers and the facet section; the base-surface faceting cuts its (u,v) polygons with the
// same ear clipping (fsurf_triangulation.h).
//
// A facet of L loops and V loop vertices in all gives at most V + 2L - 4 triangles; a facet with
// at most one loop of 3 vertices counts as a triangle already.
#pragma once

#include "geometry/facets/triangulation/triangulation.h"

struct GCO_Fsol;

// Triangles the facet can give: V + 2L - 4 (0 for a facet without vertices).
int facet_triangle_count(int nloops, const int* loops);

// Where the triangles of one polygon go: records[*count] on, never past capacity.
struct Triangle_Sink {
    Polygon_Facet* records;
    int* count;
    int capacity;
};

// Cuts one simple polygon of n vertices (2 doubles each in xy, a point id each in ids; no wrap
// entries) into triangles, appending them to the sink. Coinciding points are first snapped
// together, repeated neighbours dropped. Rests without area at tol (surf_facet_tol) are dropped
// silently. 0, or -1 when no valid cut can be found ("Error in triangulation - cannot find valid
// cut\n" on the error channel; the triangles written so far stay) or the sink is full.
int triangulate_polygon(const Triangle_Sink& sink, int n, const double* xy, const int* ids,
                        double tol);

// How hole bridges choose their edge: the facetted solid's plain rule, or the (u,v) rule of the
// base-surface faceting that treats nearly level edges and repeated bridge vertices apart.
enum class Bridge_Rule { fsol, fsurf };

// Joins the holes of a facet into its outer loop: loops as a facet holds them, xy the 2D
// coordinates of every loop vertex in loop order (2 doubles each; room for V + 2(L - 1)
// vertices, rewritten in polygon order), ids out (same room). *n in: V, out: the polygon's
// vertex count. Always 0.
int bridge_facet_holes(Bridge_Rule rule, int nloops, const int* loops, double* xy, int* ids,
                       int* n);
int bridge_fsol_facet_holes(const GCO_Fsol* fsol, int facet, double* xy, int* ids, int* n);

// 2D coordinates of the facet's loop vertices in its own plane (xy: 2 doubles per vertex); *n the
// vertex count. -1 when no two distinct vertices give an axis.
int project_fsol_facet_2d(const GCO_Fsol* fsol, int facet, double* xy, int* n);

// Replaces the fsol's facets by triangles (each keeps its facet's normal and colour). 0, or -1
// with the fsol unchanged: no memory, or a facet that could not be triangulated (the write status
// of run_status then becomes 1).
int triangulate_fsol_polygons(GCO_Fsol* fsol);
