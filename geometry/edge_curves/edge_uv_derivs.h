// Derivatives of (u, v) with respect to the edge curve's parameter t at the
// samples of an edge: from the curve tangent C' = du/dt Su + dv/dt Sv, with
// rules for degenerate sides (a partial vanishes), parallel partials at an
// end, and frames too skewed or unevenly scaled to trust, where the
// neighbouring samples give finite differences.
#pragma once

#include "maths/vecmath.h"

// Per sample i of n: curve_samples 6 doubles (C, C'), surface_samples 9 (S,
// Su, Sv), uv_samples 2, sample_params 1. u_code, v_code: degenerate-side
// codes. uv_derivatives: (du/dt, dv/dt) per sample. 0, or -1 at the first
// sample that cannot be resolved (the samples before it are written).
int edge_uv_derivatives(const double* curve_samples, const double* surface_samples,
                        const double* uv_samples, const double* sample_params, int n, int u_code,
                        int v_code, const UvBox& box, double* uv_derivatives);

// An end sample whose partials are parallel: along a u side (u within 1e-5 of
// the range of umin or umax, the neighbour mostly in u) the pair is
// ((nu . C') / |Su|, 0); along a v side likewise (0, (nv . C') / |Sv|). nu, nv:
// unit partials. 0 with out written, or -1.
int uv_derivative_at_singular_end(const double* dC, const double* nu, const double* nv,
                                  const double* uv_end, const double* uv_neighbour, double su_len,
                                  double sv_len, const UvBox& box, double* out);
