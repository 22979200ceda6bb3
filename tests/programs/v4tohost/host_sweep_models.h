// What the v4tohost sweep tests build their V4 models from: line elements, closed polygons of
// them, a primitive's fields as doubles at their offsets, and a history solid of one primitive.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/support/catia4/catia4_model_builder.h"

namespace host_sweep_models {

// Secondary types of the contour primitives and the V4 line element.
enum Sweep_Stype { PRISM_STYPE = 4, VASE_STYPE = 10 };
constexpr int LINE_TYPE = 2;

using Point = std::vector<double>;

// A line element from p to q (direction and start in sub-record 2, its length in 3); its entry.
inline uint32_t add_line(Catia4Builder& b, const Point& p, const Point& q)
{
    const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const uint32_t n = catia4_add_element(
        b, catia4_typed_entry(LINE_TYPE),
        {{3, model_doubles({0, l}, b.flavour)},
         {2, model_doubles({d[0] / l, d[1] / l, d[2] / l, p[0], p[1], p[2]}, b.flavour)}});
    return catia4_entry_of(b, n);
}

inline std::vector<uint32_t> closed_polygon(Catia4Builder& b, const std::vector<Point>& points)
{
    std::vector<uint32_t> lines;
    for (size_t i = 0; i < points.size(); ++i)
        lines.push_back(add_line(b, points[i], points[(i + 1) % points.size()]));
    return lines;
}

inline Bytes doubles_at(size_t size, const std::vector<std::pair<size_t, Point>>& fields,
                        Catia4Flavour f)
{
    Bytes bytes(size, 0);
    for (const auto& [at, values] : fields)
        for (size_t k = 0; k < values.size(); ++k)
            put_model_double(bytes, at + 8 * k, values[k], f);
    return bytes;
}

inline void add_solid(Catia4Builder& b, uint32_t primitive, const char* ident)
{
    Catia4HistorySolid solid;
    solid.items = {1};
    solid.operand_entries = {catia4_entry_of(b, primitive)};
    solid.ident = ident;
    catia4_add_history_solid(b, solid);
}

} // namespace host_sweep_models
