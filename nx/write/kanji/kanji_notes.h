// A dimension2's Japanese and Chinese texts as NX notes in UTF-8 text mode: Kanji texts (fonts
// named "KAN...", Shift-JIS byte pairs) in the "kanji" font, texts of the source system's
// Chinese fonts (named "chinese...", characters numbered per font) in "chinesef", and Latin
// sub-texts among them in "qex_latin". Every path switches NX to UTF-8 text mode and back, and
// keeps the drafting font preference it found, on every way out.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dim2_Subtext;
struct Gco_char_block2;

// A Kanji note holds at most KANJI_NOTE_UNITS_MAX characters; a Chinese sub-text (mixed texts)
// or text (pure Chinese texts) at most CHINESE_TEXT_UNITS_MAX; a pure Chinese text starts at most
// CHINESE_LINE_STARTS_MAX new lines (its note then has one line more, as many as a note takes).
// What lies beyond is cut with a warning.
constexpr int KANJI_NOTE_UNITS_MAX = 511;
constexpr int CHINESE_TEXT_UNITS_MAX = 132;
constexpr int CHINESE_LINE_STARTS_MAX = 99;

// The writers of a dimension2 (gco id) in the model (drawing -1) or on the drawing of that gco
// id: 0 with the tag of the last note made (0 when none), -1 after an error (the write status
// set; notes made before stay).
//
// One note of one line per text, of the Shift-JIS pairs of its "KAN" sub-texts.
int wr_kanji_note_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);
// Texts of Chinese sub-texts only: wr_chinese_note_lines_ug; with any other sub-text (warned
// once a text): wr_mixed_chinese_notes_ug.
int wr_chinese_note_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);
// One note per Chinese sub-text and one per other sub-text (wr_non_chinese_note_ug).
int wr_mixed_chinese_notes_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);
// One note per text, its lines where the sub-texts' positions start new ones.
int wr_chinese_note_lines_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);
// One note of one sub-text of the text (a text of the dimension), in "qex_latin": 0 or -1.
int wr_non_chinese_note_ug(GCO_Data* slots, int count, int id, int drawing,
                           const Gco_char_block2* text, int subtext, tag_t* tag);

// The new lines between the reference position (*x, *y) and the sub-text's origin by the
// orientation letter ('y' along y, 'x' along x, 'n' by distance), in pitches of the sub-text
// (its height with KWL_NEWLINE_CHK_USE_FONT_HT or a line spacing below 1, else height x line
// spacing), truncated and at most CHINESE_TEXT_UNITS_MAX; the reference moves to the sub-text
// (its y, its x, its origin). 0 for a pitch that is not positive or a distance that is not a
// number.
int count_chinese_new_lines(char orientation, const GCO_Dim2_Subtext* subtext, double* x,
                            double* y);
