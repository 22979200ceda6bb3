// The rules of erasures and view-dependent edits.
#include "platform/nx/core/view_edit_rules.h"

#include "platform/nx/core/rules.h"

#include <algorithm>
#include <cmath>

namespace nx {

// Compared as unsigned, so bytes above 0x7f are accepted where char is signed: 0xE9 counts as 233,
// not -23.
bool view_name_character(char ch)
{
    const auto u = static_cast<unsigned char>(ch);
    return u > ' ' && ch != '*' && ch != ':' && u != 0x7f;
}

// An empty stretch is allowed: 0.25 to 0.25 passes, 0.6 to 0.4 does not.
bool valid_edit_range(double start, double end)
{
    return std::isfinite(start) && std::isfinite(end) && start >= 0 && start <= end && end <= 1;
}

bool valid_edit_style(int color, int font, int width)
{
    return (color == NX_EDIT_UNCHANGED || valid_color(color)) &&
           (font == NX_EDIT_UNCHANGED || font == NX_FONT_INVISIBLE || valid_font(font)) &&
           (width == NX_EDIT_UNCHANGED || valid_width(width));
}

// Among solids only edges qualify, so the subtype decides; bodies and faces give false.
bool edit_curve_type(const Object& object)
{
    switch (object.type) {
    case UF_line_type:
    case UF_circle_type:
    case UF_conic_type:
    case UF_spline_type: return true;
    case UF_solid_type: return object.subtype == UF_solid_edge_subtype;
    default: return false;
    }
}

// Looks for an erasure with exactly this view's tag; edits that only restyle the object do not
// count.
bool erased_in(const Object& object, tag_t view)
{
    return std::any_of(object.view_edits.begin(), object.view_edits.end(),
                       [view](const View_Edit& e) { return e.erased && e.view == view; });
}

} // namespace nx
