// Shortcuts the writers use on one slot's attribute list: the TAG text replaced, a copy of an
// integer attribute's values, and a packed colour split into its components.
#pragma once

#include <cstdint>

struct GCO_Data;

// Result of set_tag_attribute when a TAG row holds no text.
constexpr int GCO_TAG_NOT_TEXT = -3;

// Every TAG row (code 1001) gets the text, in list order: 0 when at least one was replaced;
// GCO_TAG_NOT_TEXT at once at a TAG row whose type is not 't' (rows before it keep the new
// text); -1 when memory runs out; without a TAG row, the result of add_tag_attribute.
int set_tag_attribute(GCO_Data* slots, int id, const char* text);
// A new int32 array (the caller frees it) holding the values of the first row with the code and
// type 'i', stored through values; the number of values. 0, with *values unchanged, when there
// is no such row or no attribute list (or memory runs out).
int get_int_attribute_array(const GCO_Data* slots, int id, int code, int32_t** values);
// red, green, blue of a colour packed as red x 65536 + green x 256 + blue.
void unpack_rgb(int32_t packed, int32_t rgb[3]);
