// A cutting plane symbol's rendered text lifted into the model: each straight stroke of a
// stroked text record, given in the plane of its first text block, becomes a 3D pcurve entity
// that the symbol's dimension2 lists among its graphics.
#pragma once

struct GCO_Block;
struct GCO_Dimension2;

// Every line graphic of text (its arcs are left) taken through the first text block's orient
// (row-major) at the block origin's height into a degree-1 pcurve at the next free slot from
// *count (a slot in use there is stepped over; the block grows when full), header type 6, layer
// 0, realm 'm', usage 'g', he_id its own id; the symbol gets a pcurve graphics entry in the
// colour of the text's first sub-text. *count ends past the last slot made. 0; -1 when text has
// no text block or its first block no sub-text, or when a stroke's slot or entry cannot be had
// (memory): what was added before stays and is listed.
int add_text_pcurves_to_dim2(GCO_Block* block, int* count, GCO_Dimension2* symbol,
                             const GCO_Dimension2* text);
