#include "nx/read/views/view_bitmask.h"

#include <cstddef>

namespace {

constexpr int kBitsPerByte = 8;
constexpr uint8_t kTopBit = 0x80;

uint8_t bit_of(int32_t id)
{
    return static_cast<uint8_t>(kTopBit >> (id % kBitsPerByte));
}

} // namespace

int view_bitmask_set(View_Bitmask* mask, int32_t id)
{
    if (mask == nullptr || id < 0) return -1;
    size_t byte = static_cast<size_t>(id / kBitsPerByte);
    // The bytes may be fewer than nbits asks (a mask filled from a stored buffer): size both.
    if (id >= mask->nbits) mask->nbits = id + 1;
    size_t needed = (static_cast<size_t>(mask->nbits) + kBitsPerByte - 1) / kBitsPerByte;
    if (mask->bytes.size() < needed) mask->bytes.resize(needed, 0);
    mask->bytes[byte] |= bit_of(id);
    return 0;
}

bool view_bitmask_test(const View_Bitmask& mask, int32_t id)
{
    if (id < 0 || id >= mask.nbits) return false;
    size_t byte = static_cast<size_t>(id / kBitsPerByte);
    if (byte >= mask.bytes.size()) return false;
    return (mask.bytes[byte] & bit_of(id)) != 0;
}
