// 2D curves: a plane curve as a chain of polynomial segments in power form
// over 0..1 (Packed_2D_Curve), made from the three pcurve kinds, given its
// display data (per segment a box and a display point count) and written as
// a 2D curve element (type 89).
#pragma once

#include <cstdint>
#include <vector>

struct GCO_Pcurve;

struct Packed_2D_Segment {
    int degree = 0;         // n: n + 1 coefficients per axis
    int display_points = 0; // 2..500 once the display data is filled
    std::vector<double> x, y;
    float box[4] = {}; // x min, x max, y min, y max
    // The segment's length in doublewords: 2n + 5.
    int words() const { return 2 * degree + 5; }
};

struct Packed_2D_Curve {
    int first = 0, last = 0; // 1-based segments the trim runs between
    double start_fraction = 0.0, end_fraction = 1.0;
    int marker = 0; // 111 once the display data is filled
    std::vector<Packed_2D_Segment> segments;
};
constexpr int CATIA_PACKED_DISPLAY_MARKER = 111;
constexpr int CATIA_DISPLAY_POINTS_MIN = 2;
constexpr int CATIA_DISPLAY_POINTS_MAX = 500;

// Writers: a status (0; 100 too small; -1 an unknown kind; 1994 a record not
// built or appended) and the element number (-2 nothing written, -4 too
// small).
void wr_2d_pcurve_catia(GCO_Pcurve* pcurve, int32_t* element, int* status);
void put_2d_curve_catia(Packed_2D_Curve* curve, int32_t* element, int* status);

// Converters: 0 and the packed curve, or 1 when no segment is left (every
// segment tiny, a failed rational fit, a trim start after its end). The NURBS
// converter clamps the pcurve's extents to its knot range.
int bezier_to_2d_curve_catia(const GCO_Pcurve* pcurve, Packed_2D_Curve* out);
int bspline_to_2d_curve_catia(const GCO_Pcurve* pcurve, Packed_2D_Curve* out);
int nurbs_to_2d_curve_catia(GCO_Pcurve* pcurve, Packed_2D_Curve* out);

// Fills the header and count segments of degree d from the coefficients
// (per segment d + 1 rows of x, y, z; z dropped).
void pack_2d_curve_catia(int first, int last, double start, double end, int count, int degree,
                         const double* coefficients, Packed_2D_Curve* out);

// Sets the marker, every segment's box (widened by 0.02 mm) and display
// point count, and the running display point total. Returns 0.
int add_2d_curve_display_data_catia(Packed_2D_Curve* curve);

// The display point count of 11 samples (x, y pairs), and their length:
// triples (P0 P1 P2) .. (P8 P9 P10), 2 below one step, at most 500.
int count_display_points_catia(const double* samples, int count, double chord_tolerance,
                               double step, double* length);

// The segment bytes of the record: per segment its header halfwords, the
// coefficients and the box, big-endian (IBM reals in the mainframe flavour).
std::vector<unsigned char> packed_2d_segment_bytes_catia(const Packed_2D_Curve& curve,
                                                         bool mainframe);

// The Data record of a 2D curve (8b + 64 bytes, b the segments' words): null
// when memory runs out.
unsigned char* build_2d_curve_data_record_catia(const Packed_2D_Curve& curve, int* bytes);

// The smallest length the 2D writers accept: 1e-7 model dimensions.
double smallest_2d_length_catia();
