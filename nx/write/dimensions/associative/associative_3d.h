// The model dimension writer's placement of a dimension from its texts.
#pragma once

struct GCO_Dimension2;

// Adjusts an origin that holds the first text's origin (x, y) and z 0 by the value, before and
// symbol texts and the lowest framed text. Always 0.
int get_dim2_text_origin(const GCO_Dimension2* dimension, double origin[3]);
