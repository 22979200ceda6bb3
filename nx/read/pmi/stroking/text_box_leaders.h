// Small builders of dimension2 graphics the stroked readers share: the arrows NX shows on an
// annotation, a leader with its stub and arrow from a model point to an annotation's text, and
// the annotation's text box.
//
// A text box is eight doubles, the corners (x, y) in the plane of the record's text 0: lower
// left, lower right, upper left, upper right.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

constexpr int TEXT_BOX_VALUES = 8;
// The arrow display preference (DRF_I_ARROW_DISPLAY): both arrows shown, the first only, the
// second only; any other value none.
constexpr int DRF_ARROWS_BOTH = 1;
constexpr int DRF_ARROW_FIRST_ONLY = 2;
constexpr int DRF_ARROW_SECOND_ONLY = 3;
// An arrow's tip this close to a dimension line's end is the one arrow of a one-arrow dimension.
constexpr double DIM_ARROW_ON_LINE_END = 0.001;

// The arrows of the drafting aid or dimension that the arrow display preference of mpi shows,
// each drawn by read_dim_arrow_ug (mpi, mpr the object's drafting preferences), in NX's order:
// both, every arrow; none, a line per arrow that it is not shown. One arrow shown on a dimension:
// the first arrow whose tip lies on an end of one of the record's dimension lines, whichever
// arrow NX says is shown; on any other object, the arrow shown. Listed with rddim_diags. The
// status of the last arrow read, 0 when none was; NX's status when it cannot give the object's
// type or walk its data; -1 for a null record or preferences.
int read_dim_arrows_ug(tag_t annotation, GCO_Dimension2* dimension2, const int* mpi,
                       const double* mpr);

// Below these a stub or an arrow is not drawn.
constexpr double LEADER_STUB_MIN = 0.001;
constexpr double LEADER_ARROW_MIN = 1e-6;

// A leader from the model point (carried into the text plane by the transpose of text 0's
// orient) to the middle of the box's left edge (side 1) or right edge (any other side), or for
// a surface roughness record to text 0's origin. arrow_size below 0 is half the height of
// sub-text 0. A stub longer than LEADER_STUB_MIN (for a roughness record always; one shorter
// than 0.01 is the longest of its first three sub-texts in characters of sub-text 0's width)
// runs from there 0.75 of its length away from the text, where the leader then ends. The leader
// (solid but for line_font, in sub-text 0's colour) has a closed arrow at its start pointing
// back along it, the stub follows it without one. The record becomes the slot's entity. 0; -1,
// nothing changed, for a record without text or sub-text, missing arguments, or when memory
// runs out.
int add_dim2_leader_to_text_box(GCO_Dimension2* dimension2, const double point[3], double stub,
                                double arrow_size, int line_font, int side,
                                const double box[TEXT_BOX_VALUES], GCO_Data* gco_data, int gco_id);
// The same leader to text 0's origin. With a stub (both at the origin's y): from a point left of
// the origin the leader ends 0.75 of the stub short of it and the stub runs on to 0.25 past it;
// from any other the leader ends 0.25 past it and the stub starts 0.75 before it.
int add_dim2_leader_to_text_origin(GCO_Dimension2* dimension2, const double point[3], double stub,
                                   double arrow_size, int line_font, GCO_Data* gco_data,
                                   int gco_id);

// A text box side or size below this is none.
constexpr double TEXT_BOX_MIN_SIZE = 1e-5;

// The annotation's text box as NX lays its texts out (UF_DRF_ask_annotation_text_box), its
// upper-left corner carried into the plane of the record's text 0 by the transpose of its orient
// and its sides along text 0's base angle. When the record has graphics, a box NX gives no
// length or height is sized from sub-text 0 instead: height times line spacing, characters times
// width times character spacing. 0; -1 for a record without text, a box NX cannot give, or one
// still without a side then (a record without graphics keeps a box of no size: four equal
// corners).
int get_annotation_extenst(tag_t annotation, const GCO_Dimension2* record,
                           double extents[TEXT_BOX_VALUES]);
// KW_ATTR_DIM_EXTENTS of a dimension2 slot with text: get_annotation_extenst's box stored on the
// slot. The slot is a dimension2 by its header, or before the entity reading driver has given it
// one (the stroked readers store while they read) by its record. 0, or -1 when the slot is no
// dimension2 with text or the extents cannot be had or stored.
int set_annotation_extents_ug(tag_t tag, GCO_Data* slots, int gco_id);
