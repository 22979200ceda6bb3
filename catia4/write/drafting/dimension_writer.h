// The dimension writer: one dimension2 written into the current view as
// drafting elements: an arrow (on two hidden points) for each termination
// symbol that has an arrow kind, its texts (text_writer.h), and a 2D line or
// circle for each line or arc graphic that no arrow or text draws.
#pragma once

#include <vector>

struct GCO_Data;
struct GCO_Dimension2;

// The arrow kind (1-12) of a termination symbol's type and variant, 0 for
// none; *factor the arrow length factor (0.25 for dots, else 1).
int arrow_kind_catia(int type, int sub_type, double* factor);

// The nominal arrow length the arrow scales refer to: 3 millimetres in model
// units with dreva_options, else 3.
double nominal_arrow_length_catia();

// The layer of a dimension's elements: the drawing layer option when it lies
// in 0..254, else the entity's layer; outside 0..255 it is 0.
int dimension_output_layer_catia(int entity_layer);

// The graphics of the dimension whose flag is still 1 and that an arrow draws
// get flag 0; indices outside the flags are passed over.
void clear_graphic_flags_catia(const int* graphics, int count, std::vector<int>* flags);

// Writes the dimension at the view scale. The last status of its element
// steps (0, 1994, or a colour, show, thickness or line-type code), which the
// entity log also gets.
int wr_dimension_catia(int mnum, GCO_Data* slots, int gco_id, double scale);
