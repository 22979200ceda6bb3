// Refinement of an edge fit: the spans the cubic fit marked are cut and
// sampled again. Good spans keep their samples; a failed span becomes four
// spans in the early passes (every old sample interval a span of its own) or
// two later, and every new sample is evaluated on the edge and projected
// onto the surface. When a span is cut in two, a new sample goes where the
// edge crosses a C0 line of the surface inside its interval, so that no
// (u, v) span straddles such a line.
#pragma once

#include "geometry/edge_curves/edge_fit_cubic.h"
#include "geometry/surfaces/surface_breakpoints.h"

// The arrays of an edge fit that refinement rewrites, with their capacity.
struct Edge_Fit_Arrays {
    double* span_breaks; // break_count parameters bounding the spans, increasing
    double* params;      // (break_count - 1) x per_span + 1 sample parameters
    double* curve;       // 6 per sample
    double* surface;     // 9 per sample
    double* uv;          // 2 per sample
    int* span_flags;     // per span, non-zero for a failed one
    int break_count;
    int sample_capacity;
    int break_capacity;
};

// Work arrays of the same kinds and capacity, where the new data is built.
struct Edge_Fit_Scratch {
    double* breaks;
    double* params;
    double* curve;
    double* surface;
    double* uv;
};

// Cuts the flagged spans: in four when pass < 3 and factor is 4, else in
// two. 0 with the arrays and break_count replaced; -1 with them unchanged
// when an evaluation or projection fails or the result would not fit the
// capacity.
int subdivide_failed_spans(const Edge_Fit_Target& target, int pass, int factor, int per_span,
                           Edge_Fit_Arrays& arrays, const Surface_Breakpoints& breakpoints,
                           const Edge_Fit_Scratch& scratch);

// Where the edge between two samples (their (u, v) and parameters) crosses an
// interior breakpoint line of the surface that lies strictly between them,
// u lines first: 1 with the parameter and (u, v) there, 0 when there is no
// such line or the search does not converge, -1 when an evaluation or a
// projection fails.
int find_breakpoint_crossing(const Edge_Fit_Target& target, const double* uv_a, const double* uv_b,
                             double t_a, double t_b, const Surface_Breakpoints& breakpoints,
                             double* t, double* uv);
