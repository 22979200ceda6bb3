// The end of an edge fit that did not converge: the span-wise cubic accepted
// whatever its deviation, with a report of how far it lies from the edge,
// and the dump of the samples of a fit that is given up.
#pragma once

#include "geometry/edge_curves/edge_fit_cubic.h"

// The cubic fit with make_face_force and force_fit_now set for it (both are
// back afterwards, whatever happens) and span flags of its own. For every
// span flagged non-zero in span_flags, each inner sample's fitted surface
// point P with its distances to the edge (dc) and to the sample's surface
// point (dn) goes to the info channel when dc > 0:
// "dist to curve %f to normpt %f" and "      at %f %f %f, %f %f %f".
// 0 with the pcurve in *out; -1 when the fit fails (*out untouched), or when
// an evaluation or projection of the report fails (the pcurve stays in *out
// for the caller to free).
int refit_uv_relaxed_report(const Edge_Fit_Target& target, const Edge_Fit_Samples& samples,
                            const Edge_Fit_Pass& pass, GCO_Pcurve** out, const int* span_flags);

// The first samples of a failed fit (curve points, their surface points, 3
// doubles each, and (u, v)) with dumps of the surface and the curve, on the
// info channel, when the environment variable DEBUG_FIX_SOLID is set to
// anything but "OFF".
void dump_edge_samples_debug(GCO_Block* block, int surface_id, int curve_id,
                             const double* curve_points, const double* surface_points,
                             const double* uv, int count);
