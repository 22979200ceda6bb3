// The parameters of one dimension line from its description (161): how far
// its parts run past their ends, the angles of its second part and leader,
// the end mode, and its thickness and colour. Lengths that end at the text
// are measured from the text block's extent along the line.
#pragma once

struct Line_Params_V4 {
    double lengths[3] = {}; // L1, L2, L3
    double angles[2] = {};  // A1, A2 (radians)
    int end_mode = 0;       // 0, 1 or 2
    double far_end = 0.0;
    double thickness = 0.0;
    int colour = 0;
    int texture = 0;
    int signed_flag = 0; // G: a chained dimension
};

// The counts of the line's parts (163) and the measure flag (0: placeholder
// lengths, which also keeps the text angle from asking for the line again).
struct Line_Parts_V4 {
    int second = 0; // C2
    int leader = 0; // C3: 0, 1 or 2
    int measure = 1;
};

// -2 without sub-record 161 or a field outside it, descriptor - 10, type -
// 20, standard - 30, line count - 40, -4 a type without a place table, -5 the
// variant query, extent - 40 and angle - 50 while measuring, values - 70.
// Thickness, colour and texture are written only on success.
int dr_cat_dim_line_params_v4(int position, const Line_Parts_V4& parts, Line_Params_V4* out);

// The extent of a text block W x Hh along a line at angle line_angle, the
// text running at angle d.
double text_extent_along(double width, double height, double d, double line_angle);
