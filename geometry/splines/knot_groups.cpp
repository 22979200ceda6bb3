/*
 * Prepares a B-spline for splitting into Bezier spans. group_knots runs first and fills the
 * Knot_Groups; insert_to_full_multiplicity then reads its breaks and mults and extends its knots
 * in place. The mults keep the counts from before the insertion, so one grouping serves one
 * insertion.
 */
#include "geometry/splines/knot_groups.h"

#include <cstring>

#include "geometry/splines/knot_insert.h"

namespace {
constexpr int kPointDim = 3;
}

bool group_knots(const double* knots, int n, int p, Knot_Groups* g)
{
    const int nk = n + p - 1;
    // Written as a negated test so that NaN is rejected too.
    for (int i = 1; i < nk; ++i)
        if (!(knots[i] >= knots[i - 1])) return false;
    const double h = 1e-7 * (knots[nk - 1] - knots[0]);
    // the first p knots are the start value
    if (knots[p - 1] - knots[0] > h) return false;
    g->knots.assign(knots, knots + nk);
    g->breaks.assign(1, knots[0]);
    g->mults.assign(1, p);
    double br = knots[0];
    int j = p;
    // With p = 3 the knots 0 0 0 0.5 1 1 1 give breaks 0, 0.5, 1 and mults 3, 1, 3.
    for (int i = p; i < nk; ++i) {
        // a knot repeated more than p times starts an empty piece
        if (knots[i] > br + h || j == p) {
            br = knots[i];
            j = 1;
            g->breaks.push_back(br);
            g->mults.push_back(1);
        } else {
            ++j;
            ++g->mults.back();
        }
        g->knots[i] = br;
    }
    return true;
}

bool insert_to_full_multiplicity(const double* points, const double* weights, int n, int p,
                                 int rational, Knot_Groups* g, std::vector<double>* P,
                                 std::vector<double>* W)
{
    const int m = static_cast<int>(g->breaks.size()) - 1;
    int extra = 0;
    for (int l = 1; l < m; ++l) extra += p - g->mults[l];
    const size_t cap = static_cast<size_t>(n + extra);
    P->assign(points, points + kPointDim * static_cast<size_t>(n));
    P->resize(kPointDim * cap);
    W->assign(cap, 1.0);
    if (rational) std::memcpy(W->data(), weights, sizeof(double) * static_cast<size_t>(n));
    g->knots.resize(cap + p - 1);
    int count = n;
    for (int l = 1; l < m; ++l)
        insert_knot(P->data(), &count, p, g->knots.data(), rational, W->data(), kPointDim,
                    g->breaks[l], p - g->mults[l]);
    // Holds only if the last break was counted p times: the knots 0 0 0 0.5 1 1 with p = 3 and n =
    // 4 reach 6 points, not 7.
    return count == m * p + 1;
}
