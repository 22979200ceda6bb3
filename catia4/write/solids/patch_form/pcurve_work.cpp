/*
 * Manages the arrays of a working (u, v) curve and carries its points from surface parameters into
 * patch-index space, where whole numbers are patch boundaries. Points, weights and knots grow and
 * shrink together, so their counts stay consistent with the degree. The breakpoint lists serve
 * both the table of one entry per patch boundary and the piecewise linear map of the points. Only
 * the table building checks the lists, so it has to succeed before they are used for mapping.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/write/solids/patch_form/edge_pcurve_steps.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

// A breakpoint's patch-index value matches a whole number within this.
constexpr double INDEX_MATCH = 1e-4;
// A surface has at most as many patches as a control net has columns.
constexpr double MOST_PATCHES = 32767.0;

// The caller's pointer is replaced only on success. A count of zero still asks for one element, so
// a null result can be read as failure.
template <typename T>
bool grow_array(T** array, size_t count)
{
    T* grown = static_cast<T*>(gco_realloc(*array, sizeof(T) * (count > 0 ? count : 1)));
    if (grown == nullptr) return false;
    *array = grown;
    return true;
}

// Both lists of at least two entries and non-decreasing (a zero-width
// interval is allowed; NaN is not), spanning one patch or more.
bool usable_lists(const Breakpoint_Lists& lists)
{
    if (lists.count < 2 || lists.values == nullptr || lists.index == nullptr) return false;
    for (int i = 1; i < lists.count; ++i)
        if (!(lists.values[i] >= lists.values[i - 1]) || !(lists.index[i] >= lists.index[i - 1]))
            return false;
    const double last = lists.index[lists.count - 1];
    // The upper bound also keeps the later conversion to int and the table sizes within reason.
    return last >= 1.0 && last <= MOST_PATCHES;
}

// Lower end of the interval of list that holds x, by bisection.
int bracketing_interval(const double* list, int count, double x)
{
    // An x equal to a breakpoint falls in the interval below it, and an x outside the list gets
    // the first or last interval. The list needs two entries for lo + 1 to exist.
    int lo = 0, hi = count - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (x <= list[mid])
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

double map_value(const Breakpoint_Lists& lists, double x)
{
    const int lo = bracketing_interval(lists.values, lists.count, x), hi = lo + 1;
    const double width = lists.values[hi] - lists.values[lo];
    // A zero-width interval would divide by zero; its lower index stands for the whole interval.
    if (!(width != 0.0)) return lists.index[lo];
    // Values beyond the ends are extrapolated, not clamped: with values 0, 10, 30 and indices 0,
    // 1, 2, x = 15 gives 1.25 and x = 36 gives 2.3.
    return lists.index[lo] + (x - lists.values[lo]) / width * (lists.index[hi] - lists.index[lo]);
}

} // namespace

bool grow_pcurve_work(Pcurve_Work* c, int points)
{
    // Room is added to the capacity, not to the points in use. The knots get d more places because
    // n points need n + d - 1 of them.
    const size_t room = static_cast<size_t>(c->capacity) + (points > 0 ? points : 0);
    if (!grow_array(&c->pts, 2 * room) || !grow_array(&c->w, room) ||
        !grow_array(&c->knots, room + (c->d > 0 ? c->d : 1)))
        return false;
    // Set only after all three arrays have grown; after a partial failure the old, smaller
    // capacity still holds for each.
    c->capacity = static_cast<int>(room);
    return true;
}

void free_pcurve_work(Pcurve_Work* c)
{
    std::free(c->pts);
    std::free(c->w);
    std::free(c->knots);
    *c = Pcurve_Work{};
}

void remove_pcurve_work_points(Pcurve_Work* c, int first, int junction)
{
    // Each junction owns d equal stored knots starting at junction * d. For d = 3 and n = 7,
    // removing junction 1 with first = 1 keeps points 0, 4, 5, 6 and knots 0 to 2 and 6 to 8. The
    // caller must ensure first + d <= n, or the byte counts wrap around.
    const int d = c->d, n = c->n, nk = n + d - 1, k0 = junction * d;
    std::memmove(c->pts + 2 * first, c->pts + 2 * (first + d),
                 sizeof(double) * 2 * (n - first - d));
    std::memmove(c->w + first, c->w + first + d, sizeof(double) * (n - first - d));
    std::memmove(c->knots + k0, c->knots + k0 + d, sizeof(double) * (nk - k0 - d));
    c->n -= d;
}

bool build_breakpoint_table(const Breakpoint_Lists& lists, char direction, Breakpoint_Table* table)
{
    if (!usable_lists(lists)) {
        print_error_message("Error: Invalid %c breakpoint list for fix edge\n", direction);
        return false;
    }
    const int m = lists.count, patches = static_cast<int>(std::trunc(lists.index[m - 1]));
    table->patches = patches;
    table->param.assign(patches + 1, 0.0);
    table->index.assign(patches + 1, 0.0);
    table->param[0] = lists.values[0];
    table->index[0] = lists.index[0];
    // The lists may hold entries between whole indices: for 0, 0.5, 1, 2 boundary 1 takes entry 2.
    // The search resumes at the last match because the indices never decrease.
    for (int i = 1, from = 1; i < patches; ++i) {
        int found = from;
        for (int j = from; j < m; ++j)
            if (std::fabs(lists.index[j] - i) < INDEX_MATCH) {
                found = j;
                break;
            }
        table->param[i] = lists.values[found];
        table->index[i] = lists.index[found];
        from = found;
    }
    table->param[patches] = lists.values[m - 1];
    table->index[patches] = lists.index[m - 1];
    return true;
}

void map_pcurve_to_patch_space(double* pts, int n, const Breakpoint_Lists& u,
                               const Breakpoint_Lists& v)
{
    // The points are overwritten, so a second call would map them twice.
    for (int i = 0; i < n; ++i) {
        pts[2 * i] = map_value(u, pts[2 * i]);
        pts[2 * i + 1] = map_value(v, pts[2 * i + 1]);
    }
}
