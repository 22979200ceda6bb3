#include "catia4/write/conversion/facetted_solids/inner_ring_loops.h"

#include <algorithm>
#include <cmath>

#include "catia4/write/conversion/facetted_solids/inner_ring.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "geometry/facets/base_surface/uv_segments.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

// A ray within this much of its start meets nothing.
constexpr double RAY_START = 1e-4;
// Offset rays meeting a segment within this many offsets keep a third of the way there.
constexpr double OPPOSITE_REACH = 2.5;
// Neighbour rays crossing below this parameter are cut to 0.75 of it, unless both cross at two
// offsets or more.
constexpr double NEIGHBOUR_REACH = 1.05;
constexpr double NEIGHBOUR_FAR = 2.0;
constexpr double NEIGHBOUR_CUT = 0.75;
constexpr double QUARTER = 0.25;

Vec2 at(const double* p, int k)
{
    return Vec2{p[2 * k], p[2 * k + 1]};
}

Vec2 ray(const Ring_State& s, int k)
{
    return Vec2{s.r[2 * k] - s.b[2 * k], s.r[2 * k + 1] - s.b[2 * k + 1]};
}

int next_in(const Ring_Loop& l, int k)
{
    return k + 1 < l.first + l.count ? k + 1 : l.first;
}

// The ray from boundary point k through its ring point against segment p -> q: its parameter when
// it meets the segment within it.
bool ray_meets(const Ring_State& s, int k, Vec2 p, Vec2 q, double* t)
{
    double t2 = 0.0;
    Vec2 x;
    if (intersect_lines_2d(at(s.b, k), ray(s, k), p, Vec2{q.x - p.x, q.y - p.y}, t, &t2, &x) != 1)
        return false;
    return t2 >= 0.0 && t2 <= 1.0;
}

void limit_offsets_by_opposite_segments(Ring_State& s, const Ring_Loop& l)
{
    for (int k = l.first; k < l.first + l.count; ++k)
        for (int j = l.first; j < l.first + l.count; ++j) {
            const int n = next_in(l, j);
            if (j == k || n == k) continue;
            double p = 0.0;
            if (!ray_meets(s, k, at(s.b, j), at(s.b, n), &p)) continue;
            if (!(p > RAY_START && p <= OPPOSITE_REACH)) continue;
            for (int m : {k, j, n}) s.kept[m] = std::min(s.kept[m], p / 3.0);
        }
    // The ring is still the first offset: each point goes to its kept fraction of it.
    for (int k = l.first; k < l.first + l.count; ++k)
        if (s.kept[k] < 1.0)
            for (int c = 0; c < 2; ++c)
                s.r[2 * k + c] = s.b[2 * k + c] + s.kept[k] * (s.r[2 * k + c] - s.b[2 * k + c]);
}

void limit_crossing_pair(Ring_State& s, int a, int b)
{
    double ta = 0.0, tb = 0.0;
    Vec2 x;
    if (intersect_lines_2d(at(s.b, a), ray(s, a), at(s.b, b), ray(s, b), &ta, &tb, &x) != 1) return;
    if (std::fabs(ta) >= NEIGHBOUR_FAR && std::fabs(tb) >= NEIGHBOUR_FAR) return;
    if (ta > 0.0 && ta < NEIGHBOUR_REACH) pull_ring_point(s, a, NEIGHBOUR_CUT * ta);
    if (tb > 0.0 && tb < NEIGHBOUR_REACH) pull_ring_point(s, b, NEIGHBOUR_CUT * tb);
}

void limit_crossing_neighbour_offsets(Ring_State& s, const Ring_Loop& l)
{
    const int last = l.first + l.count - 1;
    limit_crossing_pair(s, last, l.first);
    for (int k = l.first; k < last; ++k) limit_crossing_pair(s, k, k + 1);
}

// Whether a segment of the ring of `second` crosses a boundary segment of `first`: both ends of
// every such ring segment pulled to a quarter.
bool pull_crossing_round(Ring_State& s, const Ring_Loop& first, const Ring_Loop& second)
{
    bool any = false;
    for (int k = second.first; k < second.first + second.count; ++k) {
        const int kn = next_in(second, k);
        for (int j = first.first; j < first.first + first.count; ++j) {
            double a = 0.0, c = 0.0;
            int sign = 0;
            if (intersect_segments_2d(s.r + 2 * k, s.r + 2 * kn, s.b + 2 * j,
                                      s.b + 2 * next_in(first, j), &a, &c, &sign) != 0 ||
                a < 0.0 || a > 1.0 || c < 0.0 || c > 1.0)
                continue;
            pull_ring_point(s, k, QUARTER);
            pull_ring_point(s, kn, QUARTER);
            any = true;
            break;
        }
    }
    return any;
}

void pull_offsets_crossing_other_loop(Ring_State& s, const Ring_Loop& first,
                                      const Ring_Loop& second)
{
    for (int round = 0; round < INNER_RING_SEPARATE_ROUNDS; ++round)
        if (!pull_crossing_round(s, first, second)) return;
}

// Every ring point of `first` kept short of the segments of `second` (its boundary, or its ring
// when of_ring): a hit at ray parameter p below `reach` puts the ring point at p / reach.
void limit_offsets_by(Ring_State& s, const Ring_Loop& first, const Ring_Loop& second, bool of_ring,
                      double reach)
{
    const double* seg = of_ring ? s.r : s.b;
    for (int k = first.first; k < first.first + first.count; ++k) {
        double best = reach + 0.01;
        for (int j = second.first; j < second.first + second.count; ++j) {
            double p = 0.0;
            // Behind its start a ray meets nothing of the face.
            if (ray_meets(s, k, at(seg, j), at(seg, next_in(second, j)), &p) && p > 0.0 && p < best)
                best = p;
        }
        if (best < reach) pull_ring_point(s, k, best / reach);
    }
}

} // namespace

void pull_ring_point(Ring_State& s, int k, double f)
{
    for (int c = 0; c < 2; ++c)
        s.r[2 * k + c] = s.b[2 * k + c] + f * (s.r[2 * k + c] - s.b[2 * k + c]);
    s.kept[k] *= f;
}

int remove_inner_loop_self_intersections(const double* b, double* r, double* k, int n)
{
    Ring_State s{b, r, k, {}};
    auto pull = [&](int from, int to) {
        for (int m = from; m <= to; ++m) pull_ring_point(s, m, QUARTER);
    };
    for (int round = 0; round < INNER_RING_UNTANGLE_ROUNDS; ++round) {
        int a = 0, c = 0;
        if (find_polygon_self_intersection(r, n, &a, &c) == 0) return 0;
        if (c - a > 4 && a + n - c > 4) {
            pull(0, n - 1);
        } else if (c - a > 4) {
            pull(0, std::min(a + 1, n - 1));
            pull(c, n - 1);
        } else {
            pull(a, c);
            pull_ring_point(s, c + 1 < n ? c + 1 : 0, QUARTER);
        }
    }
    print_error_message("  Failure to create inner boundary which does not self-intersect\n");
    return -1;
}

int clean_inner_loop(Ring_State& s, const Ring_Loop& l)
{
    int a = 0, c = 0;
    if (find_polygon_self_intersection(s.b + 2 * l.first, l.count, &a, &c) != 0) {
        print_error_message("  Error = outer boundary self intersection\n");
        return -1;
    }
    limit_offsets_by_opposite_segments(s, l);
    limit_crossing_neighbour_offsets(s, l);
    return remove_inner_loop_self_intersections(s.b + 2 * l.first, s.r + 2 * l.first,
                                                s.kept + l.first, l.count);
}

void separate_inner_loops(Ring_State& s)
{
    const int n = static_cast<int>(s.loops.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const Ring_Loop &L1 = s.loops[i], &L2 = s.loops[j];
            pull_offsets_crossing_other_loop(s, L1, L2);
            pull_offsets_crossing_other_loop(s, L2, L1);
            limit_offsets_by(s, L1, L2, false, 3.0);
            limit_offsets_by(s, L2, L1, false, 3.0);
            limit_offsets_by(s, L1, L2, true, 2.0);
            limit_offsets_by(s, L2, L1, true, 2.0);
        }
}
