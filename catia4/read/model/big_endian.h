// Reads of big-endian fields out of byte buffers of the model blocks. They are
// the swap_bytes4 and swap_bytes2 conversions, inline: every query reads
// several fields per element.
#pragma once

#include <cstdint>
#include <cstring>

#include "runtime/byte_order.h"

inline int32_t be_int32_v4(const unsigned char* p)
{
    uint32_t raw;
    std::memcpy(&raw, p, 4);
    return static_cast<int32_t>(__builtin_bswap32(raw));
}

inline int16_t be_int16_v4(const unsigned char* p)
{
    uint16_t raw;
    std::memcpy(&raw, p, 2);
    return static_cast<int16_t>(__builtin_bswap16(raw));
}

inline uint16_t be_uint16_v4(const unsigned char* p)
{
    return static_cast<uint16_t>(be_int16_v4(p));
}
