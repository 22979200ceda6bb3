// A neutral cross hatch as an NX crosshatch on its boundary curves (lines made from its own
// boundary graphics, or the objects already written for its boundary entities), checked against
// the hatch's own lines; when anything fails the hatch lines are kept as a non-associative
// assorted parts dimension.
#pragma once

#include <string>

#include "maths/vecmath.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct Xhatch_Line;

// The orientation of a model hatch: a row-major 3 x 3 matrix, then the depth of its plane.
constexpr int GCO_ATTR_MODEL_XHATCH_ORIENT_CODE = 31101;
constexpr int XHATCH_ORIENT_VALUES = 10;

struct Xhatch_Orient {
    Mat3 matrix;
    double depth;
};

// The slot's MODEL_XHATCH_ORIENT row: true with its values; false when there is none, or when
// it is no real row or holds fewer than XHATCH_ORIENT_VALUES values (a short row is absent).
bool xhatch_model_orient(GCO_Data* slots, int id, Xhatch_Orient* orient);

// The NX crosshatch material of a hatch_type (-1, boundary only, has none: 0).
int xhatch_material(int hatch_type);

// The cross hatch in slot id of slots[0..num_ents) written: 0 with *tag the crosshatch, the
// first boundary line (hatch_type -1) or the assorted parts dimension; 0 with tag 0 for a hatch
// in a view whose name begins "SX@"; -1 (tag 0) when not even the fallback could be made.
int wr_xhatch_ug(GCO_Data* slots, int num_ents, int id, tag_t* tag);

// The view of a view-dependent hatch: the view slot whose number is the hatch's realm_id gives
// *view (its tg_id) and *view_name; the drawing slot of the view is opened (uc6494) and given in
// *drawing. 0, or -1 with an error line and the write status set.
int find_xhatch_view_ug(GCO_Data* slots, int num_ents, int id, int* drawing, tag_t* view,
                        std::string* view_name);

// One boundary: the curves ids[0..count) (gco ids, tags[k] the NX object of ids[k]) checked,
// re-ordered (both lists together) and closed by a blanked line where it is open. 0 when it is
// fine or was closed (*new_tag the closing line, else NULL_TAG), -1 when it cannot be made a
// closed chain, or the NX status of a line NX refused. Two curves apart at both pairs of ends
// take two lines: *new_tag joins the nearest ends (it belongs between the two curves), and
// *first_tag (when asked) the others (after the second curve); else *first_tag is NULL_TAG.
int close_xhatch_boundary_ug(GCO_Data* slots, tag_t* tags, int* ids, int count, tag_t* new_tag,
                             tag_t* first_tag = nullptr);

// Whether the NX crosshatch agrees with the hatch lines of slot id: 0, or -1 (also an NX status
// of a segment that could not be read) when it does not and the hatch must be made otherwise.
int check_xhatch_lines_ug(GCO_Data* slots, int num_ents, int id, tag_t crosshatch);

// A copy of count hatch lines (null entries stay null): null when memory is short.
Xhatch_Line** copy_xhatch_lines(int count, Xhatch_Line* const* lines);
// Frees such a copy (null entries and a null table allowed).
void free_xhatch_lines(int count, Xhatch_Line** table);

// The hatch lines of slot id as an assorted parts dimension (in the coordinates of the drawing
// slot drawing, -1 none; a model hatch with an orientation in its own plane's WCS, the WCS
// restored after): 0 with *tag, or -1 (tag 0).
int wr_xhatch_assorted_parts_ug(GCO_Data* slots, int num_ents, int id, int drawing, tag_t* tag);
