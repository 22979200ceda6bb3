// The rows of NX dimension text for the two kinds of NX dimension: an assorted parts dimension's
// rows with their origins (make_dim2_text_rows), and an associative dimension's appended texts
// (make_appended_text_rows: NX's text position code, the appended-text preferences, the warnings
// for texts NX cannot place, the dimension text's origin). With the counts that decide whether
// the frame analysis runs.
#pragma once

#include "nx/write/frames/frame_text.h"

struct GCO_Dimension2;
struct Gco_char_block2;
struct GCO_Dim2_Subtext;

// NX's appended-text size, aspect ratio (none for a height of 0 or below), gap factor and line
// spacing over the factor from the sub-text, on the drafting object's preferences (tag 0: the
// part's current ones); NX failures reported ("UF_DRF_ask_preferences", "UF_DRF_set_preferences"),
// a failed ask setting nothing.
void set_appended_text_preferences(tag_t object, const GCO_Dim2_Subtext& s, double factor);

// Texts of types 4, 5, 6, 7, 9 and 10 (the appended texts; Insert, the duals and limits are not
// counted).
int count_appended_texts(const GCO_Dimension2* dimension);
// Text and sub-text frames of type "Use graphics".
int count_graphics_frames(const GCO_Dimension2* dimension);

// One origin (x, y) a row, two doubles each into origins (2 x row_count of them): the base point
// from the text's justification and angle, rows stacked down from the top of the block; a row
// holding "<&60>" is placed by half its height, one holding "<&80>" by none of it.
void get_text_row_origins(const Gco_char_block2* text, char* const* rows, int row_count, double x0,
                          double y0, double width, const double* heights, double height, double ox,
                          double oy, double* origins);

// The rows of one text appended to *rows (grown with realloc; each row its own allocation, or
// null for an empty row taken at an absolute sub-text) with one origin (x, y) a row appended to
// *origins (grown together with the rows), offset by (ox, oy); *row_count counts both. At most
// TEXT_ROW_LIMIT rows a text. 0; -1 when memory runs out (what was appended stays, counted), and
// -1 with nothing appended for a text it cannot read (none, a sub-text list or entry missing).
int make_dim2_text_rows(const Gco_char_block2* text, double ox, double oy, double** origins,
                        int* row_count, char*** rows);

// NX's text position codes (ug_text_pos) of an associative dimension's appended texts.
enum Nx_Text_Position : int {
    NX_TEXT_POSITION_NONE = 0,
    NX_TEXT_POSITION_BELOW = 1,
    NX_TEXT_POSITION_AFTER = 2,
    NX_TEXT_POSITION_ABOVE = 3,
    NX_TEXT_POSITION_BEFORE = 4,
    NX_TEXT_POSITION_BEFORE_AFTER = 5,
    NX_TEXT_POSITION_BEFORE_BELOW = 6,
};
// The appended texts' rows (at most row_limit, in the caller's rows), NX's text position code,
// the appended-text preferences set once from the first appended text, and the origin (x, y) of
// the dimension text: 0, also when the row limit cut it short (warned). -1 for a record it cannot
// read (none, no text list).
int make_appended_text_rows(const GCO_Dimension2* dimension, int row_limit, int* row_count,
                            int* position_code, char rows[][TEXT_ROW_SIZE], double origin[2]);

// The code before an Upper Limit (22) or Lower Limit (23) text: "<C1.500><H>", "<C1.500><L>",
// else empty. The sub-text is not used.
constexpr int LIMIT_TEXT_CODE_SIZE = 16;
void get_limit_text_code(const GCO_Dim2_Subtext* subtext, int text_type,
                         char code[LIMIT_TEXT_CODE_SIZE]);
