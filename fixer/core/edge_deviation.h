// How well an edge curve lies on the surfaces of its one or two faces: the
// curve is sampled, each sample dropped onto each surface, and the largest
// curve-to-surface and surface-to-surface distances reported with how the two
// surfaces meet along the edge, whether the edge runs along a side or a
// parameter line of each surface, and its (u,v) extent on each.
#pragma once

#include <vector>

#include "fixer/core/tolerance_tables.h"
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

// The results for surfaces A ([0]) and B ([1]); B's are left as the caller
// set them when there is no surface B.
struct Edge_Deviation {
    int edge_continuity;  // Edge_Class; EDGE_ONE_SURFACE without surface B
    int iso_line_code[2]; // Edge_Side
    double iso_line_value[2];
    double edge_gap;    // surface to surface (one surface: deviation_a)
    double deviation_a; // curve to surface A
    double deviation_b; // curve to surface B (0 without it)
    UvBox uv_boxes[2];  // the samples' (u,v) extent on each surface
};

// Results of sample_edge_surface_deviation besides 0.
enum Edge_Sampling_Failure {
    SAMPLING_FAILED = -1,         // the curve cannot be evaluated or inverted
    SAMPLING_NO_FIRST_NORMAL = 1, // no normal at the first sample
    SAMPLING_NO_LATER_NORMAL = 2, // no normal at a later sample
    SAMPLING_NO_MEMORY = 10
};

// curve: a conic, string or pcurve; surface_b -1 for an edge of one face;
// range: the edge's parameters on its curve (t1 not above t0: the whole
// curve). A distance whose square reaches 0.01 / units_factor is reported as
// measured, with "Found large edge tolerance (%f) for edge %d" on the debug
// channel for the surface-to-surface gap. 0 or an Edge_Sampling_Failure,
// nothing written on failure.
int sample_edge_surface_deviation(GCO_Block* block, int curve, int surface_a, int surface_b,
                                  const double* range, Edge_Deviation* out);

// The edge measured again: the larger of its two curve deviations. 0, or -1
// (gap not written) when the sampling fails.
int measure_edge_curve_gap(GCO_Block* block, int edge_id, double* gap);
inline int measure_edge_tolerance(GCO_Block* block, int edge_id, double* gap)
{
    return measure_edge_curve_gap(block, edge_id, gap);
}

// The deviation results in an edge table entry.
void store_edge_deviation(const Edge_Deviation& dev, Edge_Data* entry);

// The sampling's parts, for the measurement and its tests.
// The sample parameters of the curve within range: per knot span of a pcurve
// (degree + 1, or (degree + 2) / 2 for more than five simple spans), ten over
// any other curve, pulled in from both ends. 0, or -1 (no curve range, a
// pcurve of one distinct knot).
int edge_sample_parameters(GCO_Block* block, int curve, const double* range,
                           std::vector<double>* params);

// Iso-line tests on (u,v) samples (2 doubles each) against a surface box: the
// number of tests that hold, the code of the one that holds, and its value.
struct Iso_Line_Test {
    int holding;
    int code;
    double value;
};
Iso_Line_Test classify_uv_iso_line(const double* uv, int n, double tol_u, double tol_v,
                                   const UvBox& box);

// The edge class from x = ||n_a . n_b| - 1| at each of n samples: the first
// sets tangent, nearly tangent or sharp; later samples turn a sharp edge
// mixed where it is tangent (the last sample excepted) and a tangent one mixed
// where it is sharp; a sharp second sample makes it sharp.
int edge_continuity_code(const double* x, int n);

// Values of one direction (stride 2, from offset) made continuous: a jump of
// more than 6.2 moves the later value by 2 pi toward the earlier
// (unwrap_angle_values), one of more than 0.9 of the period by the period
// (unwrap_periodic_values), each against the value already corrected.
void unwrap_angle_values(double* uv, int n, int offset);
void unwrap_periodic_values(double* uv, int n, int offset, double period);
