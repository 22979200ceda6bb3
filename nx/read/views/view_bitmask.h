// The entity bit mask of a view ("VIEW ENT VIS BITMASK"), as the store keeps it: nbits bits in
// (nbits + 8) / 8 bytes, bit i in the 0x80 >> (i % 8) position of byte i / 8, and bit nbits the
// spare bit that every id beyond the mask reads.
#pragma once

#include <cstdint>
#include <vector>

struct View_Bitmask {
    int32_t nbits = 0;
    std::vector<uint8_t> bytes;
};

// An empty mask of nbits bits (below 0 taken as 0), its spare bit clear.
View_Bitmask make_view_bitmask(int32_t nbits);
// Sets the bit of gco id. An id at or past nbits (a slot made after the mask was sized) grows
// the mask to id + 1 bits, the new bits and the new spare bit taking the old spare bit's value,
// so that the id is marked and no other id changes how it reads. -1 for a negative id, else 0.
int view_bitmask_set(View_Bitmask* mask, int32_t id);
// True when the bit of id is set (the spare bit for an id at or past nbits); false for a
// negative id or a bit the bytes do not hold.
bool view_bitmask_test(const View_Bitmask& mask, int32_t id);
