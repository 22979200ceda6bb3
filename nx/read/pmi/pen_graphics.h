// A rendered text's pen strokes (a Pen_Data that NX filled through the render callbacks) turned
// into graphics of a dimension2: the common last step of every stroked reader.
#pragma once

struct GCO_Dimension2;
struct Pen_Data;

// The pen triple's places: an NX colour, a line font and a line density.
constexpr int PEN_TRIPLE_COLOUR = 0;
constexpr int PEN_TRIPLE_FONT = 1;
constexpr int PEN_TRIPLE_DENSITY = 2;
constexpr int PEN_TRIPLE_SIZE = 3;

// Appends to the record's graphics, of role render text, visible, in the RGB of the pen colour
// with the pen font and density and line width -1.0: a line for each pen-down position, from the
// position before it (from (0, 0) for a first position drawn), in x and y; then an arc for each
// arc captured, as captured. 0; -1 with nothing added for a null record, record or triple, or
// when memory runs out for the list (later graphics that cannot be had are left out, -1).
int add_pen_data_to_dim2(GCO_Dimension2* record, const Pen_Data* pen_data,
                         const int pen_triple[PEN_TRIPLE_SIZE]);
