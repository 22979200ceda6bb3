// How long and how high the first line of a drafting aid's first text is as NX strokes it: the
// stroked drafting aid reader puts this length in place of NX's text box length, which covers
// every line and the frame.
#pragma once

#include "platform/nx/nx_tokens.h"

// NX renders the first line of the aid's first text alone (the other lines never) into a pen
// record; the result is the rectangle of every captured position, pen up and down alike (arcs
// not counted), in the coordinates NX reports them in (the plane of the record graphics made
// from them). 0 with length (x extent) and height (y extent) set; -1 with both untouched when
// the aid has no readable text, memory runs out, positions were lost, or the positions span no
// rectangle (nothing stroked, a single point, a horizontal or vertical run only). Logged on the
// debug channel, the routine's frame on the trace switch. -1, nothing asked, for a null output.
int get_text_line0_box_size(tag_t tag, double* length, double* height);
