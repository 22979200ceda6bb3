// Chains of polynomial curve segments in power form and their conversion to
// B-splines: the segments of a curve's values and its limits, the Bezier
// poles of one segment, the exact conversion (every segment a Bezier arc,
// joints of multiplicity degree), the continuity conversion (joints as smooth
// as a tolerance allows, the poles fitted) and the inner knots of a stored or
// uniform knot vector.
//
// Coefficients: segment i, power k of one coordinate at [i * order + k].
// Poles: 3 doubles each, relative to the origin. Knots: the clamped vector
// without its first and last knot (poles + degree - 1 values).
#pragma once

#include <vector>

#include "maths/bspline_basis.h"

// The largest order a segment or patch may have: beyond it the evaluators of
// the pcurves and psurfaces made cannot serve the degree.
constexpr int MAX_SEGMENT_ORDER_V4 = kBsplineMaxDegree + 1;
// The most poles a pcurve (or columns and rows a psurface) can hold.
constexpr long long MAX_PCURVE_POLES_V4 = 32767;

// Bytes of the limits and of the segment count that start a curve's or an
// edge's values, and where its first segment begins.
enum Curve_Values_Layout : int {
    CURVE_START_SEGMENT_BYTE = 0,
    CURVE_END_SEGMENT_BYTE = 2,
    CURVE_START_PARAMETER_VALUE = 1,
    CURVE_END_PARAMETER_VALUE = 2,
    CURVE_SEGMENT_COUNT_BYTE = 24,
    CURVE_FIRST_SEGMENT_BYTE = 32,
};

// The segments of a chain: their first byte in the values and their order.
struct Segment_Chain_V4 {
    std::vector<long long> starts;
    std::vector<int> orders;
    int largest_order = 0;
    int header_bytes = 8; // bytes before a segment's coefficients
};

// Walks segments from byte `first` of count values: each a header (its length
// in 8-byte units, its order) of header_bytes and dims x order coefficients.
// False when a header or its coefficients lie past the values, an order is
// below 1 or a length does not hold its coefficients.
bool walk_segments_v4(const unsigned char* values, int count, long long first, int segments,
                      int header_bytes, int dims, Segment_Chain_V4* chain);
// The same with the 8-byte header of curve and draw curve segments.
bool walk_curve_segments_v4(const unsigned char* values, int count, long long first, int segments,
                            int dims, Segment_Chain_V4* chain);

// The coefficients of every segment of the chain, order of each (lower
// orders padded with zeros): x, y, z of space curves; x and y of the draw
// curve's plane segments, z then 0.
void unpack_curve_segments_v4(const unsigned char* values, const Segment_Chain_V4& chain, int order,
                              double* x, double* y, double* z);
void unpack_curve_segments_2d_v4(const unsigned char* values, const Segment_Chain_V4& chain,
                                 int order, double* x, double* y, double* z);

// The limits of a curve or edge of n segments whose coefficients (order per
// segment) are x and y: 1 limited, 0 whole (start index -1, end number n), -1
// when the limits name segments the curve does not have (a start outside 1..n,
// an end before the start or beyond a second round of a closed chain). The
// start index is the start segment - 2; the end number is the end segment.
// A start within 0.001 of its segment's end moves to the next segment, an end
// within 0.001 of its segment's start to the previous one, when the move is
// too short to see.
int curve_limits_v4(const unsigned char* values, int n, int order, const double* x, const double* y,
                    int* start_index, int* end_number, double* start, double* end);

// The degree + 1 Bezier poles (3 doubles each, less the origin) of a segment
// whose power coefficients on [0,1] are x, y, z.
void poly_coeffs_to_poles(const double* x, const double* y, const double* z, int degree,
                          const double origin[3], double* poles);

// The exact conversion of n segments of degree d (coefficients d + 1 per
// segment): poles (3 doubles each, relative to the origin), the d(n + 1)
// knots without the outermost two, the origin; the start and end parameters
// turned from local to the B-spline's. Room: d n + 1 poles. Returns 0.
int segments_to_bspline(int segments, int degree, const double* x, const double* y, const double* z,
                        double* start, double* end, int start_segment, int end_segment, int* poles,
                        double* pole_values, double* origin, double* knots);
// The continuity conversion within a tolerance, into the same room; -1 when
// its fit fails (the caller then takes the exact conversion).
int segments_to_bspline_cont(int segments, int degree, const double* x, const double* y,
                             const double* z, double* start, double* end, int start_segment,
                             int end_segment, double tolerance, int* poles, double* pole_values,
                             double* origin, double* knots);

// The parameters u_0 .. u_n of the joints of n segments (each segment's
// length in proportion to its neighbour's derivatives) and the continuity
// order 0 .. degree - 1 of each of the n - 1 joints within the tolerance.
// Returns 0.
int joint_continuity(int segments, int degree, const double* x, const double* y, const double* z,
                     double tolerance, double* joints, int* continuity);

// The points (3 doubles each) of the chain at samples given as segment index
// plus local parameter; an index beyond the chain is taken at its last segment.
void eval_segments_at(int count, const double* samples, int segments, int order, const double* x,
                      const double* y, const double* z, double* points);

// The p + d - 1 inner knots of degree d and p poles: from a stored full
// vector T (p + d + 1 values) when it is clamped (its first and last d + 1
// knots equal within 1e-5), else -1 with out untouched; without T the uniform
// vector from start to end. -1 also when p is below d + 1.
int make_inner_knots(int degree, int poles, double start, double end, const double* stored,
                     double* out);
