#include "runtime/byte_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "runtime/settings.h"

namespace {

struct Ibm_Case {
    unsigned char bytes[8];
    double value;
};

TEST(ByteOrder, Swaps)
{
    EXPECT_EQ(swap_bytes2(0x1234), 0x3412);
    EXPECT_EQ(swap_bytes4(0x12345678u), 0x78563412u);
    unsigned char word[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    swap_bytes8(word);
    const unsigned char reversed[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(memcmp(word, reversed, 8), 0);
    uint32_t v = 0x0A0B0C0Du;
    store_be_u32(&v);
    const unsigned char be[4] = {0x0A, 0x0B, 0x0C, 0x0D};
    EXPECT_EQ(memcmp(&v, be, 4), 0);

    const unsigned char one_be[8] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(read_be_double(one_be), 1.0);
    const unsigned char half_be[4] = {0x3F, 0x00, 0, 0};
    EXPECT_EQ(read_be_float(half_be), 0.5f);
    double x = 1.0;
    double y = bswap_double_value(x);
    EXPECT_EQ(memcmp(&y, one_be, 8), 0);
}

TEST(ByteOrder, IbmToIeee)
{
    const Ibm_Case cases[] = {
        {{0x41, 0x10, 0, 0, 0, 0, 0, 0}, 1.0},
        {{0xC2, 0x76, 0xA0, 0, 0, 0, 0, 0}, -118.625},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0.0},
        {{0x80, 0, 0, 0, 0, 0, 0, 0}, 0.0},
        {{0x7F, 0, 0, 0, 0, 0, 0, 0}, 0.0},
        {{0x42, 0, 0, 0, 0, 0, 0, 0x01}, std::ldexp(1.0, -48)},
        {{0x41, 0x01, 0, 0, 0, 0, 0, 0}, 0.0625},
        {{0x41, 0x00, 0x80, 0, 0, 0, 0, 0}, 0.03125},
        {{0x40, 0x80, 0, 0, 0, 0, 0, 0}, 0.5},
        // FF FF..: the three lowest of the 56 fraction bits are dropped.
        {{0x41, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 16.0 - std::ldexp(1.0, -49)},
    };
    for (const Ibm_Case& c : cases) {
        SCOPED_TRACE(c.value);
        double v = ibm_to_ieee_double(c.bytes);
        EXPECT_EQ(v, c.value);
        EXPECT_FALSE(std::signbit(v) && c.value == 0.0);
        EXPECT_EQ(*ibm_to_ieee_double_static(c.bytes), c.value);
    }
    const unsigned char short_form[4] = {0xC2, 0x76, 0xA0, 0};
    EXPECT_EQ(ibm_to_ieee_single(short_form), -118.625);
    unsigned char in_place[4] = {0x41, 0x10, 0, 0};
    ibm_to_ieee_float_in_place(in_place);
    float f;
    memcpy(&f, in_place, 4);
    EXPECT_EQ(f, 1.0f);
}

TEST(ByteOrder, IeeeToIbm)
{
    struct Case {
        double value;
        unsigned char ibm[8];
    };
    const Case cases[] = {
        {1.0, {0x41, 0x10, 0, 0, 0, 0, 0, 0}},
        {-118.625, {0xC2, 0x76, 0xA0, 0, 0, 0, 0, 0}},
        {0.1, {0x40, 0x19, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}},
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {-0.0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {0.5, {0x40, 0x80, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        unsigned char word[8];
        memcpy(word, &c.value, 8);
        swap_bytes8(word);
        ieee_to_ibm_double(word);
        EXPECT_EQ(memcmp(word, c.ibm, 8), 0);
        // The by-value form reversed gives the same bytes.
        double image = bswap_double_value(ieee_to_ibm_double_value(c.value));
        EXPECT_EQ(memcmp(&image, c.ibm, 8), 0);
    }
    double big = 1e40;
    unsigned char word[8];
    memcpy(word, &big, 8);
    swap_bytes8(word);
    ieee_to_ibm_double(word);
    EXPECT_EQ(word[0], 0x5F);
}

TEST(ByteOrder, RoundTripKeepsEveryRepresentableDouble)
{
    std::mt19937_64 random(20240607);
    std::uniform_real_distribution<double> exponent(-127.0,
                                                    123.0); // 16^-32 .. 16^31 in powers of 2
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    for (int i = 0; i < 1000000; ++i) {
        double x = std::ldexp(mantissa(random), (int)std::floor(exponent(random)));
        if (i & 1) x = -x;
        double image = bswap_double_value(ieee_to_ibm_double_value(x));
        double back = ibm_to_ieee_double((const unsigned char*)&image);
        if (back != x) {
            ADD_FAILURE() << "round trip changed " << x << " into " << back;
            break;
        }
    }
}

// The 4-byte field conversions of CATIA V4 records: a host single made
// big-endian by the swap, then turned into the IBM short form.
TEST(ByteOrder, WordFieldsToBigEndianAndIbmSingles)
{
    struct Case {
        float value;
        unsigned char ibm[4];
    };
    const Case cases[] = {
        {1.0f, {0x41, 0x10, 0x00, 0x00}}, {-1.0f, {0xC1, 0x10, 0x00, 0x00}},
        {0.1f, {0x40, 0x19, 0x99, 0x99}}, // fraction cut, not rounded (…99 9A)
        {0.0f, {0x00, 0x00, 0x00, 0x00}}, {100.0f, {0x42, 0x64, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        unsigned char field[4];
        memcpy(field, &c.value, 4);
        swap_word_in_place(field);
        EXPECT_EQ(read_be_float(field), c.value);
        ieee_float_to_ibm_inplace(field);
        EXPECT_EQ(memcmp(field, c.ibm, 4), 0) << c.value;
        // The IBM short form keeps 21 to 24 bits of the fraction.
        EXPECT_NEAR(ibm_to_ieee_single(field), c.value, 1e-6 * std::fabs(c.value));
    }
    unsigned char word[4] = {1, 2, 3, 4};
    swap_word_in_place(word);
    const unsigned char reversed[4] = {4, 3, 2, 1};
    EXPECT_EQ(memcmp(word, reversed, 4), 0);
    swap_word_in_place(word);
    const unsigned char original[4] = {1, 2, 3, 4};
    EXPECT_EQ(memcmp(word, original, 4), 0);
}

TEST(ByteOrder, ModelDoubleDependsOnTheFlavour)
{
    const unsigned char bytes[8] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    mainframe_model = 0;
    EXPECT_EQ(read_model_double(bytes), 1.0);
    mainframe_model = 1;
    double native;
    memcpy(&native, bytes, 8);
    EXPECT_EQ(memcmp(&native, bytes, 8), 0);
    double v = read_model_double(bytes);
    EXPECT_EQ(memcmp(&v, bytes, 8), 0);
    EXPECT_NE(v, 1.0);
    mainframe_model = 0;
}

TEST(ByteOrder, EbcdicAscii)
{
    unsigned char text[] = {0xC1, 0xC2, 0x40, 0xF1, 0x00, 0xFF};
    EXPECT_EQ(convert_ebcdic_ascii(text, 6, 0), 0);
    const unsigned char ascii[] = {'A', 'B', ' ', '1', ' ', ' '};
    EXPECT_EQ(memcmp(text, ascii, 6), 0);

    unsigned char back[] = {'A', 'z', '0', '\\', '|', 0x01};
    convert_ebcdic_ascii(back, 6, 1);
    const unsigned char ebcdic[] = {0xC1, 0xA9, 0xF0, 0xE1, 0x4F, 0x40};
    EXPECT_EQ(memcmp(back, ebcdic, 6), 0);
    // Not inverse everywhere: ASCII '|' goes to 4F, which comes back as a blank.
    convert_ebcdic_ascii(back + 4, 1, 0);
    EXPECT_EQ(back[4], ' ');

    unsigned char untouched[] = {0xC1};
    EXPECT_EQ(convert_ebcdic_ascii(untouched, 0, 0), 0);
    EXPECT_EQ(untouched[0], 0xC1);
    EXPECT_EQ(ebcdic_ascii_table[0x81][0], 'a');
    EXPECT_EQ(ebcdic_ascii_table[static_cast<unsigned char>('a')][1], 0x81);
}

TEST(ByteOrder, FontMaps)
{
    struct Case {
        int kind, number;
        const char* name;
        unsigned char bytes[3];
        int result;
        int32_t codes[3];
    };
    const Case cases[] = {
        {4, 1, "anything", {65, 66, 64}, 0, {65, 66, 132}},
        {5, 1, "anything", {65, 66, 64}, -1, {65, 66, 64}},
        {4, 10, "", {82, 65, 82}, 0, {136, 0, 136}},         // GREEK by number
        {4, -1, "QEX_GREEK", {89, 61, 40}, 0, {38, 61, 95}}, // only found by name
        {6, -1, "DSUS", {126, 94, 253}, 0, {142, 0, 136}},
        {6, -1, "DSFT", {67, 164, 117}, 0, {178, 0, 143}},
        {6, -1, "DSSD", {213, 229, 33}, 0, {111, 117, 111}},
        {6, -1, "$$OLD", {126, 65, 94}, 0, {142, 65, 0}},
        {35, -1, "CSR3", {132, 149, 36}, 0, {151, 168, 131}},
        {44, 1, "", {64, 65, 200}, 0, {132, 65, 0}},
        {6, -1, "NOPE", {1, 2, 3}, -1, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t codes[3] = {-1, -1, -1};
        EXPECT_EQ(map_text_chars_by_font(c.kind, c.bytes, 3, c.number, c.name, codes), c.result);
        EXPECT_EQ(codes[0], c.codes[0]);
        EXPECT_EQ(codes[1], c.codes[1]);
        EXPECT_EQ(codes[2], c.codes[2]);
    }
    int records = 0;
    while (font_map_table[records].number != -1) ++records;
    EXPECT_EQ(records, 43);
    EXPECT_STREQ(font_map_table[records].name, "LAST");
}

} // namespace
