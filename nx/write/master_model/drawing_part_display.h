// What a drawing part takes of its master's presentation: the master's layer statuses, the
// user's layer visibility map for drawings, the master's colour table, the display settings of
// drawing views (nx/write/views/view_display.h, which the drawing view writer shares), and the
// drawing patterns a migration mapping file names.
#pragma once

#include "nx/write/views/view_display.h"
#include "platform/nx/nx_tokens.h"

#include <vector>

// The layer tables: one integer per layer, layer 1 first.
constexpr int NX_DRAWING_LAYER_COUNT = NX_LAYER_MAX;
// The value of the layer visibility map that switches a layer off in drawings; every other
// value leaves it as it is. A layer the file does not name keeps NX_LAYER_VIS_KEEP.
constexpr int NX_LAYER_VIS_OFF = 0;
constexpr int NX_LAYER_VIS_KEEP = 1;

// One colour of the master's table. The name is NX's (UF_free it, or free_colour_table).
struct Colour_Entry {
    int number = 0;
    int model = NX_COLOR_MODEL_RGB;
    char* name = nullptr;
    double rgb[3] = {0, 0, 0};
};

// The layer visibility mapping file into map (every entry NX_LAYER_VIS_KEEP first): lines
// "<layer> <value>" for layers 1..256; '#' lines, empty lines and other lines are passed over.
// 0, or -1 when the file is missing or cannot be opened (the map untouched but for its reset).
int read_layer_vis_map_file(const char* path, int map[NX_DRAWING_LAYER_COUNT]);
// The work part's status of every layer into table. 0, or the status of the first ask that
// failed (reported; its entry 0).
int ask_layer_statuses_ug(int table[NX_DRAWING_LAYER_COUNT]);
// Switches off, in the sheet view of every drawing of the work part, each layer the map marks
// NX_LAYER_VIS_OFF. 0, or the failing status (reported; the drawings before it keep their
// change).
int set_drawing_layer_visibility_ug(const int map[NX_DRAWING_LAYER_COUNT]);
// The work part's colour table, colour 0 upwards, into *entries (emptied first). 0 (a colour
// that cannot be read ends the table before it), or 1 when the count cannot be asked or the
// table cannot be held.
int ask_colour_table_ug(std::vector<Colour_Entry>* entries);
// Frees the entries' names and empties the table.
void free_colour_table(std::vector<Colour_Entry>* entries);
// Writes every entry into the work part's palette under its number. 0, or the status of the
// first colour refused (reported; the others are still written).
int set_colour_table_ug(const std::vector<Colour_Entry>& entries);
// Retrieves onto the drawing the pattern parts that the pattern mapping file gives for
// "migrated" ("migrated_3d" when the read counted surface entities), or that key's own pattern
// part at (0, 0) when the file does not give it. 0, or -1 when the drawing cannot be opened or
// a pattern part cannot be found or retrieved (the patterns before it stay).
int migrate_drawing_patterns_ug(const char* map_path, tag_t drawing);
