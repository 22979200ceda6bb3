// The parts of a rendered dimension2 (sub_type 99: texts, frames, leaders and symbols all plain
// line graphics): the new record with its placeholder text, the old record's graphics copied into
// it with their termination symbols stroked, its datums, polylines as symbol lines, and the frame
// and extent attributes the stroking reads from the gco slot.
#pragma once

struct GCO_Attributes;
struct GCO_Block;
struct GCO_Dimension2;

// sub_type 99 or -2, or dim_type 23 or 24.
bool is_rendered_dim2(const GCO_Dimension2* d);

// A new rendered record of the old one's dim_type: one "Fake" text of one line holding a blank,
// with the placement and justification of the old first text and the text parameters of its
// first sub-text (defaults for what the old record lacks). Null when memory runs out.
GCO_Dimension2* make_stroked_dim2(const GCO_Dimension2* old);

// The old record's graphics appended to the target: the leader and dimension lines first (plain
// lines, no symbol lists), then the others (whole copies), each followed by the strokes of its
// termination symbols. 0; -1 when memory runs out (reported; the target keeps what was added).
int stroke_copy_dim2_graphics(GCO_Dimension2* old, GCO_Dimension2* target);

// Copies of the old record's datums for a target without any. 0; -1 when memory runs out.
int copy_dim2_datums(const GCO_Dimension2* old, GCO_Dimension2* target);

// The frames of the slot's frame extents attribute (6 values each: lower-left x, y, z,
// upper-right x, y, z): a new list the caller frees, and their count. 1 when the slot has the
// attribute (of doubles), else 0 (and -1 when memory runs out).
int get_all_frame_extents(const GCO_Block* block, int id, int* count, double** frames);

// The 9 values of the list's first rotated-extents attribute of doubles: 1 when it holds exactly
// 9, else 0.
int get_rotated_dim_extents(const GCO_Attributes* list, double out[9]);

// dx added to the x of every absolutely placed sub-text of text t.
void shift_text_origins_x(GCO_Dimension2* d, int t, double dx);
// dy added to the y of every absolutely placed sub-text of text t, of every text when the
// ordinal is 0 or less.
void shift_text_origins_y(GCO_Dimension2* d, int ordinal, int t, double dy);

// n points (x, y, z each) as n - 1 visible symbol lines of the target, styled like the source's
// first graphics entry, else its first sub-text (colour, density), else colour 0, normal. 0; -1
// when memory runs out.
int append_polyline_graphics(GCO_Dimension2* target, const GCO_Dimension2* source,
                             const double* points, int n);
