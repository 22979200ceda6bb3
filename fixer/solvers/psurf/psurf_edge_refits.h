// Refits of one boundary row or column of a psurface net onto the target
// curve of its side: a straight string, a conic (an exact rational arc on a
// degree-2 side of three poles, else through its exact pcurve) or a pcurve
// (copied directly when it is the boundary up to a linear reparametrisation,
// else massaged onto). All of them write the boundary with
// fix_psurf_to_points, which first inserts knots into the whole net when the
// new boundary has more poles.
//
// Side forms 1 to 4 (Edge_Side): 1 column 0, 2 the last column (both run
// along v), 3 row 0, 4 the last row (along u). A work array holds count
// entries of x, y, z (absolute: pole plus net origin) and weight. Corners A
// and B are the boundary's new end points (A at pole 0); the orientation is
// +1 when the target runs with the boundary's parameter, -1 against it.
#pragma once

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/surface_records.h"
#include "maths/vecmath.h"

// The side's boundary as the refits take it.
struct Psurf_Side {
    int psurf = -1; // gco id of the psurface
    int side = 0;   // form 1 to 4
    int orientation = 1;
    double gap_tol = 0;
    Vec3 A{0, 0, 0}, B{0, 0, 0};
    int count = 0, degree = 0;
    const double* knots = nullptr; // count + degree - 1
    double* work = nullptr;        // count x 4
};

// Writes count points (absolute, 3 doubles each) and weights into the side's
// boundary; with nnew > 0 the new knot values are first inserted once each
// into the net's knots of the side's direction (u for sides 3 and 4, v for 1
// and 2), which must bring the boundary to count poles. The net's cached
// evaluation data is dropped. 0, or -1 with the net unchanged.
int fix_psurf_to_points(GCO_Psurface* ps, int side, const double* points, const double* weights,
                        int count, const double* new_knots, int nnew);

// Every new knot once into the net's knots of the side's direction (u for
// sides 3 and 4, v for 1 and 2), the poles with them. 0, or -1 with the net
// unchanged.
int insert_net_knots(GCO_Psurface* ps, int side, const double* knots, int nnew);

// The Bezier of degree p in hpoints (homogeneous, 4 doubles each, room for n)
// on knots (room for n + p - 1; p times the first boundary knot, then p times
// the last) refined by Boehm insertion of every interior knot of the
// boundary's knots (n + p - 1 values) with its multiplicity. Always 0.
int refine_bezier_to_knots(int p, int n, double* hpoints, double* knots,
                           const double* boundary_knots);

// By the target's type: 2 conic, 3 string, 6 pcurve; -1 for another. The
// target (owned by the caller) may be replaced by a pcurve, the old one freed.
int fix_psurf_edge(GCO_Block* block, const Psurf_Side& s, void** target, int* target_type);
int fix_psurf_edge_string(GCO_Block* block, const Psurf_Side& s, GCO_String* target);
int fix_psurf_edge_conic(GCO_Block* block, const Psurf_Side& s, void** target, int* target_type);
int fix_psurf_edge_pcurve(GCO_Block* block, const Psurf_Side& s, void** target, int* target_type);

// The psurface of a slot, null when the slot holds none.
GCO_Psurface* psurface_of(GCO_Block* block, int id);
