// Small constructions for recognising B-spline geometry as simpler forms:
// the arc through three points, an axis of revolution snapped to the poles
// of a psurface, and the merge of tangent-continuous full-multiplicity knots.
#pragma once

struct GCO_Conic;
struct GCO_Pcurve;
struct GCO_Psurface;

// Arc through P0, P1, P2 (nine doubles): centre and frame with x towards P0
// and z the plane normal, start angle 0, end angle the angle of P2 in
// [0, 2 pi). 0 with a new conic in out; -1 when no arc can be built.
int arc_from_3_points(const double* points, GCO_Conic** out);

// Moves the axis (point, unit direction) onto the degenerate sides of the
// psurface within tol. pole_params: (u, v) of the start pole, then of the end
// pole. 0, or -1 when a pole is off the axis or the pole-to-pole line is not
// parallel to it.
int snap_axis_to_poles(GCO_Psurface* psurface, double tol, int u_code, int v_code,
                       double* axis_point, double* axis_dir, const double* pole_params);

// Removes a pole at every interior knot of multiplicity degree where the
// curve is in fact tangent-continuous, rescaling the knot spacing that
// follows. Drops the evaluation cache when it changes the curve. Always 0.
int merge_tangent_joint_knots(GCO_Pcurve* pcurve, double tol);
