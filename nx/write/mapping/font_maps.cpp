// The font-id aspect table and the font character maps, and their application to the texts.
#include <cstdio>
#include <new>
#include <string>

#include "gco/store/records.h"
#include "nx/write/mapping/mapping_lines.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

namespace {

constexpr char MAPPING_COMMENT = '#';
constexpr char CHAR_MAP_COMMENT = '*';
constexpr char CHAR_MAP_BLANK = ' ';

struct Map_Variables {
    std::string file_name, font_name; // the variables' names
    const char* file = nullptr;       // their values, null when unset
    const char* font = nullptr;
};

// The variables of map n (1-based): the plain names for the first, "_<n>" after them for the
// others.
Map_Variables map_variables(int n)
{
    Map_Variables v;
    const Nx_Write_Environment& e = nx_write_environment;
    // Null means unset, which keeps an unset variable apart from one set to an empty text. The
    // pointers are borrowed from the environment and are not freed here.
    const auto value = [](const Nx_Env_Text& t) { return t.set ? t.c_str() : nullptr; };
    if (n == 1) {
        v.file_name = "KW_FONT_CHAR_MAP_FILE";
        v.font_name = "KW_FONT_MAP_NAME";
        v.file = value(e.font_char_map_file);
        v.font = value(e.font_map_name);
        return v;
    }
    // The write read them once with the rest of its environment.
    v.file_name = "KW_FONT_CHAR_MAP_FILE_" + std::to_string(n);
    v.font_name = "KW_FONT_MAP_NAME_" + std::to_string(n);
    // The names are already filled in at this point, so a map number beyond the stored variables
    // is still reported by name as not set. The check also keeps n inside the arrays, which are
    // indexed by the map number itself, without subtracting 1.
    if (n > NX_ENV_FONT_MAPS_MAX) return v;
    v.file = value(e.numbered_char_map_file[n]);
    v.font = value(e.numbered_font_map_name[n]);
    return v;
}

// The number of maps asked for: KW_FONT_MAP_NUM, 1 when unset, never above the most kept.
int map_count_asked()
{
    const Nx_Env_Text& num = nx_write_environment.font_map_num;
    if (!num.set) return 1;
    int n = 0;
    // A text that does not start with a number asks for 0 maps, not for the default of 1. With 0
    // or a negative number the reading loop does not run, and the caller gets an empty list with a
    // result of 0.
    if (scan_ints(num.c_str(), 1, &n) != 1) n = 0;
    if (n > NX_FONT_CHAR_MAPS_MAX) {
        print_warn_message("<FONT> - KW_FONT_MAP_NUM %d above %d - only %d font char maps read\n",
                           n, NX_FONT_CHAR_MAPS_MAX, NX_FONT_CHAR_MAPS_MAX);
        n = NX_FONT_CHAR_MAPS_MAX;
    }
    return n;
}

void debug_pair(int from, int to)
{
    print_debug_message("<FONT> - char '%c'(%d) mapped to '%c' (%d)\n", from, from, to, to);
}

// One map file into map. 0, or -1 after its message.
int read_char_map_file(const char* path, Nx_Font_Char_Map* map)
{
    FILE* file = nullptr;
    switch (open_mapping_file(path, &file)) {
    case Mapping_Open::missing:
        print_info_message("Font char mapping file '%s' does not exist or is not accessible\n",
                           path);
        return -1;
    case Mapping_Open::unopenable:
        print_error_message("Error opening Font char mapping file '%s'\n", path);
        return -1;
    case Mapping_Open::opened: break;
    }
    const bool debug = nx_write_environment.debug;
    char line[NX_MAPPING_LINE_MAX + 1];
    int pair[2];
    int result = 0;
    try {
        while (read_mapping_line(file, line)) {
            if (line[0] == CHAR_MAP_COMMENT || line[0] == CHAR_MAP_BLANK) continue;
            // A line needs both numbers to count; "65" alone is skipped, and anything after the
            // second number is ignored.
            if (scan_ints(line, 2, pair) != 2) continue;
            map->from.push_back(pair[0]);
            map->to.push_back(pair[1]);
            if (debug) debug_pair(pair[0], pair[1]);
        }
    } catch (const std::bad_alloc&) {
        // A failed push_back leaves its vector unchanged. Equal sizes therefore mean that 'from'
        // could not grow, and a longer 'from' means that 'to' could not.
        print_error_message(map->from.size() == map->to.size()
                                ? "Error malloc'ing 'from' char list\n"
                                : "Error malloc'ing 'to' char list\n");
        result = -1;
    }
    std::fclose(file);
    // After an out-of-memory failure the result is already -1, so this second message is not added
    // to the first.
    if (result == 0 && map->from.empty()) {
        print_error_message("Font char mapping file '%s' holds no char mappings\n", path);
        result = -1;
    }
    return result;
}

void list_char_map(const Nx_Font_Char_Map& map)
{
    print_debug_message("<FONT> - Char mappings applicable to font '%s'\n", map.font_name.c_str());
    for (size_t i = 0; i < map.from.size(); ++i)
        print_debug_message("<FONT> - char mapped '%d' to '%d'\n", map.from[i], map.to[i]);
}

// The character after every map of the font, in map order.
int map_char(int c, int font_id, const std::vector<Nx_Font_Char_Map>& maps, int map_count)
{
    // The maps of one font are chained: each works on the output of the one before. With 65 to 66
    // in the first and 66 to 67 in the second, 65 ends as 67. The size check guards against a
    // map_count larger than the list.
    for (int m = 0; m < map_count && m < static_cast<int>(maps.size()); ++m) {
        if (maps[m].font_id != font_id) continue;
        for (size_t p = 0; p < maps[m].from.size(); ++p)
            if (maps[m].from[p] == c) {
                c = maps[m].to[p];
                // Within one map a character is replaced at most once, by the first matching pair.
                // Were the search to go on, 65 to 66 followed by 66 to 67 in the same map would
                // give 67 instead of 66.
                break;
            }
    }
    return c;
}

// Where a run of characters sits, carried along only for the trace message.
struct Char_Site {
    int gco_id, line, sub_text;
};

// Replaces the characters in place, so the maps should be applied once to a block: a second pass
// would map results again wherever a target is also a source.
void map_chars(int32_t* chars, int nchars, int font_id, const Char_Site& site,
               const std::vector<Nx_Font_Char_Map>& maps, int map_count)
{
    if (chars == nullptr) return;
    for (int k = 0; k < nchars; ++k) {
        const int mapped = map_char(chars[k], font_id, maps, map_count);
        if (mapped == chars[k]) continue;
        if (nx_write_environment.debug)
            print_debug_message(
                "<FONT> - gco id %d, itext = %d, stxt = %d, nchar = %d ('%d' => '%d')\n",
                site.gco_id, site.line, site.sub_text, k, chars[k], mapped);
        chars[k] = mapped;
    }
}

// Each subtext carries its own font id, so one dimension can have its subtexts changed by
// different maps.
void map_dimension2(GCO_Dimension2* dim, int id, const std::vector<Nx_Font_Char_Map>& maps,
                    int map_count)
{
    for (int i = 0; i < dim->ntext && dim->text != nullptr; ++i) {
        const Gco_char_block2* block = dim->text[i];
        // A null block ends the walk through this dimension, whereas a null subtext or string
        // below is passed over and its neighbours are still mapped.
        if (block == nullptr) break;
        for (int j = 0; j < block->nstxt && block->stxt != nullptr; ++j) {
            GCO_Dim2_Subtext* sub = block->stxt[j];
            if (sub == nullptr || sub->string == nullptr) continue;
            map_chars(sub->string->gco_chars, sub->string->nchars, sub->params.font_id, {id, i, j},
                      maps, map_count);
        }
    }
}

// One font id holds for all lines of a text entity. It has no subtexts, so the trace shows 0 for
// that index.
void map_text(GCO_Text* text, int id, const std::vector<Nx_Font_Char_Map>& maps, int map_count)
{
    for (int i = 0; i < text->nlines && text->string != nullptr; ++i)
        map_chars(text->string[i].gco_chars, text->string[i].nchars, text->font_id, {id, i, 0},
                  maps, map_count);
}

} // namespace

// Returns the number of entries read. A missing or unopenable file and a lack of memory all give 0
// with an empty table, so the caller tells them from an empty file only by the message.
int read_fontid_aspect_map_file(const char* path, std::vector<Nx_Font_Aspect>* table)
{
    table->clear();
    FILE* file = nullptr;
    switch (open_mapping_file(path, &file)) {
    case Mapping_Open::missing:
        print_info_message(
            "Fontid aspect ratio mapping file '%s' does not exist or is not accessible\n", path);
        return 0;
    case Mapping_Open::unopenable:
        print_error_message("Error opening fontid aspect ratio mapping file '%s'\n", path);
        return 0;
    case Mapping_Open::opened: break;
    }
    char line[NX_MAPPING_LINE_MAX + 1];
    try {
        while (read_mapping_line(file, line)) {
            if (line[0] == MAPPING_COMMENT) continue;
            Nx_Font_Aspect entry;
            const char* rest = nullptr;
            if (scan_ints(line, 1, &entry.font_id, &rest) != 1) continue;
            char* end = nullptr;
            // Continues right behind the font id: for "5 0.85", scan_ints yields 5 and strtod
            // reads " 0.85". If strtod finds no number it leaves end at rest, and the line is
            // dropped.
            entry.aspect = std::strtod(rest, &end);
            if (end != rest) table->push_back(entry);
        }
    } catch (const std::bad_alloc&) {
        print_error_message("Error malloc'ing fontid aspect ratio list\n");
        table->clear();
    }
    std::fclose(file);
    if (nx_write_environment.debug) {
        print_debug_message("<INFO> - Fontid => Aspect mappings :-\n");
        for (const Nx_Font_Aspect& e : *table)
            print_debug_message("<INFO> - Fontid '%d' maps to aspect ratio '%f'\n", e.font_id,
                                e.aspect);
    }
    return static_cast<int>(table->size());
}

// Maps are kept in the order of their numbers, which is also the order map_char applies them in. A
// number whose file or font variable is unset is skipped without failing, so a position in the
// list need not match the number in the variable name.
int read_font_char_map_files(std::vector<Nx_Font_Char_Map>* maps, int* map_count)
{
    maps->clear();
    *map_count = 0;
    const int asked = map_count_asked();
    for (int n = 1; n <= asked; ++n) {
        const Map_Variables v = map_variables(n);
        if (v.file == nullptr || v.font == nullptr) {
            if (v.file == nullptr)
                print_info_message("Font char mapping file env '%s' not set\n",
                                   v.file_name.c_str());
            else
                print_info_message("Font char mapping fontname env '%s' not set\n",
                                   v.font_name.c_str());
            continue;
        }
        Nx_Font_Char_Map map;
        map.font_name = v.font;
        // The font is matched by the number its name starts with: "12" and "12abc" both give 12,
        // and a name without a leading number gives 0.
        if (scan_ints(v.font, 1, &map.font_id) != 1) map.font_id = 0;
        if (read_char_map_file(v.file, &map) != 0) {
            // One unreadable or empty file discards the maps read before it as well; *map_count is
            // still 0 from the start of the call.
            maps->clear();
            return -1;
        }
        if (nx_write_environment.debug) list_char_map(map);
        maps->push_back(std::move(map));
    }
    *map_count = static_cast<int>(maps->size());
    return 0;
}

// Changes the character arrays of the block's dimensions and texts directly; other entity types
// are left alone. A null block or no maps is no error, and the result is 0 in every case.
int apply_font_char_maps(GCO_Block* block, const std::vector<Nx_Font_Char_Map>& maps, int map_count)
{
    if (block == nullptr || map_count <= 0) return 0;
    for (int id = 0; id < block->num_ents; ++id) {
        GCO_Data& s = block->gco_data[id];
        // The entity type in the header decides which cast is made below, so both pointers must be
        // present before either is used.
        if (s.header == nullptr || s.entity == nullptr) continue;
        if (s.header->entity_type == GCO_DIMENSION2)
            map_dimension2(static_cast<GCO_Dimension2*>(s.entity), id, maps, map_count);
        else if (s.header->entity_type == GCO_TEXT)
            map_text(static_cast<GCO_Text*>(s.entity), id, maps, map_count);
    }
    return 0;
}
