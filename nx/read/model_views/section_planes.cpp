// The plane data of a lightweight section.
#include "nx/read/model_views/section_planes.h"

#include <cmath>

#include "nx/read/reader_state.h"

namespace {

// Takes a component of 0..1 to 0..255; RGB_BASE then moves it up by one byte.
constexpr double RGB_SCALE = 255.0;
constexpr double RGB_BASE = 256.0;

void set3(double out[3], double x, double y, double z)
{
    // The values arrive by copy, so copy3 also works when its input and output are the same array.
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

void copy3(const double in[3], double out[3])
{
    set3(out, in[0], in[1], in[2]);
}

// Bounding plane j of the box: its origin and normal (negated when flip).
void set_bounding_plane(Box_Section* box, int j, const double origin[3], const double normal[3],
                        bool flip)
{
    const double s = flip ? -1.0 : 1.0;
    copy3(origin, box->origins + 3 * j);
    set3(box->normals + 3 * j, s * normal[0], s * normal[1], s * normal[2]);
}

} // namespace

double section_unit_factor()
{
    // Callers divide by this factor, so an unset or negative one must not get through.
    return part_units_factor > 0 ? part_units_factor : 1.0;
}

double floored_section_thickness(double thickness, double unit_factor)
{
    // The floor is compared in model units, but the replacement is converted from millimetres: in
    // an inch part (factor 25.4) a thickness of 0 becomes about 0.00787. Zero and negative values
    // are replaced as well.
    return thickness < SECTION_THICKNESS_FLOOR ? SECTION_MIN_SLAB_MM / unit_factor : thickness;
}

Section_Plane make_section_plane(const double origin[3], const double normal[3], double thickness)
{
    Section_Plane p;
    copy3(origin, p.origin);
    copy3(normal, p.normal);
    p.thickness = thickness;
    // Origin (10,0,0), normal (1,0,0) and thickness 4 put the far origin at x = 6, so the
    // direction is +N, from 6 to 10. With normal (-1,0,0) it lies at x = 14, and the direction is
    // -N, from 10 to 14.
    for (int i = 0; i < 3; ++i) p.far_origin[i] = origin[i] - thickness * normal[i];
    // At equal x, as with a normal along Y or Z, the comparison is false: the direction stays N
    // and the start is the far origin.
    const bool far_at_larger_x = p.far_origin[0] > p.origin[0];
    const double s = far_at_larger_x ? -1.0 : 1.0;
    set3(p.direction, s * normal[0], s * normal[1], s * normal[2]);
    copy3(far_at_larger_x ? p.origin : p.far_origin, p.start);
    copy3(far_at_larger_x ? p.far_origin : p.origin, p.end);
    return p;
}

Box_Section make_box_section(const Section_Plane planes[3])
{
    Box_Section box;
    for (int k = 0; k < 3; ++k) {
        // Axis k owns planes 2k and 2k + 1, so Y (k = 1) fills planes 2 and 3, the doubles 6 to 11
        // of both arrays.
        set_bounding_plane(&box, 2 * k, planes[k].end, planes[k].normal, false);
        set_bounding_plane(&box, 2 * k + 1, planes[k].start, planes[k].normal, true);
        copy3(planes[k].direction, box.directions + 3 * k);
        box.thicknesses[k] = planes[k].thickness;
    }
    return box;
}

void adjusted_clip_origin(const double origin[3], const double normal[3], bool adjust,
                          double distance_mm, double unit_factor, double out[3])
{
    // The threshold applies to millimetres, before the conversion: 25.4 mm in an inch part moves
    // the origin by 1 unit along a unit normal.
    const double d =
        adjust && std::fabs(distance_mm) > SECTION_ADJUST_MIN ? distance_mm / unit_factor : 0.0;
    for (int i = 0; i < 3; ++i) out[i] = origin[i] + d * normal[i];
}

int packed_cap_colour(double red, double green, double blue)
{
    // White gives 16777215 and pure red 16711680. Fractions are carried down, not dropped per
    // component: 0.5 for all three sums to 8388607.5 and returns 8388607. Components outside 0..1
    // are not clamped.
    const double packed =
        ((red * RGB_SCALE) * RGB_BASE + green * RGB_SCALE) * RGB_BASE + blue * RGB_SCALE;
    return static_cast<int>(packed);
}
