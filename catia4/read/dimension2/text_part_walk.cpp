/*
 * Turns the text elements of a dimension into one slanted box per part, walking the elements in
 * order. The first value or fraction of a part seeds its box. Later elements lengthen it along the
 * text direction u or widen it across, along v, while tolerance and fraction sizes are only
 * summed. Those sums are added at the far end once the walk is over, so closing a part has to come
 * last. The elements themselves are fetched beforehand, with the status codes of the two queries
 * shifted so that the failing step can be told.
 */
#include "catia4/read/dimension2/text_part_walk.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/dim_text_query.h"

namespace {

constexpr double STACKED = 1.25;
constexpr double ABOVE = 3.0;

// The sums of one part besides its box.
struct Part_Sums {
    // hp is the height the box has now, stacked lines included; hmax is the tallest element of the
    // main line, which tolerances and fractions are measured against.
    double hp = 0.0, hmax = 0.0;
    double upper_length = 0.0, upper_height = 0.0, lower_length = 0.0, lower_height = 0.0;
    double sl = 0.0, sh = 0.0, sl2 = 0.0, sh2 = 0.0;
};

// Holds the caller's elements by reference and writes straight into the caller's two boxes, so
// both must outlive the walk.
struct Walk {
    const std::vector<Text_Element_V4>& e;
    double gap;
    bool chamfer_starts;
    P2 u, v;
    Part_Box_V4* box;
    Part_Sums sums[2];
    int r = -1; // the last numerator

    // Zero until a numerator has been met, so a denominator alone contributes just its own height.
    double rh() const { return r >= 0 ? e[static_cast<size_t>(r)].height : 0.0; }
    // Moves both long sides out by d, so the box gains 2d in height and its middle line stays put.
    void grow_across(int p, double d)
    {
        box[p].ll = box[p].ll - d * v;
        box[p].ur = box[p].ur + d * v;
    }
};

// Tries to seed the box of the element's part. A numerator is only remembered, and kinds that
// cannot seed leave the part unstarted, so they add nothing to it.
void start(Walk& w, int i)
{
    const Text_Element_V4& x = w.e[static_cast<size_t>(i)];
    Part_Box_V4& b = w.box[x.part];
    Part_Sums& s = w.sums[x.part];
    const bool plain =
        x.kind == ITEM_VALUE ||
        (w.chamfer_starts && (x.kind == ITEM_CHAMFER_VALUE || x.kind == ITEM_DUAL_CHAMFER_VALUE));
    if (plain) {
        b.ur = x.centre + (x.length / 2) * w.u + (x.height / 2) * w.v;
        b.ll = x.centre - (x.length / 2) * w.u - (x.height / 2) * w.v;
        b.length = x.length;
        s.hp = s.hmax = x.height;
        b.started = true;
    } else if (x.kind == ITEM_NUMERATOR) {
        w.r = i;
    } else if (x.kind == ITEM_DENOMINATOR && w.r >= 0) {
        const Text_Element_V4& n = w.e[static_cast<size_t>(w.r)];
        // The box reaches from the top of the numerator to the foot of the denominator, with the
        // denominator's length used at both corners.
        b.ur = n.centre + (x.length / 2) * w.u + (n.height / 2) * w.v;
        b.ll = x.centre - (x.length / 2) * w.u - (x.height / 2) * w.v;
        b.length = x.length;
        // Two heights of 2 give 1.25 * 2 + 1.25 * 2 = 5 as the height of the fraction.
        s.hp = s.hmax = STACKED * n.height + STACKED * x.height;
        b.started = true;
    }
}

void grow(Walk& w, int i)
{
    const Text_Element_V4& x = w.e[static_cast<size_t>(i)];
    Part_Box_V4& b = w.box[x.part];
    Part_Sums& s = w.sums[x.part];
    const double L = x.length, H = x.height;
    // Half of the excess goes to each side: a line of length 14 on a box of length 10 gives dl =
    // 2, and the box stays centred.
    const double dl = L > b.length ? (L - b.length) / 2 : 0.0;
    const double dh = H > s.hp ? (H - s.hp) / 2 : 0.0;
    auto height_growth = [&] {
        if (dh <= 0) return;
        w.grow_across(x.part, dh);
        s.hp = H;
    };
    // Adds an element to the main line, before or after it. The height grows only when the element
    // is taller than the whole box so far, stacked lines included.
    auto along = [&](double add, bool before) {
        b.length += add;
        s.hmax = std::max(s.hmax, H);
        if (before)
            b.ll = b.ll - add * w.u;
        else
            b.ur = b.ur + add * w.u;
        height_growth();
    };
    // Adds a line over or under the box. It takes three times its height on that one side and
    // leaves hmax alone, since it is not part of the main line.
    auto stack = [&](bool above) {
        s.hp += ABOVE * H;
        if (above)
            b.ur = b.ur + ABOVE * H * w.v;
        else
            b.ll = b.ll - ABOVE * H * w.v;
        if (dl > 0) {
            b.ll = b.ll - dl * w.u;
            b.ur = b.ur + dl * w.u;
            b.length = L;
        }
    };
    const int k = x.kind;
    if (k == ITEM_VALUE || k == ITEM_SUFFIX || k == ITEM_AFTER || k == ITEM_CHAMFER_VALUE ||
        k == ITEM_DUAL_CHAMFER_VALUE)
        along(L, false);
    else if (k == ITEM_PREFIX)
        along(L, true);
    else if (k == ITEM_EXTRA)
        along(L + w.gap, true);
    else if (k == ITEM_EXTRA_2)
        along(L + w.gap, false);
    else if (k == ITEM_CHAMFER_SIGN || k == ITEM_DUAL_CHAMFER_SIGN)
        along((1 + 2 * static_cast<double>(SEPARATOR_FACTOR)) * L, false);
    else if (k == ITEM_ABOVE || k == ITEM_BELOW)
        stack(k == ITEM_ABOVE);
    else if (k == ITEM_UPPER_TOL || k == ITEM_UPPER_TOL_2)
        s.upper_length += L, s.upper_height = std::max(s.upper_height, H);
    else if (k == ITEM_LOWER_TOL || k == ITEM_LOWER_TOL_2)
        s.lower_length += L, s.lower_height = std::max(s.lower_height, H);
    else if (k == ITEM_NUMERATOR)
        w.r = i;
    else if (k == 402 || k == 404)
        s.sh2 = STACKED * H;
    else if (k == 403 || k == 405)
        s.sh2 += STACKED * H;
    else if (k == ITEM_DENOMINATOR)
        s.sl = L, s.sh = STACKED * w.rh() + STACKED * H;
    else if (k == 502 || k == 504)
        s.sh2 += STACKED * H, s.sl2 = L;
    else if (k == 503 || k == 505)
        s.sl2 = std::max(s.sl2, L), s.sh2 += STACKED * H;
}

// Adds the summed tolerances and fractions at the u end, both measured against hmax. With
// tolerance heights 2 and 2 and hmax 3.5, th is 5 and each side moves out by 0.75.
void close(Walk& w, int p)
{
    Part_Box_V4& b = w.box[p];
    Part_Sums& s = w.sums[p];
    if (s.upper_length > 0) {
        // The two tolerances sit one over the other, so the longer one sets the added length.
        const double t = s.upper_length > s.lower_length ? s.upper_length : s.lower_length;
        const double th = STACKED * (s.upper_height + s.lower_height);
        if (th > s.hmax) w.grow_across(p, (th - s.hmax) / 2);
        b.ur = b.ur + t * w.u;
        b.length += t;
    }
    if (s.sl > 0 || s.sl2 > 0) {
        s.sl += s.sl2;
        s.sh = std::max(s.sh, s.sh2);
        if (s.sh > s.hmax) w.grow_across(p, (s.sh - s.hmax) / 2);
        b.ur = b.ur + s.sl * w.u;
        b.length += s.sl;
    }
}

} // namespace

P2 text_direction_of(const std::vector<Text_Element_V4>& elements)
{
    // No elements means angle 0, which is the direction (1, 0).
    const double theta = elements.empty() ? 0.0 : elements.front().angle * PI_V4 / 180.0;
    return {std::cos(theta), std::sin(theta)};
}

void grow_part_boxes(const std::vector<Text_Element_V4>& elements, const std::vector<bool>* take,
                     double gap, bool chamfer_starts, P2 u, Part_Box_V4 parts[2])
{
    parts[0] = parts[1] = Part_Box_V4{};
    // u must be a unit vector, because lengths are multiplied by it directly.
    Walk w{elements, gap, chamfer_starts, u, left_normal(u), parts, {}, -1};
    for (size_t i = 0; i < elements.size(); ++i) {
        // The flags are looked up by element index, so take needs one for each element.
        if (take != nullptr && !(*take)[i]) continue;
        const int p = elements[i].part;
        if (!parts[p].started)
            start(w, static_cast<int>(i));
        else
            grow(w, static_cast<int>(i));
    }
    // A part that never started still has zero sums, so closing it leaves its empty box as it is.
    close(w, 0);
    close(w, 1);
}

int text_elements_v4(int position, std::vector<Text_Element_V4>* elements)
{
    int count = 0;
    int status = annotation_text_count_v4(position, &count);
    if (status != 0) return status - STEP_2;
    try {
        // A negative count becomes an empty list, and the loop below then does not run.
        elements->assign(static_cast<size_t>(std::max(count, 0)), Text_Element_V4{});
    } catch (const std::bad_alloc&) {
        return ANN_NO_MEMORY;
    }
    for (int n = 1; n <= count; ++n) {
        Ann_Text_V4 t;
        int group = 0;
        status = get_dim_text_v4(position, n, &t, &group);
        if (status != 0) return status - STEP_3;
        Text_Element_V4& e = (*elements)[static_cast<size_t>(n - 1)];
        e.kind = t.kind;
        // Any group but 1 falls to part 0, which keeps the part a valid index into the two boxes.
        e.part = group == 1 ? 1 : 0;
        e.length = t.sizes[0];
        e.height = t.sizes[1];
        e.centre = {t.position[0], t.position[1]};
        e.angle = t.sizes[4];
    }
    return ANN_OK;
}
