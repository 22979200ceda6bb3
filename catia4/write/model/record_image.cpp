/*
 * Turns host integers, reals and texts into fields at byte offsets of an image the caller owns,
 * and reads integers back. The head and sub-record writers are built from the integer stores, and
 * a single given as a double passes through the bit-pattern store. No state is kept and no offset
 * is checked, so the caller must supply an image long enough for each field.
 */
#include "catia4/write/model/record_image.h"

#include <cmath>
#include <cstring>

#include "runtime/byte_order.h"

namespace {

constexpr int EBCDIC_FROM_ASCII = 1;
constexpr float SMALLEST_NORMAL_SINGLE = 1.17549435e-38f;

} // namespace

void put_be16_at(unsigned char* image, int byte, int value)
{
    // Only the low 16 bits are kept: 0x8001 is stored as 80 01, and be16_at returns it as 32769,
    // not as a negative number.
    image[byte] = static_cast<unsigned char>((value >> 8) & 0xFF);
    image[byte + 1] = static_cast<unsigned char>(value & 0xFF);
}

void put_be32_at(unsigned char* image, int byte, uint32_t value)
{
    for (int i = 0; i < 4; ++i) image[byte + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

uint32_t be32_at(const unsigned char* image, int byte)
{
    const unsigned char* p = image + byte;
    // The casts keep a first byte of 0x80 or more from being shifted into the sign bit of an int.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

int be16_at(const unsigned char* image, int byte)
{
    return (image[byte] << 8) | image[byte + 1];
}

void put_single_bits_at(unsigned char* image, int byte, uint32_t bits, bool mainframe)
{
    unsigned char* field = image + byte;
    std::memcpy(field, &bits, 4);
    swap_word_in_place(field);
    // Runs after the swap, because the conversion works in place on the big-endian bytes.
    if (mainframe) ieee_float_to_ibm_inplace(field);
}

void put_single_at(unsigned char* image, int byte, double value, bool mainframe)
{
    float single = static_cast<float>(value);
    // A tiny negative value also becomes plain +0.
    if (std::fabs(single) < SMALLEST_NORMAL_SINGLE) single = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &single, 4);
    put_single_bits_at(image, byte, bits, mainframe);
}

void put_double_at(unsigned char* image, int byte, double value, bool mainframe)
{
    unsigned char* field = image + byte;
    std::memcpy(field, &value, 8);
    swap_bytes8(field);
    if (mainframe) ieee_to_ibm_double(field);
}

void put_text_at(unsigned char* image, int byte, const char* text, int length, bool ebcdic)
{
    unsigned char* field = image + byte;
    // Text longer than the field is cut, and no terminator is stored.
    const size_t n = strnlen(text, static_cast<size_t>(length));
    std::memcpy(field, text, n);
    std::memset(field + n, ' ', static_cast<size_t>(length) - n);
    // Converts the whole field, so the padding blanks become EBCDIC too.
    if (ebcdic) convert_ebcdic_ascii(field, length, EBCDIC_FROM_ASCII);
}

void put_record_head(unsigned char* record, int32_t entry_address, int length_units, int flag,
                     int subrecords, int32_t record_number)
{
    put_be32_at(record, 0, static_cast<uint32_t>(entry_address));
    put_be32_at(record, 4, static_cast<uint32_t>(length_units));
    put_be16_at(record, 8, flag);
    put_be16_at(record, 10, subrecords);
    put_be32_at(record, 12, static_cast<uint32_t>(record_number));
}

void put_subrecord_header(unsigned char* record, int byte, int number, int type, int length_units)
{
    put_be16_at(record, byte, number);
    put_be16_at(record, byte + 2, type);
    put_be32_at(record, byte + 4, static_cast<uint32_t>(length_units));
}
