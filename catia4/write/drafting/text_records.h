// The records of a drafting text element (type 98, secondary type 1): one run
// of characters of one graphism at one position and angle. Standalone, it is
// a Data record of six sub-records (160 position, 161 layout, 162, 164, 165
// the string, 166) in T3 and a 48-byte Index entry in T5; inside a symbol,
// the same sub-records' data behind a 72-byte sub-element header. Beside them
// the two amendments the dimension texts get after they are written: their
// size ratios and their font.
//
// Reals are big-endian, IBM in the mainframe flavour (singles the first four
// bytes of the IBM double); characters EBCDIC there. u is the model unit
// factor: 5/u is 5 millimetres in model units.
#pragma once

#include <cstdint>

struct Catia_Symbol_Buffer;

// The font of the last run that note_used_font resolved: its number (the
// text's font byte), its kind (2 adds a third size factor to sub-record 165)
// and its height, width and third factors.
struct Catia_Text_Font_State {
    int number = 1;
    int kind = 1;
    float factors[3] = {1.0f, 1.0f, 1.0f};
};

// Process-wide values the encoders read: the justification code (1-9) of the
// text being written and the font state. The writing rule is the setting
// catia_write_settings.text_direction_mode.
struct Catia_Text_State {
    int justification_code = 3;
    Catia_Text_Font_State font;
    // The run's characters are double-byte Kanji codes: stored as they are in
    // both flavours (an EBCDIC conversion would blank every one of them).
    bool kanji = false;
};
extern Catia_Text_State catia_text_state;
void reset_text_state_catia();

constexpr int CATIA_TEXT_TYPE = 98;
constexpr int CATIA_TEXT_SUBTYPE = 1;
constexpr int CATIA_TEXT_FONT_KIND_THIRD_FACTOR = 2;
constexpr int CATIA_TEXT_FONT_EXPORT = 63; // font 1 of an export without a start part

// A sub-record's data: a new buffer (catia_calloc) of size bytes.
struct Catia_Text_Part {
    unsigned char* data = nullptr;
    int size = 0;
};
void free_text_part_catia(Catia_Text_Part* part);

// The encoders: 0, or -1 when memory runs out (nothing allocated then).
int encode_text_position_catia(double x, double y, Catia_Text_Part* out);
int encode_text_layout_catia(double degrees, Catia_Text_Part* out);
int encode_text_sub162_catia(Catia_Text_Part* out);
int encode_text_sub164_catia(Catia_Text_Part* out);
// 44 + n rounded up to 8 bytes, 8 more for font kind 2 with the third
// factor at word ceil((44 + n) / 4) + 1.
int encode_text_string_catia(int n, const unsigned char* chars, int font_kind, float third,
                             Catia_Text_Part* out);
int encode_text_sub166_catia(Catia_Text_Part* out);
// The Data record of the six parts (in the order 160, 161, 162, 164, 165,
// 166): word 0 the T5 counter, word 1 its length, word 3 the record number
// (which advances).
int assemble_text_record_catia(const Catia_Text_Part parts[6], Catia_Text_Part* out);
// The Index entry of a record of that size, its address added to element
// address list 1. 0, -1 without memory, or the list's status.
int encode_text_index_catia(int record_bytes, Catia_Text_Part* out);

// A standalone text of the current view. Status 0 and the element number (the
// T3 address of its Data record), or 1994 when a record cannot be built,
// registered or appended.
void create_text_element_catia(double x, double y, double degrees, int n,
                               const unsigned char* chars, int32_t* element, int* status);

// The text as a sub-element of the symbol buffer, its font from the graphism
// and font id, its ratios from the record height and width. Status 0, 1994
// when a record cannot be built (the buffer untouched), -1 when the buffer
// cannot grow (it keeps its contents).
void append_symbol_text_catia(double x, double y, double degrees, int n, const unsigned char* chars,
                              double height, double width, int colour, const char* graphism,
                              int font_id, Catia_Symbol_Buffer* buffer, int* status);

// Height and width ratios of the element's sub-record 165 from h and w and the
// font state's factors; nothing when w is 0. Status 0, or 1994 when a word
// cannot be read or written.
void amend_text_size_catia(int32_t element, double h, double w, int* status);
// Height ratio q over the stored base height, and the font number (the font
// state's, else the graphism's, 63 in place of 1 for an export written
// without a start part) when it is above 1; nothing when q is 0. Status as
// amend_text_size_catia.
void amend_text_font_catia(int32_t element, const char* graphism, double q, int* status);
