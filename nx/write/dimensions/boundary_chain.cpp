// The boundary chain: neighbours measured with find_curve_connection, a later curve brought up
// to meet the one before, the list turned round when none does.
#include "nx/write/dimensions/boundary_chain.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <vector>

#include "geometry/curves/curve_edit.h"
#include "maths/vecmath.h"
#include "nx/write/dimensions/curve_connection.h"
#include "runtime/messages.h"

namespace {

constexpr int ENDS_PER_CURVE = 6; // start, then end

// The list being ordered, with each curve's ends beside its gco id.
struct Chain {
    GCO_Data* slots;
    int* ids;
    int count;
    const Boundary_Chain_Options& options;
    std::vector<double> ends;
    double limit;             // ends at most this far apart are joined
    double last_distance = 0; // of the pair measured last
};

void trace(const Chain& c, const char* format, ...) QUILLON_PRINTF(2, 3);
void trace(const Chain& c, const char* format, ...)
{
    if (c.options.trace == nullptr) return;
    char line[256];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    c.options.trace(line);
}

const double* ends_at(const Chain& c, int position)
{
    return &c.ends[ENDS_PER_CURVE * static_cast<size_t>(position)];
}

// The least of the four end-to-end distances of the curves at positions a and b.
double smallest_end_gap(const Chain& c, int a, int b)
{
    const double* p = ends_at(c, a);
    const double* q = ends_at(c, b);
    return std::min(std::min(distance3(p, q), distance3(p, q + 3)),
                    std::min(distance3(p + 3, q), distance3(p + 3, q + 3)));
}

void swap_positions(Chain& c, int a, int b)
{
    std::swap(c.ids[a], c.ids[b]);
    if (c.options.tags != nullptr) std::swap(c.options.tags[a], c.options.tags[b]);
    std::swap_ranges(c.ends.begin() + ENDS_PER_CURVE * a, c.ends.begin() + ENDS_PER_CURVE * (a + 1),
                     c.ends.begin() + ENDS_PER_CURVE * b);
}

// The first curve moved to the end.
void rotate_by_one(Chain& c)
{
    std::rotate(c.ids, c.ids + 1, c.ids + c.count);
    if (c.options.tags != nullptr)
        std::rotate(c.options.tags, c.options.tags + 1, c.options.tags + c.count);
    std::rotate(c.ends.begin(), c.ends.begin() + ENDS_PER_CURVE, c.ends.end());
}

enum Round_End : int {
    ROUND_CHAINED = 0, // every curve meets the one before
    ROUND_TURNED = 1,  // the list was turned round: another round may follow
    ROUND_FAILED = -1,
};

// After position j: a later curve that meets curve j brought to j + 1. False when there is none.
bool bring_next(Chain& c, int j)
{
    trace(c, "<INFO> - Boundary curves - checking non-cyclic\n");
    for (int k = j + 2; k < c.count; ++k) {
        const double gap = smallest_end_gap(c, j, k);
        if (gap > c.limit) continue;
        swap_positions(c, j + 1, k);
        c.last_distance = gap;
        const int base = c.options.positions_from_one ? 1 : 0;
        trace(c, "<INFO> - Boundary curves %d and %d re-ordered\n", j + 1 + base, k + base);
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
            trace(c, "<INFO> - Intersecting boundary curves - checking not completed\n");
            return ROUND_FAILED;
        }
        if (met != CURVE_CONNECTION_MEASURED) return ROUND_FAILED;
        if (c.last_distance <= c.limit) continue;
        if (j + 1 == c.count - 1) {
            trace(c, "<INFO> - Boundary curves checking not completed\n");
            return ROUND_FAILED;
        }
        if (bring_next(c, j)) continue;
        rotate_by_one(c);
        trace(c, "<INFO> - Boundary curves checking cycle loop %d\n", round + 1);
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

// A chain whose free ends are apart is checked for its last and first curve crossing.
int check_closing(Chain& c, double first[3], double last[3])
{
    if (!free_ends(c, first, last)) return BOUNDARY_CHAIN_FAILED;
    if (distance3(first, last) <= c.limit) return BOUNDARY_CHAIN_CLOSED;
    double distances[CURVE_END_PAIRS], gap = 0;
    int pair = 0;
    const int met = find_curve_connection(c.slots, c.ids, c.count, c.count - 1, 0, distances, &gap,
                                          &pair, nullptr, nullptr);
    if (met == CURVE_CONNECTION_CROSSING) {
        trace(c, "<INFO> - Intersecting (first/last) boundary curves - checking not completed\n");
        return BOUNDARY_CHAIN_FAILED;
    }
    if (met != CURVE_CONNECTION_MEASURED) return BOUNDARY_CHAIN_FAILED;
    return gap > c.limit ? BOUNDARY_CHAIN_OPEN : BOUNDARY_CHAIN_CLOSED;
}

// Every curve's ends, by position. False after the error line of a curve that has none.
bool take_ends(Chain& c)
{
    c.ends.resize(ENDS_PER_CURVE * static_cast<size_t>(c.count));
    for (int k = 0; k < c.count; ++k)
        if (curve_end_points(c.slots, c.ids[k], &c.ends[ENDS_PER_CURVE * static_cast<size_t>(k)]) !=
            0) {
            print_error_message("Error - no end points for curve (gco id %d)\n", c.ids[k]);
            return false;
        }
    return true;
}

} // namespace

int chain_boundary_curves(GCO_Data* slots, int* ids, int count,
                          const Boundary_Chain_Options& options, double first[3], double last[3])
{
    if (slots == nullptr) {
        print_error_message("Error - no gco block for the boundary curves\n");
        return BOUNDARY_CHAIN_FAILED;
    }
    if (ids == nullptr || count < 3 || first == nullptr || last == nullptr) {
        print_error_message("Error - no chain of %d boundary curves to build\n", count);
        return BOUNDARY_CHAIN_FAILED;
    }
    Chain c{slots, ids, count, options, {}, curve_joint_limit()};
    std::vector<int> original_ids;
    std::vector<tag_t> original_tags;
    try {
        original_ids.assign(ids, ids + count);
        if (options.tags != nullptr) original_tags.assign(options.tags, options.tags + count);
        c.ends.reserve(ENDS_PER_CURVE * static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return BOUNDARY_CHAIN_NO_MEMORY;
    }
    if (!take_ends(c)) return BOUNDARY_CHAIN_FAILED;
    // The first round always runs; another only while the list was turned round.
    Round_End end = ROUND_TURNED;
    for (int round = 0; round < count - 2 && end == ROUND_TURNED; ++round) {
        end = run_round(c, round);
        if (end == ROUND_FAILED) return BOUNDARY_CHAIN_FAILED;
    }
    if (end == ROUND_CHAINED) return check_closing(c, first, last);
    std::copy(original_ids.begin(), original_ids.end(), ids);
    if (options.tags != nullptr)
        std::copy(original_tags.begin(), original_tags.end(), options.tags);
    return BOUNDARY_CHAIN_NOT_COMPLETED;
}
