// Where an edge's vertices lie on its curve, and the curve edits that follow
// from it: trimming an edge curve to its vertices (unwrapping a closed curve
// across its seam), joining two pcurves end to start, and snapping the ends of
// a surface of revolution's generator onto its axis.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Pcurve;
struct GCO_Srev;

// params[0], params[1]: the start and end vertex's parameters on the edge's
// curve (conic, string or pcurve), the end unwrapped past the start on closed
// curves and arcs. A pcurve's trim settings are put back on every path.
// 0, or -1 when the slot is no edge or its curve is of another kind.
int get_edge_curve_params(GCO_Block* block, int edge_id, double* params);

// Joins two pcurves of one degree whose touching control points (origin and
// weight included) agree within 1e-4: n1 + n2 - 1 points, the second's knots
// shifted onto the first's last. The inputs are copied and trimmed first and
// left as they were. 0 with *out new, or -1 (degrees differ, ends apart).
int join_pcurves(GCO_Pcurve* first, GCO_Pcurve* second, GCO_Pcurve** out);

// A closed pcurve started again at the point's parameter t: the curve joined
// with itself and cut to [t, t + period]. *out is null unless a curve was
// made (also when the cut fails, which still gives 0). -1 when the curve is
// not closed or the point does not project onto it.
int unwrap_closed_pcurve(GCO_Pcurve* pcurve, const double* point, GCO_Pcurve** out);

// Trims the edge's curve to its vertices' parameters; on a closed curve the
// range is taken across the seam, a pcurve being unwrapped from the start
// vertex when the range leaves its own. The trim's result, 0 unchanged (a
// closed edge starting at the seam), or -1 (a vertex does not project, the
// unwrap fails). The third argument is not read.
int trim_edge_curve_to_vertices(GCO_Block* block, int edge_id, int unused);

// Degenerate-side codes of a surface of revolution's generator ends (u code
// 1 start, 2 end, 3 both; v code 0) with the (u,v) box, moving an end that
// lies within tol of the axis (but not within 1e-4 tol) onto it when the
// generator meets the axis within a tenth of its range of that end.
// 0; negative when an evaluation fails or the meeting point lies elsewhere
// (that end unchanged, the end not examined after a failed start).
int snap_srev_generator_to_axis(GCO_Srev* srev, double tol, int* u_code, int* v_code, UvBox* box);
