// Model-space curves of (u, v) pcurves on surfaces (pole x = u, y = v, the
// origin added): exactly on a plane, as the surface's own iso-curve for a
// curve of constant u or v, otherwise by a cubic fit to surface samples.
// Results: 0 with a new pcurve (the caller owns it), 1 when the curve
// collapses to a point, -1 on failure.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Pcurve;
struct GCO_Plane;
struct GCO_Psurface;

// By the type of the surface slot; the iso-curve paths fall back to the fit.
int uv_pcurve_to_model_curve(GCO_Pcurve* uv, GCO_Data* surface, double tol, GCO_Pcurve** out);
// The affine map of the poles onto the plane; knots and flags kept.
void uv_pcurve_to_model_on_plane(GCO_Pcurve* uv, const GCO_Plane* plane, GCO_Pcurve** out);
// An iso-parametric curve as the psurface's iso-curve over the curve's range.
int uv_pcurve_to_model_on_psurface(GCO_Pcurve* uv, GCO_Psurface* ps, GCO_Pcurve** out);
// The same on any surface kind, cut to the curve's range: a conic, a string
// or a pcurve (type 2, 3 or 6).
int uv_pcurve_to_model_by_iso_curve(GCO_Data* slots, int id, GCO_Pcurve* uv, void** curve,
                                    int* type);
// Samples of the surface along the curve fitted span by span with cubic
// B-splines within tol, joined C1 where the data allows.
int fit_model_curve_from_uv_pcurve(GCO_Pcurve* uv, GCO_Data* surface, double tol, GCO_Pcurve** out);
// The curve parameters that the fit samples: the distinct knots (with the
// midpoints added to a high-degree curve of few spans) cut into spans of k
// steps, one extra sample near each span end. Returns the count (spans x k
// + 1), or 0 for a curve without knots; writes at most max values.
int uv_fit_sample_params(const GCO_Pcurve* uv, const GCO_Data* surface, double* out, int max);
