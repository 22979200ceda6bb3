/*
 * Reorders a profile's loops through a start index for each loop, building new lists and swapping
 * them in at the end.
 */
#include "nx/read/profiles/loop_order.h"

#include <cstddef>
#include <utility>

int outer_loop_first(std::vector<int>* curves, std::vector<int>* counts,
                     const std::vector<bool>& outer)
{
    const size_t n = counts->size();
    int outers = 0;
    size_t first = 0;
    for (size_t k = 0; k < n && k < outer.size(); ++k)
        if (outer[k] && outers++ == 0) first = k;
    // With no outer loop, several, or one already in front, both lists stay exactly as given.
    if (outers != 1 || first == 0) return outers;
    auto count_of = [&](size_t k) {
        return (*counts)[k] > 0 ? static_cast<size_t>((*counts)[k]) : 0;
    };
    // Counts {4, 3, 2} give starts {0, 4, 7}; with the third loop outer, curves 7-8 come first and
    // the counts become {2, 4, 3}.
    std::vector<size_t> starts(n, 0);
    for (size_t k = 1; k < n; ++k) starts[k] = starts[k - 1] + count_of(k - 1);
    // A count that runs past the curves is cut there rather than read beyond them.
    std::vector<int> ordered, ordered_counts;
    auto take = [&](size_t k) {
        int taken = 0;
        for (size_t i = starts[k]; i < starts[k] + count_of(k) && i < curves->size(); ++i) {
            ordered.push_back((*curves)[i]);
            ++taken;
        }
        ordered_counts.push_back(taken);
    };
    take(first);
    for (size_t k = 0; k < n; ++k)
        if (k != first) take(k);
    *curves = std::move(ordered);
    *counts = std::move(ordered_counts);
    return outers;
}
