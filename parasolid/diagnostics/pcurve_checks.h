// Checks of a pcurve run by the face structure report on every (u,v) edge curve and every 3D
// pcurve edge curve of a face: a corner at a full-multiplicity knot, knot spans that fold back on
// themselves, and the structure report span by span. The structure report goes to the info
// channel; the spike check writes straight into the progress file, whatever the channels' switches.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Pcurve;

// Point and derivatives up to order (clamped to 0..2) at t, from the basis of the given span
// (the first control point's index; a parameter on a breakpoint takes that span's one-sided
// value): order + 1 vectors of three, the point with the origin when add_origin is 1. A pcurve
// flagged rational whose weights all equal the first within 1e-8 loses its rational flag here,
// for good. 0, or -1 when the curve cannot be evaluated (a span outside the curve, a degree above
// the work areas, a zero weight sum).
int pcurve_derivs_at_param(GCO_Pcurve* pcurve, double t, int span, int order, int add_origin,
                           double* out);

// 1 when an interior distinct knot of full multiplicity (relative tolerance 1e-6) has control
// polygon legs whose unit directions differ by more than half the tolerance, else 0. A curve of
// degree 1 or of a single span gives 0 without a look at its knots.
int pcurve_has_nonparallel_breakpoint(const GCO_Pcurve* pcurve, double tolerance);

// The curve is the slot's record when gco_id is 0 or more, else the one given.
//
// "*    Potential spike in segment [%d]" for every span whose chord runs against its start or end
// tangent; an invalid knot vector (an end below the degree, or a multiplicity above it after four
// tightenings) is reported instead, with the knots of kind n.
void check_pcurve_spikes(GCO_Data* slots, int gco_id, GCO_Pcurve* pcurve);

// The structure report: degree, counts, the knot check with its tightening, range, trim and
// rational flags, then per span its range, end points and derivatives with curvature, end
// multiplicity, length and control points; the whole length and the knots. Segment and curve
// lengths up to the tolerance are starred.
void dump_pcurve_structure(GCO_Data* slots, int gco_id, GCO_Pcurve* pcurve, double tolerance);
