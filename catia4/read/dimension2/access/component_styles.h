// The styles of the lines a dimension's text carries: the separator between a
// value and its dual value (also the arc-length symbol's and the text
// layout's colour and thickness), and the score lines of its values.
#pragma once

struct Line_Style_V4 {
    int colour = 0; // CATIA colour index
    float thickness = 0.0f;
    int font = 0; // always 1
};
// -2 without sub-record 161 (or a field outside it), counts - 10, type - 20,
// standard - 30, -4 a type outside 1 to 6, -6 variant query.
int separator_style_v4(int position, Line_Style_V4* style);

struct Score_Params_V4 {
    int placement = 0;  // 1 below, 2 above, 3 through the middle
    int value_code = 0; // 1 to 3; 2 and 3 draw a line
    int dual_code = 0;  // 1 to 3, 0 without a dual value
    float thickness = 0.0f;
    int colour = 0;
    float start_extension = 0.0f, end_extension = 0.0f, offset = 0.0f;
};
// -2 without sub-record 161, counts - 10, -4 type, -20 stack scan, -30
// standard, -5 a value code outside 1 to 3, -6 a dual code outside 1 to 3,
// -40 variant, -7 when neither code draws a line.
int value_score_params_v4(int position, Score_Params_V4* score);
