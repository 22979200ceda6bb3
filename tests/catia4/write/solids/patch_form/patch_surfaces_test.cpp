// Patch surfaces for output: small patches removed, parameters scaled,
// breakpoint lists. Nets are tiny: one direction carries the patches under
// test, the other a single linear patch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/write/solids/patch_form/patch_surfaces.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::make_face;
using surface_test::make_net;

// Stored knots: each distinct value 0 .. patches p times.
std::vector<double> patch_knots(int patches, int p)
{
    std::vector<double> k;
    for (int i = 0; i <= patches; ++i)
        for (int m = 0; m < p; ++m) k.push_back(i);
    return k;
}

// A psurface whose direction `along_v` false (u) or true (v) holds the
// positions xs (one coordinate of its points, weights ws) at degree p; the
// other direction is linear over two lines at y = 0 and y = 1.
GCO_Psurface* line_net(bool along_v, int p, const std::vector<double>& xs,
                       const std::vector<double>& ws)
{
    const int patches = (static_cast<int>(xs.size()) - 1) / p;
    const std::vector<double> K = patch_knots(patches, p), L = {0, 1};
    auto point = [&](int i, int j) {
        const int pos = along_v ? i : j, line = along_v ? j : i;
        return std::vector<double>{xs[pos], static_cast<double>(line), 0.0,
                                   ws.empty() ? 1.0 : ws[pos]};
    };
    return along_v ? make_net(1, p, L, K, point, !ws.empty())
                   : make_net(p, 1, K, L, point, !ws.empty());
}

// The tested direction's positions and weights of the first line.
void read_line(const GCO_Psurface* ps, bool along_v, std::vector<double>* xs,
               std::vector<double>* ws)
{
    const int count = along_v ? ps->nrows : ps->ncols;
    xs->clear();
    ws->clear();
    for (int k = 0; k < count; ++k) {
        const double* P = along_v ? ps->rows[k] : ps->rows[0] + 4 * k;
        xs->push_back(P[0]);
        ws->push_back(P[3]);
    }
}

struct Small_Patch_Case {
    const char* name;
    int degree;
    std::vector<double> xs, ws;
    std::vector<double> want_xs, want_ws, want_knots;
};

// Hand-worked: the middle patch of three collapses to the midpoint of its
// ends (3.00015), the point before it moves half as far; a last small patch
// gives its end point and weight to the column before it; a first one keeps
// point 0 and moves the next patch's first inner point by half the gap; a
// quadratic moves no inner point; a single patch is never touched, nor the
// last one left when all are small.
const Small_Patch_Case small_patch_cases[] = {
    {"cubic_middle",
     3,
     {0, 1, 2, 3, 3.0001, 3.0002, 3.0003, 4, 5, 6},
     {1, 1, 1, 1, 1, 1, 3, 1, 1, 1},
     {0, 1, 2.000075, 3.00015, 4, 5, 6},
     {1, 1, 1, 2, 1, 1, 1},
     {0, 0, 0, 1, 1, 1, 2, 2, 2}},
    {"cubic_last",
     3,
     {0, 1, 2, 3, 4, 5, 6, 6.0001, 6.0002, 6.0003},
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 3},
     {0, 1, 2, 3, 4, 5.00015, 6.0003},
     {1, 1, 1, 1, 1, 1, 3},
     {0, 0, 0, 1, 1, 1, 2, 2, 2}},
    {"cubic_first",
     3,
     {0, 0.0001, 0.0002, 0.0003, 1, 2, 3, 4, 5, 6},
     {},
     {0, 0.99985, 2, 3, 4, 5, 6},
     {1, 1, 1, 1, 1, 1, 1},
     {0, 0, 0, 1, 1, 1, 2, 2, 2}},
    {"quadratic_middle",
     2,
     {0, 1, 2, 2.0001, 2.0002, 3, 4},
     {},
     {0, 1, 2.0001, 3, 4},
     {1, 1, 1, 1, 1},
     {0, 0, 1, 1, 2, 2}},
    {"single_patch",
     3,
     {0, 0.0001, 0.0002, 0.0003},
     {},
     {0, 0.0001, 0.0002, 0.0003},
     {1, 1, 1, 1},
     {0, 0, 0, 1, 1, 1}},
    // every patch small: the removals stop at the last patch, which stays
    {"all_small",
     3,
     {0, 0.0001, 0.0002, 0.0003, 0.0004, 0.0005, 0.0006, 0.0007, 0.0008, 0.0009},
     {},
     {0, 0.0004, 0.0008, 0.0009},
     {1, 1, 1, 1},
     {0, 0, 0, 1, 1, 1}},
};

class Small_Patches : public testing::TestWithParam<std::tuple<Small_Patch_Case, bool>> {};

TEST_P(Small_Patches, CollapseAsWorkedByHand)
{
    const auto& [c, along_v] = GetParam();
    GCO_Psurface* ps = line_net(along_v, c.degree, c.xs, c.ws);
    remove_small_patches_catia(ps, nullptr, 1e-3);
    std::vector<double> xs, ws;
    read_line(ps, along_v, &xs, &ws);
    ASSERT_EQ(xs.size(), c.want_xs.size());
    for (size_t k = 0; k < xs.size(); ++k) {
        EXPECT_NEAR(xs[k], c.want_xs[k], 1e-12) << "position " << k;
        EXPECT_DOUBLE_EQ(ws[k], c.want_ws[k]) << "weight " << k;
    }
    const double* knots = along_v ? ps->vknots : ps->uknots;
    const std::vector<double> got(knots, knots + c.want_knots.size());
    EXPECT_EQ(got, c.want_knots);
    // the other direction and the row layout are intact
    EXPECT_EQ(along_v ? ps->ncols : ps->nrows, 2);
    const int lines = along_v ? ps->nrows : ps->ncols;
    EXPECT_EQ(ps->rows[1] - ps->rows[0], 4 * ps->ncols) << lines;
    free_psurface(&ps);
}

INSTANTIATE_TEST_SUITE_P(Cases, Small_Patches,
                         testing::Combine(testing::ValuesIn(small_patch_cases), testing::Bool()),
                         [](const testing::TestParamInfo<Small_Patches::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_v" : "_u");
                         });

// The face's curves follow the knots: values past the removed span drop by
// it, values inside go to its start (origins respected).
TEST(SmallPatches, FaceCurvesFollowTheRemovedSpan)
{
    for (bool along_v : {false, true}) {
        GCO_Psurface* ps = line_net(along_v, 3, {0, 1, 2, 3, 3.0001, 3.0002, 3.0003, 4, 5, 6}, {});
        GCO_Face* face = make_face(1, {1}, {5});
        // curve points at 0.5, 1.5 and 2.5 along the tested direction (origin 0.25 there)
        const int k = along_v ? 1 : 0;
        const double pts[12] = {0.25, 0.25, 0, 1, 1.25, 1.25, 0, 1, 2.25, 2.25, 0, 1};
        const double knots[3] = {0, 1, 2}, origin[3] = {0.25, 0.25, 0}, ext[2] = {0, 2};
        face->edgecurve[0] = create_pcurve(702, 1, 3, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0);
        remove_small_patches_catia(ps, face, 1e-3);
        const double* P = face->edgecurve[0]->points;
        EXPECT_DOUBLE_EQ(P[k], 0.25) << along_v;
        EXPECT_DOUBLE_EQ(P[4 + k], 0.75) << along_v; // inside [1, 2]: to 1 - origin
        EXPECT_DOUBLE_EQ(P[8 + k], 1.25) << along_v; // past 2: lowered by 1
        EXPECT_DOUBLE_EQ(P[4 + 1 - k], 1.25) << along_v;
        free_face(&face);
        free_psurface(&ps);
    }
}

TEST(SmallPatches, OnlyNurbsSurfacesAreExamined)
{
    GCO_Psurface* ps = line_net(false, 3, {0, 1, 2, 3, 3.0001, 3.0002, 3.0003, 4, 5, 6}, {});
    ps->kind = 's';
    remove_small_patches_catia(ps, nullptr, 1e-3);
    EXPECT_EQ(ps->ncols, 10);
    ps->kind = 'n';
    free_psurface(&ps);
}

// A net whose rows have polygon lengths 1 except row long_row (length 100);
// the u length takes rows 0, last, multiples of dv and the middle row of a
// single v patch.
struct Length_Case {
    int dv, rows, long_row;
    double want;
};

TEST(ScaleSurfaceParameters, RowsThatCountForTheULength)
{
    const Length_Case cases[] = {{2, 3, 1, 100.0}, {2, 5, 1, 1.0},   {2, 5, 2, 100.0},
                                 {1, 3, 1, 100.0}, {3, 4, 1, 100.0}, {3, 4, 2, 1.0}};
    for (const Length_Case& c : cases) {
        std::vector<double> V;
        for (int m = 0; m < c.dv; ++m) V.push_back(0);
        for (int i = 1; i < c.rows - c.dv; ++i) V.push_back(i);
        for (int m = 0; m < c.dv; ++m) V.push_back(c.rows - c.dv);
        GCO_Psurface* ps = make_net(1, c.dv, {0, 1}, V, [&](int i, int j) {
            return std::vector<double>{j * (i == c.long_row ? 100.0 : 1.0), 0.01 * i, 0.0};
        });
        std::vector<double> old_u = {0, 100}, old_v = {0, 100};
        double ul = -1, vl = -1;
        ASSERT_EQ(
            scale_surface_parameters_catia(ps, nullptr, 2, old_u.data(), 2, old_v.data(), &ul, &vl),
            0);
        EXPECT_DOUBLE_EQ(ul, c.want) << c.dv << " " << c.rows << " " << c.long_row;
        free_psurface(&ps);
    }
}

TEST(ScaleSurfaceParameters, StretchesListsAndCurvesByPowersOfTen)
{
    // u: polygon length 4000 over an old range of 0.5: 4000 / (0.5 x 1000) = 8, so g = 1000;
    // v: length 5 over range 1 stays; over range 0.004, 5 / (0.004 x 1000) = 1.25: g = 1000.
    GCO_Psurface* ps = make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
        return std::vector<double>{4000.0 * j, 5.0 * i, 0.0};
    });
    GCO_Face* face = make_face(1, {1}, {5});
    const double pts[8] = {0.25, 0.5, 0, 1, 0.5, 1.0, 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    face->edgecurve[0] = create_pcurve(702, 1, 2, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0);
    std::vector<double> old_u = {0, 0.2, 0.5}, old_v = {0, 1};
    double ul = 0, vl = 0;
    ASSERT_EQ(scale_surface_parameters_catia(ps, face, 3, old_u.data(), 2, old_v.data(), &ul, &vl),
              0);
    EXPECT_DOUBLE_EQ(ul, 4000.0);
    EXPECT_DOUBLE_EQ(vl, 5.0);
    EXPECT_EQ(old_u, (std::vector<double>{0, 200, 500}));
    EXPECT_EQ(old_v, (std::vector<double>{0, 1}));
    const GCO_Pcurve* pc = face->edgecurve[0];
    EXPECT_DOUBLE_EQ(pc->origin.x + pc->points[0], 250.0);
    EXPECT_DOUBLE_EQ(pc->origin.x + pc->points[4], 500.0);
    EXPECT_DOUBLE_EQ(pc->origin.y + pc->points[5], 1.0);
    // now v too
    std::vector<double> u2 = {0, 1000}, v2 = {0, 0.004};
    ASSERT_EQ(scale_surface_parameters_catia(ps, face, 2, u2.data(), 2, v2.data(), &ul, &vl), 0);
    EXPECT_EQ(u2, (std::vector<double>{0, 1000}));
    EXPECT_EQ(v2, (std::vector<double>{0, 4}));
    EXPECT_DOUBLE_EQ(pc->origin.y + pc->points[5], 1000.0);
    EXPECT_DOUBLE_EQ(pc->origin.x + pc->points[4], 500.0);
    free_face(&face);
    free_psurface(&ps);
}

TEST(ScaleSurfaceParameters, ARangeBelowAMillionthChangesNothing)
{
    GCO_Psurface* ps = make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
        return std::vector<double>{4000.0 * j, 5.0 * i, 0.0};
    });
    for (int bad = 0; bad < 2; ++bad) {
        std::vector<double> old_u = {0, bad == 0 ? 1e-7 : 0.5}, old_v = {0, bad == 1 ? 1e-7 : 1.0};
        const std::vector<double> u0 = old_u, v0 = old_v;
        double ul = -7, vl = -7;
        EXPECT_EQ(
            scale_surface_parameters_catia(ps, nullptr, 2, old_u.data(), 2, old_v.data(), &ul, &vl),
            -1);
        EXPECT_EQ(old_u, u0);
        EXPECT_EQ(old_v, v0);
        EXPECT_EQ(ul, -7);
        EXPECT_EQ(vl, -7);
    }
    free_psurface(&ps);
}

TEST(SurfaceBreakpointLists, ByKind)
{
    GCO_Psurface* ps = make_net(3, 1, {0, 0, 0, 0.5, 0.5, 0.5, 2, 2, 2}, {0, 1}, [](int i, int j) {
        return std::vector<double>{static_cast<double>(j), static_cast<double>(i), 0.0};
    });
    struct Want {
        char kind;
        std::vector<double> old_u, new_u, old_v, new_v;
    };
    const Want wants[] = {{'n', {0, 0.5, 2}, {0, 1, 2}, {0, 1}, {0, 1}},
                          {'s', {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1}, {0, 1}},
                          {'z', {0, 1}, {0, 1}, {0, 1}, {0, 1}}};
    for (const Want& w : wants) {
        ps->kind = w.kind;
        int nu = 0, nv = 0;
        double *ou = nullptr, *nwu = nullptr, *ov = nullptr, *nwv = nullptr;
        ASSERT_EQ(surface_breakpoint_lists_catia(ps, &nu, &ou, &nwu, &nv, &ov, &nwv), 0) << w.kind;
        EXPECT_EQ(std::vector<double>(ou, ou + nu), w.old_u) << w.kind;
        EXPECT_EQ(std::vector<double>(nwu, nwu + nu), w.new_u) << w.kind;
        EXPECT_EQ(std::vector<double>(ov, ov + nv), w.old_v) << w.kind;
        EXPECT_EQ(std::vector<double>(nwv, nwv + nv), w.new_v) << w.kind;
        for (double* l : {ou, nwu, ov, nwv}) std::free(l);
    }
    ps->kind = 'q';
    int nu = 9;
    double* ou = nullptr;
    EXPECT_EQ(surface_breakpoint_lists_catia(ps, &nu, &ou, &ou, &nu, &ou, &ou), -1);
    EXPECT_EQ(nu, 9);
    ps->kind = 'n';
    free_psurface(&ps);
}

TEST(SurfaceBreakpointLists, NoMemoryLeavesNoLists)
{
    GCO_Psurface* ps = make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
        return std::vector<double>{static_cast<double>(j), static_cast<double>(i), 0.0};
    });
    ps->kind = 'z';
    // the second list of u fails; then the first of v (the u lists are given back)
    for (long allowed : {1L, 2L}) {
        int nu = 5, nv = 5;
        double *ou = nullptr, *nwu = nullptr, *ov = nullptr, *nwv = nullptr;
        gco_fail_allocations_after(allowed);
        EXPECT_EQ(surface_breakpoint_lists_catia(ps, &nu, &ou, &nwu, &nv, &ov, &nwv), -1);
        gco_fail_allocations_after(-1);
        EXPECT_EQ(nu, 0);
        EXPECT_EQ(nv, 0);
        EXPECT_EQ(ou, nullptr);
        EXPECT_EQ(nwu, nullptr);
        EXPECT_EQ(ov, nullptr);
        EXPECT_EQ(nwv, nullptr);
    }
    ps->kind = 'n';
    free_psurface(&ps);
}

} // namespace
