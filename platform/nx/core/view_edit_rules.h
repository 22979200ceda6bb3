// The rules of erasures and view-dependent edits that the view calls and the part loader share.
#pragma once

#include "platform/nx/core/store.h"

namespace nx {

// Whether a view name may hold the character: none below or at a blank, '*', ':' or DEL.
bool view_name_character(char ch);
// Finite parameters in order within 0..1.
bool valid_edit_range(double start, double end);
// Colour, font and width each NX_EDIT_UNCHANGED or in range (font NX_FONT_INVISIBLE too).
bool valid_edit_style(int color, int font, int width);
// Whether the object is a curve a stretch of which can be edited: a line, arc, conic, spline or
// edge.
bool edit_curve_type(const Object& object);
// Whether the object is erased from the view.
bool erased_in(const Object& object, tag_t view);

} // namespace nx
