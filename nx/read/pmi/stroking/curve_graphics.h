// NX curves as the graphics of an annotation: a spline reduced to one straight or circular
// 'dimension' graphic in the plane of the record's first text, and polylines and arcs appended
// as 'symbol' graphics in the style of the record's graphics so far. (An NX curve read as a ZID
// curve record is get_curve_data's, nx/read/wireframe.h.)
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Dimension2;

// A spline is a line or an arc within this many millimetres (divided by the model unit factor);
// when no line comes out, the tolerance is CURVE_GRAPHIC_TOL_STEP times larger from then on.
constexpr double CURVE_GRAPHIC_TOL_MM = 0.01;
constexpr double CURVE_GRAPHIC_TOL_STEP = 10.0;
// Angles within this (radians) of a quarter or half turn are taken as it.
constexpr double CURVE_GRAPHIC_ANGLE_TOL = 0.001;

// The spline as one graphic of role 'dimension' appended to the record: a line when it is
// straight within the tolerance, else an arc when it is circular within it, carried into the
// plane of text 0 (the transpose of its orient), an arc's start below its end. Colour the
// spline's NX colour as RGB (0 when its display cannot be asked), font 1, density 1, width -1.0.
// 0; -1, the record unchanged, without text 0 ("ERROR: Can't add graphics to dim2 - no text
// (orient)\n"), when NX cannot give the spline or its pcurve cannot be made (their error lines),
// when it is neither straight nor circular (an info line), when the line found has no two-point
// first segment (an info line), or when memory runs out.
int add_spline_dim2_graphic(tag_t spline, GCO_Dimension2* record);

// One 'symbol' line graphic per consecutive pair of the points (x, y, z each; z unused), in
// order; fewer than two points add nothing. The style is the record's first graphic's; without
// graphics the colour and density of text 0's first sub-text with font 1 and width -1.0; without
// either colour 0, font 1, density 1, width -1.0. 0; -1, the record unchanged, for a null record
// or points, or when memory runs out.
int grow_graphics_arrays_ug(GCO_Dimension2* record, const double* points, int num_points);

// One 'symbol' arc graphic (centre x, y, radius, angles in radians) styled as
// grow_graphics_arrays_ug's lines. 0; -1, the record unchanged, for a null record or centre, or
// when memory runs out.
int append_arc_graphic_ug(GCO_Dimension2* record, const double centre[2], double radius,
                          double start_angle, double end_angle);
