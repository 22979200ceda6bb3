// The display bytes of an element's Index entry, the current element state
// new entries take, and element identifiers.
//
// Index entry layout (big-endian; lengths and addresses in doublewords):
//   0  16  length (5 without extra pointers)      16  32  0x01000000 + Data record length
//   2  16  191                                    20  32  Data record address in T3
//   4   8  element type    5  8  subtype          24  32  back pointer (tag, 24-bit address)
//   6  16  0 (a view's number)   8  16  0         28  32  forward pointer
//  10   8  layer 0-254    11  8  0                32  16  number of extra pointers
//  12   8  flag byte      13  8  colour byte      34  16  0
//  14   8  thickness code 15  8  line style code  36  32  the entry's own address
//  40  32 each: extra pointers (tag, address), one zero word after an odd number.
// Bytes 12-15 are the display word. Flag byte: 0x01 always set, 0x22 pick,
// 0x44 show, 0x80 a colour is set (colour byte = colour index - 1). A flag
// byte of exactly 1 marks an element neither shown nor pickable: show and
// colour requests leave it alone.
//
// The element number n of these calls is the T3 address of the element's
// Data record; its word 0 leads to the entry. Failures: 901 (the entry
// address cannot be read from T3), 902 (the display word cannot be read from
// T5), 903 (it cannot be written back). put_show_flag_catia, put_thickness_catia
// and put_line_style_catia write *status only on a failure (callers set it to
// 0 first); set_layer_catia and put_colour_catia always write it.
#pragma once

#include <cstdint>

// Index entry fields shared by every writer.
constexpr int CATIA_ENTRY_MARK = 191;                    // bytes 2-3
constexpr uint32_t CATIA_RECORD_LENGTH_TAG = 0x01000000; // bytes 16-19, above the length
enum Catia_Flag_Bits {
    CATIA_FLAG_BASE = 0x01,
    CATIA_FLAG_PICK = 0x22,
    CATIA_FLAG_SHOW = 0x44,
    CATIA_FLAG_COLOUR = 0x80
};
constexpr int CATIA_MAX_LAYER = 254;
constexpr int CATIA_MAX_COLOUR = 125;
constexpr int CATIA_SHOWN_FLAGS = 0x67; // shown and pickable

// The fields of a new Index entry. Its Data record address (bytes 20-23) is
// the T3 counter and its own address (36-39) the T5 counter at build time.
struct Catia_Entry_Frame {
    int units = 5; // length in doublewords, extra pointers included
    int type = 0;
    int subtype = 0;
    int number = 0; // bytes 6-7
    int layer = 0;
    int flags = CATIA_SHOWN_FLAGS;
    int colour_byte = 0;
    int thickness_code = 2;
    int style_code = 0;
    uint32_t back = 0; // ring pointers as first written; the close relinks them
    uint32_t forward = 0;
    int extra_count = 0;
    const uint32_t* extras = nullptr;
    bool no_data_address = false; // a Data record that comes later: bytes 20-23 stay 0
};

// A new zero-filled entry of frame.units doublewords with the frame's fields
// and the Data record length (record_bytes / 8) at bytes 16-19; null when
// memory runs out. The caller frees it.
unsigned char* new_index_entry_catia(const Catia_Entry_Frame& frame, int record_bytes);

// Sets the layer of the entries built next: status 0, or 351 outside 0 to
// 254 (the current layer then unchanged).
void set_layer_catia(int layer, int* status);

// The flag byte of a new entry from the current show and pick state.
int current_flag_byte_catia();

// Mode 1 shows the element, mode 0 hides it (allowed only for a pickable
// one: else 553). 552 for another mode. An element already so, an element
// number of 0 or less and a flag byte of 1 change nothing.
void put_show_flag_catia(int32_t element, int mode, int* status);

// Colour 0 (none) to 125: 452 outside. The colour becomes the current colour
// whatever happens next; colour c > 0 sets flag bit 0x80 and colour byte
// c - 1, colour 0 clears both.
void put_colour_catia(int32_t element, int colour, int* status);

// Thickness 1 to 5 gives code 0, 2, 4, 6, 8; any other 10.
void put_thickness_catia(int32_t element, int thickness, int* status);
int thickness_code_catia(int thickness);

// CATIA line style s gives byte (s - 1) × 16, kept to 8 bits.
void put_line_style_catia(int32_t element, int style, int* status);

// Neutral line font code to CATIA line style: 2, 6 → 3; 3 → 5; 4, 7 → 4;
// 5 → 2; 8 → 6; any other → 1.
int map_line_font_catia(int font);

// Fills field[0 .. length-1] with the identifier and puts a zero at
// field[length] (the field needs length + 1 bytes): the pending name of the
// writer state when entity names are used and one is set (zero bytes after
// a shorter one), else the prefix's first four characters and the number in
// decimal (over the fourth character when it is a blank), then blanks. Digits
// that would pass the field are left out. Returns 0.
int make_ident_catia(const char* prefix, int number, char* field, int length);
