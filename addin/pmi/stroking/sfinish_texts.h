// The texts of a surface finish symbol: sub-texts 0 to 8 of the first text are nine slots, each at
// a fixed place relative to the text's origin O (slots 0 and 1 above the symbol, 2, 7 and 8 left
// of it, 3 to 6 right of it), placed and stroked into the rendered record.
#pragma once

struct GCO_Attributes;
struct GCO_Dimension2;

constexpr int SFINISH_SLOTS = 9;

// Every slot with text gets origin_in_use 1 and its place in the old record and is stroked into
// the rendered one. Slots 7 and 8 are placed only with slot 2. 0.
int place_sfinish_texts(GCO_Dimension2* roughness, const GCO_Attributes* attrs,
                        GCO_Dimension2* rendered);

// The text's length in bytes; size gets the length x width (single precision) and the height.
int estimate_text_size(const char* text, float width, float height, float size[2]);
