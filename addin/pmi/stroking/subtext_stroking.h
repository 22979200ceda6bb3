// Stroking one dimension2 sub-text into line graphics of type "render txt": character by
// character, each a one-character note stroked in the text's plane (note_stroking.h) and brought
// back into the text's local 2D frame. Between characters the inter-character gap applies, a
// character that comes too close to the previous one is moved once, and the extent of what was
// drawn widens the caller's accumulators. The font tables (stroke_fonts.h) must be loaded first.
//
// The text's frame: its orient columns are the text's x axis, y axis and normal in model space;
// params.base_angle turns the writing direction within that plane. The start point and the
// accumulators are in the text's local frame (x and y along the text's axes).
#pragma once

#include <string>

#include "gco/store/tables/drafting_codes.h"

struct GCO_Attributes;
struct GCO_Dimension2;
struct GCO_Dim2_Subtext;

// Extents of what was stroked, in the text's local frame (in and out: each widened).
struct Subtext_Extents {
    double max_x, max_y, min_x, min_y;
};

// Strokes sub-text si of text ti of the source into the target's graphics (the target may be the
// source; the attribute list and the text buffer are not read). 0; -1 for a UTF-8 sub-text
// without a string, indices outside the dimension, or when memory runs out (reported).
int stroke_dim2_subtext(const GCO_Dimension2* source, GCO_Dimension2* target,
                        const GCO_Attributes* attrs, const double start[3], char* text_buffer,
                        int ti, int si, Subtext_Extents* extents);

// The same walk without graphics: the same moves and the same accumulators.
int measure_dim2_subtext(const GCO_Dimension2* source, const GCO_Attributes* attrs,
                         const double start[3], char* text_buffer, int ti, int si,
                         Subtext_Extents* extents);

// The sub-text's characters as bytes: its UTF-8 string (font id -2), else the low byte of each
// character code. Empty without a string.
std::string dim2_subtext_bytes(const GCO_Dim2_Subtext* subtext);
