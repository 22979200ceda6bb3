// The 3D texts an element carries (its sub-record 4): each becomes a
// dimension2 text in model space with its own orientation.
#pragma once

#include <string>

struct GCO_Data;

// The number of text blocks of the element; ier the read's status (a block
// that runs past the sub-record ends the count with 1994).
int count_texts_v4(int model, int entity, int* ier);

// Text j (from 1) of the element.
struct Text_3d_V4 {
    std::string characters;
    double position[3] = {0, 0, 0};
    int angle = 0; // degrees
    int colour = 0, size = 1, thickness = 1, centre = 1, fixed = 0, show = 1, italic = 0;
    char font[9] = "CHR_DSUS";
    double base[3] = {1, 0, 0}, up[3] = {0, 0, 1};
};
// 0; the read status, or 1994 for a block that does not hold what it claims
// (the outputs are then as they were); 1994 when there are fewer than j.
int read_text_v4(int model, int entity, int j, Text_3d_V4* t);

// With the Text mask on, every text of the element into a slot of its own
// from *slot on (the caller gives room for count_texts_v4 texts); *slot ends
// past the last. colour is the element's packed colour. type, drawing_count
// and drawing_list go to the visibility reader. Returns 0.
int read_text_gco(int model, int entity, int layer, int colour, int* slot, GCO_Data* slots,
                  int type, int drawing_count, const int* drawing_list);
