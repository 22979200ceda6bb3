/*
 * Turns a source font's number or name into an NX font name and, on request, into a position in
 * the display part's font table. map_text_font_ug picks the mode, has the mapping file read if
 * that is still due, and calls the one naming function of that mode, which fills nx_name. The
 * number and mapped-name modes consult the user's table; the CATIA V4 and keyword modes go by
 * fixed rules. add_font then asks NX for the font and falls back to blockfont, rewriting nx_name
 * to the name it settled on.
 */
#include "nx/write/text/font_table.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// How ZID fonts are named (the writer's font mode): numbers, CATIA V4 names, names through the
// mapping file; any other mode names them by keywords.
enum Font_Mode : int {
    // The mapping file reader is passed this mode and tests it against a constant of its own, so
    // the two values must agree.
    FONT_MODE_NUMBERS = 0,
    FONT_MODE_CATIA_V4 = 1,
    FONT_MODE_MAPPED_NAMES = 5,
};

constexpr const char* BLOCKFONT = "blockfont";
constexpr const char* BLOCKVAR = "blockvar";

// The built-in names of font numbers 1..29.
constexpr int BUILT_IN_FONTS = 29;
// Indexed by the font number minus 1: number 14 is entry 13, "greek".
constexpr const char* BUILT_IN_NAMES[BUILT_IN_FONTS] = {
    "blockvar", "full_leroy", "fastfont", "slimfont", "full_leroy", "futura",
    "lubalins", "lubalins",   "blockvar", "blockvar", "blockvar",   "blockvar",
    "blockvar", "greek",      "helvet",   "iso_font", "iso_font",   "blockvar",
    "blockvar", "blockvar",   "blockvar", "blockvar", "iso_font",   "blockvar",
    "blockvar", "full_leroy", "blockvar", "blockvar", "blockvar",
};
// With qex, unmapped numbers in this range are Chinese texts.
constexpr int QEX_CHINESE_FIRST = 96;
constexpr int QEX_CHINESE_LAST = 127;
constexpr const char* QEX_CHINESE_FONT = "chinesef";
constexpr const char* QEX_DEFAULT_FONT = "qex_latin";

struct Keyword_Rule {
    const char* keyword;
    const char* font;
};
// The first rule whose keyword occurs anywhere in the name wins. "full_leroy" must stand before
// "leroy", which it contains, or such names would come out as plain leroy.
constexpr Keyword_Rule KEYWORD_RULES[] = {
    {"full_leroy", "full_leroy"}, {"leroy", "leroy"},  {"greek", "greek"},
    {"helvet", "helvet"},         {"futur", "futura"}, {"iso", "iso_font"},
};

void set_name(char nx_name[NX_FONT_NAME_SIZE], const char* name)
{
    snprintf(nx_name, NX_FONT_NAME_SIZE, "%s", name);
}

// Reached for numbers outside 1 to 29 that have no mapping entry. With qex, 100 gives chinesef and
// 128 the default font setting, or qex_latin when that is not set; without qex both give blockvar.
const char* default_number_font(int n)
{
    if (nx_write_settings.qex == 0) return BLOCKVAR;
    if (n >= QEX_CHINESE_FIRST && n <= QEX_CHINESE_LAST) return QEX_CHINESE_FONT;
    const Nx_Env_Text& d = nx_write_environment.default_font;
    return d.set ? d.c_str() : QEX_DEFAULT_FONT;
}

void name_by_number(int n, char nx_name[NX_FONT_NAME_SIZE])
{
    const Font_Map_Table& table = font_map_table();
    for (int i = 0; i < table.count; ++i) {
        if (atoi(table.entries[i].source) != n) continue;
        set_name(nx_name, table.entries[i].target);
        if (nx_write_environment.tfont_debug) {
            print_info_message("<FONT_INFO> - CADDS font id '%d' mapped to '%s'\n", n, nx_name);
        }
        return;
    }
    // With an empty table the built-in names are the normal course, so only a table that lacks
    // this number is worth a warning.
    if (table.count > 0) {
        print_warn_message("Warning - CADDS font id (%d) not in mapping file (%s)\n", n,
                           font_mapping_path());
    }
    if (n >= 1 && n <= BUILT_IN_FONTS) {
        set_name(nx_name, BUILT_IN_NAMES[n - 1]);
        print_debug_message("        - using default mapping (%s)\n", nx_name);
        return;
    }
    set_name(nx_name, default_number_font(n));
    print_debug_message("        - using default font (%s)\n", nx_name);
}

// The comparisons are case-sensitive. "DSUS" must match whole, while "KAN" is a prefix, so "KANJ"
// gives kanji; other names, the empty one included, give blockfont.
void name_catia_v4(const char* name, char nx_name[NX_FONT_NAME_SIZE])
{
    if (strcmp(name, "DSUS") == 0) return set_name(nx_name, "leroy");
    if (strncmp(name, "KAN", 3) == 0) return set_name(nx_name, "kanji");
    set_name(nx_name, BLOCKFONT);
}

// The table holds its sources in lower case: the name is compared as it would be stored.
bool same_source(const char* source, const char* name)
{
    size_t i = 0;
    for (; name[i] != '\0' && source[i] != '\0'; ++i) {
        if (tolower(static_cast<unsigned char>(name[i])) != source[i]) return false;
    }
    // Both strings must end together, so "iso" does not match a source "iso_font".
    return name[i] == '\0' && source[i] == '\0';
}

void name_mapped(const char* name, char nx_name[NX_FONT_NAME_SIZE])
{
    // Tested ahead of the table, so a mapping entry cannot redirect this name.
    if (strcmp(name, "KANJ") == 0) return set_name(nx_name, "kanji");
    const Font_Map_Table& table = font_map_table();
    for (int i = 0; i < table.count; ++i) {
        if (!same_source(table.entries[i].source, name)) continue;
        set_name(nx_name, table.entries[i].target);
        if (nx_write_environment.tfont_debug) {
            print_info_message("<FONT_INFO> - Font '%s' mapped to '%s'\n", name, nx_name);
        }
        return;
    }
    if (table.count > 0) {
        print_warn_message("Warning - font (%s) not in mapping file (%s)\n", name,
                           font_mapping_path());
    }
    set_name(nx_name, name);
}

// The keyword rules on the name, lower-cased in place; true when they fell back to blockfont.
bool name_by_keywords(char* name, char nx_name[NX_FONT_NAME_SIZE])
{
    for (char* p = name; *p != '\0'; ++p) *p = static_cast<char>(tolower((unsigned char)*p));
    for (const Keyword_Rule& rule : KEYWORD_RULES) {
        if (strstr(name, rule.keyword) == nullptr) continue;
        set_name(nx_name, rule.font);
        return false;
    }
    set_name(nx_name, BLOCKFONT);
    return true;
}

// Starting the cycle from NULL_TAG yields the part's first font table. The result stays NULL_TAG
// when no part is displayed.
tag_t part_font_table()
{
    tag_t table = NULL_TAG;
    const tag_t part = UF_PART_ask_display_part();
    if (part != NULL_TAG) UF_OBJ_cycle_objs_in_part(part, UF_font_table_type, &table);
    return table;
}

// Returns the font's position, or -1 when even blockfont fails. In the keyword mode "Arial"
// arrives as "arial" with nx_name at blockfont and own_name_first true: "arial" is tried first,
// and blockfont only if NX refuses it. A name that matched a keyword goes straight to the rule's
// font.
int add_font(const char* name, char nx_name[NX_FONT_NAME_SIZE], bool own_name_first)
{
    const tag_t table = part_font_table();
    int font = 0;
    // A name too long for an NX font name is not one NX has.
    if (own_name_first && name[0] != '\0' &&
        strlen(name) <= static_cast<size_t>(TEXT_FONT_NAME_MAX) &&
        UF_UGFONT_add_font(table, name, &font) == 0) {
        set_name(nx_name, name);
        return font;
    }
    if (UF_UGFONT_add_font(table, nx_name, &font) == 0) return font;
    print_warn_message("Warning - '%s' font is not available - using 'blockfont'\n", nx_name);
    set_name(nx_name, BLOCKFONT);
    const int s = UF_UGFONT_add_font(table, nx_name, &font);
    if (s == 0) return font;
    run_status.write_status = RUN_STATUS_FAILED;
    print_error_message("Error %d adding blockfont to FTE\n", s);
    return -1;
}

} // namespace

int map_text_font_ug(int font_number, char* font_name, char nx_name[NX_FONT_NAME_SIZE], int add)
{
    // qex models always number their fonts; the writer's own mode stays as other writers set it.
    const int mode =
        nx_write_settings.qex != 0 ? FONT_MODE_NUMBERS : nx_write_run.gco_source_system;
    read_font_mapping_file_once(mode);
    // A null name is treated as empty; the array gives the keyword mode a writable string, as it
    // lower-cases in place.
    char none[1] = "";
    char* name = font_name != nullptr ? font_name : none;
    bool own_name_first = false;
    switch (mode) {
    case FONT_MODE_NUMBERS: name_by_number(font_number, nx_name); break;
    case FONT_MODE_CATIA_V4: name_catia_v4(name, nx_name); break;
    case FONT_MODE_MAPPED_NAMES: name_mapped(name, nx_name); break;
    default: own_name_first = name_by_keywords(name, nx_name); break;
    }
    // This 0 is not a font table position. In the keyword mode nx_name may then be blockfont even
    // where adding would have found the font under its own name.
    if (add == 0) return 0;
    return add_font(name, nx_name, own_name_first);
}
