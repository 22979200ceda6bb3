// The entity bit mask of a view ("VIEW ENT VIS BITMASK"): one bit per gco id, bit i in the
// 0x80 >> (i % 8) position of byte i / 8.
#pragma once

#include <cstdint>
#include <vector>

struct View_Bitmask {
    int32_t nbits = 0;
    std::vector<uint8_t> bytes;
};

// Sets the bit of gco id; an id at or past nbits (a slot made after the mask was sized) grows
// the mask to hold it, so that it is marked rather than dropped. -1 for a negative id, else 0.
int view_bitmask_set(View_Bitmask* mask, int32_t id);
// True when the bit of id is set; false for a negative id or one past the mask's bits.
bool view_bitmask_test(const View_Bitmask& mask, int32_t id);
