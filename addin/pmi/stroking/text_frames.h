// One dimension2 text laid out (text_layout.h) and drawn: every sub-text stroked along its line
// into the rendered record, and the frame of a framed text (rectangular or square: simple;
// rectangular composite: a first compartment spanning two rows of compartments) drawn around it
// as frame lines. The measuring twin lays the text out against a given frame and only widens
// the caller's extents. Both write absolute origins into the laid-out text's sub-texts.
#pragma once

#include <vector>

struct GCO_Attributes;
struct GCO_Dimension2;

// The frame stroke_dim2_text draws; every field starts at 0.
struct Text_Frame_Outline {
    int type = 0; // 1 simple, 2 composite
    double height = 0.0;
    int colour = 0;
    double frame_x[2] = {}; // the left edge; the divider after line 1's first sub-text
    double frame_y[2] = {}; // the bottom; the base of the dividers
    std::vector<double>
        frame_x1; // dividers after line 1's later sub-texts (the last: its right edge)
    std::vector<double> frame_x2; // dividers after line 2's sub-texts (the last: its right edge)
};

// Lays text t of d out, strokes its sub-texts into the target (after the target's graphics) and
// draws its frame, then fits the target's leaders to the frame lines. 0; -1 when memory runs out
// for the frame lines (reported).
int stroke_dim2_text(GCO_Dimension2* d, GCO_Dimension2* target, const GCO_Attributes* attrs, int t);

// Lays text t of d out against the frame (lower-left, upper-right corners) and widens min and max
// (x, y) by the measured sub-texts. 0.
int measure_dim2_text(GCO_Dimension2* d, const GCO_Attributes* attrs, int t, const double lower[3],
                      const double upper[3], double min[2], double max[2]);

// The frame's lines appended to the target: 4 + line 1's dividers for a simple frame, 5 + both
// lines' dividers for a composite one; then every straight leader of the target is fitted to
// them. 0; -1 when memory ran out part way ("Error - Frame lines inconsistency (%d - %d)\n", the
// lines drawn kept).
int add_frame_lines(GCO_Dimension2* target, const Text_Frame_Outline& outline);

// Graphics entry g of the target gets the frame line style: role frame, a visible line in the
// outline's colour, solid, thin, width unset, no symbols.
void set_frame_line_style(GCO_Dimension2* target, int g, const Text_Frame_Outline& outline);
