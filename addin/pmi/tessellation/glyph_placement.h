// Placing polylines of a glyph table (or a fixed shape) into the ends and coordinate buffers of a
// note frame: scaling from character units to model units, the optional turn by the note's
// TEXT_ANGLE, and the 16-bit limits of the ends buffer.
#pragma once

#include "addin/pmi/fonts/glyph_tables.h"

class Generic_Short_Buffer;
class Generic_Float_Buffer;
struct PMIAttrGeneric;

// The value of the last attribute of that name with a value, or null.
const char* frame_attribute(const PMIAttrGeneric* attrs, const char* name);

// The turn of the glyph points: ORIENTATION VERTICAL or ANGLE without an ORIENTATION_REF turns
// them by TEXT_ANGLE (radians, 0 when absent). Nothing turns without an attribute record.
struct Glyph_Turn {
    bool on;
    double cos_a, sin_a;
};
Glyph_Turn glyph_turn(const PMIAttrGeneric* attrs);

// Where the points of one polyline group go: point (px, py) becomes
// X = (px * scale + x_offset) * x_unit, Y = (py * scale + y_offset) * y_unit, each rounded to
// float, then (X cos a + Y sin a, Y cos a - X sin a) when turned.
struct Point_Placement {
    double scale;
    double x_offset, y_offset;
    double x_unit, y_unit;
    Glyph_Turn turn;
};

// Appends one polyline of n points (x, y pairs). 1, or -1 after "ERROR: ..." when the ends would
// pass their 16-bit limits (code names the character in the message; nothing appended).
int append_shape(const double* points, int n, const Point_Placement& at, int code,
                 Generic_Short_Buffer& ends, Generic_Float_Buffer& coords);

// Appends every stroke of glyph g; *advance gets the glyph's width (its largest x, unscaled, at
// least 0; for a pointless glyph at table position 0, blank_width). 1, or -1 as append_shape.
int append_glyph(const Glyph_Table& table, int g, const Point_Placement& at, int code,
                 double blank_width, Generic_Short_Buffer& ends, Generic_Float_Buffer& coords,
                 double* advance);
