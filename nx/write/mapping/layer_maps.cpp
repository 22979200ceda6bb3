// The layer map and the layer width and line-font tables.
#include <cstdio>

#include "nx/write/mapping/mapping_lines.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

Nx_Mapping_Tables nx_mapping_tables;

namespace {

constexpr char MAPPING_COMMENT = '#';
constexpr int LAYER_LAST = NX_LAYER_TABLE_SIZE - 1;

// Guards every index taken from a file. A number that fails it makes the line have no effect, and
// reading goes on.
bool layer_in_range(int layer)
{
    return layer >= 0 && layer <= LAYER_LAST;
}

// The two numbers of a data line; false for a comment or a line without both.
bool layer_pair(const char* line, int* first, int* second)
{
    // Only a '#' in the first column is tested here. An indented one is still rejected, because
    // scan_ints finds no number in front of it. Text behind the two numbers is ignored: "5 7 note"
    // gives 5 and 7.
    if (line[0] == MAPPING_COMMENT) return false;
    int values[2];
    if (scan_ints(line, 2, values) != 2) return false;
    *first = values[0];
    *second = values[1];
    return true;
}

// Both texts are used as print formats with the path as the single argument, so each must contain
// exactly one %s.
struct Layer_Table_Text {
    const char* missing;
    const char* unopenable;
};

constexpr Layer_Table_Text WIDTH_TEXT = {
    "Layer number vs. line width mapping file '%s' does not exist or is not accessible\n",
    "Error opening user specified line width mapping file (%s)\n"};
constexpr Layer_Table_Text FONT_TEXT = {
    "Layer number vs. line font mapping file '%s' does not exist or is not accessible\n",
    "Error opening user specified line font mapping file (%s)\n"};

// The width or line-font file into table (-1 first); *off set when the file is missing.
int read_layer_table(const char* path, int table[NX_LAYER_TABLE_SIZE], const Layer_Table_Text& text,
                     bool* off)
{
    // Done before the file is opened, so the table holds defined values on every return, including
    // the failing ones.
    for (int i = 0; i < NX_LAYER_TABLE_SIZE; ++i) table[i] = NX_LAYER_TABLE_NONE;
    FILE* file = nullptr;
    switch (open_mapping_file(path, &file)) {
    case Mapping_Open::missing:
        print_error_message(text.missing, path);
        *off = true;
        // Only a missing file sets *off; one that exists but cannot be opened returns -1 and
        // leaves it alone. The flag is never reset here, so the caller has to start it at false.
        return -1;
    case Mapping_Open::unopenable:
        print_screen_message(text.unopenable, path);
        print_error_message(text.unopenable, path);
        return -1;
    case Mapping_Open::opened: break;
    }
    char line[NX_MAPPING_LINE_MAX + 1];
    int layer = 0, value = 0;
    // Later lines replace earlier ones for the same layer. The value is stored as read; only the
    // layer number is checked.
    while (read_mapping_line(file, line))
        if (layer_pair(line, &layer, &value) && layer_in_range(layer)) table[layer] = value;
    std::fclose(file);
    return 0;
}

void list_layer_map(const int map[NX_LAYER_TABLE_SIZE])
{
    print_error_message("<INFO> - Layer to layer mappings :-\n");
    // Layers that map to themselves are left out, so an unchanged map prints just the heading.
    for (int i = 0; i < NX_LAYER_TABLE_SIZE; ++i)
        if (map[i] != i) print_error_message("<INFO> - Layer '%d' maps to layer '%d'\n", i, map[i]);
}

} // namespace

const char* layer_width_label(int code)
{
    switch (code) {
    case NX_LAYER_WIDTH_NORMAL: return "Normal";
    case NX_LAYER_WIDTH_THICK: return "Thick";
    case NX_LAYER_WIDTH_THIN: return "Thin";
    // Any code without a label of its own ends here, including values a width file supplied
    // unchecked.
    default: return "Original";
    }
}

int read_layer_map_file(int map[NX_LAYER_TABLE_SIZE])
{
    // Starts with every layer mapped to itself. Layers the file does not name keep their number,
    // and the map stays usable when the file cannot be read.
    for (int i = 0; i < NX_LAYER_TABLE_SIZE; ++i) map[i] = i;
    const char* path = nx_write_environment.lay_map_file.c_str();
    FILE* file = nullptr;
    switch (open_mapping_file(path, &file)) {
    case Mapping_Open::missing:
        print_error_message("Layer number mapping file '%s' does not exist or is not accessible\n",
                            path);
        // Marks the variable as unset, so that later checks of this flag see no layer map file. An
        // unopenable file keeps the flag.
        nx_write_environment.lay_map_file.set = false;
        return -1;
    case Mapping_Open::unopenable:
        print_screen_message("Error opening user specified layer mapping file (%s)\n", path);
        print_error_message("Error opening user specified layer mapping file (%s)\n", path);
        return -1;
    case Mapping_Open::opened: break;
    }
    char line[NX_MAPPING_LINE_MAX + 1];
    int source = 0, target = 0;
    // Both numbers must be valid layers, since the target is a layer as well. Mappings are not
    // chained: "1 2" and "2 3" store 2 for layer 1 and 3 for layer 2.
    while (read_mapping_line(file, line))
        if (layer_pair(line, &source, &target) && layer_in_range(source) && layer_in_range(target))
            map[source] = target;
    std::fclose(file);
    if (nx_write_environment.debug) list_layer_map(map);
    return 0;
}

int read_layer_width_map_file(int table[NX_LAYER_TABLE_SIZE])
{
    bool off = false;
    const int result =
        read_layer_table(nx_write_environment.lay_thick_map_file.c_str(), table, WIDTH_TEXT, &off);
    // The shared reader does not know which variable named its file, so the flag is cleared here.
    if (off) nx_write_environment.lay_thick_map_file.set = false;
    // The listing below is trace output only; a failed read returns its -1 before it.
    if (result != 0 || !nx_write_environment.debug) return result;
    print_info_message("<INFO> - Layer width mappings :-\n");
    for (int i = 0; i < NX_LAYER_TABLE_SIZE; ++i)
        if (table[i] != NX_LAYER_TABLE_NONE)
            print_info_message("<INFO> - Layer '%d' maps to width '%s'\n", i,
                               layer_width_label(table[i]));
    return 0;
}

// Works like the width reader but on its own variable and texts. The listing prints the line font
// as a number, as there is no label for it.
int read_layer_font_map_file(int table[NX_LAYER_TABLE_SIZE])
{
    bool off = false;
    const int result =
        read_layer_table(nx_write_environment.lay_lfont_map_file.c_str(), table, FONT_TEXT, &off);
    if (off) nx_write_environment.lay_lfont_map_file.set = false;
    if (result != 0 || !nx_write_environment.debug) return result;
    print_info_message("<INFO> - Layer linefont mappings :-\n");
    for (int i = 0; i < NX_LAYER_TABLE_SIZE; ++i)
        if (table[i] != NX_LAYER_TABLE_NONE)
            print_info_message("<INFO> - Layer '%d' maps to linefont '%d'\n", i, table[i]);
    return 0;
}
