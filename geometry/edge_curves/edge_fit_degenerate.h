// Ends of a sampled edge at a degenerate side of its surface (a side of the
// (u, v) box that is one 3D point, such as a pole): there the inversion
// leaves one parameter arbitrary, so the end's free parameter and its
// derivative are made again from the samples further in. And the test that
// tells the fitting loop whether the spans still failing are only such ends.
//
// uv, uv_derivs: n pairs, changed in place. u_code, v_code: degenerate-side
// codes (degenerate_sides.h). An end lies on a degenerate u side when its u
// is within tol of umin (u code low or both) or of umax (high or both); its
// v is then free. Likewise in v; when both hold, the v side counts.
#pragma once

#include "maths/vecmath.h"

// Which end level_degenerate_end_uv treats, and which parameter it levels.
enum Edge_End { EDGE_END_START = 0, EDGE_END_FINISH = 1 };
enum Free_Parameter { FREE_V = 1, FREE_U = 2 };

// The free parameter of each end that lies on a degenerate side and leaves
// it (the fixed parameter changes by more than tol to the next sample):
// levelled when the edge leaves along an iso line, else extrapolated from the
// next three samples (value 3 x(1) - 3 x(2) + x(3), derivative
// 2 x'(1) - x'(2)) and held at the box when the next sample is inside it.
// Ends with fewer than four samples are left alone. Always 0.
int extrapolate_degenerate_end_uv(double* uv, double* uv_derivs, int n, double tol, int u_code,
                                  int v_code, const UvBox& box);

// When the free parameter at samples 2, 3, 4 from the end agrees within
// 0.001 of their mean, the four end samples get the mean and a zero
// derivative: 0. -1 (nothing changed) otherwise, and for n <= 9.
int level_degenerate_end_uv(double* uv, double* uv_derivs, int n, int which, int end);

// 0 when the failed spans (failed of them, at most two, flagged non-zero in
// span_flags over break_count - 1 spans) are explained by the first span
// starting or the last span ending on a degenerate side (within tol; a
// corner counts twice), else -1.
int failures_only_at_degenerate_ends(const double* uv, int n, int failed, const int* span_flags,
                                     int break_count, double tol, int u_code, int v_code,
                                     const UvBox& box);
