// The NX font of a ZID text font: named by the user's font mapping file or the built-in rules
// of the writer's font mode, added to the display part's font table, which refers to it by its
// position there.
#pragma once

#include <cstdio>

// The NX font name a text maps to is at most TEXT_FONT_NAME_MAX characters (a mapping file's
// target field).
constexpr int TEXT_FONT_NAME_MAX = 47;
constexpr int NX_FONT_NAME_SIZE = TEXT_FONT_NAME_MAX + 1;

// The user's font mapping table, read once per run: at most FONT_MAP_ENTRIES_MAX entries, a
// source font and an NX target, lower case.
constexpr int FONT_MAP_ENTRIES_MAX = 100;
constexpr int FONT_MAP_SOURCE_MAX = 15;
constexpr int FONT_MAP_PATH_MAX = 255;
struct Font_Map_Entry {
    char source[FONT_MAP_SOURCE_MAX + 1];
    char target[NX_FONT_NAME_SIZE];
};
struct Font_Map_Table {
    Font_Map_Entry entries[FONT_MAP_ENTRIES_MAX];
    int count = 0;
};

// Reads the mapping file's lines from an open file into the table, as the font mode (0: numbered
// sources) asks, each bad line warned and skipped; path names the file in the warnings. Stops at
// the line after the table is full.
void read_font_mapping_lines(FILE* file, const char* path, int font_mode, Font_Map_Table* table);

// The NX font name of the ZID font (number, name) into nx_name; with add 1 the font is added to
// the display part's font table and its position returned ("blockfont" in its place when NX
// lacks it; -1 and the write status when even that fails); with add 0, 0. In the keyword mode
// the name is lower-cased in place. The mapping file is read at the first call that knows a path.
int map_text_font_ug(int font_number, char* font_name, char nx_name[NX_FONT_NAME_SIZE], int add);

// The mapping file read into the table at the first call that finds a path (the tfont_file
// option, else KW_TFONT_FILE), whether it opens or not; later calls do nothing. The path named
// so far ("" before the file was read).
void read_font_mapping_file_once(int font_mode);
const char* font_mapping_path();

// The table read so far, and a new run: the file read again at the next call (tests, the start
// of a write).
const Font_Map_Table& font_map_table();
void reset_font_mapping();
