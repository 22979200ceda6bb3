// The (u,v) boundary of a face for its faceting: the face's grid, one closed polygon per loop
// from its edges' (u,v) points, the repair of loops that cross themselves, the orientation of
// the loops and their refinement where a (u,v) chord strays from the surface.
//
// The boundary's edges stay aligned with the face record's edge list: position i of the edge
// starts and position i of the edge list (gco id in the first half, solid edge index in the
// second) are one edge; an operation that reorders or removes edges does both, and a removal
// lowers the domain's edge count.
#pragma once

#include <cstdint>

#include "gco/store/gco_block.h"
#include "geometry/facets/facet_work.h"

// Flag of the first point of each loop; every other point has BOUNDARY_POINT.
constexpr int32_t BOUNDARY_LOOP_START = -1;
constexpr int32_t BOUNDARY_POINT = 1;

struct Face_Uv_Boundary {
    double* points;       // 2 per point, loops one after the other, each implicitly closed
    int32_t* flags;       // BOUNDARY_LOOP_START or BOUNDARY_POINT
    int32_t* numbers;     // index in the solid's point array (or the counter's number)
    int32_t* edge_starts; // per edge its first point; the first edge of a later loop negated
    int32_t npts;
    int32_t nedges;
    int32_t capacity; // points the flags and numbers hold; the points array holds twice that
    double area_sum;  // sum of (v(k) + v(k-1)) (u(k) - u(k-1)): positive for clockwise loops
};
void free_face_uv_boundary(Face_Uv_Boundary* boundary);
// Arrays for `points` points (the points array holds twice that) and `edges` edge starts, the
// counts 0; false (nothing allocated) when one cannot be had.
bool alloc_face_uv_boundary(int points, int edges, Face_Uv_Boundary* out);

// One edge of a face as its loop walks it.
struct Boundary_Edge {
    int32_t edge;      // solid edge index
    int32_t uv_offset; // start of the face's half of the edge's (u,v) array (doubles)
    int32_t direction; // 1 along the edge's points, -1 against
    int32_t first;     // index of the edge's first point in the walk
};

// The face's grid: a plane gets 2 x 2 values on its (u,v) box widened by 1 percent per side;
// other kinds their curved grid (facet_params.h). 0, or -1 when the face cannot be found or has
// no (u,v) box.
int define_face_uv_grid(GCO_Block* block, int index, Face_Ogl_Record* faces, double tol);

// The walk of each edge of the face in edge list order; edges of a domain of three or more take
// their directions from their shared end points ("it discrepancy curve %d face %d\n" where that
// differs from the parameter pairs). -1 with "Sorting error - face data %d incorrectly" /
// " aligned with edges %d\n" for an edge not on the face, or "  Error on boundary of surface
// with gco id %d " / " - constituent edges non-continuous\n" for a domain that does not join.
int sort_face_boundary_edges(const Face_Ogl_Record* face, int face_index, int nedges,
                             const Solid_Edge_Ogl_Record* edges, Boundary_Edge* out);

// The boundary of face record face_index from its edges' points (edges constant in one
// parameter give only their end points; points where edges meet, and a loop's closing point,
// stored once). 0, or -1 (nothing returned) when the edges cannot be ordered.
int build_face_uv_boundary(const Face_Ogl_Record* face, int face_index,
                           const Solid_Edge_Ogl_Record* edges, Face_Uv_Boundary* out);

// Every self-crossing of a loop cut out: the points between the crossing segments go, the point
// after the first of them becomes the crossing, and edges whose points all went leave the edge
// starts and the face's edge list.
void cure_boundary_self_intersections(Face_Uv_Boundary* boundary, Face_Ogl_Record* face);

// The first crossing of a closed polygon of count points: -1 with the segment indices (segment k
// runs from point k, the last one back to point 0), 0 when there is none.
int find_polygon_self_intersection(const double* uv, int count, int* first, int* second);
// Whether segments p0 p1 and q0 q1 cross: not parallel, the parameter on the second in 0..1, and
// the first's parameter strictly inside (or the first's in 0..1 and the second's strictly
// inside). s: the parameter on the first.
bool uv_segments_cross(const double* p0, const double* p1, const double* q0, const double* q1,
                       double* s);
// The crossing of the lines through two segments: 1 with the parameters along each and the
// point; 0 for a segment shorter than 1e-5 or nearly parallel lines.
int intersect_segment_lines_2d(const double* a0, const double* a1, const double* b0,
                               const double* b1, double* s, double* t, double* u, double* v);

// Counter-clockwise loops: with a positive area sum every loop is reversed in place keeping its
// first point (sense -1); otherwise sense 1 and nothing changes.
void orient_face_boundary(Face_Uv_Boundary* boundary, Face_Ogl_Record* face, int* sense);

// Points inserted where a boundary segment crosses a u grid line and the surface there lies more
// than a quarter of tol from the segment's 3D chord; each takes the next number of *counter.
// 0, or -1 when the arrays cannot grow (the boundary keeps what was inserted).
int refine_face_boundary_uv(GCO_Block* block, const Face_Ogl_Record* face,
                            const Solid_Edge_Ogl_Record* edges, int* counter, double tol,
                            Face_Uv_Boundary* boundary);

// Grid index ranges around a (u,v) box given by two corners.
void grid_index_range(const Face_Ogl_Record* face, const double* corner0, const double* corner1,
                      int* u_low, int* u_high, int* v_low, int* v_high);
