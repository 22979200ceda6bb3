// A member view of a drawing read into a neutral view (type 15) in the next free slot: borders,
// clipping, scale, where the model origin lands on the drawing, matrix, layer mask and display
// settings. Drafting objects find it later by its number, the view's NX tag.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Block;

// The view's layer and entity masks: a bit per layer 0..256, bit n the (7 - n % 8)-th bit of
// byte n / 8; byte 2k is the low half of word k, byte 2k + 1 its high half.
constexpr int NX_READ_VIEW_MASK_BITS = 257;

// Reads the view (view_name, tag view) of the drawing (drawing_name, tag drawing, unit_code
// NX_READ_DRAWING_*) at *next_id, which grows by one. 0 also when the view is already in the
// block or left out by the publish-for-disclosure views filter; else the status of the NX call
// that failed (reported, nothing stored), -1 with no slot left or a record that cannot be made.
int RD_drawing_view_UG(const char* drawing_name, tag_t drawing, int unit_code,
                       const char* view_name, tag_t view, GCO_Block* block, int* next_id);
