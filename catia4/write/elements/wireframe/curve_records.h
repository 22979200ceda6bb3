// Curve elements (*CRV): the packed polynomial curve, its summary, the
// polynomial form (a header and a geometry part per copy) and the NURBS form
// (one record, one entry). Conic elements reuse the header part.
//
// Packed curve (native byte order; offsets in bytes; n the degree shared by
// every segment, m the segment count; 4 + m(3n + 7) doublewords in all):
//    0 int16 first segment used (from 1)     8 double start, local to it (0..1)
//    2 int16 last segment used               16 double end, local to the last
//    4 int16 0, 0                            24 int16 m; 26 int16 0, 111 once summarised
//   32 the segments, each: int16 3n + 7 (its doublewords), int16 n + 1, int16
//      display count (0 until summarised), int16 0; the x coefficients c0..cn,
//      then y, then z (doubles, model units, origin in c0); six singles of its
//      box (xmin, xmax, ymin, ymax, zmin, zmax; filled by the summary).
// A first halfword below 1 marks an empty curve.
//
// Summary (2m + 1 slots of 8 bytes, native): slot 0 the total length, 1..m
// the segment lengths (doubles); slot m + j (j = 1..m-1) the joint of
// segments j and j + 1: singles 0.0 and the tangent angle (zero when 1e-6 or
// less, or not measured); slot 2m singles: the distance from the first point
// to the last, and the angle between the start and end tangents.
#pragma once

#include <cstdint>

struct GCO_Pcurve;

constexpr int CATIA_PACKED_HEAD_BYTES = 32;
constexpr int CATIA_SEGMENT_HEAD_BYTES = 8;
constexpr int CATIA_SUMMARISED_MARK = 111;

// Doublewords of a packed curve of m segments of degree n.
inline int packed_curve_units_catia(int m, int n)
{
    return 4 + m * (3 * n + 7);
}

// Native fields of a packed curve.
int packed_halfword_catia(const unsigned char* packed, int byte);
void set_packed_halfword_catia(unsigned char* packed, int byte, int value);
double packed_double_catia(const unsigned char* packed, int byte);
// Byte of segment i (from 0); walks the segments' own lengths.
int packed_segment_byte_catia(const unsigned char* packed, int i);
// Doublewords the packed curve takes, by its segment lengths.
int packed_curve_length_catia(const unsigned char* packed);

// Fills a packed curve (room: packed_curve_units_catia(m, n) doublewords).
// coefficients: per segment n + 1 rows of (x, y, z), row k holding ck.
void pack_3d_curve_catia(int first, int last, double start, double end, int m, int n,
                         const double* coefficients, unsigned char* packed);

// The display points of the curve summarised last (the solid writers read it).
extern int catia_curve_display_points;

// Chordal length and display count of a curve sampled at an odd number of
// points (3 doubles each; 11 for a segment, 21 for a patch edge): over the
// triples (P0 P1 P2), (P2 P3 P4) .. the arc estimate L = a + b + |a + b - c|
// / 3 and the steps max(L / step, by the deviation against the chord
// tolerance); the count is 2 below one step, else the integer part of the
// steps plus 1.
void estimate_segment_length_catia(const double* points, int count, double chord_tolerance,
                                   double step, double* length, int* display);

// Sets the summarised mark, the display counts and boxes of the packed curve
// and makes its summary (2m + 1 slots, malloc'ed; the caller frees it), with
// the tolerances of units_factor. 0, or 1001 when memory runs out.
int summarise_poly_curve_catia(unsigned char* packed, unsigned char** summary, int* slots);

// The packed curve and summary, in place: to big-endian (halfwords,
// doubles, the box singles, the summary's slots), then in the mainframe
// flavour the doubles and singles to the IBM form.
void swap_poly_curve_values_catia(unsigned char* packed, unsigned char* summary);
void ibm_poly_curve_values_catia(unsigned char* packed, unsigned char* summary);

// One polynomial curve element from a packed curve (native, left as it is):
// the ordinary copy unless the solid-writing mode is 3, the solid copy in
// modes 2 and 3; element[0] and element[1] get their numbers (the header
// records' addresses). The pending view trim block goes into the first
// geometry record. 0 or the frame's status.
int wr_poly_curve_records_catia(const unsigned char* packed, int32_t element[2]);

// The NURBS form of a curve: one record and one entry (type 46, 1), no solid
// copy. The source pcurve gives the boxes (30 samples over the whole range,
// then per span). poles: 3 per pole, origin included; multiplicities and
// knots: the K distinct knots. 0 or the frame's status.
struct Catia_Nurbs_Curve {
    int poles = 0; // N
    const double* points = nullptr;
    int rational = 0;
    const double* weights = nullptr;
    int degree = 0;
    int knots = 0; // K
    const int* multiplicities = nullptr;
    const double* knot_values = nullptr;
    double start = 0.0, end = 0.0;
    GCO_Pcurve* source = nullptr;
};
int wr_nurbs_curve_records_catia(const Catia_Nurbs_Curve& curve, int32_t* element);
