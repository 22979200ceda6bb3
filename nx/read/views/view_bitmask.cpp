#include "nx/read/views/view_bitmask.h"

#include <cstddef>

namespace {

constexpr int kBitsPerByte = 8;
constexpr uint8_t kTopBit = 0x80;

size_t bytes_for(int32_t nbits)
{
    return static_cast<size_t>(nbits) / kBitsPerByte + 1;
}

bool bit_at(const std::vector<uint8_t>& bytes, int32_t bit)
{
    size_t byte = static_cast<size_t>(bit) / kBitsPerByte;
    if (byte >= bytes.size()) return false;
    return (bytes[byte] & (kTopBit >> (bit % kBitsPerByte))) != 0;
}

void put_bit(std::vector<uint8_t>* bytes, int32_t bit, bool on)
{
    size_t byte = static_cast<size_t>(bit) / kBitsPerByte;
    uint8_t m = static_cast<uint8_t>(kTopBit >> (bit % kBitsPerByte));
    (*bytes)[byte] = static_cast<uint8_t>(on ? (*bytes)[byte] | m : (*bytes)[byte] & ~m);
}

// Widens the mask to nbits bits: the ids that read the old spare bit read the same value after.
void grow_mask(View_Bitmask* mask, int32_t nbits)
{
    bool spare = bit_at(mask->bytes, mask->nbits);
    if (mask->bytes.size() < bytes_for(nbits)) mask->bytes.resize(bytes_for(nbits), 0);
    for (int32_t bit = mask->nbits; bit <= nbits; ++bit) put_bit(&mask->bytes, bit, spare);
    mask->nbits = nbits;
}

} // namespace

View_Bitmask make_view_bitmask(int32_t nbits)
{
    View_Bitmask mask;
    mask.nbits = nbits > 0 ? nbits : 0;
    mask.bytes.assign(bytes_for(mask.nbits), 0);
    return mask;
}

int view_bitmask_set(View_Bitmask* mask, int32_t id)
{
    if (mask == nullptr || id < 0 || mask->nbits < 0) return -1;
    // A buffer shorter than its bit count (filled from elsewhere) is sized before any write.
    if (mask->bytes.size() < bytes_for(mask->nbits)) mask->bytes.resize(bytes_for(mask->nbits), 0);
    if (id >= mask->nbits) grow_mask(mask, id + 1);
    put_bit(&mask->bytes, id, true);
    return 0;
}

bool view_bitmask_test(const View_Bitmask& mask, int32_t id)
{
    if (id < 0 || mask.nbits < 0) return false;
    return bit_at(mask.bytes, id < mask.nbits ? id : mask.nbits);
}
