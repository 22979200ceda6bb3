// The (u, v) curve builders of face edges. Each takes the block, the face's
// surface, the edge's 3D curve and the edge's sense (1 with the curve, -1
// against it), and returns 0 with a new (u, v) pcurve in edge direction
// (the caller owns it) and the 3D start and end of the edge in the direction
// of travel (ends: 6 doubles), or -1 with *out untouched.
//
// The sampling builders run the pipeline of edge_fit.h; the string builder
// is in edge_fit_strings.cpp and the polyline at knots in edge_fit_knots.cpp.
#pragma once

struct GCO_Block;
struct GCO_Pcurve;

// Conic, string or pcurve, to the caller's tolerance (an arc's at most a
// tenth of its radius).
int create_edge_curve_by_sampling(GCO_Block* block, int surface_id, int curve_id, int direction,
                                  double tol, double* ends, GCO_Pcurve** out);
// A string sampled over its first section and fitted piece by piece, with
// finer samplings until the fit has fewer poles than half the samples.
int create_edge_curve_from_string(GCO_Block* block, int surface_id, int curve_id, int direction,
                                  double* ends, GCO_Pcurve** out);
// A pcurve within its trim range, to the caller's tolerance.
int create_edge_curve_from_pcurve(GCO_Block* block, int surface_id, int curve_id, int direction,
                                  double tol, double* ends, GCO_Pcurve** out);
// Conic, string or pcurve to the fixed tolerance 5e-5.
int create_edge_curve_by_sampling_alt(GCO_Block* block, int surface_id, int curve_id, int direction,
                                      double* ends, GCO_Pcurve** out);
// A pcurve to the fixed tolerance 5e-5, the relaxed fit as the last resort.
int fit_edge_curve_from_pcurve(GCO_Block* block, int surface_id, int curve_id, int direction,
                               double* ends, GCO_Pcurve** out);
// The degree-1 polyline through the inverted samples (four per knot span of
// a pcurve, per unit of parameter of a conic or string), knots 0 .. s - 1.
int create_edge_curve_at_knots(GCO_Block* block, int surface_id, int curve_id, int direction,
                               double* ends, GCO_Pcurve** out);
