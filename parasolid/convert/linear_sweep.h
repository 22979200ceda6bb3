// A linear sweep primitive (a planar contour swept along a vector between two distances or two
// planes) as closed B-rep solids in a conversion block (gco/store/conversion/conversion_block.h): per
// contour solid of n pieces a group of 10n + 5 slots starting at b, laid out at these offsets:
//   0 brep; 1, 2 first-cap plane and face; 3, 4 second-cap plane and face;
//   5 + 2l, 6 + 2l side surface and face of piece l (tabulated cylinder for distance limits,
//   ruled psurface between the planes otherwise);
//   2n+5+l, 3n+5+l, 4n+5+l first-cap edge, second-cap edge, side edge at the start of piece l;
//   5n+5+l, 6n+5+l, 7n+5+l their curves; 8n+5+l, 9n+5+l first- and second-cap vertices.
// Pieces are the contour curves cut into Bezier pieces: a string gives the line of its first
// segment, a pcurve one piece per knot span (a rational one of its degree and weights for a
// rational curve, so an arc stays exact).
#pragma once

#include <vector>

#include "gco/store/contours.h"
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Pcurve;
struct GCO_Plswp;

// The primitive's slot (a psol of a linear sweep) and the model's slots. 0 with the new block
// (null and 0 for a contour without solids), or -1 after its messages with nothing handed back.
// In the model, trimmed contour pcurves are cut to their extents and a sweep running against
// the contour normal gets its limit planes exchanged and its limit kind set to 0.
int linear_sweep_to_brep(const GCO_Data* primitive, GCO_Data* slots, int num_slots, GCO_Data** out,
                         int* count);

// The pieces of the contour curves, in order, and the number each curve gave. 0, or -1 after
// its messages with nothing in pieces (every id is checked against the model first).
int split_contour_curves(int ncurves, const int* curve_ids, GCO_Data* slots, int num_slots,
                         std::vector<int>* per_curve, std::vector<GCO_Pcurve*>* pieces);
void free_contour_pieces(std::vector<GCO_Pcurve*>* pieces);

// Moves each point along the vector onto the plane of the frame. 0, or -1 after "Error in
// linear sweep - plane is not defined" (axes parallel or short) or "... sweep vector is parallel
// to plane" (|N.v| < 0.001).
int project_points_along_vector(Vec3* points, int n, const Vec3& vector, const Plane_Frame& plane);

// When the second cap lies behind the first against the contour normal (u x v): the primitive's
// limit planes and the two point arrays are exchanged and its limit kind becomes 0. 1 when
// exchanged, else 0.
int orient_linear_sweep(Vec3* first, Vec3* second, int n, GCO_Plswp* sweep);
