/*
 * Converts numbers between byte orders and between IEEE and IBM hexadecimal form, recodes EBCDIC
 * text, and maps text bytes to font character codes. The 8-byte conversions work on a 64-bit
 * integer image, where sign, exponent and fraction are taken apart and rebuilt, and copy bits to
 * or from a double. The in-place functions leave a field in another form, so a second run changes
 * it again. Two tables drive the text side: one fixed at compile time for EBCDIC, and one of font
 * records filled at start-up and searched in order up to its end record.
 */
#include "runtime/byte_order.h"

#include <cstring>
#include <initializer_list>

#include "runtime/settings.h"

uint16_t swap_bytes2(uint16_t value)
{
    return (uint16_t)((value >> 8) | (value << 8));
}

uint32_t swap_bytes4(uint32_t value)
{
    return __builtin_bswap32(value);
}

// Goes through memcpy, so word may have any alignment.
void swap_bytes8(void* word)
{
    uint64_t v;
    memcpy(&v, word, 8);
    v = __builtin_bswap64(v);
    memcpy(word, &v, 8);
}

// The result carries a reversed bit pattern and is not a number to calculate with.
double bswap_double_value(double x)
{
    swap_bytes8(&x);
    return x;
}

// Shifts pick the bytes by significance, so 0x11223344 is stored as 11 22 33 44.
void store_be_u32(uint32_t* word)
{
    uint32_t v = *word;
    unsigned char bytes[4] = {(unsigned char)(v >> 24), (unsigned char)(v >> 16),
                              (unsigned char)(v >> 8), (unsigned char)v};
    memcpy(word, bytes, 4);
}

namespace {

// Each step moves the earlier bytes up by eight bits, so b[0] ends as the most significant.
uint64_t load_be64(const unsigned char* b)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | b[i];
    return v;
}

void store_be64(unsigned char* b, uint64_t v)
{
    for (int i = 7; i >= 0; --i) {
        b[i] = (unsigned char)v;
        v >>= 8;
    }
}

double bits_to_double(uint64_t bits)
{
    double d;
    memcpy(&d, &bits, 8);
    return d;
}

uint64_t double_to_bits(double d)
{
    uint64_t bits;
    memcpy(&bits, &d, 8);
    return bits;
}

// IBM long bits (byte 0 most significant) to IEEE double bits.
uint64_t ibm_bits_to_ieee(uint64_t ibm)
{
    uint64_t sign = ibm >> 63;
    int characteristic = (int)((ibm >> 56) & 0x7F);
    uint64_t fraction = ibm & 0x00FFFFFFFFFFFFFFull; // 56 bits
    // A zero fraction means zero whatever the characteristic; the sign is dropped too.
    if (fraction == 0) return 0;
    // The shifts below bring the first byte of the fraction to 16 through 31, which puts the
    // leading one on bit 52, the implied bit of a double. adjust follows them in powers of two.
    int adjust = -3;
    while ((fraction >> 48) == 0) { // first byte zero: drop it
        fraction <<= 8;
        adjust -= 8;
    }
    int shifts = 0;
    // Three shifts are enough, since they bring the largest first byte, 255, down to 31.
    while ((fraction >> 48) >= 32 && shifts < 3) {
        fraction >>= 1; // low bits fall off: truncation
        adjust += 1;
        ++shifts;
    }
    shifts = 0;
    // A first byte of 1 needs all four shifts to reach 16.
    while ((fraction >> 48) < 16 && shifts < 4) {
        fraction <<= 1;
        adjust -= 1;
        ++shifts;
    }
    fraction &= 0x00FFFFFFFFFFFFFFull;
    // 766 - 3 is the IEEE bias 1023, less 4 * 64 for the IBM bias, less 4 because a first byte of
    // 16 stands for 1/16. For 1.0 the characteristic is 65 and nothing shifts: 260 + 766 - 3 =
    // 1023. For 100 it is 66 and the first byte 100 shifts twice to 25: 264 + 766 - 1 = 1029, and
    // 64 * 25/16 = 100. Results lie between 711 and 1274, so the exponent field cannot overflow.
    uint64_t exponent = (uint64_t)(4 * characteristic + 766 + adjust);
    return (sign << 63) | (exponent << 52) | (fraction & 0x000FFFFFFFFFFFFFull);
}

// IEEE double bits to IBM long bits.
uint64_t ieee_bits_to_ibm(uint64_t ieee)
{
    uint64_t sign = ieee >> 63;
    ieee &= 0x7FFFFFFFFFFFFFFFull;
    if ((ieee >> 32) == 0) return ieee; // zero (and tiny values) keep their low word only
    int exponent = (int)(ieee >> 52);
    // Taking off 1022 instead of 1023 treats the significand as a fraction from 1/2 up to 1,
    // because an IBM fraction is below 1.
    int x = exponent - 1022;
    // x / 4 rounded towards plus infinity.
    int g = x >= 0 ? (x + 3) / 4 : -((-x) / 4);
    // l is 0 to 3, the powers of two that do not make a whole hexadecimal digit. For 100 the
    // exponent 1029 gives x = 7, g = 2 and l = 2: the first fraction byte is 25 << 2 = 100 and the
    // byte before it is 66.
    int l = x - 4 * g + 3;
    uint64_t significand = (ieee & 0x000FFFFFFFFFFFFFull) | 0x0010000000000000ull;
    uint64_t fraction = significand << l;
    // Holds the characteristic between 33 and 95; the fraction is not changed with it.
    if (g < -31) g = -31;
    if (g > 31) g = 31;
    uint64_t first = (uint64_t)(g + 64) | (sign << 7);
    return (first << 56) | (fraction & 0x00FFFFFFFFFFFFFFull);
}

double ibm_static_result = 0.0;

} // namespace

double read_be_double(const unsigned char* bytes)
{
    return bits_to_double(load_be64(bytes));
}

float read_be_float(const unsigned char* bytes)
{
    uint32_t v = ((uint32_t)bytes[0] << 24) | ((uint32_t)bytes[1] << 16) |
                 ((uint32_t)bytes[2] << 8) | bytes[3];
    float f;
    memcpy(&f, &v, 4);
    return f;
}

// mainframe_model must be set before the first read, since it alone decides whether the bytes are
// taken in host order or most significant first.
double read_model_double(const unsigned char* bytes)
{
    if (mainframe_model == 1) {
        double d;
        memcpy(&d, bytes, 8);
        return d;
    }
    return read_be_double(bytes);
}

double ibm_to_ieee_double(const unsigned char* bytes)
{
    return bits_to_double(ibm_bits_to_ieee(load_be64(bytes)));
}

double* ibm_to_ieee_double_static(const unsigned char* bytes)
{
    ibm_static_result = ibm_to_ieee_double(bytes);
    return &ibm_static_result;
}

// A short has the sign, characteristic and first 24 fraction bits of a long, so four zero bytes
// complete it without changing the value.
double ibm_to_ieee_single(const unsigned char* bytes)
{
    unsigned char padded[8] = {bytes[0], bytes[1], bytes[2], bytes[3], 0, 0, 0, 0};
    return ibm_to_ieee_double(padded);
}

// Takes the IBM bytes most significant first and leaves host order: 41 10 00 00 becomes the single
// 1.0. IBM values reach about 7e75, well past the largest single, about 3.4e38.
void ibm_to_ieee_float_in_place(void* word)
{
    float f = (float)ibm_to_ieee_single((const unsigned char*)word);
    memcpy(word, &f, 4);
}

// The bytes are most significant first before and after: 3F F0 and six zeros become 41 10 and six
// zeros.
void ieee_to_ibm_double(void* word)
{
    unsigned char* bytes = (unsigned char*)word;
    store_be64(bytes, ieee_bits_to_ibm(load_be64(bytes)));
}

double ieee_to_ibm_double_value(double x)
{
    return bits_to_double(ieee_bits_to_ibm(double_to_bits(x)));
}

void swap_word_in_place(void* field)
{
    uint32_t v;
    memcpy(&v, field, 4);
    v = __builtin_bswap32(v);
    memcpy(field, &v, 4);
}

void ieee_float_to_ibm_inplace(void* field)
{
    // The order of steps matters: swap to host order, widen to a double, swap back because
    // ieee_to_ibm_double expects big-endian bytes, convert, then keep the first four. For 1.0 the
    // bytes go from 3F 80 00 00 through 3F F0 and zeros to 41 10 00 00.
    unsigned char bytes[8];
    memcpy(bytes, field, 4);
    swap_word_in_place(bytes);
    float single;
    memcpy(&single, bytes, 4);
    double wide = single;
    memcpy(bytes, &wide, 8);
    swap_bytes8(bytes);
    ieee_to_ibm_double(bytes);
    memcpy(field, bytes, 4);
}

namespace {

// Pairs of source byte and replacement for column 0; a byte missing here gets the default set in
// Ebcdic_Table.
constexpr unsigned char to_ascii[][2] = {
    {0x4A, 0xD5}, {0x4B, 0x2E}, {0x4C, 0x3C}, {0x4D, 0x28}, {0x4E, 0x2B}, {0x50, 0x26},
    {0x5A, 0x21}, {0x5B, 0x24}, {0x5C, 0x2A}, {0x5D, 0x29}, {0x5E, 0x3B}, {0x60, 0x2D},
    {0x61, 0x2F}, {0x6B, 0x2C}, {0x6C, 0x25}, {0x6D, 0x5F}, {0x6E, 0x3E}, {0x6F, 0x3F},
    {0x7A, 0x3A}, {0x7B, 0x23}, {0x7C, 0x40}, {0x7D, 0x27}, {0x7E, 0x3D}, {0x7F, 0x22},
    {0x81, 0x61}, {0x82, 0x62}, {0x83, 0x63}, {0x84, 0x64}, {0x85, 0x65}, {0x86, 0x66},
    {0x87, 0x67}, {0x88, 0x68}, {0x89, 0x69}, {0x91, 0x6A}, {0x92, 0x6B}, {0x93, 0x6C},
    {0x94, 0x6D}, {0x95, 0x6E}, {0x96, 0x6F}, {0x97, 0x70}, {0x98, 0x71}, {0x99, 0x72},
    {0xA1, 0xE5}, {0xA2, 0x73}, {0xA3, 0x74}, {0xA4, 0x75}, {0xA5, 0x76}, {0xA6, 0x77},
    {0xA7, 0x78}, {0xA8, 0x79}, {0xA9, 0x7A}, {0xC0, 0x85}, {0xC1, 0x41}, {0xC2, 0x42},
    {0xC3, 0x43}, {0xC4, 0x44}, {0xC5, 0x45}, {0xC6, 0x46}, {0xC7, 0x47}, {0xC8, 0x48},
    {0xC9, 0x49}, {0xCD, 0xEB}, {0xD0, 0x87}, {0xD1, 0x4A}, {0xD2, 0x4B}, {0xD3, 0x4C},
    {0xD4, 0x4D}, {0xD5, 0x4E}, {0xD6, 0x4F}, {0xD7, 0x50}, {0xD8, 0x51}, {0xD9, 0x52},
    {0xDB, 0xEF}, {0xDC, 0xF0}, {0xDE, 0xF2}, {0xDF, 0xF3}, {0xE0, 0x5C}, {0xE2, 0x53},
    {0xE3, 0x54}, {0xE4, 0x55}, {0xE5, 0x56}, {0xE6, 0x57}, {0xE7, 0x58}, {0xE8, 0x59},
    {0xE9, 0x5A}, {0xEB, 0xF5}, {0xED, 0xF7}, {0xEE, 0xF8}, {0xEF, 0xF9}, {0xF0, 0x30},
    {0xF1, 0x31}, {0xF2, 0x32}, {0xF3, 0x33}, {0xF4, 0x34}, {0xF5, 0x35}, {0xF6, 0x36},
    {0xF7, 0x37}, {0xF8, 0x38}, {0xF9, 0x39}, {0xFC, 0xFC}, {0xFD, 0xFD}, {0xFE, 0xFE}};
// The same layout for column 1. This list is not derived from to_ascii, so a change to one does
// not reach the other.
constexpr unsigned char to_ebcdic[][2] = {
    {0x21, 0x5A}, {0x22, 0x7F}, {0x23, 0x7B}, {0x24, 0x5B}, {0x25, 0x6C}, {0x26, 0x50},
    {0x27, 0x7D}, {0x28, 0x4D}, {0x29, 0x5D}, {0x2A, 0x5C}, {0x2B, 0x4E}, {0x2C, 0x6B},
    {0x2D, 0x60}, {0x2E, 0x4B}, {0x2F, 0x61}, {0x30, 0xF0}, {0x31, 0xF1}, {0x32, 0xF2},
    {0x33, 0xF3}, {0x34, 0xF4}, {0x35, 0xF5}, {0x36, 0xF6}, {0x37, 0xF7}, {0x38, 0xF8},
    {0x39, 0xF9}, {0x3A, 0x7A}, {0x3B, 0x5E}, {0x3C, 0x4C}, {0x3D, 0x7E}, {0x3E, 0x6E},
    {0x3F, 0x6F}, {0x40, 0x7C}, {0x41, 0xC1}, {0x42, 0xC2}, {0x43, 0xC3}, {0x44, 0xC4},
    {0x45, 0xC5}, {0x46, 0xC6}, {0x47, 0xC7}, {0x48, 0xC8}, {0x49, 0xC9}, {0x4A, 0xD1},
    {0x4B, 0xD2}, {0x4C, 0xD3}, {0x4D, 0xD4}, {0x4E, 0xD5}, {0x4F, 0xD6}, {0x50, 0xD7},
    {0x51, 0xD8}, {0x52, 0xD9}, {0x53, 0xE2}, {0x54, 0xE3}, {0x55, 0xE4}, {0x56, 0xE5},
    {0x57, 0xE6}, {0x58, 0xE7}, {0x59, 0xE8}, {0x5A, 0xE9}, {0x5C, 0xE1}, {0x5F, 0x6D},
    {0x61, 0x81}, {0x62, 0x82}, {0x63, 0x83}, {0x64, 0x84}, {0x65, 0x85}, {0x66, 0x86},
    {0x67, 0x87}, {0x68, 0x88}, {0x69, 0x89}, {0x6A, 0x91}, {0x6B, 0x92}, {0x6C, 0x93},
    {0x6D, 0x94}, {0x6E, 0x95}, {0x6F, 0x96}, {0x70, 0x97}, {0x71, 0x98}, {0x72, 0x99},
    {0x73, 0xA2}, {0x74, 0xA3}, {0x75, 0xA4}, {0x76, 0xA5}, {0x77, 0xA6}, {0x78, 0xA7},
    {0x79, 0xA8}, {0x7A, 0xA9}, {0x7B, 0xC0}, {0x7C, 0x4F}, {0x7D, 0xD0}, {0xCB, 0x6A},
    {0xD5, 0x4A}, {0xE5, 0xA1}, {0xEB, 0xCD}, {0xEF, 0xDB}, {0xF0, 0xDC}, {0xF2, 0xDE},
    {0xF3, 0xDF}, {0xF5, 0xEB}, {0xF7, 0xED}, {0xF8, 0xEE}, {0xF9, 0xEF}, {0xFC, 0xFC},
    {0xFD, 0xFD}, {0xFE, 0xFE}};

// Spreads the two sparse lists into a full table indexed by byte. Being constexpr, it is ready
// before any start-up code runs.
struct Ebcdic_Table {
    unsigned char rows[256][2];
    constexpr Ebcdic_Table() : rows()
    {
        // Both columns start as blanks, 0x20 in ASCII and 0x40 in EBCDIC, so unlisted bytes turn
        // into blanks. The blank itself is in neither list and relies on this. The lists must be
        // applied afterwards.
        for (int i = 0; i < 256; ++i) {
            rows[i][0] = 0x20;
            rows[i][1] = 0x40;
        }
        for (const auto& pair : to_ascii) rows[pair[0]][0] = pair[1];
        for (const auto& pair : to_ebcdic) rows[pair[0]][1] = pair[1];
    }
};

constexpr Ebcdic_Table ebcdic_table_data;

} // namespace

const unsigned char (&ebcdic_ascii_table)[256][2] = ebcdic_table_data.rows;

// Returns 0 even when the arguments are refused, so the result does not tell whether anything was
// converted. Leave a closing NUL out of length, as it would become a blank.
int convert_ebcdic_ascii(unsigned char* bytes, int length, int column)
{
    if (length <= 0 || bytes == nullptr || column < 0 || column > 1) return 0;
    for (int i = 0; i < length; ++i) bytes[i] = ebcdic_table_data.rows[bytes[i]][column];
    return 0;
}

namespace {

// Both ends belong to the range.
struct Range {
    int from;
    int to;
};
struct Pair {
    int source;
    int code;
};

void identity(Font_Map& f, std::initializer_list<Range> ranges)
{
    for (const Range& r : ranges)
        for (int c = r.from; c <= r.to; ++c) f.map[c] = c;
}

// Overwrites what an earlier call set for the same source, so the order of calls in the table
// below counts. Sources must be 0 to 255.
void pairs(Font_Map& f, std::initializer_list<Pair> list)
{
    for (const Pair& p : list) f.map[p.source] = p.code;
}

// The group shared by the character sets.
const Pair shared_set[] = {{126, 142}, {164, 166}, {203, 124}, {213, 128}, {229, 126}, {235, 135},
                           {239, 130}, {240, 132}, {242, 137}, {243, 139}, {245, 131}, {247, 134},
                           {248, 138}, {249, 140}, {252, 133}, {253, 136}, {254, 141}};

// Sources in left_out keep what the map already holds, which is 0 in a fresh record.
void shared(Font_Map& f, std::initializer_list<int> left_out = {})
{
    for (const Pair& p : shared_set) {
        bool skip = false;
        for (int s : left_out)
            if (s == p.source) skip = true;
        if (!skip) f.map[p.source] = p.code;
    }
}

// Clearing the record makes every source that is not set later map to 0. It also guarantees the
// closing NUL, as at most 15 characters of name are copied.
Font_Map make(int kind, int number, const char* name)
{
    Font_Map f;
    memset(&f, 0, sizeof f);
    f.kind = kind;
    f.number = number;
    strncpy(f.name, name, sizeof f.name - 1);
    return f;
}

// Used by both DSIS and DSFT, so a change here alters both sets.
const Pair dsis_letters[] = {
    {97, 157},  {98, 150},  {99, 152},  {100, 156}, {101, 153}, {102, 159}, {103, 154}, {104, 163},
    {105, 162}, {106, 160}, {107, 155}, {108, 169}, {109, 167}, {110, 151}, {111, 153}, {112, 170},
    {113, 146}, {114, 161}, {115, 168}, {116, 158}, {119, 164}, {120, 143}, {121, 175}, {122, 174}};

// Must equal the number of records the constructor appends, as nothing checks n: 2 + 6 plain fonts
// + 4 up to DIN + 6 up to DSSD + 10 common sets + $$OLD + PDGS1 + 13 CS sets + LAST = 44.
enum { FONT_MAP_COUNT = 44 };

// Holds the records in search order. They are filled during static initialisation, so a static
// initialiser in another source file cannot count on them.
struct Font_Map_Table {
    Font_Map records[FONT_MAP_COUNT];
    Font_Map_Table()
    {
        int n = 0;
        Font_Map standard = make(4, 1, "STANDARD");
        identity(standard, {{32, 38}, {40, 63}, {65, 126}, {130, 130}});
        pairs(standard, {{39, 96}, {64, 132}});
        records[n++] = standard;
        Font_Map leroy = standard;
        leroy.number = 2;
        // The record is a copy, so the longer old name is wiped before the shorter one goes in.
        memset(leroy.name, 0, sizeof leroy.name);
        strcpy(leroy.name, "LEROY");
        records[n++] = leroy;
        const char* plain_fonts[] = {"STICK",      "MICROFILM", "LIGHTGOTH",
                                     "NEWSGOTHIC", "CENTURY",   "CLEARFACE"};
        for (int i = 0; i < 6; ++i) {
            // Numbers follow the order of plain_fonts, from 3 for STICK to 8 for CLEARFACE, so
            // reordering the names changes lookups by number.
            Font_Map f = make(4, 3 + i, plain_fonts[i]);
            identity(f, {{32, 63}, {65, 126}, {130, 130}});
            pairs(f, {{64, 132}});
            records[n++] = f;
        }
        Font_Map fcs = make(4, 9, "FCS");
        identity(fcs, {{32, 32}, {34, 34}, {36, 36}, {39, 41}, {43, 62}, {65, 67}, {91, 126}});
        pairs(fcs, {{33, 146}, {35, 169}, {37, 143}, {38, 144}, {42, 139}, {63, 164}, {64, 132},
                    {68, 131}, {69, 162}, {70, 152}, {72, 159}, {75, 151}, {76, 155}, {77, 167},
                    {78, 161}, {79, 153}, {80, 170}, {81, 160}, {82, 163}, {83, 168}, {84, 158},
                    {85, 156}, {86, 157}, {87, 133}, {88, 150}, {89, 154}, {90, 137}});
        records[n++] = fcs;
        Font_Map greek = make(4, 10, "GREEK");
        pairs(greek, {{82, 136}});
        records[n++] = greek;
        // Has the same kind and number as GREEK, which comes first, so a lookup by number 10 finds
        // GREEK and this record is reached by name only.
        Font_Map qex = make(4, 10, "QEX_GREEK");
        identity(qex, {{60, 62}});
        pairs(qex, {{40, 95},  {46, 126},  {47, 126},  {51, 43},   {59, 42},  {63, 95},
                    {66, 47},  {69, 94},   {70, 91},   {71, 93},   {80, 125}, {81, 123},
                    {82, 136}, {84, 131},  {87, 119},  {89, 38},   {97, 91},  {102, 91},
                    {103, 93}, {112, 125}, {113, 123}, {114, 136}, {121, 38}});
        records[n++] = qex;
        Font_Map din = make(4, 17, "DIN");
        identity(
            din,
            {{32, 34}, {37, 41}, {43, 63}, {65, 90}, {95, 95}, {97, 122}, {130, 130}, {192, 255}});
        // Sources 35, 36 and 42 give code 32, unlike unset sources, which give 0.
        pairs(din, {{35, 32},
                    {36, 32},
                    {42, 32},
                    {64, 132},
                    {91, 196},
                    {92, 214},
                    {93, 197},
                    {94, 220},
                    {96, 201},
                    {123, 228},
                    {124, 246},
                    {125, 229},
                    {126, 252}});
        records[n++] = din;

        Font_Map dsus = make(6, 0, "DSUS");
        identity(dsus, {{32, 93}, {95, 125}});
        shared(dsus);
        records[n++] = dsus;

        Font_Map dsis = make(6, 0, "DSIS");
        identity(dsis, {{32, 90}, {92, 92}, {95, 96}, {123, 125}});
        for (const Pair& p : dsis_letters) dsis.map[p.source] = p.code;
        pairs(dsis, {{93, 173}, {118, 166}});
        shared(dsis);
        records[n++] = dsis;

        Font_Map dsft = make(6, 0, "DSFT");
        identity(dsft, {{32, 66}, {68, 90}, {92, 92}, {95, 96}, {123, 125}});
        pairs(dsft, {{67, 178}});
        for (const Pair& p : dsis_letters) dsft.map[p.source] = p.code;
        pairs(dsft, {{117, 143}, {118, 144}});
        // Source 164 is left out and stays 0 in this set.
        shared(dsft, {164});
        records[n++] = dsft;

        Font_Map dses = make(6, 0, "DSES");
        identity(dses, {{32, 32}, {36, 36}, {46, 46}, {95, 95}});
        pairs(dses, {{53, 153},  {63, 161},  {67, 178},  {68, 179},  {69, 180},  {70, 181},
                     {71, 182},  {72, 183},  {73, 184},  {74, 185},  {75, 186},  {76, 158},
                     {77, 145},  {97, 157},  {98, 150},  {99, 152},  {100, 156}, {101, 176},
                     {102, 159}, {103, 154}, {104, 163}, {105, 162}, {106, 160}, {107, 155},
                     {108, 169}, {109, 167}, {110, 151}, {111, 153}, {112, 170}, {113, 146},
                     {114, 177}, {115, 168}, {116, 158}, {118, 162}, {119, 164}, {121, 175}});
        shared(dses, {126, 164});
        records[n++] = dses;

        Font_Map dsuk = make(6, 0, "DSUK");
        identity(dsuk, {{32, 126}});
        // This set does not take the shared group. Several sources may lead to one code here, as
        // 131 to 134 all give 97.
        pairs(dsuk,
              {{128, 67},  {129, 117}, {130, 101}, {131, 97},  {132, 97},  {133, 97},  {134, 97},
               {135, 99},  {136, 101}, {137, 101}, {138, 101}, {139, 105}, {140, 105}, {141, 105},
               {142, 65},  {143, 65},  {144, 69},  {147, 79},  {148, 79},  {149, 79},  {150, 79},
               {151, 117}, {152, 121}, {153, 111}, {154, 85},  {155, 131}, {156, 35},  {157, 131},
               {158, 120}, {177, 134}, {189, 128}, {193, 138}, {195, 133}, {241, 132}, {248, 130},
               {251, 49},  {252, 51},  {253, 50}});
        records[n++] = dsuk;

        Font_Map dssd = make(6, 0, "DSSD");
        identity(dssd, {{32, 32}, {34, 90}, {95, 95}, {97, 122}, {124, 124}});
        pairs(dssd, {{33, 111}, {92, 69}, {96, 101}, {123, 97}, {125, 97}});
        shared(dssd, {164, 213, 229});
        // Gives 213 and 229 this set's own codes in place of the shared ones; 164 stays 0.
        pairs(dssd, {{213, 111}, {229, 117}});
        records[n++] = dssd;

        const char* common_sets[] = {"DSDT", "DSFC", "DSHB", "DSIT", "DSJP",
                                     "I850", "ISO1", "ISO2", "ISO5", "S932"};
        for (const char* name : common_sets) {
            Font_Map f = make(6, 0, name);
            // Unlike DSUS, these sets leave sources 91 and 93 at 0.
            identity(f, {{32, 90}, {92, 92}, {95, 125}});
            shared(f);
            records[n++] = f;
        }
        Font_Map old = dsus;
        memset(old.name, 0, sizeof old.name);
        strcpy(old.name, "$$OLD");
        records[n++] = old;

        Font_Map pdgs = make(44, 1, "PDGS1");
        identity(pdgs, {{32, 63}, {65, 126}});
        pairs(pdgs, {{64, 132}});
        records[n++] = pdgs;

        const char* cs_sets[] = {"CS0B", "CS01", "CS02", "CS03", "CS04", "CS05", "CS06",
                                 "CSV1", "CSV2", "CSR0", "CSR1", "CSR2", "CSR3"};
        for (const char* name : cs_sets) {
            Font_Map f = make(35, 0, name);
            identity(f, {{32, 35}, {37, 94}, {96, 126}});
            pairs(f, {{36, 131}, {95, 130}, {128, 139}, {129, 150}, {131, 132}});
            // Sources 132 to 149 become 151 to 168.
            for (int c = 132; c <= 149; ++c) f.map[c] = c + 19;
            pairs(f, {{150, 137},
                      {151, 133},
                      {152, 131},
                      {153, 130},
                      {155, 169},
                      {156, 170},
                      {157, 135}});
            records[n++] = f;
        }
        // Ends the search, so it must stay last, and no other record may have number -1.
        records[n++] = make(-1, -1, "LAST");
    }
};

const Font_Map_Table font_map_data;

} // namespace

const Font_Map* const font_map_table = font_map_data.records;

// The first record that fits wins. A positive number decides alone and name is ignored, so sets
// stored with number 0 are found by name only. For kind 4 and number 3, byte 64 gives 132. codes
// needs room for length entries.
int map_text_chars_by_font(int kind, const unsigned char* bytes, int length, int number,
                           const char* name, int32_t* codes)
{
    // Done before the search, so when no font is found the caller still has the plain byte values
    // in codes.
    for (int i = 0; i < length; ++i) codes[i] = bytes[i];
    for (const Font_Map* f = font_map_table; f->number != -1; ++f) {
        if (f->kind != kind) continue;
        // A null name with no positive number matches nothing, and the call ends with -1.
        bool match =
            number <= 0 ? (name != nullptr && strcmp(f->name, name) == 0) : number == f->number;
        if (!match) continue;
        for (int i = 0; i < length; ++i) codes[i] = f->map[bytes[i]];
        return 0;
    }
    return -1;
}
