// A closed regular polygon of line strings about the origin in a block of its own, its sides
// listed in a fixed shuffled order: the boundary the curve-ordering benchmarks put back in order.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bench/support/gco_slots.h"
#include "nx/read/wireframe.h"

namespace bench_support {

struct Shuffled_Polygon {
    GCO_Block block{nullptr, 0, 0, -1};
    std::vector<int> shuffled; // the sides' gco ids
};

// Sides from corner k to corner k + 1 of the n corners on the circle of the radius.
inline void make_shuffled_polygon(Shuffled_Polygon& p, int n, double radius)
{
    const double step = 8 * std::atan(1.0) / n;
    for (int k = 0; k < n; ++k) {
        const double a[3] = {radius * std::cos(k * step), radius * std::sin(k * step), 0};
        const double b[3] = {radius * std::cos((k + 1) * step), radius * std::sin((k + 1) * step),
                             0};
        void* record = nullptr;
        dr_ug_line(a, b, &record);
        p.shuffled.push_back(put_slot(p.block, GCO_STRING, record));
    }
    std::mt19937 random(117);
    std::shuffle(p.shuffled.begin(), p.shuffled.end(), random);
}

} // namespace bench_support
