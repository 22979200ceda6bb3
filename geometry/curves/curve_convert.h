// Conversions between the curve records: strings and conics into pcurves
// (exactly or within a tolerance), a straight pcurve between two points, and
// pcurves recognised as lines or circular arcs. Every converter builds a new
// record owned by the caller and leaves its input untouched.
#pragma once

struct GCO_Conic;
struct GCO_Pcurve;
struct GCO_String;

// Degree-1 pcurve through the points of the first section. 0, or -1 for a
// string without a section of at least two points or when the record cannot
// be made.
int string_to_pcurve(const GCO_String* string, GCO_Pcurve** out);

// Non-rational pcurve within tol of the conic, C1 joined Bezier spans of 4 to
// 10 poles. 0, or -1 (unknown letter, empty or too long a range, fit failure).
int conic_to_pcurve_tol(const GCO_Conic* conic, double tol, GCO_Pcurve** out);

// Exact rational degree-2 form. 0, or -1 (sweep above 6.283186, hyperbola
// range outside one branch, parabola tangents parallel, unknown letter).
int conic_to_pcurve_exact(const GCO_Conic* conic, GCO_Pcurve** out);

// Straight degree-1 pcurve from the start to the end point. 0, or -1 when the
// record cannot be made.
int line_pcurve_from_points(double x0, double y0, double z0, double x1, double y1, double z1,
                            GCO_Pcurve** out);

// A two-point string when the pcurve is straight within tol, else -1.
int pcurve_to_line(GCO_Pcurve* pcurve, double tol, GCO_String** out);

// An arc conic when the pcurve is a circular arc within tol, else -1.
int pcurve_to_arc(GCO_Pcurve* pcurve, double tol, GCO_Conic** out);
