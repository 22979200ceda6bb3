// Double-byte Kanji texts of the model: IBM host codes into Shift-JIS.
#pragma once

#include <cstdint>

// One Shift-JIS code per host code from 0x4040 to 0x6885.
constexpr int KANJI_FIRST_CODE = 0x4040;
constexpr int KANJI_LAST_CODE = 0x6885;
constexpr int KANJI_TABLE_ENTRIES = KANJI_LAST_CODE - KANJI_FIRST_CODE + 1;
extern const uint16_t kanji_table_v4[KANJI_TABLE_ENTRIES];

// In place: each pair of bytes of the text to its Shift-JIS code (0x81 0x40
// outside the table); a last odd byte 0x40 becomes 0x14. A text whose first
// byte is above 128 is already converted and stays as it is.
void convert_kanji_text_v4(unsigned char* text, int length);
