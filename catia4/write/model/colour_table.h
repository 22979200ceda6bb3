// The colour table of the model being written: CATIA colour numbers 1 to 125
// index RGB entries that the model stores in its misc 1 record. Loaded on
// first use (from a start part that stores one, else the built-in table) and
// kept for the run; with override_colours, new RGB colours take the entries
// 6, 7, ... and the close writes the table image into the model.
#pragma once

#include <cstdint>

// ZID colour kinds: the first value of an entity's colour attribute.
enum Catia_Colour_Kind {
    CATIA_COLOUR_NUMBER = 0,   // a number 3 to 10
    CATIA_COLOUR_NX_INDEX = 5, // an NX colour index 1 to 15
    CATIA_COLOUR_PURE_RGB = 9, // 0xRRGGBB, pure colours only
    CATIA_COLOUR_RGB = 100     // 0xRRGGBB, nearest table colour
};

enum Catia_Colour_Table_State {
    CATIA_COLOURS_NOT_LOADED = -1,
    CATIA_COLOURS_LOADING = 0,
    CATIA_COLOURS_FROM_START_PART = 1,
    CATIA_COLOURS_DEFAULT = 2
};

constexpr int CATIA_COLOUR_ENTRIES = 126; // index 0 to 125
constexpr int CATIA_COMPANION_ENTRIES = 128;
constexpr int CATIA_COLOUR_IMAGE_BYTES = 512;
constexpr int CATIA_FIRST_FREE_COLOUR = 6;

struct Catia_Colour_Table {
    int state = CATIA_COLOURS_NOT_LOADED;
    double rgb[CATIA_COLOUR_ENTRIES][3] = {};
    int defined = 5; // colours in use when new ones are added (override_colours)
    uint16_t companion[CATIA_COMPANION_ENTRIES] = {};
};
extern Catia_Colour_Table catia_colour_table;

// Back to the state before the first use (the built-in values restored on load).
void reset_colour_table_catia();

// Replaces the value by the CATIA colour number: 0, or -1 (kinds 0 and 5: a
// value outside their table becomes 1; kind 9: a value that is no pure
// table colour is left; any other kind is left). With use_default_colours
// every colour becomes 0 and the result is 0.
int map_colour_to_catia(int kind, int* value);

bool colour_table_available_catia();
void load_colour_table_catia();

// Index 1 to 125: the entry's components and status 0; otherwise zeros and 1.
void get_table_colour_catia(int index, double* red, double* green, double* blue, int* status);

// Sets entry 6 to 125 from percentages 0 to 100: status 0 (with "set col %d
// %f %f %f\n" in the progress file), 466 (not loaded), 452 (index), 459 /
// 460 / 461 (red / green / blue out of range).
void set_table_colour_catia(int index, double red, double green, double blue, int* status);

void set_colour_companion_catia(int index, int value);

// Word index of the first type-17 sub-record of a Data record, 0 when none;
// only sub-records inside the record's length count.
int find_colour_subrecord_catia(const unsigned char* record);

// The 512-byte image of the stored table: 0 with *image (the caller frees)
// and *size, or 1 when memory runs out.
int make_colour_table_catia(unsigned char** image, int* size);
