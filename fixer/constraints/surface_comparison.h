// Relation codes between two curves or two surfaces of one kind, within a
// distance tolerance x: identical, the same geometry with other extents,
// coaxial, parallel, sharing a psurface side. Pure functions: nothing is
// changed; a step that fails (a zero direction, a failed nearest-point
// search, a string of another shape) gives the code of unrelated input.
#pragma once

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"

// Codes of compare_line_strings, compare_conics, compare_tcyls and compare_srevs.
enum Compare_Code {
    COMPARE_DIFFERENT = 0,
    COMPARE_IDENTICAL = 1,
    COMPARE_OTHER_EXTENT = 2, // same line, circle, generator or axis; other extent or frame
    COMPARE_RELATED = 3,      // parallel apart; moved centre; related generators
    COMPARE_UNRELATED = 4,    // moved and turned; parallel with unrelated generators
    COMPARE_SAME_PROFILE = 14 // srevs on one axis whose generators sweep the same surface
};

// Codes of compare_psurface_sides.
enum Side_Code {
    SIDES_NONE = 0,       // not the same side curve, or no side on either
    SIDES_SHARED = 1,     // one side curve, the same knots and control points
    SIDES_RESPACED = 2,   // both corners shared, other knots, counts or degrees
    SIDES_ONE_CORNER = 3, // one pair of corners coincides
    SIDES_NO_CORNER = 4,  // no corner shared, or one form not a side
    SIDES_SAME_NET = 10   // the two psurfaces have identical nets
};

int compare_line_strings(const GCO_String* s, const GCO_String* t, double x);
int compare_conics(const GCO_Conic* a, const GCO_Conic* b, double x);

// 0 when the two generators sweep the same surface about the axis, else -1:
// control points at the same axial parameter and distance with the same
// weights, and the same knot spacing.
int compare_pcurve_generators(const GCO_Pcurve* p, const GCO_Pcurve* q, const GCO_String* axis,
                              double x);
// 0 when the srevs' generators sweep the same surface about one axis line,
// else -1.
int compare_srev_generators(const GCO_Srev* a, const GCO_Srev* b, double x);

// Compare_Code, or for axes that are not parallel the code of
// srev_circle_line_relation (5, 6, 7), which also sets p1 (for s1) and p2.
int compare_srevs(GCO_Srev* s1, GCO_Srev* s2, double x, double* p1, double* p2);

// 0 with the distance of the generator from the axis when the generator is a
// straight line parallel to the axis, else -1.
int srev_line_generator_axis_distance(const GCO_Srev* s, double x, double* distance);

int compare_tcyls(const GCO_Tcyl* t1, const GCO_Tcyl* t2, double x);

// SIDES_SAME_NET when the nets agree (counts, degrees, knots within 1e-6 of
// the span, control points and origins within x), else 0.
int psurfaces_identical(const GCO_Psurface* p, const GCO_Psurface* q, double x);
// Side_Code of the edge's side f on p and side e on q (forms 0..6).
int compare_psurface_sides(const GCO_Psurface* p, const GCO_Psurface* q, int f, int e, double x);

// The four corner control points of the net with its origin added, 12
// doubles: first row first and last point, last row first and last point.
// Weights are ignored. Always 0.
int psurface_corner_points(const GCO_Psurface* ps, double* out);
