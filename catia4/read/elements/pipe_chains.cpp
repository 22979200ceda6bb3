// Chains of pipe path curves.
#include "catia4/read/elements/pipe_chains.h"

#include <utility>

#include "catia4/read/elements/contours/conic_pcurves.h"
#include "catia4/read/elements/contours/contour_edits.h"
#include "catia4/read/elements/contours/contour_order.h"
#include "gco/curve_records.h"
#include "gco/gco_block.h"
#include "gco/gco_header.h"
#include "geometry/curve_edit.h"
#include "geometry/curve_eval.h"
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

// Links the ends of every pair of curves that meet within the tolerance.
void link_ends(Chain_State& c, int n, double tol)
{
    for (int s = 0; s < n; ++s)
        for (int p = s + 1; p < n; ++p) {
            auto free_end = [&](int k) {
                return c.links[2 * k].curve < 0 || c.links[2 * k + 1].curve < 0;
            };
            if (!free_end(s) || !free_end(p)) continue;
            for (int es = START; es <= END; ++es)
                for (int ep = START; ep <= END; ++ep) {
                    Link& own = c.links[2 * s + es];
                    const double d = squared(&c.points[6 * s + 3 * es], &c.points[6 * p + 3 * ep]);
                    if (own.curve >= 0 || !(d < tol * tol)) continue;
                    own = Link{p, ep};
                    c.links[2 * p + ep] = Link{s, es};
                }
        }
}

// The curve that opens the next chain: the first unused one with exactly one
// free end; the first unused one when every one left lies in a ring.
int opening_curve(const Chain_State& c, int n)
{
    int first_unused = -1;
    for (int k = 0; k < n; ++k) {
        if (c.used[k]) continue;
        if (first_unused < 0) first_unused = k;
        const bool s = c.links[2 * k].curve < 0, e = c.links[2 * k + 1].curve < 0;
        if (s != e) return k;
    }
    return first_unused;
}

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
    while (placed < n) {
        int k = opening_curve(c, n);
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
