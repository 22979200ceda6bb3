/*
 * Moves polylines from character units into the ends and coordinate buffers of a note. The ends
 * buffer holds running point totals behind a leading 0, so 0, 4, 6 means one polyline of points 0
 * to 3 and one of points 4 and 5. Both append functions read the last total, test the limits for
 * the whole group and only then write, so a refused character leaves no partial strokes.
 * glyph_turn derives the turn from the attributes, and add_point applies it from the placement.
 */
#include "addin/pmi/tessellation/glyph_placement.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "addin/pmi/tessellation/polyline_buffers.h"
#include "addin/pmi/tessellation/tess_frames.h"
#include "runtime/messages.h"

namespace {

constexpr const char* ORIENTATION = "ORIENTATION";
constexpr const char* ORIENTATION_REF = "ORIENTATION_REF";
constexpr const char* TEXT_ANGLE = "TEXT_ANGLE";
constexpr const char* TURNING_ORIENTATIONS[] = {"VERTICAL", "ANGLE"};
// The ends are signed 16-bit: no point number may pass this.
constexpr int MAX_POINT_NUMBER = 32767;

// False after the report when the group of strokes would not fit the ends buffer.
bool fits(const Generic_Short_Buffer& ends, int last, int points, int strokes, int code)
{
    // With 32760 points held, 7 more still fit and 8 do not. Both limits are tested before the
    // first write, as a refusal halfway would leave ends and coordinates out of step.
    if (last + points <= MAX_POINT_NUMBER &&
        ends.getCount() + static_cast<unsigned int>(strokes) <= Generic_Short_Buffer::MAX_ENTRIES)
        return true;
    print_error_message("ERROR: Polyline buffers full - character %d not stroked\n", code);
    return false;
}

// The number of points already in the ends buffer; an empty buffer first gets its leading 0.
int points_so_far(Generic_Short_Buffer& ends)
{
    if (ends.getCount() == 0) ends.addTo(0);
    return ends.getLast();
}

void add_point(double px, double py, const Point_Placement& at, Generic_Float_Buffer& coords)
{
    // Scale 2, offset 1 and unit 0.5 take px 3 to (3 * 2 + 1) * 0.5 = 3.5, so the offsets count in
    // scaled units, before the model unit applies. The turn comes last, about the coordinate
    // origin.
    float x = static_cast<float>((px * at.scale + at.x_offset) * at.x_unit);
    float y = static_cast<float>((py * at.scale + at.y_offset) * at.y_unit);
    if (at.turn.on) {
        double c = at.turn.cos_a, s = at.turn.sin_a;
        coords.addTo(static_cast<float>(x * c + y * s));
        coords.addTo(static_cast<float>(y * c - x * s));
        return;
    }
    coords.addTo(x);
    coords.addTo(y);
}

} // namespace

const char* frame_attribute(const PMIAttrGeneric* attrs, const char* name)
{
    const char* value = nullptr;
    for (int k = 0; attrs != nullptr && attrs->attributes != nullptr && k < attrs->n_attributes;
         ++k) {
        const PMIAttrEntry& e = attrs->attributes[k];
        if (e.name != nullptr && e.value != nullptr && std::strcmp(e.name, name) == 0)
            value = e.value;
    }
    return value;
}

Glyph_Turn glyph_turn(const PMIAttrGeneric* attrs)
{
    Glyph_Turn turn{false, 1.0, 0.0};
    const char* orientation = frame_attribute(attrs, ORIENTATION);
    if (orientation == nullptr || frame_attribute(attrs, ORIENTATION_REF) != nullptr) return turn;
    for (const char* o : TURNING_ORIENTATIONS)
        turn.on = turn.on || std::strcmp(orientation, o) == 0;
    const char* angle = frame_attribute(attrs, TEXT_ANGLE);
    // atof gives 0 for text that is no number; the turn then stays on with cos 1 and sin 0, which
    // leaves the points where they were.
    double a = angle != nullptr ? std::atof(angle) : 0.0;
    turn.cos_a = std::cos(a);
    turn.sin_a = std::sin(a);
    return turn;
}

int append_shape(const double* points, int n, const Point_Placement& at, int code,
                 Generic_Short_Buffer& ends, Generic_Float_Buffer& coords)
{
    int last = points_so_far(ends);
    if (!fits(ends, last, n, 1, code)) return -1;
    ends.addTo(last + n);
    for (int k = 0; k < n; ++k) add_point(points[2 * k], points[2 * k + 1], at, coords);
    return 1;
}

int append_glyph(const Glyph_Table& table, int g, const Point_Placement& at, int code,
                 double blank_width, Generic_Short_Buffer& ends, Generic_Float_Buffer& coords,
                 double* advance)
{
    int first_entry = table.index_start[g], end_entry = table.index_start[g + 1];
    int first_value = table.point_start[g], end_value = table.point_start[g + 1];
    int npoints = (end_value - first_value) / 2, last = points_so_far(ends);
    // The glyph's first index entry is no stroke of its own, hence the - 1: the total already in
    // the buffer takes its place. Entries 0, 4, 6 after a total of 10 append 14 and 16.
    if (!fits(ends, last, npoints, end_entry - first_entry - 1, code)) return -1;
    // The glyph's points follow the points already in the buffer.
    for (int e = first_entry + 1; e < end_entry; ++e) ends.addTo(last + table.indices[e]);
    double widest = 0.0;
    for (int v = first_value; v + 1 < end_value; v += 2) {
        add_point(table.points[v], table.points[v + 1], at, coords);
        if (table.points[v] > widest) widest = table.points[v];
    }
    *advance = npoints == 0 && g == 0 ? blank_width : widest;
    return 1;
}
