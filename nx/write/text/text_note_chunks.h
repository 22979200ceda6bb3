// The pieces of a ZID text's notes, apart from NX: which lines one note takes, the row of one
// note line, the codes of a Kanji note and where a note of the text starts.
#pragma once

#include "nx/write/text/text_codes.h"
#include "platform/nx/nx_uf_notes.h"

struct GCO_Text;
struct Text_Line;

// What one note may hold: characters of a plain note, bytes of a Kanji note.
constexpr int TEXT_NOTE_CHARS_MAX = 600;
constexpr int KANJI_NOTE_BYTES_MAX = 1300;
// Characters of one note line; a Kanji line holds as many characters of two bytes each.
constexpr int TEXT_NOTE_LINE_CHARS_MAX = NX_NOTE_ROW_TEXT;
constexpr int KANJI_LINE_BYTES_MAX = 2 * NX_NOTE_ROW_TEXT;
// Only the first lines of a Kanji text are written.
constexpr int KANJI_TEXT_LINES_MAX = 50;

// The lines of one note: count lines from first; widest is the largest line length met by the
// scan (the line that ended it included); last when the chunk ends the text.
struct Text_Chunk {
    int first = 0;
    int count = 0;
    int widest = 0;
    bool last = false;
};

// A line's length as the text holds it (0 for a negative count or a missing code array).
int text_line_length(const Text_Line& line);

// The chunk from line first (below the text's nlines): at most NX_NOTE_ROWS_MAX lines, ended
// before the line whose length takes the total past the note's limit (the text's warning pair
// on the warning channel). A chunk never stays empty: a first line past the limit alone is the
// chunk, to be cut as any long line.
Text_Chunk scan_text_chunk(const GCO_Text& text, int first, bool kanji, int gco_id);

// The NX text of one character code (map_gco_char_ug's form).
using Char_Text_Fn = int (*)(int code, char text[NX_CHAR_TEXT_SIZE]);

// The NX text of the line into row (NUL-ended): at most TEXT_NOTE_LINE_CHARS_MAX characters and
// NX_NOTE_ROW_TEXT bytes, never part of a character's NX text. A shortened line gets the warning
// pair with the line's index in the text.
void text_note_row(const Text_Line& line, int line_index, int gco_id, char row[NX_NOTE_ROW_SIZE],
                   Char_Text_Fn char_text = map_gco_char_ug);

// The Kanji note codes of the chunk: per written line its character count and one code row x
// NX_KANJI_ROW_FACTOR + cell per byte pair, then 0. The text itself is left as it is. Lines from
// KANJI_TEXT_LINES_MAX on are not written; the number of written lines.
int kanji_note_codes(const GCO_Text& text, const Text_Chunk& chunk, int gco_id,
                     int codes[NX_KANJI_CODES_MAX]);

// The origin of the note whose first line is first: one line pitch of (2 x line_spacing - 1) x
// height per line below the text's origin, along (sin base_angle, -cos base_angle).
void text_note_origin(const GCO_Text& text, int first, double origin[3]);

// A Kanji note's character height, width and gap (1.25 times the text's, the gap never negative)
// and its origin moved by the justification from the text's anchor to the note's corner: lines
// written lines, widest bytes in the widest line.
struct Kanji_Cell {
    double height = 0;
    double width = 0;
    double gap = 0;
};
Kanji_Cell kanji_note_cell(const GCO_Text& text);
void justify_kanji_origin(const GCO_Text& text, const Kanji_Cell& cell, int widest, int lines,
                          double origin[3]);
