// The shared steps of the frame text builders: one row table over the two forms (the labels'
// fixed rows, the assorted parts text's growing rows), the orientation letter's axes, the debug
// lines of KWL_DEBUG, and the label row builder that wr_label_text_ug ends in create_label_ug.
#pragma once

#include "nx/write/frames/frame_debug.h"
#include "nx/write/frames/frame_text.h"

struct GCO_Text_Frame;
struct GCO_Text_Score;
struct Vec2;

// Orientation letters: horizontal text (y the line axis), text at 90 degrees (x the line axis),
// any other angle (no new lines).
constexpr char TEXT_LETTER_Y = 'y';
constexpr char TEXT_LETTER_X = 'x';
constexpr char TEXT_LETTER_NONE = 'n';

// NX frame, score and end-of-text codes.
inline constexpr const char* FRAME_CODE_SINGLE_START = "<&70><+>";
inline constexpr const char* FRAME_CODE_COMPOSITE_START = "<&60><+>";
inline constexpr const char* FRAME_CODE_SEPARATOR = "<+>";
inline constexpr const char* FRAME_CODE_NEW_LINE = "<&80>";
inline constexpr const char* FRAME_CODE_SEPARATED_NEW_LINE = "<+><&80>";
inline constexpr const char* FRAME_CODE_END = "<&90>";
inline constexpr const char* FRAME_CODE_SEPARATED_END = "<+><&90>";
inline constexpr const char* SCORE_CODE_UNDER = "<U>";
inline constexpr const char* SCORE_CODE_OVER = "<A>";
inline constexpr const char* SUBTEXT_END_CODE = "<C><F>";
// A new frame row inside an open single frame, whose every row starts with a separator.
inline constexpr const char* FRAME_CODE_SINGLE_NEW_LINE = "<&80><+>";
// An upper and lower text pair: "<T" before the upper, "!" before the lower, ">" after it.
inline constexpr const char* UPPER_TEXT_START_CODE = "<T";
inline constexpr const char* LOWER_TEXT_START_CODE = "!";
inline constexpr const char* LOWER_TEXT_END_CODE = ">";

// Frame kinds of the label builder's drawn frames (no frame open: 0).
constexpr int DRAWN_FRAME_NONE = 0;

// The rows of one call: the fixed form (append_fixed_text_row) or the growing form
// (append_text_row); both limited to TEXT_ROW_LIMIT rows.
struct Frame_Text_Rows {
    char (*fixed)[TEXT_ROW_SIZE] = nullptr;
    char** growing = nullptr;
};
// The append's result: 0 appended, non-zero refused.
int append_frame_row(const Frame_Text_Rows& rows, const char* text, int row);
// The row's text ("" for an empty growing row or a row outside the table).
const char* frame_row_text(const Frame_Text_Rows& rows, int row);
// Whether the row is longer than 3 characters and ends with a separator.
bool row_ends_with_separator(const Frame_Text_Rows& rows, int row);

// The line axis coordinate of a point for the letter (x for 'x', else y) and the run coordinate.
double line_axis_of(double x, double y, char letter);
double run_axis_of(double x, double y, char letter);

// Whether the frame is one the label draws itself (Rectangular, Square, Rectangular Composite),
// and its code; the score's code (null: a score type without one).
bool is_drawn_frame(const GCO_Text_Frame* frame);
const char* score_code_of(const GCO_Text_Score* score);

// Opens the sub-text score (its code appended, *open the code) when none is open and the
// sub-text is scored; a score type without a code is warned. Closes it again (the same code) when
// one is open and the sub-text is scored. The append's result, 0 when nothing was appended.
int open_subtext_score(const Frame_Text_Rows& rows, const GCO_Text_Score* score, int row,
                       const char** open);
int close_subtext_score(const Frame_Text_Rows& rows, const GCO_Text_Score* score, int row,
                        const char** open);

// Appends the sub-text's parameter codes (drafting-aid flag 0) and the NX text of each of its
// characters, stopping at the first refusal; the last append's result.
int append_subtext_chars(const Frame_Text_Rows& rows, const GCO_Dim2_Subtext* subtext, int row,
                         bool with_param_codes);

// What the label row builder leaves for create_label_ug: the rows 0..line, the reference point.
struct Label_Rows_Result {
    int status = 0;     // the last append's result; -1: a text frame of type "Use graphics"
    int line = 0;       // the last row, never above TEXT_ROW_LIMIT - 1
    bool empty = false; // rows 0..line hold nothing: no label
    double origin[3] = {0.0, 0.0, 0.0};
};
// Builds the label rows of the dimension2 into the cleared table.
Label_Rows_Result build_label_rows(const GCO_Dimension2* dimension, char letter,
                                   Label_Text_Table* table);
