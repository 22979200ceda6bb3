// The texts of an annotation as text records of its dimension2: one record per
// text type (with a dual record for the kinds that carry a dual value), a
// sub-text per text with its characters and character parameters, its line
// and score, and the frames drawn around the text.
#pragma once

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
// The five size reals (length, height, slant, spacing, angle in degrees) and
// the five flags of a text.
void dr_cat_dim_text_params_v4(int model, int member, Gco_char_block2* text, const double sizes[5],
                               const int flags[5], Text_Codes_V4* codes);

// The lines of the text part of a text type: 1 when a sub-text's characters
// equal chars (its line and score then set), else 0. *lines: the part's line
// count (left alone for a type without a text part).
int dr_cat_dim_text_lines_v4(int model, int member, int text_type, const char* chars, int count,
                             GCO_Dim2_Subtext* subtext, int* lines, int colour);

// The frame record of the last frame of the annotation that belongs to text
// `text` (-1 the whole text record), its outline added to the record's
// graphics; null when none.
GCO_Text_Frame* dr_cat_dim_frames_v4(int model, int member, int frames, int text,
                                     GCO_Dimension2* record, int colour);

struct Frame_Segment_V4 {
    int plot = 1;
    double geometry[6] = {};
};
// Segment j of frame i: status 0 or 1994.
void annotation_frame_segment_v4(int model, int member, int i, int j, Frame_Segment_V4* out,
                                 int* status);
