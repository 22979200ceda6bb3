/*
 * Searches character set tables for a neutral code and lists the sets of one kind. Both searches
 * run over the entries until the one numbered CATIA_FONT_TABLE_END, so a table must end with it.
 * The functions named _catia apply the _in_table ones to the run's own table.
 */
#include "catia4/write/font_table.h"

#include <cstdlib>
#include <cstring>

namespace {

int name_length(const Charset_Entry& e)
{
    // A name may fill its whole field without a closing zero, so the length is bounded by the
    // field.
    return static_cast<int>(strnlen(e.name, sizeof e.name));
}

bool candidate(const Charset_Entry& e, int kind, int number, const char* name)
{
    if (e.kind != kind) return false;
    // A number above 0 decides alone; the name is then not compared.
    if (number > 0) return e.number == number;
    return name != nullptr && std::strncmp(e.name, name, CATIA_FONT_NAME_BYTES) == 0;
}

} // namespace

int map_special_char_in_table(const Charset_Entry* table, int kind, int* position, int number,
                              const char* name, int code)
{
    *position = 0;
    if (table == nullptr || table[0].number == CATIA_FONT_TABLE_END) return -1;
    bool found = false;
    for (const Charset_Entry* e = table; e->number != CATIA_FONT_TABLE_END; ++e) {
        if (!candidate(*e, kind, number, name)) continue;
        // A hit at position 0 is only remembered, because a later position or a later candidate
        // set may still hold the code. If the first set has it at 0 and the second at 65, the
        // result is 65.
        if (e->map[0] == code) found = true;
        for (int p = 1; p < CATIA_FONT_CODES; ++p)
            if (e->map[p] == code) {
                *position = p;
                return 0;
            }
    }
    // The position is still 0 here, so only the return value tells a hit at position 0 from a
    // miss.
    return found ? 0 : -1;
}

int map_special_char_catia(int kind, int* position, int number, const char* name, int code)
{
    return map_special_char_in_table(charset_table, kind, position, number, name, code);
}

int list_fonts_in_table(const Charset_Entry* table, int kind, int** numbers, char*** names)
{
    *numbers = nullptr;
    *names = nullptr;
    if (table == nullptr) return -1;
    int count = 0;
    for (const Charset_Entry* e = table; e->number != CATIA_FONT_TABLE_END; ++e)
        if (e->kind == kind) ++count;
    if (count == 0) return 0;
    int* nums = static_cast<int*>(std::malloc(sizeof(int) * count));
    char** texts = static_cast<char**>(std::malloc(sizeof(char*) * count));
    if (nums == nullptr || texts == nullptr) {
        std::free(nums);
        std::free(texts);
        return 0;
    }
    int kept = 0;
    for (const Charset_Entry* e = table; e->number != CATIA_FONT_TABLE_END; ++e) {
        if (e->kind != kind) continue;
        const int length = name_length(*e);
        char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
        // kept does not advance for a skipped name, so numbers and names stay paired and without
        // gaps.
        if (copy == nullptr) continue;
        std::memcpy(copy, e->name, static_cast<size_t>(length));
        copy[length] = '\0';
        nums[kept] = e->number;
        texts[kept++] = copy;
    }
    if (kept == 0) {
        std::free(nums);
        std::free(texts);
        return 0;
    }
    *numbers = nums;
    *names = texts;
    // This may be less than the count the arrays were sized for; only the first kept elements are
    // set.
    return kept;
}

int list_fonts_of_kind_catia(int kind, int** numbers, char*** names)
{
    return list_fonts_in_table(charset_table, kind, numbers, names);
}
