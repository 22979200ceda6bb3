// The fitting of a framed dimension2 text into the frame the reader recorded for it: the text is
// measured against the frame (on the work copy, whose layout becomes absolute), lifted off the
// frame's bottom, centred in a composite frame, and narrowed or widened (factor 0.9 / 1.1 of its
// aspect) until its right end lies within the fit factor times its character width of the
// frame's right edge, for at most the tries the settings allow (stroke_settings.h).
#pragma once

struct GCO_Attributes;
struct GCO_Dimension2;
struct GCO_Dim2_Graphics;

// Carried from one framed text to the next of a dimension.
struct Frame_Fit_State {
    double aspect = -1.0;    // width over height; negative until the first resize
    double last_diff = 0.0;  // R, the right-edge difference of the last resize
    double last_width = 0.0; // Q, the width before it
};

struct Frame_Fit_Job {
    GCO_Dimension2* work; // laid out and measured
    GCO_Dimension2* old;  // takes the fitted widths
    const GCO_Attributes* attrs;
    const double* frame; // x_min, y_min, z, x_max, y_max, z
    int ordinal;         // n: the n-th framed text
    int t;               // its text index
    int frame_kind;      // 1 own frames of sub-texts, 2 the text's own
    double line_gap;
    GCO_Dim2_Graphics* leader; // of the rendered record, moved to the first fitted frame; or null
};

// Prints the frame as a sketch of its two corners (debug).
void trace_frame_corners(const double lower[3], const double upper[3]);

void fit_framed_text(const Frame_Fit_Job& job, Frame_Fit_State* state);
