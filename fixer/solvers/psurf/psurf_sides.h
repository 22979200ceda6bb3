// The corner and edge constraint fix of a psurface face: the corners go to
// where the targets of adjacent constrained sides meet, the edges' vertices
// onto the targets, the corner shifts are blended over the whole net, each
// constrained boundary is refitted to its target and each constrained edge
// takes a trimmed copy of its target as its curve.
#pragma once

#include "fixer/solvers/fix_support.h"
#include "gco/store/surface_records.h"

// One side of the net (index = side form - 1) as the solver hands it on.
struct Psurf_Side_Target {
    int constrained = 0;
    int edge = -1; // row in edge_data, -1 none
    int target_surf = -1;
    int target_type = 0;
    void* target = nullptr; // owned by the solver; a refit may replace it
};

// The fix of the face's psurface with the sides' targets and the context's
// gap tolerance. A units_factor of 0 is taken as 1 and stored back. 0, or
// -1 (the face's surface is no psurface, an orientation cannot be found or
// an edge curve cannot be refitted). A constrained side without an edge is
// left out of the vertex, refit and edge curve stages.
int fix_psurf_sides(const Fix_Context& c, int face, Psurf_Side_Target* sides);

// Each corner (4 points, 12 doubles, in/out; corner k as in
// psurface_corner_points) onto the targets of its constrained sides: the one
// target hit, or where both targets' surfaces meet near the midpoint of the
// two hits (the midpoint when they do not meet at a usable angle). A pcurve
// projection more than 1/20 of its range past an end misses. 0; -1 for a
// target of another type than conic, string or pcurve.
int fix_psurf_corners(const Fix_Context& c, const Psurf_Side_Target* sides, double* corners);

// Point onto surfaces a and b (projections at x / 100): -1 when a
// projection or normal fails or the normals meet at less than about 9.8
// degrees (|na x nb| < 0.17); otherwise the intersection iteration's result,
// the point replaced by it.
int corner_point_on_two_surfaces(GCO_Block* block, int surf_a, int surf_b, double x, Vec3* point);

// The poles of the corners whose flag is 1 moved onto those corners, the
// shift blended bilinearly over the net by the chord lengths of its four
// boundaries; weights unchanged.
void blend_psurf_corner_shift(GCO_Psurface* ps, const double* corners, const int* flags);
