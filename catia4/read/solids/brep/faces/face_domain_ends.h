// The pieces of the face domain checking: the signed (u,v) area of an edge
// curve, its reversal, the closure of a single-edge loop, the end points of
// an edge curve aligned with its 3D curve, the end matchers, the joining of
// two curve ends, the insertion of a null edge and the reports.
//
// End points are 6 numbers: the start (u, v, w) and the end (u, v, w).
// Directions are +1 (along) or -1 (against).
#pragma once

struct GCO_Block;
struct GCO_Face;
struct GCO_Pcurve;

// Tolerances of the edge checking (uv ones absolute, 3D ones in millimetres).
constexpr double UV_END_MATCH = 0.01;
constexpr double END_MATCH_MM = 0.1;
constexpr double SINGLE_LOOP_GAP_MM = 0.1;
constexpr double ZERO_LENGTH = 1e-8;

// Sum over the curve's points of (u_i - u_(i-1)) (v_(i-1) + v_i): negative
// for a counter-clockwise closed curve. 0, or -1 when it cannot be evaluated.
int uv_curve_signed_area(GCO_Pcurve* uv, double* area);
// Control points in reverse order; kind n: knots and extents mirrored about
// the last knot. The evaluation cache is dropped. Always 0.
int reverse_uv_curve(GCO_Pcurve* uv);
// 0 when the 3D curve's end lies on its start (within the single-loop gap,
// with a warning above a fifth of it), else -1.
int check_single_loop_closure(GCO_Block* block, int curve_id);
// The curve's (u,v) ends, the curve reversed in place first when it runs
// against its 3D curve. 0; non-zero when its ends, its 3D curve's ends or the
// surface point at its start cannot be had.
int uv_curve_end_points(GCO_Pcurve* uv, GCO_Block* block, double* ends);

// The end matchers: 0 with the directions, -1 for no match.
int match_curve_ends(const double* a, const double* b, double tol, int* da, int* db);
int match_point_to_curve_ends(const double* point, const double* b, double tol, int* db);
int match_curves_with_next(const double* a, const double* b, const double* c, double tol, int* da,
                           int* db);

// Moves the meeting control points of two (u,v) curves together (slot a's end
// in direction da to slot b's start in direction db).
void join_uv_curve_ends(GCO_Pcurve* a, int da, GCO_Pcurve* b, int db);

// A straight null edge (no edge entity, curve link 0) after face-wide slot
// `slot` of the domain, from uv point p to q, with the surface link of
// surface. -1 (nothing changed) when the face's arrays, of room `capacity`
// slots, are full or the curve cannot be made.
int insert_null_edge(GCO_Face* face, int domain, int slot, const double* p, const double* q,
                     int surface, int capacity);

// The 3D ends (6 numbers) of a 3D curve at normalised 0 and 1; 0 or -1.
int curve_ends_3d(GCO_Block* block, int curve_id, double* ends);
// "  Face edge curves %d & %d do not match" with both curves' 3D ends.
void report_unmatched_curves(int first, int second, const double* a, const double* b);
// The 3D ends of the curve on the error channel (debug level 15).
void print_edge_curve_ends(GCO_Block* block, int curve_id);
