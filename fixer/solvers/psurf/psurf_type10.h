// A pair of psurface faces on identical nets (constraint type 10): one closed
// net carrying two faces is cut into the faces' halves, or the single edge
// between them becomes an exact iso curve of the net, or (no iso line) a
// cubic pcurve fitted onto the edge's curve.
#pragma once

#include "fixer/solvers/fix_support.h"

// The pair fix of the face whose beforelist holds its partner. 0 (also when
// an edge refit inside a valid pair failed: traced); -1 when the pair does
// not fit (counts, types, more than two pair edges, a face box missing).
int fix_psurf_type10(const Fix_Context& c, int face);

// The edge's curve becomes the iso curve of psurface S in direction 1
// (constant u) or 2 (constant v) at value, running from its first vertex to
// its second; the vertices go onto it by their fix state. 0, or -1.
int fix_psurf_type10_edge(const Fix_Context& c, int S, int edge_row, int direction, double value);

// The curve of slot curve_id as a pcurve of the given degree, knotted by the
// turn of its tangents (level hint c_hint), massaged onto the curve and
// then onto surface (and surface2 when not below 1, onto their intersection
// or mean point). A string becomes its degree-1 pcurve at once (0). The
// pcurve is handed out whatever the result (null only when none could be
// made); the curve of the slot is never freed here. The massage's result
// (0 fitted), or -1.
int refit_curve_as_pcurve(GCO_Block* block, int curve_id, int degree, int c_hint, int surface,
                          int surface2, double gap_tol, GCO_Pcurve** out);

// The sample parameters refit_curve_as_pcurve takes on a curve of a slot for
// the degree (conic spans by its sweep, pcurve spans cut in degree parts).
// Empty for a string or another type.
std::vector<double> refit_sample_params(GCO_Block* block, int curve_id, int degree);
