// Curve operations of the tolerance analysis: point projection onto conics
// and edge curves, the ordering of parameters on a conic or pcurve, the length
// of a curve piece between two parameters, and the meeting point of two curves
// near a point.
#pragma once

#include <vector>

#include "gco/store/gco_block.h"

struct GCO_Conic;
struct GCO_Pcurve;
struct GCO_String;

// An arc by project_point_to_arc, an ellipse, hyperbola or parabola
// numerically to tol. 0, or -1 for another conic type.
int project_point_to_conic_by_type(GCO_Conic* conic, const double* point, double tol, double* foot,
                                   double* t, double* d);

// project_point_to_curve, and on a circular arc whose foot falls outside the
// arc, the point half a turn round when that lies on it. 0, or the
// projection's failure.
int project_point_to_curve_within_arc(GCO_Block* block, int curve, const double* point,
                                      double* foot, double* t, double* d);

// 0 when start < end - 1e-7 after the ordering, else -1.
int order_conic_params(const GCO_Conic* conic, double* start, double* end);
// 0 when start <= end - 1e-9 after the ordering, else -1.
int order_pcurve_params(GCO_Pcurve* pcurve, double* start, double* end);

// Lengths of the piece between range[0] and range[1]. The conic's is not
// written for another conic type (nor when it cannot be sampled).
void conic_piece_length(const GCO_Conic* conic, const double* range, double* length);
void string_piece_length(const GCO_String* string, const double* range, double* length);
// Sampled (degree + 1) steps per knot span. 0, or -1 (one distinct knot, a
// failed evaluation).
int pcurve_span_lengths(GCO_Pcurve* pcurve, const double* range, double* length);
// The sample parameters pcurve_span_lengths takes, in increasing order. 0, or
// -1 (one distinct knot, more than a million samples).
int pcurve_length_samples(const GCO_Pcurve* pcurve, const double* range,
                          std::vector<double>* params);

// The meeting point of two curves (conic, string or pcurve) found from X: the
// point written over X, its parameter on the first curve in *t. 0, or
// non-zero (-1 for another kind of second curve).
int intersect_curves_from_point(void* first, int first_type, void* second, int second_type,
                                double* X, double tol, double* t);
