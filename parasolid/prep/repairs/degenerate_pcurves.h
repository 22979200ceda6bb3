// Degenerate end spans of pcurves, and the walk of a brep that repairs them and the fold-backs at
// its vertices before its faces go to the kernel. Tolerances are millimetres in model units.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Pcurve;

// The he_id a curve slot keeps once its pcurve was repaired (a visited mark).
constexpr int PS_PCURVE_REPAIRED = -2;

// Removes the control point next to an end (and the knot beside it) while the end span is
// degenerate: with P0, P1, P2 the first three points and A = (t[p] - t[0]) / (t[p+1] - t[0])
// (at the end the last three and the knots from the other side), the span is degenerate when
// |(1 - A)^2 (P1 - P0) + (p - 1) A (P2 - P0)|^2 (|P1 - P0|^2 for degree 1) is below tol^2. Up to
// degree sweeps, start then end, while npoints > degree + 1. Kind n only. 1 when points were
// removed, 0 when none (or another kind), -1 when there is no pcurve.
int remove_degenerate_pcurve_ends(GCO_Pcurve* pcurve, double tol);

// Every face of every shell of the brep: the entries that use their edge along the face (or an
// edge of one face) get their edge's curve and the curves of the edges at its vertices repaired
// once each (fix_degen on, 1e-5 mm; the curve slots keep he_id -2), then each vertex that lists
// the edge first is moved onto its curves (fix_vertex_position, 0.0001 mm) and its fold-back
// repaired. Always 0.
int fix_degenerate_pcurves(GCO_Block* block, int brep_id);
