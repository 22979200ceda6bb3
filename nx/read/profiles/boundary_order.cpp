// A list of boundary curves put end to end: each curve followed by one whose end meets it, the
// list turned round when no curve meets the one before, the chain's free ends compared last.
#include <algorithm>
#include <new>
#include <vector>

#include "geometry/curves/curve_edit.h"
#include "maths/vecmath.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/profiles/profile_curves.h"
#include "nx/write/dimensions/curve_connection.h"
#include "runtime/messages.h"

// The traces of the ordering go straight into the progress file, and only with KWL_DEBUG.
#define ORDER_TRACE(...)                                                                           \
    (nx_reader_environment.debug ? write_raw_trace(__VA_ARGS__) : static_cast<void>(0))

namespace {

// The list being ordered, with each curve's ends (start, end) beside its gco id.
struct Chain {
    GCO_Data* slots;
    int* ids;
    int count;
    std::vector<double> ends; // 6 per position
    double limit;             // ends at most this far apart are joined
    double last_distance = 0; // of the pair measured last
};

// The least of the four end-to-end distances of the curves at positions a and b.
double smallest_end_gap(const Chain& c, int a, int b)
{
    const double* p = &c.ends[6 * static_cast<size_t>(a)];
    const double* q = &c.ends[6 * static_cast<size_t>(b)];
    return std::min(std::min(distance3(p, q), distance3(p, q + 3)),
                    std::min(distance3(p + 3, q), distance3(p + 3, q + 3)));
}

void swap_positions(Chain& c, int a, int b)
{
    std::swap(c.ids[a], c.ids[b]);
    std::swap_ranges(c.ends.begin() + 6 * a, c.ends.begin() + 6 * a + 6, c.ends.begin() + 6 * b);
}

// The first curve moved to the end.
void rotate_by_one(Chain& c)
{
    std::rotate(c.ids, c.ids + 1, c.ids + c.count);
    std::rotate(c.ends.begin(), c.ends.begin() + 6, c.ends.end());
}

enum Round_End : int {
    ROUND_CHAINED = 0, // every curve meets the one before
    ROUND_TURNED = 1,  // the list was turned round: another round may follow
    ROUND_FAILED = -1,
};

// After position j: a later curve that meets curve j brought to j + 1. False when there is none.
bool bring_next(Chain& c, int j)
{
    ORDER_TRACE("<INFO> - Boundary curves - checking non-cyclic\n");
    for (int k = j + 2; k < c.count; ++k) {
        const double gap = smallest_end_gap(c, j, k);
        if (gap > c.limit) continue;
        swap_positions(c, j + 1, k);
        c.last_distance = gap;
        ORDER_TRACE("<INFO> - Boundary curves %d and %d re-ordered\n", j + 2, k + 1);
        return true;
    }
    return false;
}

Round_End run_round(Chain& c, int round)
{
    for (int j = 0; j + 1 < c.count; ++j) {
        double distances[CURVE_END_PAIRS], first[3], last[3];
        int pair = 0;
        const int met = find_curve_connection(c.slots, c.ids, c.count, j, j + 1, distances,
                                              &c.last_distance, &pair, first, last);
        if (met == CURVE_CONNECTION_CROSSING) {
            ORDER_TRACE("<INFO> - Intersecting boundary curves - checking not completed\n");
            return ROUND_FAILED;
        }
        if (met != CURVE_CONNECTION_MEASURED) return ROUND_FAILED;
        if (c.last_distance <= c.limit) continue;
        if (j + 1 == c.count - 1) {
            ORDER_TRACE("<INFO> - Boundary curves checking not completed\n");
            return ROUND_FAILED;
        }
        if (bring_next(c, j)) continue;
        rotate_by_one(c);
        ORDER_TRACE("<INFO> - Boundary curves checking cycle loop %d\n", round + 1);
        return ROUND_TURNED;
    }
    return ROUND_CHAINED;
}

// The free ends of the chain: the first curve's end away from the second, the last curve's end
// away from the one before.
bool free_ends(Chain& c, double first[3], double last[3])
{
    double distances[CURVE_END_PAIRS], unused[3], gap = 0;
    int pair = 0;
    return find_curve_connection(c.slots, c.ids, c.count, 0, 1, distances, &gap, &pair, first,
                                 unused) == CURVE_CONNECTION_MEASURED &&
           find_curve_connection(c.slots, c.ids, c.count, c.count - 2, c.count - 1, distances, &gap,
                                 &pair, unused, last) == CURVE_CONNECTION_MEASURED;
}

// Step four: a chain whose free ends are apart is checked for its last and first curve
// crossing. 0 or -1.
int check_closing(Chain& c)
{
    double first[3], last[3];
    if (!free_ends(c, first, last)) return -1;
    if (distance3(first, last) <= c.limit) return 0;
    double distances[CURVE_END_PAIRS], gap = 0;
    int pair = 0;
    const int met = find_curve_connection(c.slots, c.ids, c.count, c.count - 1, 0, distances, &gap,
                                          &pair, nullptr, nullptr);
    if (met == CURVE_CONNECTION_CROSSING) {
        ORDER_TRACE(
            "<INFO> - Intersecting (first/last) boundary curves - checking not completed\n");
        return -1;
    }
    if (met != CURVE_CONNECTION_MEASURED) return -1;
    if (gap > c.limit) ORDER_TRACE("<FEAT> INFO -Contour not closed\n");
    return 0;
}

// Every curve's ends, by position. False after the error line of a curve that has none.
bool take_ends(Chain& c)
{
    c.ends.resize(6 * static_cast<size_t>(c.count));
    for (int k = 0; k < c.count; ++k)
        if (curve_end_points(c.slots, c.ids[k], &c.ends[6 * static_cast<size_t>(k)]) != 0) {
            print_error_message("Error - no end points for curve (gco id %d)\n", c.ids[k]);
            return false;
        }
    return true;
}

} // namespace

int order_boundary_curves(GCO_Data* slots, int* ids, int count)
{
    if (ids == nullptr || count <= 0) {
        write_raw_trace("<DIM_INFO> - Error - No curves in xhatch boundary\n");
        return -1;
    }
    std::vector<int> original;
    Chain c{slots, ids, count, {}, curve_joint_limit()};
    try {
        original.assign(ids, ids + count);
        if (count > 2) c.ends.reserve(6 * static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        write_raw_trace("<DIM_INFO> - Error - malloc failure on 'orig_curves'\n");
        return -1;
    }
    if (count <= 2) return 0;
    if (slots == nullptr) {
        print_error_message("Error - no gco block for the boundary curves\n");
        return -1;
    }
    if (!take_ends(c)) return -1;
    // The first round always runs; another only while the pair measured last is apart.
    Round_End end = ROUND_TURNED;
    for (int round = 0; round < count - 2 && end == ROUND_TURNED; ++round) {
        end = run_round(c, round);
        if (end == ROUND_FAILED) return -1;
    }
    if (end == ROUND_CHAINED) return check_closing(c);
    std::copy(original.begin(), original.end(), ids);
    return -1;
}
