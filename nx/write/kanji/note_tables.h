// The character tables of the Kanji and Chinese notes and their lookups: Shift-JIS codes and
// the numbered characters of the source system's Chinese fonts, each to its Unicode value. The
// tables are generated from the C library's iconv (tools/kanji_table/gen_note_tables.sh).
#pragma once

#include <cstdint>

// A Shift-JIS code and its Unicode value, as texts "0x" and upper-case hexadecimal digits
// without leading zeros ("0x20", "0x889F"), in ascending order of the code.
struct Sjis_Entry {
    const char* sjis;
    const char* unicode;
};
constexpr int SJIS_TABLE_ENTRIES = 7038;
extern const Sjis_Entry sjis_table[SJIS_TABLE_ENTRIES];

// A character of a Chinese font: font number, character code, its GB 2312 code (row << 8 |
// cell; 0 for the blank that is no GB 2312 character) and Unicode value; by font, then code.
struct Chinese_Entry {
    int16_t font;
    int16_t code;
    uint16_t gb2312;
    uint16_t unicode;
};
constexpr int CHINESE_TABLE_ENTRIES = 7370;
constexpr int CHINESE_FONT_FIRST = 96;
constexpr int CHINESE_FONT_LAST = 127;
extern const Chinese_Entry chinese_table[CHINESE_TABLE_ENTRIES];

// The code unit a note holds for a character without a table entry: the ideographic blank,
// which keeps the width of the character that is missing.
constexpr uint16_t NOTE_MISSING_CHAR = 0x3000;

// The Unicode value of a Shift-JIS character (its two bytes, the first 0 for a single-byte
// one) into *unit: 0, or 1 when it has no entry ("Error locating unicode for sjis '%s'\n" on
// the error channel, *unit NOTE_MISSING_CHAR). With KWL_DEBUG the value found is traced.
int sjis_to_unicode(int first, int second, uint16_t* unit);

// The Unicode value of a character of a Chinese font (a negative font or code first gets 256
// added) into *unit: 0, or 1 when it has no entry ("Error locating unicode for CADDS chinese row
// '%s' col '%s'\n", *unit NOTE_MISSING_CHAR). The value found is logged on the info channel.
int cadds_chinese_to_unicode(int font, int code, uint16_t* unit);
