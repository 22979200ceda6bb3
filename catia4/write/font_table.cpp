#include "catia4/write/font_table.h"

#include <cstring>

const Catia_Font_Entry* catia_font_table = nullptr;

namespace {

bool candidate(const Catia_Font_Entry& e, int kind, int number, const char* name)
{
    if (e.kind != kind) return false;
    if (number > 0) return e.number == number;
    return name != nullptr && std::strncmp(e.name, name, CATIA_FONT_NAME_BYTES) == 0;
}

} // namespace

int map_special_char_catia(int kind, int* position, int number, const char* name, int code)
{
    *position = 0;
    const Catia_Font_Entry* table = catia_font_table;
    if (table == nullptr || table[0].number == CATIA_FONT_TABLE_END) return -1;
    bool found = false;
    for (const Catia_Font_Entry* e = table; e->number != CATIA_FONT_TABLE_END; ++e) {
        if (!candidate(*e, kind, number, name)) continue;
        if (e->codes[0] == code) found = true;
        for (int p = 1; p < CATIA_FONT_CODES; ++p)
            if (e->codes[p] == code) {
                *position = p;
                return 0;
            }
    }
    return found ? 0 : -1;
}
