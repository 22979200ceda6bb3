/*
 * Builds one table of pointers to members and walks it to check, compare, read and write a view's
 * display settings, so a new setting is added in one place. The helpers at the top make the
 * table's entries, and the table itself is built on first use and then shared. Writing a value
 * tests only whether the member's type can hold it; whether it lies in the member's range is
 * decided by the separate validity check, which has to run after the values are set. The sheet
 * check at the end uses no table and tests its fields directly.
 */
#include "platform/nx/core/view_display.h"

#include "platform/nx/core/store.h"

#include <climits>
#include <cmath>

namespace nx {
namespace {

using D = UF_DRAW_view_display_s;

View_Display_Member integer(const char* key, int D::*member, int min, int max)
{
    View_Display_Member m{key};
    m.integer = member;
    m.min = min;
    m.max = max;
    return m;
}

// Leaves min and max at their defaults; they are not read for this entry, because valid_member
// looks at the widths mark first.
View_Display_Member width(const char* key, int D::*member)
{
    View_Display_Member m{key};
    m.integer = member;
    m.widths = true;
    return m;
}

View_Display_Member numbered(const char* key, int D::*member)
{
    View_Display_Member m{key};
    m.integer = member;
    m.numbered = true;
    return m;
}

// Accepts the original-width code and two closed ranges; a code lying between the ranges is
// refused.
bool valid_width(int code)
{
    return code == NX_VIEW_WIDTH_ORIGINAL || (code >= NX_WIDTH_NORMAL && code <= NX_WIDTH_THIN) ||
           (code >= NX_WIDTH_NUMBERED_MIN && code <= NX_WIDTH_NUMBERED_MAX);
}

// Looks for a real, then a flag, and takes the integer pointer for granted after that, so an entry
// with none of the three set would dereference a null member pointer.
bool valid_member(const D& d, const View_Display_Member& m)
{
    if (m.real != nullptr) return std::isfinite(d.*m.real) && d.*m.real >= 0;
    // The flag is an unsigned char, so only the upper bound needs a test.
    if (m.flag != nullptr) return d.*m.flag <= 1;
    const int value = d.*m.integer;
    // Tested ahead of widths, since these members take no ordinary width code, only a numbered one
    // or the value for none.
    if (m.numbered)
        return value == NX_VIEW_NUMBERED_WIDTH_NONE ||
               (value >= NX_WIDTH_NUMBERED_MIN && value <= NX_WIDTH_NUMBERED_MAX);
    return m.widths ? valid_width(value) : value >= m.min && value <= m.max;
}

} // namespace

// The list is a function-local static, built once by the first caller; the reference stays good
// for the rest of the run, and the entries keep the order they are pushed in.
const std::vector<View_Display_Member>& view_display_members()
{
    static const std::vector<View_Display_Member> members = [] {
        std::vector<View_Display_Member> list = {
            integer("hidden_line", &D::hidden_line, 0, 1),
            integer("hidden_line_font", &D::hidden_line_font, 0, NX_FONT_MAX),
            width("hidden_line_width", &D::hidden_line_width),
            integer("edge_hiding_edge", &D::edge_hiding_edge, 0, 1),
            integer("silhouettes", &D::silhouettes, 0, 1),
            integer("smooth", &D::smooth, 0, 1),
        };
        View_Display_Member tolerance{"tolerance"};
        tolerance.real = &D::tolerance;
        list.push_back(tolerance);
        list.push_back(integer("smooth_edge_font", &D::smooth_edge_font, 0, NX_FONT_MAX));
        list.push_back(integer("visible_line_font", &D::visible_line_font, 0, NX_FONT_MAX));
        list.push_back(integer("visible_line_color", &D::visible_line_color, 0, NX_COLOR_MAX));
        list.push_back(width("visible_line_width", &D::visible_line_width));
        list.push_back(
            integer("extracted_edges", &D::extracted_edges, 0, NX_VIEW_EXTRACTED_EDGES_MAX));
        list.push_back(integer("virtual_intersections", &D::virtual_intersections, 0, 1));
        View_Display_Member flag{"auto_update"};
        flag.flag = &D::auto_update;
        list.push_back(flag);
        // Members added since files were first written: optional in the part file.
        const size_t first_added = list.size();
        list.push_back(integer("hidden_line_color", &D::hidden_line_color, 0, NX_COLOR_MAX));
        list.push_back(integer("smooth_edge_color", &D::smooth_edge_color, 0, NX_COLOR_MAX));
        list.push_back(width("smooth_edge_width", &D::smooth_edge_width));
        list.push_back(integer("uv_hatch", &D::uv_hatch, 0, 1));
        list.push_back(numbered("hidden_line_numbered_width", &D::hidden_line_numbered_width));
        list.push_back(numbered("smooth_edge_numbered_width", &D::smooth_edge_numbered_width));
        // Marks by position: 14 entries precede first_added, so indices 14 to 19 become optional.
        // A member pushed above that point is required, one pushed below it is optional.
        for (size_t i = first_added; i < list.size(); ++i) list[i].optional = true;
        return list;
    }();
    return members;
}

bool valid_view_display(const UF_DRAW_view_display_s& display)
{
    for (const View_Display_Member& m : view_display_members())
        if (!valid_member(display, m)) return false;
    return true;
}

// Compares exactly, with no tolerance. Integers and flags convert to double without loss, but a
// NaN in the real member makes a record differ even from itself.
bool same_view_display(const UF_DRAW_view_display_s& a, const UF_DRAW_view_display_s& b)
{
    for (const View_Display_Member& m : view_display_members())
        if (view_display_value(a, m) != view_display_value(b, m)) return false;
    return true;
}

double view_display_value(const UF_DRAW_view_display_s& display, const View_Display_Member& m)
{
    if (m.real != nullptr) return display.*m.real;
    if (m.flag != nullptr) return display.*m.flag;
    return display.*m.integer;
}

// A real is stored as given, even negative or NaN, and is left to valid_view_display to refuse. On
// false the record is unchanged.
bool set_view_display_value(UF_DRAW_view_display_s* display, const View_Display_Member& m,
                            double value)
{
    if (m.real != nullptr) {
        display->*m.real = value;
        return true;
    }
    // The range test is written negated so that NaN fails it too, and it must come before the
    // casts, which are undefined for a double outside int. 2.5 is refused because its floor is 2.
    if (!(value >= INT_MIN && value <= INT_MAX) || value != std::floor(value)) return false;
    if (m.flag != nullptr) {
        // Without this, 256 would pass the test above and be cut to 0 by the cast to unsigned
        // char.
        if (value < 0 || value > 1) return false;
        display->*m.flag = static_cast<unsigned char>(value);
        return true;
    }
    display->*m.integer = static_cast<int>(value);
    return true;
}

// The size state picks which field counts: a custom sheet needs two positive finite lengths and
// its size code is ignored, while a metric or English one needs a code in range and its lengths
// are ignored.
bool valid_sheet(const Sheet_Data& sheet)
{
    const bool custom = sheet.size_state == NX_DRAW_SIZE_CUSTOM;
    const bool sized = custom ? std::isfinite(sheet.size[0]) && std::isfinite(sheet.size[1]) &&
                                    sheet.size[0] > 0 && sheet.size[1] > 0
                              : (sheet.size_state == NX_DRAW_SIZE_METRIC ||
                                 sheet.size_state == NX_DRAW_SIZE_ENGLISH) &&
                                    sheet.size_code >= NX_DRAW_SIZE_CODE_MIN &&
                                    sheet.size_code <= NX_DRAW_SIZE_CODE_MAX;
    return sized && std::isfinite(sheet.scale) && sheet.scale > 0 &&
           (sheet.units == NX_DRAW_UNITS_METRIC || sheet.units == NX_DRAW_UNITS_ENGLISH) &&
           (sheet.projection == NX_DRAW_PROJECTION_FIRST_ANGLE ||
            sheet.projection == NX_DRAW_PROJECTION_THIRD_ANGLE);
}

} // namespace nx
