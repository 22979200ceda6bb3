// The (u,v) boundary of a face with every point of its edges kept, for a facetting whose facets
// must meet the neighbouring faces' facets point for point: each edge contributes its points in
// the order its loop walks it, all but its last (the next edge's first).
#pragma once

#include <cstdint>

#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "geometry/facets/facet_work.h"

// How edge b continues edge a, from the point numbers of their ends. With *dir_a negative, a's
// first point is tried first, then its last; otherwise its last first. The end of a that b shares
// sets *dir_a (-1 its first, +1 its last) and *dir_b (+1 when b starts there, -1 when it ends
// there). 0, or -1 when no ends are shared (directions unchanged).
int match_edge_directions(const Solid_Edge_Ogl_Record* edges, int a, int b, int32_t* dir_a,
                          int32_t* dir_b);

// The boundary of face record face_index: the points (room for as many again, which a caller may
// fill with offset points), flags (BOUNDARY_LOOP_START at the first point of each loop after the
// first, BOUNDARY_POINT elsewhere), point numbers, edge starts (negated for the first edge of each
// loop after the first), the counts and the area sum (positive for clockwise loops). Edge
// directions are those of sort_face_boundary_edges. 0, or -1 (nothing returned) when the edges
// cannot be ordered or the arrays cannot be had.
int gather_face_boundary_uv(const Face_Ogl_Record* face, int face_index,
                            const Solid_Edge_Ogl_Record* edges, Face_Uv_Boundary* out);
