// Edges of a face that cross each other or come closer than a tolerance,
// reported as attributes of the face. For each pair of edge curves the face
// check narrows the parameter windows away from a shared vertex (where the
// curves part), intersects the curves' segment lists inside the windows and
// turns the hits into attributes.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/curves/curve_segments.h"

// Where two edges touch or cross: 5 doubles, the two curves' gco ids and the
// point on the first.
constexpr int FACE_SELF_INTERSECT_CODE = 5030;
constexpr const char* FACE_SELF_INTERSECT_NAME = "FACE_SELF_INTERSECT";
constexpr int FACE_SELF_INTERSECT_VALUES = 5;
// The narrowest gap between two edges: 9 doubles, the two curves' gco ids,
// the distance, the point on the first and the point on the second.
constexpr int FACE_MIN_WIDTH_CODE = 5035;
constexpr const char* FACE_MIN_WIDTH_NAME = "FACE_MIN_WIDTH";
constexpr int FACE_MIN_WIDTH_VALUES = 9;

// Which end of a curve lies at the shared vertex: its start (the first
// segment's t0), or any other value its end (the last segment's t1).
constexpr int SHARED_AT_START = 1;
constexpr int SHARED_AT_END = 0;

// What a separation search found.
enum Separation_Code {
    SEPARATION_NONE = 0,      // nothing: the window is narrowed by 5 %
    SEPARATION_END_APART = 1, // the first curve's shared end lies beyond tol of the second
    SEPARATION_FOUND = 2,     // t_a, t_b: where the curves part beyond tol
    SEPARATION_ALONG = 3      // the first curve stays within tol of the second throughout
};

// Where two edge curves that share a vertex part beyond tol. Edges leaving the
// vertex 90 degrees or more apart only look for a crossing of their end
// tangents; two strings are parted along their first pieces; other curves are
// walked and bisected, each against the other; the last resort walks segment
// ends. 0 with *code, or -1 when every method failed (code 0).
int find_shared_vertex_separation(const Curve_Segment_List* la, const Curve_Segment_List* lb,
                                  int end_a, int end_b, double tol, const Param_Window& wa,
                                  const Param_Window& wb, double* t_a, double* t_b, int* code);

// The crossing of the lines PA + s DA, PB + s DB ahead of both points, when it
// lies beyond half a tolerance of both and within tol of both curves, inside
// their ranges: code 2 with the feet's parameters, else code 0. 0, or -1 when
// a projection fails.
int tangent_lines_crossing(const Vec3& pa, const Vec3& da, const Vec3& pb, const Vec3& db,
                           double tol, const Curve_Segment_List* la, const Curve_Segment_List* lb,
                           double* t_a, double* t_b, int* code);

// Two strings meeting at a narrow angle, each taken as the line of its first
// piece: the point of A 1.01 tol from B. 0 with code 2, or -1 (a projection
// fails, or A's far point falls outside B's window).
int line_separation_point(const Curve_Segment_List* la, const Curve_Segment_List* lb, int end_a,
                          double tol, const Param_Window& wb, double* t_a, double* t_b, int* code);

// Any curves: A walked from its shared end against B, then bisected five times
// between the last sample within tol and the first beyond. 0 with code 1, 2
// or 3, or -1 (a projection fails, A's far end falls outside B's window).
int curve_separation_point(const Curve_Segment_List* la, const Curve_Segment_List* lb, int end_a,
                           double tol, const Param_Window& wb, double* t_a, double* t_b, int* code);

// Writes the face attributes of the hits of list A (its sub-lists included)
// not reported yet: a touch adds FACE_SELF_INTERSECT unless the face has one
// within tol of the point; a gap updates the FACE_MIN_WIDTH of the two curves
// (either order) where it is narrower, or adds one. A hit within 2 % of a
// window's length of a window end at a shared vertex is discarded (type 3).
// Always 0.
int report_face_intersections(Curve_Segment_List* la, int start_a_shared, int start_b_shared,
                              int end_a_shared, int end_b_shared, const Param_Window& wa,
                              const Param_Window& wb, GCO_Block* block, int face_id, int curve_a_id,
                              int curve_b_id, double tol);
