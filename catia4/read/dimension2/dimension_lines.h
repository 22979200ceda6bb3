// The dimension, extension and leader lines of an annotation as graphics of its
// dimension2 record: read in the manner of the CATIA annotation routines,
// broken around the mask of an ANSI annotation's text, with the terminator
// symbols on each piece attached to it.
#pragma once

struct GCO_Dimension2;

// Graphics types of the stored lines.
enum Line_Graphics_Type_V4 : int {
    LINE_GRAPHICS_DIMENSION = 0,
    LINE_GRAPHICS_EXTENSION = 1,
    LINE_GRAPHICS_LEADER = 2,
};

void dr_cat_dim_lines_v4(int model, int member, int dimension_lines, int extension_lines,
                         int symbols, int masks, GCO_Dimension2* record, int colour, int type);

// One line component: its style, plot kind (1 line, 2 arc, 3 curve) and
// geometry (start, end, centre; a masked arc's start is left moved).
struct Stored_Line_V4 {
    int graphics_type = 0;
    int component = 0;
    double thickness = 0.0;
    int colour = 0; // packed RGB
    int font = 0;   // CATIA texture code
    int plot = 0;
    double geometry[6] = {};
};
// The mask's sides, found once for all the lines of an annotation.
struct Mask_Sides_V4 {
    bool asked = false;
    int status = 0; // of the mask query (then of a side)
    int type = 0, sides = 0;
    double side[4][6] = {};
    int kind[4] = {};
};
struct Line_Context_V4 {
    int model = 0, member = 0;
    int masks = 0, symbols = 0;
    bool attach = false;
    GCO_Dimension2* record = nullptr;
    int colour = 0;                // the annotation's, packed RGB
    Mask_Sides_V4* mask = nullptr; // null: asked for each line
};
void dr_cat_dim_store_lines_v4(const Line_Context_V4& ctx, Stored_Line_V4* line);

// The pieces a mask box (corners upper-left, upper-right, lower-right,
// lower-left) leaves of a straight line (start, end): whole unless it crosses
// exactly two sides.
struct Line_Pieces_V4 {
    bool whole = true;
    int count = 0;
    double piece[2][4] = {}; // from the start or the end towards the mask
};
Line_Pieces_V4 mask_straight_line_v4(const double line[4], const double box[8]);
// The arcs (start, end, centre; counter-clockwise) a mask box leaves of an
// arc: whole unless the box's corners narrow it; the gap runs from the
// smallest to the largest corner angle, the common radius the start's.
struct Arc_Pieces_V4 {
    bool whole = true;
    double piece[2][6] = {};
};
Arc_Pieces_V4 mask_arc_v4(const double arc[6], const double box[8]);

// The emulated queries: status 0 or 1994.
struct Line_Query_V4 {
    int type = 0; // component type, or the extension line's number
    double thickness = 0.0;
    int colour = 0, font = 0, plot = 0;
    double geometry[6] = {};
};
void cygadk(int model, int member, int n, Line_Query_V4* out, int* status);
void read_extension_line_v4(int model, int member, int n, Line_Query_V4* out, int* status);
void cygami(int model, int member, int mask, int* type, int* sides, int* spare, int* status);
void cygamg(int model, int member, int mask, int side, int* kind, double geometry[6], int* status);

// Corner orders of a text box: 1 upper-left, lower-left, lower-right,
// upper-right; 2 upper-left, upper-right, lower-right, lower-left.
enum Box_Corner_Order_V4 : int { CORNERS_DOWN_FIRST = 1, CORNERS_ACROSS_FIRST = 2 };
// Every corner moved out by margin along the direction and its normal; 0.
int expand_text_box(double margin, const double direction[2], int order, double box[8]);
