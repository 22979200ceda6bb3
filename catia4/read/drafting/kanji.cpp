/*
 * Converts a double-byte text in place through a lookup table, two bytes at a time, so its length
 * never changes.
 */
#include "catia4/read/drafting/kanji.h"

namespace {

constexpr unsigned char CONVERTED_MARK = 128; // a first byte above it: already Shift-JIS
constexpr int OUTSIDE = 0x8140;
constexpr unsigned char LONE_BLANK = 0x40, LONE_BLANK_CODE = 0x14;

} // namespace

void convert_kanji_text_v4(unsigned char* text, int length)
{
    if (text == nullptr || length < 1 || text[0] > CONVERTED_MARK) return;
    int i = 0;
    for (; i + 1 < length; i += 2) {
        // Bytes 0x41 0x42 form 0x4142 and select table entry 0x102.
        const int c = (text[i] << 8) | text[i + 1];
        const int s = c >= KANJI_FIRST_CODE && c <= KANJI_LAST_CODE
                          ? kanji_table_v4[c - KANJI_FIRST_CODE]
                          : OUTSIDE;
        text[i] = static_cast<unsigned char>(s >> 8);
        text[i + 1] = static_cast<unsigned char>(s & 0xFF);
    }
    // Only an odd length leaves a byte over here.
    if (i < length && text[i] == LONE_BLANK) text[i] = LONE_BLANK_CODE;
}
