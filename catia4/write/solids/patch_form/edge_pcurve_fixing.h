// An edge's (u, v) curve rewritten for patch output: in the patch-index space
// of its surface (patch i of a direction spans [i, i + 1]), as Bezier
// segments split where the curve crosses a patch boundary, junctions snapped
// onto boundaries, fixed against the edge's 3D curve and cleared of segments
// too small to keep. The face refit calls it for every edge curve of a face.
//
// Breakpoint source lists, one pair per direction, from the surface the
// curve's (u, v) refer to: count values of that parameter at the patch
// boundaries, ascending, and the parallel patch-index values (0 first, the
// number of patches last). The steps it runs are in edge_pcurve_steps.h.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Pcurve;

struct Breakpoint_Lists {
    int count = 0;
    const double* values = nullptr;
    const double* index = nullptr;
};

// Results of the fixing.
enum Pcurve_Fix_Result {
    PCURVE_FIXED = 0,
    // no new curve: a working buffer could not be allocated, the breakpoint
    // lists or the curve cannot be used, or no curve was left
    PCURVE_FIX_NO_CURVE = 1,
    // a segment too small to keep stayed, or the junctions could not be evaluated
    PCURVE_FIX_SMALL_SEGMENT_KEPT = -1,
    // the whole curve is one segment too small to keep
    PCURVE_FIX_ALL_TOO_SMALL = -2
};

// Both forms below: edge is not 0 for the curve of an edge entity (its small
// segments are then removed, within small_tol); u_length and v_length are
// the surface's lengths (0 when unknown). The pcurve's extents are clamped
// to the new knot range in place. *out receives a new pcurve of kind 'n' in
// patch-index space unless the result is PCURVE_FIX_NO_CURVE (*out is then
// not written). An allocation failure prints "Error: Failed to malloc
// memory for fix edge\n".

// With the junctions fixed against the edge's 3D curve (gco id curve).
int fix_edge_pcurve_catia(GCO_Data* slots, int surface, int curve, GCO_Pcurve* pcurve,
                          const Breakpoint_Lists& u, const Breakpoint_Lists& v, int edge,
                          double small_tol, double u_length, double v_length, GCO_Pcurve** out);

// Without the edge curve; the surface is a copy of its slot.
int fix_pcurve_catia(GCO_Pcurve* pcurve, const Breakpoint_Lists& u, const Breakpoint_Lists& v,
                     int edge, GCO_Data surface, double small_tol, double u_length, double v_length,
                     GCO_Pcurve** out);
