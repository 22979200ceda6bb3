// The texts of an annotation as text records of its dimension2: one record per
// text type (with a dual record for the kinds that carry a dual value), a
// sub-text per text with its characters and character parameters, its line
// and score, and the frames drawn around the text.
#pragma once

#include "catia4/read/dimension2/frames.h"

struct GCO_Data;
struct GCO_Dimension2;
struct GCO_Dim2_Subtext;
struct GCO_Text_Frame;
struct Gco_char_block2;

void dr_cat_dim_texts_v4(int model, int member, int texts, int frames, GCO_Dimension2* record,
                         GCO_Data* slots, int colour);

// Justification codes of the text parameters (-2 unknown).
struct Text_Codes_V4 {
    int horizontal = -1, vertical = -1;
};

struct Ann_Text_V4;
// What the texts of one member share while they are read.
struct Text_Reader_V4 {
    int model = 0, member = 0, frames = 0, colour = 0;
    GCO_Dimension2* record = nullptr;
    Frame_Outlines_V4 outlines;
    Text_Codes_V4 codes;
};
// Text i of the member, as the text query gave it, into its text record.
void dr_cat_dim_add_text_v4(Text_Reader_V4* r, int i, const Ann_Text_V4& text);

// The five size reals (length, height, slant, spacing, angle in degrees) and
// the five flags of a text.
void dr_cat_dim_text_params_v4(int model, int member, Gco_char_block2* text, const double sizes[5],
                               const int flags[5], Text_Codes_V4* codes);

// The lines of the text part of a text type: 1 when a sub-text's characters
// equal chars (its line and score then set), else 0. *lines: the part's line
// count (left alone for a type without a text part).
// kanji: the placed text was converted as a Kanji text; the stored sub-texts
// are converted the same way before they are compared.
struct Placed_Text_V4 {
    const char* chars = "";
    bool kanji = false;
};
int dr_cat_dim_text_lines_v4(int model, int member, int text_type, const Placed_Text_V4& text,
                             GCO_Dim2_Subtext* subtext, int* lines, int colour);

// The line spacing of a sub-text from the standard's interline spacing: the
// answer when had and above 1e-5 in magnitude, else 1.2.
double text_line_spacing_v4(bool had, double spacing);

// The placed text's characters converted from the model's code: Kanji fonts
// by the Kanji table, others from EBCDIC on a mainframe model.
void convert_text_chars_v4(unsigned char* chars, int count, bool kanji);
