// The drafting text writers the dimension writer calls that this build does not have yet. Each
// answers as its callers expect a failure, and changes nothing: a writer makes no object (tag 0)
// and gives -1; the text preparations give -1 and leave the record as it was; the text rows
// give none. One place, so that the work that builds a writer takes it out of here.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;
struct Gco_char_block2;

// Kanji and Chinese notes of a dimension2's texts, in the model (drawing -1) or on the drawing of
// that gco id: 0 with the tag of the last note made, -1 after an error.
int wr_kanji_note_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);
int wr_chinese_note_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);
// A label or GD&T symbol of a text or GD&T dimension2: a label was made when the result is 0
// and the tag is not 0. The framed form makes an assorted parts dimension with framed texts.
int wr_label_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);
int wr_label_non_assoc_dim2_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);

// Moves the first sub-text of a linear dimension's prefix back by its height times the factor:
// 1 when it moved it, else 0.
int adjust_prefix_origin(GCO_Dimension2* dimension);

// The annotation rows of one text and their origins relative to (ox, oy): the rows appended to
// *rows (grown with realloc, each row its own allocation or null for an empty one, *row_count
// counting them), two doubles an origin written to origins from *origin_index, which advances by
// two a slot (the array holds 2 x (lines + 1) doubles a text). 0; -1 when no rows can be made
// (nothing appended).
int make_dim2_text_rows(const Gco_char_block2* text, double ox, double oy, double* origins,
                        int* origin_index, int* row_count, char*** rows);

// The texts a dimension appends to its value: before, after, prefix, suffix, above and below.
int count_appended_texts(const GCO_Dimension2* dimension);
// The text and sub-text frames drawn by the dimension's graphics. Interim: 0.
int count_graphics_frames(const GCO_Dimension2* dimension);
// Framed texts regrouped into prefix, main and suffix texts in a new copy (*copy, the caller's),
// with the frame kind and line count the framed appender takes: 0. Interim: -1, no copy.
int resolve_dim2_text_frames(const GCO_Dimension2* dimension, GCO_Dimension2** copy,
                             int* frame_kind, int* frame_line_count, int frame_lines);

// The rows a dimension's appended texts make (at most row_limit of NX_APPENDED_ROW_SIZE
// characters), NX's text position code and the origin (x, y) of the dimension text: 0. Interim:
// a dimension without appended texts gives no rows, code NX_TEXT_POSITION_NONE and the origin of
// its first text's first sub-text when that is absolute, else of the text; one with appended texts (or no sub-text) gives -1.
constexpr int NX_APPENDED_ROW_SIZE = 133;
constexpr int NX_TEXT_POSITION_NONE = 0;
int make_appended_text_rows(const GCO_Dimension2* dimension, int row_limit, int* row_count,
                            int* position_code, char rows[][NX_APPENDED_ROW_SIZE],
                            double origin[2]);
// The appended texts put onto a created dimension (framed: with the frame analysis' kind and
// line count): 0. Interim: -1, nothing set.
int set_appended_text_ug(tag_t dimension, const GCO_Dimension2* record);
int set_framed_appended_text_ug(tag_t dimension, const GCO_Dimension2* record, int frame_kind,
                                int frame_line_count);
