// The default DIM STD image (an ISO dimension standard, lengths in inches as
// the system keeps them, angles in radians) and the 2DP image. Both are the
// same in the two flavours, but for the 2DP field at byte 100.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "catia4/write/model/dim_std.h"
#include "catia4/write/model/record_image.h"

namespace {

constexpr double INCH = 25.4;
constexpr double PI = 3.14159265358979323846;
constexpr float SMALLEST_NORMAL_SINGLE = 1.17549435e-38f;

// The high word goes first, so the eight bytes are big-endian like the rest of the image.
// Constants given as bit patterns pass through here without any floating-point rounding.
void put_double_bits(unsigned char* r, int byte, uint64_t bits)
{
    put_be32_at(r, byte, static_cast<uint32_t>(bits >> 32));
    put_be32_at(r, byte + 4, static_cast<uint32_t>(bits));
}

// The false is the mainframe flag, so the value is written as IEEE whatever flavour the model has.
void put_ieee_double(unsigned char* r, int byte, double value)
{
    put_double_at(r, byte, value, false);
}

void put_ieee_single(unsigned char* r, int byte, double value)
{
    put_single_at(r, byte, value, false);
}

// The reference to an array of exactly four makes an initializer list or table of another size
// fail to compile instead of copying too few or too many bytes.
void put_bytes(unsigned char* r, int byte, const unsigned char (&bytes)[4])
{
    std::memcpy(r + byte, bytes, 4);
}

// A text of the given width, blank-padded, as bytes (ASCII in both flavours).
void put_ascii(unsigned char* r, int byte, const char* text, int width)
{
    put_text_at(r, byte, text, width, false);
}

const char* const iso_name = "ISO";

// The 40-byte block of bytes 64 and 104.
void put_fake_dimension(unsigned char* r, int byte)
{
    put_double_bits(r, byte, 0x3FF00023F3805861ULL);
    put_ascii(r, byte + 8, "FAKE DIM", 8);
    put_double_bits(r, byte + 16, 0x3F7C2528A142850BULL);
    put_be32_at(r, byte + 24, 1);
    put_be32_at(r, byte + 28, 1);
    // Only the first of the block's last eight bytes is set; the other seven keep the zeros of the
    // caller's memset. The block at 104 therefore ends at 144, where the tolerance labels begin.
    r[byte + 32] = 1;
}

// Fills two runs at fixed places: four 16-byte labels in bytes 144 to 207 and six 24-byte groups
// in bytes 224 to 367. The 16 bytes between them stay zero.
void put_tolerance_labels(unsigned char* r)
{
    struct Label {
        const char* text;
        uint64_t bits;
    };
    static const Label labels[4] = {{"g6", 0xBF70204081020409ULL},
                                    {"H7", 0x3F70204081020409ULL},
                                    {"Min", 0xBF81DF46A0000000ULL},
                                    {"Max", 0x3F81DF46A0000000ULL}};
    for (int i = 0; i < 4; ++i) {
        put_ascii(r, 144 + 16 * i, labels[i].text, 8);
        put_double_bits(r, 152 + 16 * i, labels[i].bits);
    }
    static const int counts[6] = {1, 6, 1, 3, 9, 1};
    static const unsigned char flags[4] = {0, 1, 1, 0};
    for (int g = 0; g < 6; ++g) {
        const int at = 224 + 24 * g;
        put_ieee_double(r, at, 1.0);
        put_ieee_double(r, at + 8, 0.1);
        put_be32_at(r, at + 16, static_cast<uint32_t>(counts[g]));
        put_bytes(r, at + 20, flags);
    }
}

// Names and values are parallel arrays, not pairs: name i is at 1384 + 8i and its value at 1496 +
// 8i. For i = 4, "Min" is at 1416 and its negative angle at 1528. Fourteen names end exactly where
// the values start, so another name would overwrite the first value.
void put_tolerance_table(unsigned char* r)
{
    static const char* const names[14] = {"g6", "H7", "g6", "H7", "Min", "Max", "g6",
                                          "H7", "g6", "H7", "g6", "H7",  "g6",  "H7"};
    // Half a degree, about 0.0087266. Rounding to single first clears the low 29 bits of the
    // double, which gives the same bits as "Max" in the label block; a plain double would differ
    // from it.
    const double angle = static_cast<float>(PI / 360); // single precision, widened
    const double values[14] = {-0.1, 0.1,  -0.1, 0.1,  -angle, angle, -0.1,
                               0.1,  -0.1, 0.1,  -0.1, 0.1,    -0.1,  0.1};
    for (int i = 0; i < 14; ++i) {
        put_ascii(r, 1384 + 8 * i, names[i], 8);
        put_ieee_double(r, 1496 + 8 * i, values[i]);
    }
    static const int digits[12] = {6, 5, 6, 5, 5, 4, 6, 5, 6, 5, 5, 4};
    for (int i = 0; i < 12; ++i) put_be32_at(r, 1608 + 4 * i, static_cast<uint32_t>(digits[i]));
    put_ascii(r, 1656, "ALL", 32);
    static const char* const texts[6] = {"Before", "After", "Insert", "Upper", "Lower", "TEXT"};
    // The six texts are written twice, in 32-byte entries from 1784 to 2167. Entry 6 is "Before"
    // again, at 1976.
    for (int i = 0; i < 12; ++i) {
        const int at = 1784 + 32 * i;
        put_ascii(r, at, texts[i % 6], 16);
        put_ieee_double(r, at + 16, 1.0);
        put_be32_at(r, at + 24, 1);
        r[at + 28] = 1;
    }
}

// Thirteen 104-byte entries of three groups of six singles each.
void put_line_styles(unsigned char* r)
{
    // Lengths are millimetres turned into inches and angles are radians: 3 mm becomes about
    // 0.1181, and PI / 6 is 30 degrees. Three groups of 24 bytes behind 32 untouched bytes make up
    // the 104 of an entry, so the last single of entry 1 is at 2568 + 104 + 32 + 48 + 20 = 2772.
    const double group[6] = {3 / INCH, PI / 6, 0.2 / INCH, 3 / INCH, PI / 4, 0.2 / INCH};
    for (int e = 0; e < 13; ++e)
        for (int g = 0; g < 3; ++g)
            for (int v = 0; v < 6; ++v)
                put_ieee_single(r, 2568 + 104 * e + 32 + 24 * g + 4 * v, group[v]);
}

// Writes the eleven texts twice, as 22 entries of 24 bytes from 3928 to 4455. The longest texts
// fill their eight bytes completely, which leaves no room for a terminator.
void put_symbol_texts(unsigned char* r)
{
    static const char* const texts[11] = {
        "b", "", "", "R", "\xF5", "", "v", "SPHERE R", "SPHERE \xF5", "\xF5", "u"};
    // Runs parallel to the texts, so a text added or moved needs the same change here.
    static const bool tall[11] = {false, false, false, true, true, false,
                                  true,  true,  true,  true, true};
    for (int i = 0; i < 22; ++i) {
        const int k = i % 11;
        const int at = 3928 + 24 * i;
        put_be32_at(r, at, 0x3F800120u);
        put_ieee_single(r, at + 4, 1 / INCH);
        const bool v_or_u = k == 6 || k == 10;
        put_be16_at(r, at + 12, v_or_u ? 9 : 10);
        // Only the first round looks at the tall flags. "R" gets 512 as entry 3 but 256 as entry
        // 14.
        put_be16_at(r, at + 14, i < 11 && tall[k] ? 512 : 256);
        put_ascii(r, at + 16, texts[k], 8);
    }
}

void put_value_table(unsigned char* r)
{
    // Numbers the 236 halfwords from 8680 to 9150 as 1 to 236. The rest of the third sub-record,
    // from 9152 on, stays zero.
    for (int at = 8680, i = 1; at < 9152; at += 2, ++i) put_be16_at(r, at, i);
}

} // namespace

// The buffer must hold CATIA_DIM_STD_BYTES. The helpers write at fixed offsets and skip the gaps,
// so the clearing has to come first.
void fill_dim_std_image_catia(unsigned char* r)
{
    std::memset(r, 0, CATIA_DIM_STD_BYTES);
    put_record_head(r, 0, CATIA_DIM_STD_BYTES / 8, CATIA_RECORD_FLAG_MASTER, 3, 0);
    // Sub-record lengths are in 8-byte units, header included, and the three must tile the record:
    // 16 + 299 * 8 = 2408, 2408 + 783 * 8 = 8672, and 8672 + 105 * 8 = 9512. Changing one length
    // moves the headers behind it and the fixed offsets used by the helpers.
    put_subrecord_header(r, 16, 1, 168, 299);
    put_subrecord_header(r, 2408, 2, 169, 783);
    put_subrecord_header(r, 8672, 3, 170, 105);
    put_ascii(r, 24, iso_name, 16);
    put_ascii(r, 40, "   1   *", 8);
    put_ascii(r, 48, "   1   *", 8);
    put_fake_dimension(r, 64);
    put_fake_dimension(r, 104);
    put_tolerance_labels(r);
    put_tolerance_table(r);
    put_ascii(r, 2416, iso_name, 16);
    put_ascii(r, 2432, iso_name, 16);
    put_line_styles(r);
    put_symbol_texts(r);
    put_value_table(r);
}

// Only byte 100 depends on the two arguments. The single sub-record covers everything behind the
// 16-byte head: 16 + 65 * 8 = 536.
void fill_2dp_image_catia(unsigned char* r, double unit_factor, bool mainframe)
{
    std::memset(r, 0, CATIA_2DP_BYTES);
    put_record_head(r, 0, CATIA_2DP_BYTES / 8, CATIA_RECORD_FLAG_MASTER, 1, 0);
    put_subrecord_header(r, 16, 1, 2, 65);
    static const unsigned char flags[36] = {1,    1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1,
                                            1,    2, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,
                                            0x11, 0, 4, 1, 1, 1, 1, 6, 0, 1, 0, 0};
    std::memcpy(r + 24, flags, sizeof flags);
    put_be32_at(r, 60, 1);
    const unsigned char on_pair[4] = {0, 1, 1, 0};
    put_bytes(r, 64, on_pair);
    // Singles by their bit patterns, in byte order of the record.
    struct Word {
        int byte;
        uint32_t bits;
    };
    // Byte 100 is left out between 96 and 104 because it is computed at the end.
    static const Word words[] = {
        {76, 0x3FC00000},  {88, 0x40000000},  {92, 0x3F800000},  {96, 0x3E32B8C7},
        {104, 0x3F800000}, {108, 0x3F800000}, {144, 0x3F800000}, {148, 0x3DCCCCCD},
        {152, 0x3C23D70A}, {156, 0x41CB3333}, {160, 0x3DCCCCCD}, {164, 0x3C23D70A},
        {168, 0x3A83126F}, {172, 0x3F800000}, {192, 0x3DCCCCCD}, {196, 0xBDCCCCCD},
        {472, 0x3F800000}, {476, 0x3F800000}, {500, 0x41200000}, {504, 0x41A00000},
        {508, 0x41A00000}, {512, 0x40000000}, {516, 0x3F800000}};
    for (const Word& w : words) put_be32_at(r, w.byte, w.bits);
    static const uint32_t sizes[4] = {0x40400000, 0x40800000, 0x40A00000, 0x40C00000};
    static const uint32_t steps[4] = {0x40300000, 0x406AB021, 0x4092A7F0, 0x40B00000};
    static const uint32_t small[4] = {0x400CCCCD, 0x403B851F, 0x406AE148, 0x408CCCCD};
    // Each pass fills column i of several four-column rows. For i = 1 the size 4.0 goes to 116,
    // then to 204, 220, 236 and 252 in the k loop, and to 332.
    for (int i = 0; i < 4; ++i) {
        put_be32_at(r, 112 + 4 * i, sizes[i]);
        put_be32_at(r, 128 + 4 * i, steps[i]);
        put_be32_at(r, 176 + 4 * i, 0x44534A50); // "DSJP"
        for (int k = 0; k < 4; ++k) {
            put_be32_at(r, 200 + 16 * k + 4 * i, sizes[i]);
            put_be32_at(r, 264 + 16 * k + 4 * i, steps[i]);
        }
        put_be32_at(r, 328 + 4 * i, sizes[i]);
        put_be32_at(r, 344 + 4 * i, small[i]);
        put_be32_at(r, 376 + 4 * i, 0x3FA00000);
        put_be16_at(r, 392 + 2 * i, 1);
        put_be16_at(r, 408 + 2 * i, i + 1);
        // Gives 4, 8, 16 and 32.
        put_be32_at(r, 416 + 4 * i, 4u << i);
        put_be32_at(r, 448 + 4 * i, 0x3F3BBBBC);
    }
    put_ascii(r, 432, "B[", 8);
    put_ascii(r, 440, "$", 8);
    const unsigned char layout[4] = {1, 1, 2, 0};
    put_bytes(r, 468, layout);
    // 3 mm in model units: the one field of the record in the model's flavour.
    float three_mm = static_cast<float>(3.0 / unit_factor);
    // A result too small for a normal single becomes a true zero, so no denormal reaches the
    // conversion to either number format.
    if (std::fabs(three_mm) < SMALLEST_NORMAL_SINGLE) three_mm = 0.0f;
    put_single_at(r, 100, three_mm, mainframe);
}
