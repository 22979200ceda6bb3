// The geometric components an annotation's text draws: the separator between a
// value and its dual value, the arc-length symbol over a curvilinear length,
// score lines under, over or through a value, and the bars of stacked text.
#pragma once

struct GCO_Dimension2;

void dr_cat_dim_graphics_v4(int model, int member, int components, GCO_Dimension2* record,
                            int colour);

struct Geometric_Component_V4 {
    int kind = 0; // 4 separator or bar, 5 arc-length symbol, 1 to 3 a score's placement
    double thickness = 0.0;
    int colour = 0;
    int font = 1;
    int plot = 1; // 1 line, 2 arc
    double geometry[6] = {};
};
// Status 0 or 1994.
void read_geometric_component_v4(int model, int member, int n, Geometric_Component_V4* out,
                                 int* status);

// The separator between part 0 and part 1: 0 or 1994.
int dual_separator_line_v4(int position, double line[4]);
struct Text_Box_V4;
struct Graphics_Params_V4;
// The separator between the box b of part 0 and the box a of part 1 below it:
// along a's top, stretched to b's bottom corners, moved midway between them.
void separator_between_boxes_v4(const Text_Box_V4& b, const Text_Box_V4& a, double line[4]);
// The arc-length symbol over a chord (upper-left to upper-right of the value):
// lifted by the gap, its chord kept within the bounds, its apex the arc
// height above the chord; -30 when the three points give no centre.
int arc_symbol_on_chord_v4(const double chord[4], const Graphics_Params_V4& p, double out[6]);
// -10 + the parameters' status, -20 + the edge line's, -30 no centre.
int arc_length_symbol_v4(int position, Geometric_Component_V4* out);
// Stacked element `number` (kinds 501 to 505): text count - 10, an element - 20.
int text_geometric_component_v4(int position, int number, Geometric_Component_V4* out);

struct Edge_Line_V4 {
    int placement = 0; // 1 below, 2 above, 3 through the middle
    int part = 0;
    int dual_elements = 0;
    int scope = 0; // 2 the value alone, 3 with its tolerances and parts
    double start_extension = 0.0, end_extension = 0.0, offset = 0.0;
};
// -1 no memory, -2 an element kind outside the filter, count - 20, layout -
// 30, -39 the text sizes.
int text_part_edge_line_v4(int position, const Edge_Line_V4& e, double geometry[6]);
