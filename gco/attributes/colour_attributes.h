// The entity's colour: the "COLOUR" attribute, code 1002, two integers (a
// colour source code, then the colour number).
#pragma once

#include <cstdint>

struct GCO_Data;

constexpr int32_t GCO_ATTR_COLOUR_CODE = 1002;
constexpr const char* GCO_ATTR_COLOUR_NAME = "COLOUR";
// Source code of a colour that is a packed 0xRRGGBB value.
constexpr int GCO_COLOUR_SOURCE_RGB = 100;

// Adds a COLOUR row (flag 'u'): -2, without change, when the slot already has a
// row with code 1002 (of any type); -1 when it cannot be added; else 0.
int add_colour_attribute(GCO_Data* slots, int id, int first, int colour);
// The first COLOUR row of type 'i' with at least two values gets both; without
// one, add_colour_attribute. 0, or -1 when nothing could be stored.
int set_colour_attribute(GCO_Data* slots, int id, int first, int colour);
// The flag is 'u' when given 'u', else 'k'. When the slot has a row with code
// 1002, only that row's flag is set and the result is -2; else a COLOUR row
// is added with that flag (0, or -1 when it cannot be).
int add_colour_attribute_k_u(GCO_Data* slots, int id, int first, int colour, char flag);
// Same flag rule: every COLOUR row of type 'i' with at least two values gets
// the flag and both values; when there is none, a row is added. 0 or -1.
int set_colour_attribute_k_u(GCO_Data* slots, int id, int first, int colour, char flag);
// Same flag rule, on the first COLOUR row of type 'i' with at least two values only: 0 when it
// was replaced; -1 when there was none (a row is then added, if it can be) or the slot is unusable.
int replace_colour_attribute_k_u(GCO_Data* slots, int id, int first, int colour, char flag);
// The two values of the first COLOUR row of type 'i': 0, or -1 when the id is
// negative, the slot has no list, there is no such row or it holds fewer than
// two values.
int get_colour_attribute(const GCO_Data* slots, int id, int* first, int* colour);
