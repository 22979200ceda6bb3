// The (u,v) curve of a face edge as an edge element carries it (the xmat):
// polynomial segments in the surface's patch coordinates, each with the patch
// it starts in and its constant terms local to that patch, and the trim range
// as segments and fractions.
//
// Byte form (big-endian, reals IBM in the mainframe flavour; x doublewords
// in all, x = 4 + m (2d + 4)):
//    0 int16 first segment of the trim range (from 1)    8 double start fraction
//    2 int16 last segment                                16 double end fraction
//    4 int16 0, 0                                        24 int16 m; 26 int16 0, 0, 0
//   32 the segments, each: int16 2d + 4 (its doublewords), int16 d + 1, int16
//      display points, int16 0, int16 patch in u, int16 patch in v (from 1),
//      int16 0, 0; d + 1 u coefficients, then d + 1 v coefficients (doubles,
//      power form in the segment parameter 0..1).
#pragma once

#include <vector>

struct GCO_Pcurve;

// Statuses of the encoding.
enum Catia_Edge_Xmat_Status {
    CATIA_EDGE_XMAT_OK = 0,
    // The (u,v) curve gave no segments (a failed rational fit, or a curve the
    // span conversion refuses): the edge is not written.
    CATIA_EDGE_NO_SEGMENTS = 991
};

struct Catia_Edge_Segment {
    int display = 0; // display points
    int patch_u = 1, patch_v = 1;
    std::vector<double> u, v; // d + 1 coefficients each, constant terms local to the patch
};

struct Catia_Edge_Xmat {
    int first_segment = 0, last_segment = 0;
    double start_fraction = 0.0, end_fraction = 0.0;
    int degree = 0;
    std::vector<Catia_Edge_Segment> segments;
};

// Doublewords of the byte form.
int edge_xmat_units_catia(const Catia_Edge_Xmat& xmat);

// The xmat of the pcurve on a surface of the given patch counts (the display
// points from catia_curve_display_points, the 3D curve's). A rational curve
// is fitted within min(surfopt, 1e-6) when surfopt is on ("Error in rational
// edge curve optimisation\n" when that fails), else converted with the span
// converter that splits segments turning back. 0, or CATIA_EDGE_NO_SEGMENTS
// (the xmat then empty).
int encode_edge_uv_curve_catia(GCO_Pcurve* pcurve, int patches_u, int patches_v,
                               Catia_Edge_Xmat* xmat);

// The patch (from 1) a segment of constant term c0 and coefficients c (d + 1
// values) starts in, among `patches`: the integer part of c0 + nudge, one
// less when c0 lies on a patch boundary and the curve runs back from it.
// nudge is 5e-6 for u, 5e-5 for v.
int edge_segment_patch(const double* c, int degree, int patches, double nudge);

// The display points each segment gets from the 3D curve's total over m
// segments: total / m + 1 when 3m < total, else 4 (the total itself for one
// segment); 20 for a result of 0, 1 or from 1000 on.
int edge_display_points(int total, int m);

// The byte form (size 8 x units).
std::vector<unsigned char> edge_xmat_bytes_catia(const Catia_Edge_Xmat& xmat, bool mainframe);

// Prints the xmat on the info channel.
void dump_edge_xmat(const Catia_Edge_Xmat& xmat);
