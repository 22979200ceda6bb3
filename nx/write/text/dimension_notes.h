// A dimension2's texts as NX notes when no NX dimension need be made (3D notes, drawing texts
// without graphics, labels without leaders or frames): each text one note, its sub-texts' lines,
// fonts, sizes, frames and scores as NX control codes. Also the joining of framed texts the
// source split into one text per line, and the font calibration mode.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;
struct GCO_Dim2_Subtext;
struct Gco_char_block2;

// The note lines of one text and the line-append limit.
constexpr int DIM2_NOTE_LINES = 200;
constexpr int DIM2_NOTE_ROWS = 100;

// The notes of the dimension2 in the model (drawing -1) or on the drawing of that gco id: 0 with
// the tag of the last note made (0 when none), -1 after an error.
int wr_dim2_note_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);

// The note lines between the reference position (x, y) and the sub-text's origin, by the
// orientation letter ('y' horizontal, 'x' vertical, 'n' other).
int count_inserted_lines(char orientation, const GCO_Dim2_Subtext* subtext, double x, double y);

// One note of the text's lines at (x - offset x, y - offset y, z), with the colour and name of
// the dimension being written (set by wr_dim2_note_ug); drawing -1 makes it independent of
// views. A failure is reported (write status) and leaves *tag 0.
void create_note_from_lines_ug(const Gco_char_block2* text, char** lines, int line_count, double x,
                               double y, double z, double offset_x, double offset_y, int drawing,
                               tag_t* tag);

// Joins texts that are lines of one framed text into one text, in place: 0, or -1 when memory
// runs out.
int merge_dim2_text_frames(GCO_Dimension2* dimension);

// The font calibration on the dimension2 of the slot (changed in place, its notes left in the
// part): notes of single characters measured and printed as an ABC font file and a source
// table. 0, or -1 after an error.
int create_abc_font_file(GCO_Data* slots, int count, int id);

// The run-wide note counter (notes made by create_note_from_lines_ug), and a new run.
int dim2_note_count();
void reset_dim2_notes();
