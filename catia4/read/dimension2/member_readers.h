// What the dimension2 driver and the text layout call of the readers of an
// annotation's members: texts, lines, symbols and geometric components, and
// the line and angles its text follows.
#pragma once

#include "catia4/read/dimension2/annotation_texts.h"
#include "catia4/read/dimension2/dimension_lines.h"
#include "catia4/read/dimension2/geometric_components.h"
#include "catia4/read/dimension2/line_components.h"
#include "catia4/read/dimension2/terminator_symbols.h"

// The points of the line the text follows: writing mode 1 straight, 2 an arc
// (P0, P1 its ends, P2 its centre); measure as dr_cat_dim_main_line_v4's.
int get_dim_line_points_v4(int position, int measure, int* mode, double points[3][2]);
// The line angle and the text angle (dr_cat_dim_text_angle_v4).
int get_dim_text_angles_v4(int position, double* line_angle, double* text_angle);
// The box around a dimension's whole text (corners upper-left, upper-right,
// lower-right, lower-left) and its direction: text count - 20, -1 no memory,
// an element - 30, -39 the text sizes.
int text_mask_box_v4(int position, double direction[2], double box[8]);
