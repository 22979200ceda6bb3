// The curves of a rendered GD&T display instance: lines and arcs NX draws with the instance's
// first text, laid into that text's annotation plane.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The curves added as render graphics to the dimension2 of slots[gco_id], in the plane of its
// first text block (orient and origin z): a line whose start lies more than 1.0 off the plane is
// mirrored when it lies on the plane's mirror image (z within 1e-5 of minus the origin z), else
// dropped; an arc in a parallel plane taken from its own frame into the plane (its angles
// negated and swapped when it faces the other way), any other arc a conic held by its entry;
// each in the curve's colour, font and width.
// The last NX status; -1, nothing added and the read status set, for a slot without a dimension2
// with a text block.
int add_gdt_curve_annotations(GCO_Data* slots, int gco_id, int ncurves, const tag_t* curves);
