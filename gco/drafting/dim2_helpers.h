// Small edits of dimension2 records that the drafting writers and the PMI preprocessing share:
// the line states of sub-texts made plain line numbers, a point turned by a matrix, and the
// growth of a graphics list.
#pragma once

#include "gco/store/tables/drafting_codes.h"
#include "maths/vecmath.h"

struct GCO_Data;
struct GCO_Dimension2;
struct GCO_Dim2_Graphics;

// In every text of the slot's dimension2 that has at least one line: a sub-text placed on the
// line above (origin_in_use 2) becomes relative; one placed on the line below (3) becomes
// relative one line lower, and the text's nlines grows to take that line. The record keeps the
// change. 0 (also for a slot that holds no dimension2).
int reset_text_line_flags(GCO_Data* slots, int id);

// The point replaced by the matrix times the point (column form). 0; -1 for a null point.
int apply_rotation_to_point(const Mat3& m, Vec3* point);

// Room for n more graphics entries in the dimension (for one at least), its count unchanged; the
// list at least doubled when it must move, so appending one at a time costs linear time.
// False, the list unchanged, when memory runs out or a count is negative.
bool grow_dim2_graphics(GCO_Dimension2* d, int n);

// The display of a new graphics entry; the width -1.0 is the default width.
struct Dim2_Graphic_Style {
    int colour = 0;
    int line_font = LINE_FONT_SOLID;
    int line_density = LINE_DENSITY_NORMAL;
    double line_width = -1.0;
};
// A new visible graphics entry of the role and geometry kind in the style, its geometry zero and
// without symbols; null when memory runs out.
GCO_Dim2_Graphics* new_dim2_graphic(int role, int sub_type, const Dim2_Graphic_Style& style);
// The same appended to the record's graphics (room made first); null, the record unchanged, when
// memory runs out.
GCO_Dim2_Graphics* append_dim2_graphic(GCO_Dimension2* d, int role, int sub_type,
                                       const Dim2_Graphic_Style& style);
