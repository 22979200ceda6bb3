// The frames an annotation draws around parts of its text: their outlines
// (rectangles, pointed panels, oblongs, circles, triangles, rhombi) built from
// the box of the framed text, and the frame records of its texts.
#pragma once

#include <vector>

#include "catia4/read/dimension2/access/plane_vectors.h"

struct GCO_Dimension2;
struct GCO_Text_Frame;

// The box a frame is built around: corners upper-left, lower-left,
// lower-right, upper-right, its centre and the unit text direction.
struct Frame_Box_V4 {
    P2 corners[4];
    P2 centre;
    P2 direction{1.0, 0.0};
};
struct Frame_Segment_V4 {
    int plot = 1; // 1 line, 2 arc (counter-clockwise from start to end)
    double geometry[6] = {};
};
// Segment j of the outline of kind `kind` around the box: margin the grow of
// the box, shorten its front pulled back by 5. A kind it does not know leaves
// a zero line.
void frame_outline_segment_v4(const Frame_Box_V4& box, int kind, double margin, bool shorten, int j,
                              Frame_Segment_V4* out);
// The margin of a kind (wide: the text selector 6).
double frame_margin_v4(int kind, bool wide);

// The text selector t and part selector p of frame i, adjusted by the chamfer
// selector c.
void frame_selectors_v4(int c, int i, int* t, int* p);
// Whether a panel or oblong of frame i has its front pulled back (by the
// unadjusted selectors).
bool frame_shortened_v4(int kind, int c, int t, int p, int i);

// Segment j of frame i of the annotation: status 0 or 1994.
void annotation_frame_segment_v4(int model, int member, int i, int j, Frame_Segment_V4* out,
                                 int* status);

struct Frame_Row_V4 {
    const char* name;
    int type; // the frame record's type
    int segments;
};
// The row of a frame kind.
Frame_Row_V4 frame_row_v4(int kind);

struct Annotation_Frame_V4 {
    Frame_Row_V4 row{"Undefined", -1, 0};
    double thickness = 0.0;
    int contour = 0, interior = 0; // colour indexes
    int texture = 1;
    int owner = -1;
};
// Status 0 or 1994.
void annotation_frame_v4(int model, int member, int i, Annotation_Frame_V4* out, int* status);

// The outlines already added to the record for one member: frame i's graphics
// indices once its outline is in.
struct Frame_Outlines_V4 {
    int member = 0;
    std::vector<std::vector<int>> graphics;
    std::vector<bool> added;
};

// The record of the last frame of the member that belongs to text `text` (-1
// the whole text record), or null. Each frame's outline is added once per
// member (outlines keeps them); every record not returned is freed.
GCO_Text_Frame* dr_cat_dim_frames_v4(int model, int member, int frames, int text,
                                     GCO_Dimension2* record, int colour,
                                     Frame_Outlines_V4* outlines);
