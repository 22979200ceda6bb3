// The state of one fixing of an edge curve against its 3D curve
// (fix_edge_segments_catia), shared by its two halves: the junctions
// (edge_junction_fixing.cpp) and the order and inner points
// (edge_inner_points.cpp). Everything in patch-index space.
#pragma once

#include <vector>

#include "catia4/write/solids/patch_form/edge_pcurve_steps.h"

// Fix codes of the work list: a junction crossing a u breakpoint, running
// along a u breakpoint line; the v ones are added (2, 3, 12, 20, 21, 30 ...).
// An inner point on such a line gets the along codes.
enum Junction_Fix_Code {
    JUNCTION_FREE = 0,
    JUNCTION_U_CROSSING = 1,
    JUNCTION_V_CROSSING = 2,
    JUNCTION_U_ALONG = 10,
    JUNCTION_V_ALONG = 20,
    JUNCTION_U_ALONG_V_CROSSING = JUNCTION_U_ALONG + JUNCTION_V_CROSSING, // 12
    JUNCTION_V_ALONG_U_CROSSING = JUNCTION_V_ALONG + JUNCTION_U_CROSSING  // 21
};

struct Segment_Fix {
    GCO_Data* slots = nullptr;
    int surface = 0, curve = 0;
    Pcurve_Work* c = nullptr;
    const Breakpoint_Table* table[2] = {}; // u, v (index tables)
    std::vector<double> tol[2];            // breakpoint tolerances, u and v
    double tau = 0.0;                      // point tolerance of snaps and projections
    double delta = 0.0;                    // closeness of junctions in 3D
    // work lists, one entry per control point (null before the set-up)
    int* code = nullptr;
    double* param = nullptr; // edge-curve parameter at junctions
    double* chord = nullptr; // |P[i] - P[i - 1]|, 0 for the first
    double* loc = nullptr;   // 3 per point: a junction's 3D point
    bool fixed = false;      // a crossing fixed or a junction merged
    double first[2] = {}, last[2] = {};
    int dir = 1; // +1 when the edge curve's parameter grows along the pcurve
};

inline double& fix_coord(Segment_Fix& f, int i, int k)
{
    return f.c->pts[2 * i + k];
}

// The state for one fixing: tolerance tables from the index tables and the
// lengths, the point tolerance, the closeness distance; no work lists yet.
void init_segment_fix(Segment_Fix& f, GCO_Data* slots, int surface, int curve, Pcurve_Work* c,
                      const Breakpoint_Table& u, const Breakpoint_Table& v, double u_length,
                      double v_length, const Pcurve_Fix_Settings& settings);
// Releases the work lists.
void free_segment_fix(Segment_Fix& f);

// The first half, step by step: segments along the lines of direction k (0
// u, 1 v) shorter than the short length across them absorbed; then the work
// lists, every junction classified and fixed on the curve, and junctions
// close in 3D merged. false when the fixing stopped (a junction neither
// snapped nor projected, or no memory for the work lists).
void absorb_along_lines(Segment_Fix& f, int k);
bool fix_junctions(Segment_Fix& f);

// Absorbs the short segment between junctions K (kept) and R into the
// segment on R's other side, the work lists in step.
void absorb_segment(Segment_Fix& f, int K, int R);
// Removes the d points from position first on, junction j among them, from
// the curve and the work lists.
void remove_fix_points(Segment_Fix& f, int first, int junction);
// chord[i] again from the points, for an i inside the curve.
void recompute_chord(Segment_Fix& f, int i);

// The second half: the direction, the free junctions out of order, the inner
// points on the chord line and along the curve (only when a junction was
// fixed or merged), then the saved end points back.
void order_and_place_inner_points(Segment_Fix& f);
