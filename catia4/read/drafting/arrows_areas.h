// Draw arrows into dimension2 arrows, draw areas into cross hatches, and the
// graphic components and termination symbols every drafting reader adds.
#pragma once

struct GCO_Dimension2;
struct GCO_Dim2_Graphics;
struct GCO_Dim2_Term_Symbol;
struct GCO_Xhatch;

// Results of the arrow and area readers.
enum Draw_Annotation_Status : int {
    ARROW_UNKNOWN_TYPE = -1, // a secondary type outside 11-22
    ARROW_TOO_SHORT = -2,    // fewer than 5 data words
    ARROW_NO_LINE = -3,      // its line could not be added
    DRAW_NO_MEMORY = -4,
    AREA_BAD_DATA = -5, // polygons or the hatch code beyond the data words
};

// A draw arrow (data: length 8-byte words) into a dimension2 of one line and
// one symbol in *result; 0 or a Draw_Annotation_Status (then *result is null).
int dr_cat_arrow(int model, int stype, int bpln, double view_scale, double view_angle,
                 const unsigned char* data, int length, int colour, GCO_Dimension2** result);
// A draw area into a cross hatch in *result: its polygons as closed boundaries
// of lines, its hatch code as pattern, angle and spacing. 0 or a status.
int dr_cat_area(int model, int stype, int bpln, double view_scale, double view_angle,
                const unsigned char* data, int length, int colour, GCO_Xhatch** result);

// Appends a line (plot type 1: points 0-1 to 2-3) or an arc (plot type 2: from
// point 0-1 to point 2-3 about the centre 4-5, counter-clockwise) to the
// owner's graphics; the index of the new component, or -1 (nothing changed).
int dr_cat_dim_grapics(int type, double thickness, int colour, int texture, int plot_type,
                       const double points[6], int* count, GCO_Dim2_Graphics*** list);

// Attaches the symbol to graphic `graphic` of the dimension2, which takes it
// over; a symbol that cannot be attached is freed.
void add_dim_term_symbol(GCO_Dimension2* d, GCO_Dim2_Term_Symbol* symbol, int graphic);

// A line texture as a neutral line font: 1 solid, 5 dotted, 2 dashed, 7 dot
// dash, 3 phantom, 8 break; any other texture t gives -t.
int texture_to_line_font(int texture);
