// The solid check: size limits, facet normals, then the facet edges paired up in both directions.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "catia4/write/conversion/facetted_solids/fsol_checks.h"
#include "geometry/face_prep/facet_settings.h"
#include "runtime/messages.h"

namespace {

// Consecutive differing pairs after which the comparison stops.
constexpr int MAX_DIFFERING_PAIRS = 5;
// Model-space length below which an edge is reported; it does not fail the solid.
constexpr double SHORT_FACET_EDGE = 1e-5;
constexpr int PAIRS_PER_DIAGNOSTIC_LINE = 11;

// Facet edges as (lower, higher) catia id pairs, two ints each.
using Pair_List = std::vector<int32_t>;

// Sums the point counts of all loops, without the count entries themselves. A loop has as many
// edges as points and an edge is shared by two facets, so half the sum is the edge count in the
// message.
long loop_entries(const Fsurf_Work_Arrays* w)
{
    long R = 0;
    for (int i = 0; i < w->nfacets; ++i)
        for (int j = 0, p = 0; j < w->facets[i].nloops; ++j) {
            R += w->facets[i].loops[p];
            p += w->facets[i].loops[p] + 1;
        }
    return R;
}

bool too_big(Fsurf_Work_Arrays* w)
{
    const long R = loop_entries(w);
    if (!((w->nfacets >= 1 && R > FSOL_MAX_LOOP_ENTRIES) || w->nfacets > FSOL_MAX_FACETS ||
          w->npts > FSOL_MAX_POINTS))
        return false;
    print_error_message("Solid is too big");
    print_error_message("  -  %d points, %d facets, %d edges\n", w->npts, w->nfacets,
                        static_cast<int>(R / 2));
    // Carries an excess of loop entries over to the point count. With 65538 entries and 20000
    // points, npts becomes 32770, which is over FSOL_MAX_POINTS, so create_fsol_from_facets_catia
    // refuses the solid by its own size test.
    if (w->npts < R / 2) w->npts = static_cast<int32_t>(R / 2 + 1);
    return true;
}

// An edge is stored lower id first in both lists, and the list tells which way the loop ran. An
// edge between 4 and 9 run as 4, 9 by one facet and as 9, 4 by its neighbour puts (4, 9) in both,
// so after sorting the lists can be compared entry by entry. use counts how often each point
// occurs in a loop.
struct Edge_Lists {
    Pair_List up, down; // lower to higher, higher to lower
    std::vector<int> use;
};

// One loop's edges into the lists. -1 after the message when the loop cannot be paired.
int pair_loop(const Fsurf_Work_Arrays* w, int i, const int32_t* loop, Edge_Lists* e)
{
    const int n = loop[0];
    const int32_t* ids = loop + 1;
    if (n < 3) {
        print_error_message("Facet %d error - npts %d, %d %d\n", i, n, n > 0 ? ids[0] : -1,
                            n > 1 ? ids[1] : -1);
        return -1;
    }
    // Ids are tested before the edge loop because they index use there, and later the points and
    // the sort's start table.
    for (int k = 0; k < n; ++k)
        if (ids[k] < 0 || ids[k] >= w->npts) {
            print_error_message("Facet %d error - point %d not in the solid\n", i, ids[k]);
            return -1;
        }
    for (int k = 0; k < n; ++k) {
        // The point before the first is the last, which adds the closing edge of the loop.
        const int32_t pred = ids[k == 0 ? n - 1 : k - 1], pt = ids[k];
        ++e->use[pred];
        if (solid_diags) {
            print_info_message("%d %d, ", pred, pt);
            if ((k + 1) % PAIRS_PER_DIAGNOSTIC_LINE == 0) print_info_message(" +\n");
        }
        // Only a repeat in neighbouring positions is caught here; such an edge has no direction
        // and fits neither list.
        if (pred == pt) {
            print_error_message("Sorting error - facet %d uses point %d twice\n", i, pt);
            return -1;
        }
        Pair_List& list = pred < pt ? e->up : e->down;
        list.push_back(std::min(pred, pt));
        list.push_back(std::max(pred, pt));
    }
    if (solid_diags) print_info_message("\n");
    return 0;
}

int build_pair_lists(const Fsurf_Work_Arrays* w, Edge_Lists* e)
{
    // One counter per point, all zero, so points that no loop uses can be named at the end.
    e->use.assign(std::max(w->npts, 0), 0);
    for (int i = 0; i < w->nfacets; ++i)
        for (int j = 0, p = 0; j < w->facets[i].nloops; ++j) {
            if (pair_loop(w, i, w->facets[i].loops + p, e) != 0) return -1;
            p += w->facets[i].loops[p] + 1;
        }
    return 0;
}

// Counting sort by first point (stable), then exchange passes on first x L + second; the pass
// counter (2 per pass) is returned.
int sort_pairs(Pair_List* list, int npts)
{
    const long L = static_cast<long>(list->size());
    const long pairs = L / 2;
    std::vector<long> start(static_cast<size_t>(npts) + 1, 0);
    // Counts are stored one place up, so after the running sum start[p] is the position of the
    // first pair whose lower point is p. First points 0, 0, 2 give starts 0, 2, 2.
    for (long k = 0; k < pairs; ++k) ++start[(*list)[2 * k] + 1];
    for (int p = 0; p < npts; ++p) start[p + 1] += start[p];
    Pair_List sorted(list->size());
    for (long k = 0; k < pairs; ++k) {
        const long at = start[(*list)[2 * k]]++;
        sorted[2 * at] = (*list)[2 * k];
        sorted[2 * at + 1] = (*list)[2 * k + 1];
    }
    *list = std::move(sorted);
    auto key = [&](long k) {
        // With 6 pairs L is 12, so (3, 7) gets key 43 and (3, 9) gets 45. The product is formed in
        // 64 bits to keep it from overflowing.
        return static_cast<int64_t>((*list)[2 * k]) * L + (*list)[2 * k + 1];
    };
    int counter = 0;
    // Each pass carries the largest remaining key to the end, so the next can be one pair shorter.
    // A list already in order returns 2, for the pass that found nothing to exchange; one with
    // fewer than two pairs returns 0.
    for (long span = pairs - 1; span > 0; --span) {
        bool exchanged = false;
        for (long k = 0; k < span; ++k)
            if (key(k + 1) < key(k)) {
                std::swap((*list)[2 * k], (*list)[2 * k + 2]);
                std::swap((*list)[2 * k + 1], (*list)[2 * k + 3]);
                exchanged = true;
            }
        counter += 2;
        if (!exchanged || counter >= L) break;
    }
    return counter;
}

void print_pair_line(const Pair_List& a, const Pair_List& b, long k)
{
    print_error_message("%d %d - %d %d\n", a[2 * k], a[2 * k + 1], b[2 * k], b[2 * k + 1]);
}

// A warning only: nothing is returned, and the caller's result does not depend on it.
void report_short_edge(const Fsurf_Work_Arrays* w, int a, int b)
{
    double d = 0.0;
    facet_point_distance(w, a, b, &d);
    if (!(d < SHORT_FACET_EDGE)) return;
    print_error_message("Warning - facet edge length %f, points %d %d\n", d, a, b);
    print_error_message("points - ");
    const double* p = w->points + 3 * static_cast<long>(a);
    const double* q = w->points + 3 * static_cast<long>(b);
    for (int c = 0; c < 3; ++c) print_error_message(" %f ", p[c]);
    print_error_message(",  ");
    for (int c = 0; c < 3; ++c) print_error_message(" %f ", q[c]);
    print_error_message("\n");
}

// Pair by pair along list 2; false when any pair differs.
bool compare_pair_lists(const Fsurf_Work_Arrays* w, const Pair_List& up, const Pair_List& down)
{
    // Lists of different length are compared over the shorter one; the caller has already failed
    // the solid for the mismatch.
    const long n = static_cast<long>(std::min(up.size(), down.size())) / 2;
    bool same = true;
    int run = 0;
    for (long k = 0; k < n; ++k) {
        const bool differs = up[2 * k] != down[2 * k] || up[2 * k + 1] != down[2 * k + 1];
        if (differs) {
            same = false;
            print_error_message("Warning - Error in solid topology \n");
            print_pair_line(up, down, k);
            print_error_message("Previous and next pairs\n");
            if (k > 0) print_pair_line(up, down, k - 1);
            if (k + 1 < n) print_pair_line(up, down, k + 1);
            const double* P = w->points + 3 * static_cast<long>(up[2 * k]);
            print_error_message("  Coords %f, %f, %f\n", P[0], P[1], P[2]);
        }
        report_short_edge(w, up[2 * k], up[2 * k + 1]);
        // A missing edge shifts the pairs after it, so one fault can make a long run differ. The
        // run is cut off after a few pairs, and a matching pair starts the count again.
        run = differs ? run + 1 : 0;
        if (run >= MAX_DIFFERING_PAIRS) break;
    }
    return same;
}

} // namespace

// The order matters: size comes first, then the normals, which may correct triangles, then the
// edge lists, which must both be sorted before they are compared. Size, normal and loop errors
// return at once, while a length mismatch still goes on to the comparison, so its messages show
// where the edges differ.
int check_facetted_solid_catia(Fsurf_Work_Arrays* work, int* sort_passes)
{
    if (too_big(work)) return -1;
    if (check_facet_normals_catia(work) != 0) return -1;
    Edge_Lists e;
    if (build_pair_lists(work, &e) != 0) return -1;
    const int n1 = static_cast<int>(e.up.size()), n2 = static_cast<int>(e.down.size());
    if (solid_diags) print_info_message("Check solid %d  %d\n", n1, n2);
    bool pass = true;
    if (n1 != n2) {
        print_error_message("Error - topology edges mismatch %d,%d\n", n1, n2);
        pass = false;
    }
    const int p1 = sort_pairs(&e.up, work->npts), p2 = sort_pairs(&e.down, work->npts);
    // The caller's array needs room for two counters.
    if (sort_passes != nullptr) sort_passes[0] = p1, sort_passes[1] = p2;
    if (solid_diags) {
        print_info_message("List 1 sort %d passes\n", p1);
        print_info_message("List 2 sort %d passes\n", p2);
    }
    if (!compare_pair_lists(work, e.up, e.down)) pass = false;
    // Unused points are reported but do not fail the solid.
    for (int p = 0; p < work->npts; ++p)
        if (e.use[p] == 0) print_info_message("Point reference check - %d not used\n", p);
    return pass ? 0 : -1;
}
