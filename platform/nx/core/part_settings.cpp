#include "platform/nx/core/part_settings.h"

#include "platform/nx/core/rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nx {
namespace {

constexpr int palette_levels = 6; // 6 x 6 x 6 colours
constexpr double level_step = 1.0 / (palette_levels - 1);
constexpr double inch = 25.4;

// Our drafting defaults: integers not listed are 1, reals not listed 0.
struct Integer_Default {
    int index;
    int metric, english;
};
constexpr Integer_Default integer_defaults[] = {
    {3, 2, 3},  // dimension decimal places
    {4, 2, 3},  // tolerance decimal places
    {5, 2, 2},  // fraction denominator
    {13, 1, 3}, // linear units: millimetres, inches
    {20, 1, 3}, // dual linear units
    {22, 2, 3},
    {23, 2, 3},
    {24, 2, 2},
    {78, NX_DEFAULT_COLOR, NX_DEFAULT_COLOR}, // text colour
    {79, NX_DEFAULT_FONT, NX_DEFAULT_FONT},   // text font
};
struct Real_Default {
    int index;
    double millimetres;
    bool length; // scaled to inches in an inch part
};
constexpr Real_Default real_defaults[] = {
    {32, 3.5, true},  // character height
    {33, 0.6, false}, // character width to height
    {34, 0.1, false}, // character spacing factor
    {35, 1.0, false}, // line spacing factor
};
constexpr const char* radius_symbol = "R";
constexpr const char* diameter_symbol = "DIA";

struct Named_Colour {
    int r, g, b; // levels 0..5
    const char* name;
};
constexpr Named_Colour named_colours[] = {
    {5, 5, 5, "White"}, {0, 0, 0, "Black"},  {5, 0, 0, "Red"},  {0, 5, 0, "Green"},
    {0, 0, 5, "Blue"},  {5, 5, 0, "Yellow"}, {0, 5, 5, "Cyan"}, {5, 0, 5, "Magenta"},
};

// Colour n (1..216) runs from white down to black: n - 1 = 36 (5 - r) + 6 (5 - g) + (5 - b).
Colour palette_colour(int n)
{
    const int k = n - 1, top = palette_levels - 1;
    const int r = top - k / (palette_levels * palette_levels);
    const int g = top - (k / palette_levels) % palette_levels, b = top - k % palette_levels;
    Colour c;
    c.rgb[0] = r * level_step;
    c.rgb[1] = g * level_step;
    c.rgb[2] = b * level_step;
    char name[NX_COLOR_NAME_MAX + 1];
    std::snprintf(name, sizeof name, "Red %d Green %d Blue %d", r, g, b);
    c.name = name;
    for (const Named_Colour& named : named_colours)
        if (named.r == r && named.g == g && named.b == b) c.name = named.name;
    return c;
}

std::vector<Colour> make_palette()
{
    std::vector<Colour> palette(NX_COLOR_COUNT);
    palette[NX_COLOR_BACKGROUND].name = "Background";
    for (int n = NX_COLOR_MIN; n <= NX_COLOR_MAX; ++n) palette[n] = palette_colour(n);
    return palette;
}

Drafting_Preferences new_drafting(int units)
{
    const bool english = units == UF_PART_ENGLISH;
    Drafting_Preferences d;
    d.integers.assign(NX_DRF_INTEGER_PREFERENCES, 1);
    for (const Integer_Default& i : integer_defaults)
        d.integers[i.index] = english ? i.english : i.metric;
    d.reals.assign(NX_DRF_REAL_PREFERENCES, 0.0);
    for (const Real_Default& r : real_defaults)
        d.reals[r.index] = english && r.length ? r.millimetres / inch : r.millimetres;
    d.radius_symbol = std::string(radius_symbol);
    d.diameter_symbol = std::string(diameter_symbol);
    d.text_integers.assign(NX_TEXT_PARAMETER_INTEGERS, 0);
    d.text_reals.assign(NX_TEXT_PARAMETER_REALS, 0.0);
    return d;
}

bool unit_interval(double v)
{
    return std::isfinite(v) && v >= 0 && v <= 1;
}

} // namespace

const std::vector<Colour>& default_palette()
{
    static const std::vector<Colour> palette = make_palette();
    return palette;
}

Part_Settings new_part_settings(int units)
{
    Part_Settings s;
    s.display_parameters.assign(NX_DISP_SYSTEM_PARAMETER_COUNT, 0);
    s.display_parameters[NX_DISP_PARAMETER_AT_BYTE_72] = 1;
    s.palette = default_palette();
    s.drafting = new_drafting(units);
    return s;
}

bool valid_display_parameters(const std::vector<int>& values)
{
    if (values.size() != static_cast<size_t>(NX_DISP_SYSTEM_PARAMETER_COUNT)) return false;
    for (int v : values)
        if (v < 0 || v > NX_DISP_PARAMETER_MAX) return false;
    return true;
}

bool valid_gdt_standard(int standard)
{
    return standard >= NX_GDT_STANDARD_MIN && standard <= NX_GDT_STANDARD_MAX;
}

bool valid_gdt_edge_selection(int selection)
{
    return selection >= NX_GDT_EDGE_SELECTION_MIN && selection <= NX_GDT_EDGE_SELECTION_MAX;
}

bool valid_layer_status(int status)
{
    return status >= NX_LAYER_STATUS_WORK && status <= NX_LAYER_STATUS_INVISIBLE;
}

bool valid_palette_number(int color)
{
    return color >= NX_COLOR_BACKGROUND && color <= NX_COLOR_MAX;
}

bool valid_colour(const Colour& colour)
{
    if (colour.name.empty() || colour.name.size() > static_cast<size_t>(NX_COLOR_NAME_MAX))
        return false;
    for (unsigned char ch : colour.name)
        if (ch < ' ') return false;
    return unit_interval(colour.rgb[0]) && unit_interval(colour.rgb[1]) &&
           unit_interval(colour.rgb[2]);
}

bool valid_view_display(const int values[NX_VIEW_DISPLAY_VALUE_COUNT])
{
    // The first takes 1..6, the second to fifth 1..2, the sixth 1..3.
    static constexpr int highest[NX_VIEW_DISPLAY_VALUE_COUNT] = {6, 2, 2, 2, 2, 3};
    for (int i = 0; i < NX_VIEW_DISPLAY_VALUE_COUNT; ++i)
        if (values[i] < 1 || values[i] > highest[i]) return false;
    return true;
}

bool view_matrix_from_axes(const double x[3], const double y[3], double m[9])
{
    if (!finite_values(x, 3) || !finite_values(y, 3)) return false;
    const double lx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    if (!(lx > 0)) return false;
    double u[3] = {x[0] / lx, x[1] / lx, x[2] / lx};
    const double d = u[0] * y[0] + u[1] * y[1] + u[2] * y[2];
    double v[3] = {y[0] - d * u[0], y[1] - d * u[1], y[2] - d * u[2]};
    const double ly = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double ly0 = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
    // Y along X (within a part in a million of its length) leaves no plane to look at.
    if (!(ly > 1e-6 * ly0)) return false;
    for (double& c : v) c /= ly;
    const double w[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
    for (int i = 0; i < 3; ++i) {
        m[i] = u[i];
        m[3 + i] = v[i];
        m[6 + i] = w[i];
    }
    return true;
}

bool valid_view_clipping(const int status[2], const double distance[2])
{
    for (int plane = 0; plane < 2; ++plane)
        if (status[plane] < NX_VIEW_CLIP_OFF || status[plane] > NX_VIEW_CLIP_AUTOMATIC)
            return false;
    if (!finite_values(distance, 2)) return false;
    // The front plane lies toward the eye: never behind the back plane.
    return status[0] != NX_VIEW_CLIP_AT_DISTANCE || status[1] != NX_VIEW_CLIP_AT_DISTANCE ||
           distance[0] >= distance[1];
}

bool valid_view(const View_Settings& view)
{
    return valid_matrix(view.matrix) && finite_values(view.centre, 3) && std::isfinite(view.size) &&
           view.size > 0 && valid_view_display(view.display) &&
           valid_view_clipping(view.clip_status, view.clip_distance) &&
           valid_view_xy_clip(view.xy_clip) &&
           valid_view_projection(view.projection, view.eye_distance);
}

bool valid_view_xy_clip(const double xy_clip[4])
{
    return finite_values(xy_clip, 4) && xy_clip[0] < xy_clip[1] && xy_clip[2] < xy_clip[3];
}

bool valid_view_projection(int projection, double eye_distance)
{
    if (projection == NX_VIEW_PARALLEL) return eye_distance == 0;
    return projection == NX_VIEW_PERSPECTIVE && std::isfinite(eye_distance) && eye_distance > 0;
}

bool valid_symbol(const std::string& symbol)
{
    if (symbol.empty() || symbol.size() > static_cast<size_t>(NX_DRF_SYMBOL_MAX)) return false;
    for (unsigned char ch : symbol)
        if (ch < ' ' || ch == 0x7f) return false;
    return true;
}

bool valid_drafting(const Drafting_Preferences& d)
{
    return d.integers.size() == static_cast<size_t>(NX_DRF_INTEGER_PREFERENCES) &&
           d.reals.size() == static_cast<size_t>(NX_DRF_REAL_PREFERENCES) &&
           finite_values(d.reals.data(), NX_DRF_REAL_PREFERENCES) &&
           valid_symbol(d.radius_symbol) && valid_symbol(d.diameter_symbol) &&
           d.text_integers.size() == static_cast<size_t>(NX_TEXT_PARAMETER_INTEGERS) &&
           d.text_reals.size() == static_cast<size_t>(NX_TEXT_PARAMETER_REALS) &&
           finite_values(d.text_reals.data(), NX_TEXT_PARAMETER_REALS);
}

bool valid_tolerance(double tolerance)
{
    return std::isfinite(tolerance) && tolerance > 0;
}

bool same_view(const View_Settings& a, const View_Settings& b)
{
    return std::equal(a.matrix, a.matrix + 9, b.matrix) &&
           std::equal(a.centre, a.centre + 3, b.centre) && a.size == b.size &&
           std::equal(a.display, a.display + NX_VIEW_DISPLAY_VALUE_COUNT, b.display) &&
           std::equal(a.clip_status, a.clip_status + 2, b.clip_status) &&
           std::equal(a.clip_distance, a.clip_distance + 2, b.clip_distance) &&
           std::equal(a.xy_clip, a.xy_clip + 4, b.xy_clip) && a.projection == b.projection &&
           a.eye_distance == b.eye_distance;
}

bool same_drafting(const Drafting_Preferences& a, const Drafting_Preferences& b)
{
    return a.integers == b.integers && a.reals == b.reals && a.radius_symbol == b.radius_symbol &&
           a.diameter_symbol == b.diameter_symbol && a.text_integers == b.text_integers &&
           a.text_reals == b.text_reals;
}

bool same_colour(const Colour& a, const Colour& b)
{
    return a.name == b.name && std::equal(a.rgb, a.rgb + 3, b.rgb);
}

} // namespace nx
