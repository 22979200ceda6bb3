// What the dimension2 driver and the text layout call of the readers that
// come with the lines, symbols, components, frames and texts of an annotation.
// Until they come each member reader adds nothing to the record, and each
// geometry query answers the failure its reader gives: nothing pretends to
// have been read.
#pragma once

struct GCO_Data;
struct GCO_Dimension2;

void dr_cat_dim_texts_v4(int model, int member, int texts, int frames, GCO_Dimension2* record,
                         GCO_Data* slots, int colour);
void dr_cat_dim_lines_v4(int model, int member, int dimension_lines, int extension_lines,
                         int symbols, int masks, GCO_Dimension2* record, int colour, int type);
void dr_cat_dim_symbols_v4(int model, int member, int first, int symbols, int graphic, int place,
                           GCO_Dimension2* record, int colour);
void dr_cat_dim_graphics_v4(int model, int member, int components, GCO_Dimension2* record,
                            int colour);

// The points of component n of the dimension line: writing mode 1 straight, 2
// an arc (P0, P1 its ends, P2 its centre). Answers -30: the components cannot
// be read yet.
int get_dim_line_points_v4(int position, int component, int* mode, double points[3][2]);
// The line angle and the text angle; the line points' status - 20.
int get_dim_text_angles_v4(int position, double* line_angle, double* text_angle);
// The direction and box of a dimension's whole text: the text layout's status - 30.
int text_mask_box_v4(int position, double direction[2], double box[8]);
