// The curve of an edge read back: the kernel's B-spline approximation of the edge, or, where
// that cannot be had, the curve of one of its fins (an sp-curve made a space curve on a surface
// already read) or the edge's own curve; an intersection curve is rebuilt from points the kernel
// lays along it. Each writes exactly one curve into slot *next and advances it. 0 or -1.
#pragma once

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"

// first: the first slot of the body (surfaces of sp-curves and shared entities are sought from
// there on).
int rd_edge_curve_ps(int edge, GCO_Data* slots, int* next, int first);
int rd_fin_curve_ps(int edge, GCO_Data* slots, int* next, int first);
int rd_create_curve_ps(int edge, GCO_Data* slots, int* next, int first);

// Trims the curve in slot curve_id between the projections of the two points (six doubles, model
// units); an arc or ellipse whose end projects lower runs on past 2 pi, any other curve is
// trimmed the other way round and then reversed. edge_identifier: for the messages. 0 or -1.
int trim_edge_curve_to_vertices(GCO_Data* slots, int curve_id, const double points[6],
                                int edge_identifier);

// A C1 cubic through the points of a polyline that stand more than tol apart (knots doubled at
// the kept points' chord lengths). 0 with a new pcurve, -1 when fewer than three points are
// given or the points do not leave the ends.
int fit_polyline_cubic_pcurve(const double* points, int count, double tol, GCO_Pcurve** out);
