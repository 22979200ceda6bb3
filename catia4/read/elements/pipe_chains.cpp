// Chains of pipe path curves.
#include "catia4/read/elements/pipe_chains.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "catia4/read/elements/contours/conic_pcurves.h"
#include "catia4/read/elements/contours/contour_edits.h"
#include "catia4/read/elements/contours/contour_order.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double CHAIN_TOLERANCE_MM = 0.001;
constexpr int CHAIN_DEBUG = 30;
enum End { START = 0, END = 1 };

// What an end of a curve is linked to: a curve and its end, or nothing (-1).
struct Link {
    int curve = -1;
    int end = START;
};

struct Chain_State {
    std::vector<double> points; // start and end (6 doubles) per curve
    std::vector<Link> links;    // 2 per curve
    std::vector<bool> used;
};

double squared(const double* a, const double* b)
{
    const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

int end_points(GCO_Data* slots, int id, double out[6])
{
    static const double params[2] = {0.0, 1.0};
    return eval_curve_pts(slots, id, 2, params, 1, out);
}

// The ends of the curves by cells of twice the tolerance: two ends within
// the tolerance lie in the same or in neighbouring cells, whatever the
// rounding of their cells. An end whose cell cannot be named (not finite, or
// beyond 2^52 cells) is kept aside and compared with every other end.
class End_Cells {
public:
    End_Cells(const std::vector<double>& points, int n, double tol)
        : points_(points), cell_(2.0 * tol)
    {
        for (int k = 0; k < 2 * n; ++k) {
            Key key{};
            if (key_of(&points_[3 * k], &key))
                cells_[key].push_back(k);
            else
                aside_.push_back(k);
        }
    }

    // The curves after s with an end that may lie within the tolerance of an
    // end of s, in ascending order; ends of retired curves are dropped.
    void candidates(int s, const std::vector<bool>& retired, std::vector<int>* out)
    {
        out->clear();
        for (int es = START; es <= END; ++es) {
            Key key{};
            if (!key_of(&points_[6 * s + 3 * es], &key)) {
                all_after(s, retired, out);
                break;
            }
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dz = -1; dz <= 1; ++dz)
                        collect(Key{key[0] + dx, key[1] + dy, key[2] + dz}, s, retired, out);
        }
        collect_from(&aside_, s, retired, out);
        std::sort(out->begin(), out->end());
        out->erase(std::unique(out->begin(), out->end()), out->end());
    }

private:
    using Key = std::array<long long, 3>;
    // The three cell numbers mixed (the finaliser of splitmix64), so that the
    // cells of a path spread over the buckets.
    struct Key_Hash {
        static uint64_t mix(uint64_t x)
        {
            x ^= x >> 30;
            x *= 0xbf58476d1ce4e5b9ULL;
            x ^= x >> 27;
            x *= 0x94d049bb133111ebULL;
            return x ^ (x >> 31);
        }
        size_t operator()(const Key& k) const
        {
            uint64_t h = mix(static_cast<uint64_t>(k[0]));
            h = mix(h ^ static_cast<uint64_t>(k[1]));
            return static_cast<size_t>(mix(h ^ static_cast<uint64_t>(k[2])));
        }
    };

    bool key_of(const double* p, Key* key) const
    {
        constexpr double MOST_CELLS = 4503599627370496.0; // 2^52
        if (!(cell_ > 0.0) || !std::isfinite(cell_)) return false;
        for (int q = 0; q < 3; ++q) {
            const double c = std::floor(p[q] / cell_);
            if (!(std::fabs(c) < MOST_CELLS)) return false;
            (*key)[q] = static_cast<long long>(c);
        }
        return true;
    }

    void collect(const Key& key, int s, const std::vector<bool>& retired, std::vector<int>* out)
    {
        const auto cell = cells_.find(key);
        if (cell != cells_.end()) collect_from(&cell->second, s, retired, out);
    }

    // The curves of the ends after s, the retired ones' ends removed on the way.
    static void collect_from(std::vector<int>* ends, int s, const std::vector<bool>& retired,
                             std::vector<int>* out)
    {
        for (size_t i = 0; i < ends->size();) {
            const int curve = (*ends)[i] / 2;
            if (retired[curve]) {
                (*ends)[i] = ends->back();
                ends->pop_back();
                continue;
            }
            if (curve > s) out->push_back(curve);
            ++i;
        }
    }

    void all_after(int s, const std::vector<bool>& retired, std::vector<int>* out) const
    {
        const int n = static_cast<int>(points_.size() / 6);
        for (int p = s + 1; p < n; ++p)
            if (!retired[p]) out->push_back(p);
    }

    const std::vector<double>& points_;
    double cell_;
    std::unordered_map<Key, std::vector<int>, Key_Hash> cells_;
    std::vector<int> aside_;
};

// Links the ends of every pair of curves that meet within the tolerance: the
// pairs in order (s, then p after it), each end of s linked to the first end
// of p within the tolerance while it is free; a curve whose ends are both
// linked takes no more links. Only the curves with an end near one of s's
// are looked at.
void link_ends(Chain_State& c, int n, double tol)
{
    auto free_end = [&](int k) { return c.links[2 * k].curve < 0 || c.links[2 * k + 1].curve < 0; };
    std::vector<bool> retired(static_cast<size_t>(n));
    End_Cells cells(c.points, n, tol);
    std::vector<int> near;
    for (int s = 0; s < n; ++s) {
        if (!free_end(s)) continue;
        cells.candidates(s, retired, &near);
        for (int p : near) {
            if (!free_end(s)) break;
            if (!free_end(p)) continue;
            for (int es = START; es <= END; ++es)
                for (int ep = START; ep <= END; ++ep) {
                    Link& own = c.links[2 * s + es];
                    const double d = squared(&c.points[6 * s + 3 * es], &c.points[6 * p + 3 * ep]);
                    if (own.curve >= 0 || !(d < tol * tol)) continue;
                    own = Link{p, ep};
                    c.links[2 * p + ep] = Link{s, es};
                }
            if (!free_end(p)) retired[p] = true;
        }
        retired[s] = true; // s is never a p again: later pairs start after it
    }
}

// The curves that open the chains: the first unused one with exactly one free
// end; the first unused one when every one left lies in a ring. The links no
// longer change and curves only become used, so both searches move forward.
class Openings {
public:
    Openings(const Chain_State& c, int n) : c_(c), n_(n)
    {
        for (int k = 0; k < n; ++k)
            if ((c.links[2 * k].curve < 0) != (c.links[2 * k + 1].curve < 0))
                one_free_.push_back(k);
    }

    int next()
    {
        while (one_ < one_free_.size() && c_.used[one_free_[one_]]) ++one_;
        if (one_ < one_free_.size()) return one_free_[one_];
        while (any_ < n_ && c_.used[any_]) ++any_;
        return any_ < n_ ? any_ : -1;
    }

private:
    const Chain_State& c_;
    int n_;
    std::vector<int> one_free_;
    size_t one_ = 0;
    int any_ = 0;
};

void debug_links(const Chain_State& c, const std::vector<int>& curves)
{
    const int n = static_cast<int>(curves.size());
    for (int k = 0; k < n; ++k) {
        const double* p = &c.points[6 * k];
        print_screen_message("%d %g %g %g %g %g %g\n", curves[k], p[0], p[1], p[2], p[3], p[4],
                             p[5]);
    }
    for (int k = 0; k < n; ++k)
        print_screen_message("%d %d %d %d\n", c.links[2 * k].curve, c.links[2 * k].end,
                             c.links[2 * k + 1].curve, c.links[2 * k + 1].end);
}

} // namespace

int chain_pipe_curves(GCO_Data* slots, const std::vector<int>& curves,
                      std::vector<std::vector<int>>* chains)
{
    const int n = static_cast<int>(curves.size());
    const double tol = CHAIN_TOLERANCE_MM / units_factor;
    Chain_State c{std::vector<double>(6 * n), std::vector<Link>(2 * n), std::vector<bool>(n)};
    for (int k = 0; k < n; ++k)
        if (end_points(slots, curves[k], &c.points[6 * k]) != 0) return -1;
    link_ends(c, n, tol);
    if (debug_level == CHAIN_DEBUG) debug_links(c, curves);
    int placed = 0;
    Openings openings(c, n);
    while (placed < n) {
        int k = openings.next();
        // Opened at its free end: a free end run backwards makes the curve reversed.
        bool forward = c.links[2 * k].curve < 0 || c.links[2 * k + 1].curve >= 0;
        std::vector<int> chain;
        while (k >= 0 && !c.used[k]) {
            c.used[k] = true;
            if (!forward) reverse_curve(&slots[curves[k]]);
            chain.push_back(curves[k]);
            ++placed;
            const Link next = c.links[2 * k + (forward ? END : START)];
            if (next.curve < 0 || c.used[next.curve]) break;
            // It runs forward when its start is linked back to the curve before.
            forward = c.links[2 * next.curve + START].curve == k;
            k = next.curve;
        }
        if (debug_level == CHAIN_DEBUG)
            print_screen_message("chain of %d curves\n", static_cast<int>(chain.size()));
        chains->push_back(chain);
        if (placed < n) print_warn_message("Warn: Gap found in segment center curves > %g\n", tol);
    }
    return 0;
}

int build_pipe_path_gco(GCO_Data* slots, int* ids, int n, int closed, const Transform4x3& first,
                        const Transform4x3& second)
{
    for (int k = 0; k < n; ++k) {
        GCO_Data* s = &slots[ids[k]];
        if (conic_to_pcurve_in_place(s) != 0) return -1;
        if (s->header && s->header->entity_type == GCO_STRING) util_line_string_to_pcurve(s);
    }
    for (int k = 0; k < n; ++k)
        if (rotate_curve(first, &slots[ids[k]]) != 0) return -1;
    for (int k = 0; k < n; ++k)
        if (rotate_curve(second, &slots[ids[k]]) != 0) return -1;
    std::vector<double> ends(6 * static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        if (end_points(slots, ids[k], &ends[6 * k]) != 0) return -1;
    if (n > 1) {
        std::vector<int> signs(n, 1);
        util_order_contour_curves(ends.data(), ids, n, signs.data());
        for (int k = 0; k < n; ++k)
            if (signs[k] < 0) {
                util_reverse_curve(&slots[ids[k]]);
                for (int q = 0; q < 3; ++q) std::swap(ends[6 * k + q], ends[6 * k + 3 + q]);
            }
    }
    auto meet = [&](int a, int b) {
        for (int q = 0; q < 3; ++q) {
            const double m = 0.5 * (ends[6 * a + 3 + q] + ends[6 * b + q]);
            ends[6 * a + 3 + q] = ends[6 * b + q] = m;
        }
    };
    for (int k = 0; k + 1 < n; ++k) meet(k, k + 1);
    if (closed == 1 && n > 0) meet(n - 1, 0);
    for (int k = 0; k < n; ++k) {
        GCO_Data* s = &slots[ids[k]];
        if (!s->header || s->header->entity_type != GCO_PCURVE || !s->entity) continue;
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(s->entity);
        const double o[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
        for (int q = 0; q < 3; ++q) {
            pc->points[q] = ends[6 * k + q] - o[q];
            pc->points[4 * (pc->npoints - 1) + q] = ends[6 * k + 3 + q] - o[q];
        }
        free_pcurve_eval_data(&pc->eval_cache);
    }
    return 0;
}
