// NX label and assorted parts texts are numbered rows of NX text with frame, score, font and size
// control codes, each row with an origin. These builders split a dimension2's texts into such
// rows: where a new row begins (from sub-text origins), the frame codes of drawn frames
// (Rectangular, Square, Rectangular Composite) or of frames analysed from graphics, and each
// row's origin. Line 0 is the top row.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/text_rows.h"

struct GCO_Data;
struct GCO_Dimension2;
struct GCO_Dim2_Subtext;
struct Gco_char_block2;

// A row of NX text: at most 132 characters and the terminator.
constexpr int TEXT_ROW_SIZE = NX_NOTE_ROW_SIZE;
// Rows a label or assorted parts text may use (TEXT_ROW_LIMIT, runtime/text_rows.h), and the
// room of the callers' tables.
constexpr int TEXT_TABLE_ROWS = 200;
// The most characters rows 0 to the current one may hold together.
constexpr int TEXT_ROWS_CHARS_MAX = 600;

// The fixed table of a label: rows and one origin (x, y, z) a row, cleared by the caller.
struct Label_Text_Table {
    char rows[TEXT_TABLE_ROWS][TEXT_ROW_SIZE];
    double origins[TEXT_TABLE_ROWS][3];
};

// Results of append_fixed_text_row (each refusal with its warning pair, the row unchanged).
enum Fixed_Row_Result : int {
    FIXED_ROW_APPENDED = 0,
    FIXED_ROW_TOO_MANY_ROWS = 1,  // row not below the limit
    FIXED_ROW_TOO_MANY_CHARS = 2, // rows 0..row and the text above TEXT_ROWS_CHARS_MAX
    FIXED_ROW_LINE_TOO_LONG = 3,  // the row and the text above TEXT_ROW_SIZE - 1
};
int append_fixed_text_row(char rows[][TEXT_ROW_SIZE], int limit, const char* text, int row);

// Lines from the current line down to the sub-text (0: the same line), by the orientation letter
// ('y' horizontal text: y is the line axis; 'x' text at 90 degrees; 'n' any other: 0). A height
// or line spacing of 0 or below gives 0 (the same line) in place of a division by zero.
int text_line_depth(const GCO_Dim2_Subtext* subtext, int line, const Gco_char_block2* text,
                    double reference, char letter);

// The label rows of a dimension2 whose frames are drawn shapes, made a label by create_label_ug
// (labels.h) at the reference point less the drawing offset. -1 (info line, no label) when a text
// frame is of type "Use graphics"; otherwise the last append's result, which callers ignore: the
// tag tells whether a label was made. The line is held at TEXT_ROW_LIMIT - 1.
int wr_label_text_ug(GCO_Data* slots, int count, int id, int drawing,
                     const GCO_Dimension2* dimension, double offset_x, double offset_y, char letter,
                     tag_t* tag);
// The same for frames analysed from graphics (frame kind and frame line count of the analysis),
// split by process_label_frame_text_ug: -1 when the split failed, else 0 (no label when every row
// is empty).
int wr_framed_label_text_ug(GCO_Data* slots, int count, int id, int drawing,
                            const GCO_Dimension2* dimension, double offset_x, double offset_y,
                            char letter, int frame_kind, int frame_line_count, tag_t* tag);

// The split of texts with analysed frames into rows: 0 with the index of the last row used
// (*last_line), or -1 (an error line or a refused append). The growing form appends with
// append_text_row (rows: TEXT_TABLE_ROWS entries, the caller's, null or heap texts), the fixed
// form with append_fixed_text_row; origins one (x, y, z) a row, zeroed by the caller.
int process_frame_text2_ug(const GCO_Dimension2* dimension, char letter, int frame_kind,
                           int frame_line_count, char** rows, int* last_line, double origins[][3]);
int process_label_frame_text_ug(const GCO_Dimension2* dimension, char letter, int frame_kind,
                                int frame_line_count, char rows[][TEXT_ROW_SIZE], int* last_line,
                                double origins[][3]);
