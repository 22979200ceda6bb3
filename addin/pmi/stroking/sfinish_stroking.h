// Surface finish symbols (roughness dimensions, dim_type 14): the limits or tolerances of a
// material-removal symbol written into its texts, and the symbol drawn as a rendered dimension2
// (a V, open or closed, the circles and the top bar as symbol lines, relative to text 0's origin
// in units of sub-text 0's width across and height up) with its texts stroked in their places.
#pragma once

struct GCO_Block;
struct GCO_Dimension2;

// The form of the symbol by sub_type: 11-13 give 0-2, 21-23 3-5, 31-33 6-8, 1-3 9-11 (the units
// digit: 1 open V, 2 closed V, 3 open V with the lower circle; the tens: 1 and 2 with the top
// bar, 2 and 0 with the upper circle); any other -1.
int sfinish_symbol_variant(const GCO_Dimension2* d);

// For a closed-V symbol showing tolerances (one value, one text of 7 sub-texts): its value slot
// (sub-text 2) or two new slots 7 and 8 (0.7 the height) get the limits or tolerances of the
// tolerance type. 1 when done or not applicable; -1 for no roughness dimension, variant -1 or a
// tolerance type outside 1-8 (reported).
int make_sfinish_tolerance_texts(GCO_Dimension2* d);

// The slot's roughness dimension replaced by its rendered form. 0; -1 (the slot keeps its record)
// for a slot without a roughness dimension with a first sub-text, variant -1 (tested before the
// record is turned), or when memory runs out.
int stroke_dim2_sfinish(GCO_Block* block, int id);
