// Small constructions for recognising B-spline geometry as simpler forms:
// the arc through three points and the merge of tangent-continuous
// full-multiplicity knots.
#pragma once

struct GCO_Conic;
struct GCO_Pcurve;

// Arc through P0, P1, P2 (nine doubles): centre and frame with x towards P0
// and z the plane normal, start angle 0, end angle the angle of P2 in
// [0, 2 pi). 0 with a new conic in out; -1 when no arc can be built.
int arc_from_3_points(const double* points, GCO_Conic** out);

// Removes a pole at every interior knot of multiplicity degree where the
// curve is in fact tangent-continuous, rescaling the knot spacing that
// follows. Drops the evaluation cache when it changes the curve. Always 0.
int merge_tangent_joint_knots(GCO_Pcurve* pcurve, double tol);
