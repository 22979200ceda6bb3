// The layout of one dimension2 text in its own 2D coordinates, shared by the stroking and the
// measuring of texts (text_frames.h): the frame height factor, one text row per line with the
// line's characters and frame control codes, the row heights and the total height, the frame
// kind that draws, and for a relative layout the line origins that every sub-text then takes
// (the layout becomes absolute).
//
// Control codes of the rows: "<&70><+>" a simple frame starts, "<&60><+>" a composite one,
// "<&80><+>" / "<&80>" a simple / composite frame goes on on a new line, "<&90>" the open frame
// ends, "<+>" after each framed sub-text, "<+><&90>" at the end of a text framed as a whole.
#pragma once

#include <vector>

#include "maths/vecmath.h"
#include "runtime/text_rows.h"

struct GCO_Dimension2;
struct GCO_Text_Frame;
struct Gco_char_block2;

// Frame kinds: none, simple (rectangular, square), composite (rectangular composite).
enum Text_Frame_Kind { FRAME_KIND_NONE = 0, FRAME_KIND_SIMPLE = 1, FRAME_KIND_COMPOSITE = 2 };

// The kind a frame draws; any other shape draws nothing here.
int text_frame_kind(const GCO_Text_Frame* frame);

// What a layout gives the drawing of a text.
struct Text_Layout {
    int t = 0;
    Gco_char_block2* text = nullptr;
    bool measuring = false;
    bool absolute = false; // the first sub-text was placed absolutely before the layout
    double factor = 2.0;   // frame height factor c
    int nlines = 1;
    int state = FRAME_KIND_NONE; // kind of the last frame started
    int colour = 0;              // its colour
    double total = 0.0;          // T
    double gap = 0.0;            // the line gap g, as last computed
    std::vector<double> heights; // per row
};

// Steps of the layout for text t. False (traced) when the text has no sub-text to lay out. The
// measuring layout clamps a relative layout's total height to frame_height (when >= 0).
bool lay_out_text(GCO_Dimension2* d, int t, bool measuring, double frame_height,
                  Text_Layout* layout);

// Characters of the text that belong to control sequences, each counted from '<' to '>'. A '<'
// inside a sequence or a '>' outside one: 0 after "<DIM> - Warning - Nested control chars in text
// string '%s'\n" (debug).
int count_control_chars(const char* text);

// The origin (x, y, 0) of each of nlines lines from the text's justification, the row heights and
// the rows (nrows of them; a row past the table or a null one holds nothing) and the total height
// T; one origin, the base point, for no line.
std::vector<Vec3> compute_line_origins(const Gco_char_block2* text, char* const* rows, int nrows,
                                       int nlines, double x, double y,
                                       const std::vector<double>& heights, double total);
