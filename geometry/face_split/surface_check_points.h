// Surface check points of split faces. With surface checking on, a face can carry FACET_POINT
// attributes: points sampled on the source surface with their (u, v), against which the written
// surfaces are measured later. Before a split the points get their (u, v) on the face's surface;
// after it each goes to the pieces whose outer boundary contains it, judged in the old surface's
// parameters through a copy of that surface kept in a scratch block.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Pcurve;

// Each FACET_POINT of the face gets the (u, v) of its point projected onto the face's surface
// (v, and u on a torus, taken into 0 .. 2 pi where it came out from -pi up to 0); a point whose
// projection fails keeps its values. 0 with surface checking off or after the update; -1 for a
// slot that is not a face or a face without such points.
int update_face_surface_check_data(GCO_Block* block, int face_id);

// The check points of faces[0] (the face split) shared among the n faces: each face loses its
// own and takes those whose (u, v) lies inside or on its outer boundary, carried into the old
// surface's parameters (the copy at index surface_index of the scratch block). A face whose
// surface corners cannot be carried over gets none ("Unable to apportion Surface Check data for
// split Face %d"). 0 (also with checking off, n below 2 or no points), or -1 after "Memory
// allocation error".
int apportion_surface_check_data(GCO_Block* block, const int* faces, int n, GCO_Block* scratch,
                                 int surface_index);

// The (u, v) points of a list of curves: per curve its first knot, then degree points from each
// distinct knot to the next, evaluated. A curve that fails to evaluate adds nothing. 0 with a new
// array (malloc, 2 doubles per point; the caller frees), or -1 when it cannot be allocated.
int sample_pcurve_list_points(int ncurves, GCO_Pcurve* const* curves, int* count, double** uv);

// The points of the pool inside or on the polygon added to the face as FACET_POINTs; those
// strictly inside leave the pool (5 doubles per point: x, y, z, u, v). Always 0.
int assign_check_points_to_face(GCO_Block* block, int face_id, double* pool, int* pool_count,
                                const double* polygon, int polygon_count);

// Where the (u, v) point lies against the polygon (closed through its data, anticlockwise
// inside): 1 on its boundary, 0 inside, -1 outside.
int point_in_uv_polygon(int n, const double* polygon, const double* p);
