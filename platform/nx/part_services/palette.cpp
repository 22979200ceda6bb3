// The work part's palette: the nearest colour to RGB values, and a colour's name and values.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/part_settings.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf.h"

#include <cmath>

using namespace nx;

namespace {

// Leaves the distance squared, which is enough for comparing: a square root would not change which
// colour is nearest. From black, pure red lies at 1 and white at 3.
double distance_squared(const double a[3], const double b[3])
{
    const double dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return dr * dr + dg * dg + db * db;
}

bool unit_values(const double rgb[3])
{
    // The finite test is needed beside the range tests, because NaN compares false with both
    // bounds and would otherwise pass.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(rgb[i]) || rgb[i] < 0 || rgb[i] > 1) return false;
    return true;
}

} // namespace

int UF_DISP_ask_closest_color(int model, const double rgb[3], int method, int* color)
{
    Call c("UF_DISP_ask_closest_color");
    c.in("model", model).in("rgb", rgb, 3).in("method", method);
    if (!c.proceed()) return c.status();
    if (rgb == nullptr || color == nullptr) return c.finish(NX_status_null_argument);
    const Part* part = work_part(session()->store);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (model != NX_COLOR_MODEL_RGB || method != NX_COLOR_MATCH_RGB_DISTANCE || !unit_values(rgb))
        return c.finish(NX_status_bad_value);
    // The palette is indexed by colour number itself, so it must reach NX_COLOR_MAX.
    const std::vector<Colour>& palette = part->settings.palette;
    int best = NX_COLOR_MIN;
    // Starting from the first colour means there is a valid answer before the loop runs. The
    // strict comparison below keeps the lowest number when several colours are equally near.
    double nearest = distance_squared(palette[NX_COLOR_MIN].rgb, rgb);
    for (int n = NX_COLOR_MIN + 1; n <= NX_COLOR_MAX; ++n) {
        const double d = distance_squared(palette[n].rgb, rgb);
        if (d < nearest) {
            nearest = d;
            best = n;
        }
    }
    *color = best;
    c.out("color", best);
    return c.finish(0);
}

int UF_DISP_ask_color(int color, int model, char** name, double rgb[3])
{
    Call c("UF_DISP_ask_color");
    c.in("color", color).in("model", model);
    // Cleared before the first return, so a caller that passed a name pointer finds null there
    // after every failure.
    if (name != nullptr) *name = nullptr;
    if (!c.proceed()) return c.status();
    const Part* part = work_part(session()->store);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (model != NX_COLOR_MODEL_RGB || !valid_palette_number(color))
        return c.finish(NX_status_bad_value);
    const Colour& entry = part->settings.palette[static_cast<size_t>(color)];
    // Either output may be null when the caller does not want it. The name is allocated before rgb
    // is written, so running out of memory leaves the caller's values untouched.
    if (name != nullptr && (*name = allocate_text(entry.name)) == nullptr)
        return c.finish(NX_status_no_memory);
    if (rgb != nullptr)
        for (int i = 0; i < 3; ++i) rgb[i] = entry.rgb[i];
    c.out_text("name", entry.name.c_str()).out("rgb", entry.rgb, 3);
    return c.finish(0);
}

int UF_DISP_set_color(int color, int model, const char* name, const double rgb[3])
{
    Call c("UF_DISP_set_color");
    c.in("color", color).in("model", model).in_text("name", name);
    if (rgb != nullptr) c.in("rgb", rgb, 3);
    if (!c.proceed()) return c.status();
    if (name == nullptr || rgb == nullptr) return c.finish(NX_status_null_argument);
    Part* part = work_part(session()->store);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // The entry is put together first so that valid_colour can judge name and values as a whole;
    // the palette slot is not touched until every check has passed.
    Colour entry;
    entry.name = name;
    for (int i = 0; i < 3; ++i) entry.rgb[i] = rgb[i];
    if (model != NX_COLOR_MODEL_RGB || !valid_palette_number(color) || !unit_values(rgb) ||
        !valid_colour(entry))
        return c.finish(NX_status_bad_value);
    Colour& slot = part->settings.palette[static_cast<size_t>(color)];
    // Must compare before the assignment below. Setting a colour to what it already is leaves the
    // part's modified flag alone.
    if (!same_colour(slot, entry)) part->modified = true;
    slot = entry;
    return c.finish(0);
}

int UF_DISP_ask_color_count(int* count)
{
    Call c("UF_DISP_ask_color_count");
    if (!c.proceed()) return c.status();
    if (count == nullptr) return c.finish(NX_status_null_argument);
    // The count is a constant, but the call still fails without a work part, like the other
    // palette calls.
    if (work_part(session()->store) == nullptr) return c.finish(NX_status_no_work_part);
    *count = NX_COLOR_COUNT;
    c.out("count", *count);
    return c.finish(0);
}
