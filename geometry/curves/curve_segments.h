// Edge curves (conics, strings, pcurves) cut into lists of parameter
// segments, each with its end points, end derivatives and a bounding box, and
// the intersection of two such lists: box tests prune the pairs, an
// overlapping pair is split once into fifths, a separation test follows and an
// iterative crossing search finishes. At most one hit is kept per segment of
// the first list.
//
// Box rule: the box of start and end and, for conics and pcurves, of the inner
// control points of the cubic Hermite piece, start + h start_deriv and
// end - h end_deriv with h = (t1 - t0) / 3; a string segment boxes its two
// points alone.
#pragma once

#include "maths/vecmath.h"

struct GCO_Conic;
struct GCO_Pcurve;
struct GCO_String;
struct Curve_Segment_List;

// Kinds of hit.
enum Segment_Hit_Type {
    SEGMENT_NO_HIT = 0,
    SEGMENT_HIT_TOUCH = 1, // distance below 1e-13 at an end, or below 1e-8 in the search
    SEGMENT_HIT_NEAR = 2,  // within the tolerance
    SEGMENT_HIT_END = 3,   // an end within the tolerance without a crossing; also a discarded hit
};

// One finding between a segment of curve A and curve B.
struct Segment_Hit {
    int type = SEGMENT_NO_HIT;
    Vec3 point_a{0, 0, 0};
    Vec3 point_b{0, 0, 0};
    double distance = 0;
    int other_curve = -1; // set once reported: the gco id of B's curve
    double t_a = 0, t_b = 0;
};

// Level of a segment: in a top list, or one of the five of a split.
constexpr int SEGMENT_TOP_LEVEL = 1;
constexpr int SEGMENT_SUB_LEVEL = 2;

struct Curve_Segment {
    int level = SEGMENT_TOP_LEVEL;
    double t0 = 0, t1 = 0;
    int knot_span = -1; // the span of a kind n pcurve's evaluations; -1 until known
    Vec3 start{0, 0, 0}, start_deriv{0, 0, 0};
    Vec3 end{0, 0, 0}, end_deriv{0, 0, 0};
    Vec3 box_min{0, 0, 0}, box_max{0, 0, 0};
    Curve_Segment_List* sub_list = nullptr; // owned
    Segment_Hit* hit = nullptr;             // owned
};

struct Curve_Segment_List {
    void* curve = nullptr; // not owned
    int kind = 0;          // GCO_CONIC, GCO_STRING or GCO_PCURVE
    int count = 0;
    Curve_Segment* segments = nullptr; // owned
};

// A parameter window: only the part of a curve between lo and hi is searched.
struct Param_Window {
    double lo, hi;
};

// Work done by the segment intersection since the counts were last zeroed:
// box tests of segment pairs, crossing searches and segment splits. For
// benchmarks.
struct Curve_Segment_Counts {
    long long box_tests = 0;
    long long searches = 0;
    long long splits = 0;
};
extern Curve_Segment_Counts curve_segment_counts;

// The builders fill a list whose curve and kind are set. 0, or -1 (the list
// left without segments).
// About one segment per radian: trunc(1 + end - start) equal steps; -1 for a
// conic whose range gives no segment (it ends 1 or more below its start).
int build_conic_segment_boxes(GCO_Conic* conic, Curve_Segment_List* list);
// One segment per pair of points of the first section, parameters i, i + 1.
int build_string_segment_boxes(GCO_String* string, Curve_Segment_List* list);
// One segment per pair of cached samples (the cache built when missing); more
// than 200 samples go to the coarse builder.
int build_pcurve_segment_boxes(GCO_Pcurve* pcurve, Curve_Segment_List* list);
// About eight segments per millimetre of chord length, each spanning at least
// two sample intervals.
int build_pcurve_segment_boxes_coarse(GCO_Pcurve* pcurve, Curve_Segment_List* list);

// A new list for a curve record of entity type kind (conic, string, pcurve).
// 0, or -1 with *out null (another kind, a builder failed).
int build_curve_segment_boxes(void* curve, int kind, Curve_Segment_List** out);
// Frees the list with its segments, their sub-lists and hits; *list null.
void free_curve_segment_list(Curve_Segment_List** list);

// -1 (true) when the boxes overlap within tol and both segments reach into
// their windows, else 0.
int segment_boxes_overlap(const Curve_Segment* a, const Curve_Segment* b, const Param_Window& wa,
                          const Param_Window& wb, double tol);
// Gives segment index its five sub-segments (level + 1) and replaces its box by
// their union. 0 (also when split before), or -1 with no sub-list.
int split_curve_segment(Curve_Segment_List* list, int index);
// 1 when the two segments may meet, 0 when the end tangents keep them apart.
int segments_may_intersect(const Curve_Segment_List* la, int ia, const Curve_Segment_List* lb,
                           int ib);
// The crossing search between two segments, inside the windows; *hit gets the
// parameters, points, distance and type (SEGMENT_NO_HIT when nothing was
// found). 0, or -1 when an evaluation or a projection fails.
int intersect_curve_segments(const Curve_Segment_List* la, int ia, const Curve_Segment_List* lb,
                             int ib, const Param_Window& wa, const Param_Window& wb, double tol,
                             Segment_Hit* hit);
// Looks for a hit of segment index of A against every segment of B, splitting
// overlapping top segments and searching their sub-lists. 0 when the segment
// already has a hit or the walk ends, 1 when a hit was stored, -1 when a
// split fails.
int intersect_segment_with_list(Curve_Segment_List* la, int index, Curve_Segment_List* lb,
                                const Param_Window& wa, const Param_Window& wb, double tol);
// Every segment of A without a hit against B. Always 0.
int intersect_segment_lists(Curve_Segment_List* la, Curve_Segment_List* lb, const Param_Window& wa,
                            const Param_Window& wb, double tol);

// Point and first derivative of a list's curve at t (6 doubles), by its kind;
// a kind n pcurve in the span of t. 0, or -1.
int eval_segment_curve(const Curve_Segment_List* list, double t, double* out);
// The foot of P on a list's curve at precision p (a pcurve from start, the
// others by their kind's projection). 0, or -1.
int project_to_segment_curve(const Curve_Segment_List* list, const double* P, double p,
                             double start, double* foot, double* t, double* d);
