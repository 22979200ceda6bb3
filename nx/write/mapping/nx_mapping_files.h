// The writer's mapping files: layer map, layer width and line-font tables, font-id aspect
// ratios, font character maps, the valid-attribute list and the two attribute mapping tables.
// Each file is named by an environment variable (nx_write_environment) and read once per write,
// before NX starts; the entity writers then read the tables. A file that cannot be read leaves
// its table empty or at its default, after its message, and the write goes on.
#pragma once

#include <string>
#include <vector>

#include "nx/write/settings/nx_write_environment.h"

struct GCO_Block;

// Source and target layers 0..256.
constexpr int NX_LAYER_TABLE_SIZE = 257;
// No width or line font for the layer.
constexpr int NX_LAYER_TABLE_NONE = -1;
// Width codes of the layer width table; any other value is passed on as it is.
enum Nx_Layer_Width_Code : int {
    NX_LAYER_WIDTH_NORMAL = 0,
    NX_LAYER_WIDTH_THICK = 1,
    NX_LAYER_WIDTH_THIN = 2,
};
// The most font character maps a write applies.
constexpr int NX_FONT_CHAR_MAPS_MAX = NX_ENV_FONT_MAPS_MAX;
// Lines of a mapping file are read up to this length.
constexpr int NX_MAPPING_LINE_MAX = 255;

struct Nx_Font_Aspect {
    int font_id = 0;
    double aspect = 0.0;
};

struct Nx_Font_Char_Map {
    int font_id = 0;       // the font name variable's text read as a decimal number
    std::string font_name; // that text, as the diagnostics show it
    std::vector<int> from, to;
};

// Source name, target name, maximum length and date flag, one entry per data line.
struct Nx_Attr_Map_Table {
    std::vector<std::string> from, to;
    std::vector<int> max_len, is_date;

    int count() const { return static_cast<int>(from.size()); }
    void clear();
};

// The tables of one write. A layer table whose file is missing is switched off (its flag false),
// so that the entity writers do not consult it.
struct Nx_Mapping_Tables {
    int layer_map[NX_LAYER_TABLE_SIZE];
    int layer_width[NX_LAYER_TABLE_SIZE];
    int layer_font[NX_LAYER_TABLE_SIZE];
    bool layer_map_on = false, layer_width_on = false, layer_font_on = false;
    std::vector<Nx_Font_Aspect> font_aspects;
    std::vector<Nx_Font_Char_Map> font_maps;
    bool valid_attrs_read = false;
    std::vector<std::string> valid_attrs;
    Nx_Attr_Map_Table autoann_map, attr_map;
};

extern Nx_Mapping_Tables nx_mapping_tables;

// Identity layer map, no widths or line fonts, every list empty, every table off.
void reset_nx_mapping_tables();
// Empties the font character maps, the valid-attribute list and the two attribute tables.
void clear_nx_attribute_tables();

// KW_LAY_MAP_FILE into map (identity first). 0, or -1 when the file is missing (the map switched
// off) or cannot be opened (the identity stays).
int read_layer_map_file(int map[NX_LAYER_TABLE_SIZE]);
// KW_LAY_THICK_MAP_FILE and KW_LAY_LFONT_MAP_FILE into their tables (-1 first). 0 or -1.
int read_layer_width_map_file(int table[NX_LAYER_TABLE_SIZE]);
int read_layer_font_map_file(int table[NX_LAYER_TABLE_SIZE]);
// Font id and aspect ratio per data line, in file order. The number of entries, 0 on failure.
int read_fontid_aspect_map_file(const char* path, std::vector<Nx_Font_Aspect>* table);
// KW_FONT_MAP_NUM maps from KW_FONT_CHAR_MAP_FILE / KW_FONT_MAP_NAME and their numbered forms.
// 0, or -1 with no map kept.
int read_font_char_map_files(std::vector<Nx_Font_Char_Map>* maps, int* map_count);
// The maps applied to every sub-text of the block's texts and dimension2 entities. 0.
int apply_font_char_maps(GCO_Block* block, const std::vector<Nx_Font_Char_Map>& maps,
                         int map_count);
// Attribute names up to the '$' end mark. 0, or -1 with the list empty.
int read_data_property_file(const char* path, std::vector<std::string>* list);
// "%s %s %d %d" per data line. 0, or -1 with the table empty.
int read_attr_map_file(const char* path, Nx_Attr_Map_Table* table);

// The label the diagnostics give a width code: "Normal", "Thick", "Thin" or "Original".
const char* layer_width_label(int code);

// Steps of the driver before NX starts, over nx_mapping_tables: the layer map and width table,
// with qex the line-font table and the font-id aspect table (layers); the font character maps,
// applied to the block, and the data-property file with its two attribute tables (attributes).
// Always 0: a file that cannot be read only leaves its table off.
int read_layer_mapping_files(int qex);
int read_attribute_mapping_files(GCO_Block* block, int qex);
// The clean-up: the valid-attribute list and attribute tables, with qex the font character maps
// and the font-id aspect table.
void free_mapping_tables(int qex);
