// ZID points and curves into kernel points and curves. A curve is made in a sense: +1 along the
// ZID curve, -1 against it. Lengths are divided by scale_factor on the way. Failures are reported
// where they happen (-1); kernel ifails of lines, trimmed arcs and bounded generator arcs are
// returned as they are.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Conic;
struct GCO_Generator;
struct GCO_String;

// The kind names create_ps_curve gives.
constexpr const char* PS_KIND_ARC = "arc";
constexpr const char* PS_KIND_CONIC = "conic";
constexpr const char* PS_KIND_STRING = "string";
constexpr const char* PS_KIND_PCURVE = "pcurve";

// CRCAPO of the scaled coordinates. 0, or -1 after "Error %d in creation of point from
// coordinates\n".
int create_ps_point(double x, double y, double z, int* tag);

// The curve of the slot by its entity type: conic (kind "arc" for an arc, else "conic"), string,
// pcurve. 0, the builder's failure, or -1 without a name for another type.
int create_ps_curve(GCO_Data* slot, int sense, const char** kind_name, int* tag);

// Every point block in turn into the same tag, stopping at the first failure: a two-point block
// is the line CRLICU (whatever the sense; its ifail is the result), another block the degree-1
// pcurve through its own points. -1 for a string without blocks.
int create_ps_string_curve(const GCO_String* string, int sense, int* tag);

// An arc is its circle (pstrim off) or the circle trimmed between its end points (pstrim on);
// an ellipse is CRELCU (pstrim off) or, when that fails or pstrim is on, the exact rational
// B-spline, as are hyperbolas and parabolas. -1 for another type.
int create_ps_conic_curve(const GCO_Conic* conic, int sense, int* tag);
// CRCICU: centre orient . vertex, normal sense x third column of orient, radius hmajor. 0, or -1
// after "Error %d in circle creation\n".
int create_ps_circle(const GCO_Conic* conic, int sense, int* tag);
// CRELCU: major axis sense x (cos theta first + sin theta second column). 0, or -1 after "Error
// %d in ellipse creation\n".
int create_ps_ellipse(const GCO_Conic* conic, int sense, int* tag);

// A swept surface's generator in sense +1: an arc bounded between its end points (CRCUPC), other
// conics as rational B-splines, a string as the degree-1 pcurve of its points, a pcurve as it is.
// -1 for another kind.
int create_ps_generator_curve(GCO_Generator* generator, int* tag);
int create_ps_conic_generator(const GCO_Conic* conic, int sense, int* tag);
