// The (u, v) curve builders of edges.
// Each takes the block, the face's surface, the edge's 3D curve and the
// edge's direction of use, and returns a new (u, v) pcurve with the 3D start
// and end of the edge in the direction of travel (ends: 6 doubles).
//
// Not available yet: every builder answers -1 (or non-zero) with nothing
// made, so the face edge data drivers report the entry as failed.
#pragma once

struct GCO_Block;
struct GCO_Pcurve;

int create_edge_curve_by_sampling(GCO_Block* block, int surface_id, int curve_id, int direction,
                                  double tol, double* ends, GCO_Pcurve** out);
int create_edge_curve_from_string(GCO_Block* block, int surface_id, int curve_id, int direction,
                                  double* ends, GCO_Pcurve** out);
int create_edge_curve_from_pcurve(GCO_Block* block, int surface_id, int curve_id, int direction,
                                  double tol, double* ends, GCO_Pcurve** out);
int create_edge_curve_by_sampling_alt(GCO_Block* block, int surface_id, int curve_id, int direction,
                                      double* ends, GCO_Pcurve** out);
int fit_edge_curve_from_pcurve(GCO_Block* block, int surface_id, int curve_id, int direction,
                               double* ends, GCO_Pcurve** out);
int create_edge_curve_at_knots(GCO_Block* block, int surface_id, int curve_id, int direction,
                               double* ends, GCO_Pcurve** out);
