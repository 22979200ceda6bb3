// How long a text is once NX draws it: measured by letting NX render an annotation's texts into
// pen strokes (the font calibration), or from a font's character width table (the dimension
// writer's text fitting, abc_font_widths.h).
#pragma once

#include "platform/nx/nx_tokens.h"

struct Pen_Data;

// Where the x extent starts: the minimum at this, the maximum at its negative, so that nothing
// drawn gives -2 x TEXT_EXTENT_START.
constexpr double TEXT_EXTENT_START = 1000000.0;

// The x extent of the strokes of every text of the annotation, rendered together, into *width
// (left as it was when the annotation has no text; -2000000 when nothing was drawn). Always 0;
// a failed render is reported and the next text rendered. Memory that cannot be had for the
// record, its growth or the copied lines is reported and leaves *width as it was.
int get_ug_text_width(tag_t annotation, double* width);

// The x extent of what the record holds: every position, and each arc by the part of its circle
// from its start counter-clockwise to its end angle (both end points, cx + r where it passes
// angle 0, cx - r where it passes pi). Empty: TEXT_EXTENT_START and its negative.
void pen_data_x_extent(const Pen_Data* pen_data, double* minimum, double* maximum);
