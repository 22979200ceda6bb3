// The consistency check's text frames, brought into the forms the stroking draws: a frame lists
// the graphics lines that draw it, or the sub-texts hold one frame each. Framed texts noted and
// their frame sizes compared with the frame graphics; a control frame text's frame moved onto its
// sub-texts (a two-line composite frame split into two texts); rectangle, pointed, circle,
// rhombus and split circle frames drawn from the extents box; frames a linear, radius or angular
// dimension should not carry removed; the frame extents attribute recorded; framed texts lowered
// by the line gap. Each step reports (one modification each) and repairs.
#pragma once

struct Dim_Check_Job;
struct Dim2_Text_Param;
struct GCO_Dimension2;

// Height and width of every sub-text multiplied by the factor; the first change is reported
// ("adjusted to fit frame"). The table is not changed. 0.
int fit_dim2_text_to_frame(int gco_id, GCO_Dimension2* d, Dim2_Text_Param* table, double factor,
                           int* count);

// The framed texts, frame graphics against frame records, texts shrunk to a smaller frame.
void note_framed_texts(Dim_Check_Job& job);
// The frames of each text (texts this step appends included), then the frames a linear, radius
// or angular dimension drops.
void normalise_text_frames(Dim_Check_Job& job);
// The frame extents attribute of the framed texts, when the slot has none.
void add_frame_extents(Dim_Check_Job& job);
// Framed texts of code strings lowered by the value text's line gap.
void lower_framed_texts(Dim_Check_Job& job);
