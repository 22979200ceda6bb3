// Chains of polynomial curve segments in power form and their conversion to
// B-splines: the segments of a curve's values, the Bezier poles of one
// segment, and the exact conversion (every segment a Bezier arc, joints of
// multiplicity degree).
#pragma once

#include <vector>

// The segments of a chain: their first byte in the values and their order.
struct Segment_Chain_V4 {
    std::vector<long long> starts;
    std::vector<int> orders;
    int largest_order = 0;
};

// Walks segments from byte `first` of count values: each a header (its length
// in 8-byte units, its order) and dims x order coefficients. False when a
// header or its coefficients lie past the values, or a length does not hold
// its coefficients.
bool walk_curve_segments_v4(const unsigned char* values, int count, long long first, int segments,
                            int dims, Segment_Chain_V4* chain);

// The coefficients of every segment, segment after segment, order of each
// (lower orders padded with zeros); z is 0 for the two-dimensional segments
// of a draw curve.
void unpack_curve_segments_2d_v4(const unsigned char* values, const Segment_Chain_V4& chain,
                                 int order, double* x, double* y, double* z);

// The degree + 1 Bezier poles (3 doubles each, less the origin) of a segment
// whose power coefficients on [0,1] are x, y, z.
void poly_coeffs_to_poles(const double* x, const double* y, const double* z, int degree,
                          const double origin[3], double* poles);

// The exact conversion of n segments of degree d (coefficients d + 1 per
// segment): poles (3 doubles each, relative to the origin), the d(n + 1)
// knots without the outermost two, the origin; the start and end parameters
// turned from local to the B-spline's. Returns 0.
int segments_to_bspline(int segments, int degree, const double* x, const double* y, const double* z,
                        double* start, double* end, int start_segment, int end_segment, int* poles,
                        double* pole_values, double* origin, double* knots);
// The continuity conversion within a tolerance; -1 when its fit fails (the
// caller then takes the exact conversion).
int segments_to_bspline_cont(int segments, int degree, const double* x, const double* y,
                             const double* z, double* start, double* end, int start_segment,
                             int end_segment, double tolerance, int* poles, double* pole_values,
                             double* origin, double* knots);
