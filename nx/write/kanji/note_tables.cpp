// The lookups of the character tables. Both tables stay as generated; each is indexed once, at
// its first lookup, so that a note of hundreds of characters does not search them per character.
#include "nx/write/kanji/note_tables.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

namespace {

constexpr int BYTE_VALUES = 256;
constexpr int SJIS_CODES = BYTE_VALUES * BYTE_VALUES;
constexpr int CHINESE_FONTS = CHINESE_FONT_LAST - CHINESE_FONT_FIRST + 1;
// An index slot of no entry: no table value is U+0000.
constexpr uint16_t NO_ENTRY = 0;
constexpr int HEX = 16;
constexpr int CODE_TEXT_SIZE = 24;

bool is_byte(int value)
{
    return value >= 0 && value < BYTE_VALUES;
}

// The table's texts read once into the Unicode value of every code.
std::vector<uint16_t> index_sjis()
{
    std::vector<uint16_t> index(SJIS_CODES, NO_ENTRY);
    for (const Sjis_Entry& e : sjis_table) {
        const long code = std::strtol(e.sjis, nullptr, HEX);
        const long unicode = std::strtol(e.unicode, nullptr, HEX);
        if (code >= 0 && code < SJIS_CODES) index[code] = static_cast<uint16_t>(unicode);
    }
    return index;
}

const std::vector<uint16_t>& sjis_index()
{
    static const std::vector<uint16_t> index = index_sjis();
    return index;
}

std::vector<uint16_t> index_chinese()
{
    std::vector<uint16_t> index(CHINESE_FONTS * BYTE_VALUES, NO_ENTRY);
    for (const Chinese_Entry& e : chinese_table)
        index[(e.font - CHINESE_FONT_FIRST) * BYTE_VALUES + e.code] = e.unicode;
    return index;
}

const std::vector<uint16_t>& chinese_index()
{
    static const std::vector<uint16_t> index = index_chinese();
    return index;
}

// A table text of the code: the pair as one value, so that a second byte below 0x10 keeps its
// leading zero and a pair cannot read as another code.
void sjis_text(int first, int second, char text[CODE_TEXT_SIZE])
{
    if (is_byte(first) && is_byte(second))
        std::snprintf(text, CODE_TEXT_SIZE, "0x%X", first * BYTE_VALUES + second);
    else
        std::snprintf(text, CODE_TEXT_SIZE, "0x%X%X", first, second);
}

int wrapped(int value)
{
    return value < 0 ? value + BYTE_VALUES : value;
}

} // namespace

int sjis_to_unicode(int first, int second, uint16_t* unit)
{
    // The code's text is made only for a message: formatting it per character would cost a
    // long note far more than the lookup.
    char code[CODE_TEXT_SIZE];
    const uint16_t found =
        is_byte(first) && is_byte(second) ? sjis_index()[first * BYTE_VALUES + second] : NO_ENTRY;
    if (found == NO_ENTRY) {
        sjis_text(first, second, code);
        print_error_message("Error locating unicode for sjis '%s'\n", code);
        if (unit != nullptr) *unit = NOTE_MISSING_CHAR;
        return 1;
    }
    if (nx_write_environment.debug) {
        sjis_text(first, second, code);
        print_debug_message("unicode for sjis '%s' = '0x%X'\n", code, found);
        print_debug_message("unicode as int = '%d', '%x'\n", found, found);
    }
    if (unit != nullptr) *unit = found;
    return 0;
}

int cadds_chinese_to_unicode(int font, int code, uint16_t* unit)
{
    font = wrapped(font);
    code = wrapped(code);
    const bool in_table = font >= CHINESE_FONT_FIRST && font <= CHINESE_FONT_LAST && is_byte(code);
    const uint16_t found =
        in_table ? chinese_index()[(font - CHINESE_FONT_FIRST) * BYTE_VALUES + code] : NO_ENTRY;
    if (found == NO_ENTRY) {
        print_error_message("Error locating unicode for CADDS chinese row '%d' col '%d'\n", font,
                            code);
        if (unit != nullptr) *unit = NOTE_MISSING_CHAR;
        return 1;
    }
    if (nx_write_environment.debug)
        print_debug_message("unicode for cadds chinese Font '%d', char '%d' = '0x%X'\n", font, code,
                            found);
    print_info_message("unicode as int = '%d', '%x'\n", found, found);
    if (unit != nullptr) *unit = found;
    return 0;
}
