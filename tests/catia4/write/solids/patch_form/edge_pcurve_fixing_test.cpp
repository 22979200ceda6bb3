// The whole rewrite of an edge's (u, v) curve for patch output: Bezier split,
// junctions snapped, split at patch boundaries, mapped into patch-index
// space, fixed against the edge curve, small segments removed.
#include "catia4/write/solids/patch_form/edge_pcurve_fixing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/catia4/write/solids/patch_form/pcurve_fix_fixtures.h"

namespace {

using namespace pcurve_fix_test;

// A kind 'n' pcurve of (u, v) points (z 0), weights 1 unless given.
GCO_Pcurve* uv_pcurve(int d, const std::vector<double>& uv, const std::vector<double>& knots,
                      const std::vector<double>& weights = {}, double ou = 0, double ov = 0)
{
    std::vector<double> pts;
    for (size_t i = 0; i < uv.size() / 2; ++i)
        pts.insert(pts.end(), {uv[2 * i], uv[2 * i + 1], 0.0, weights.empty() ? 1.0 : weights[i]});
    const double origin[3] = {ou, ov, 0}, ext[2] = {knots.front(), knots.back()};
    return create_pcurve(702, d, static_cast<int>(uv.size() / 2), pts.data(), knots.data(), origin,
                         0, ext, 0, weights.empty() ? 0 : 1, 0, 0, 0);
}

// The cubic Bezier of the line a .. b at linear speed.
std::vector<double> cubic_line(double u0, double v0, double u1, double v1)
{
    std::vector<double> uv;
    for (int i = 0; i <= 3; ++i)
        uv.insert(uv.end(), {u0 + (u1 - u0) * i / 3, v0 + (v1 - v0) * i / 3});
    return uv;
}

struct Lists {
    std::vector<double> values, index;
    Breakpoint_Lists get() const
    {
        return {static_cast<int>(values.size()), values.data(), index.data()};
    }
};

Lists whole_lists(const std::vector<double>& values)
{
    Lists l{values, {}};
    for (size_t i = 0; i < values.size(); ++i) l.index.push_back(static_cast<double>(i));
    return l;
}

std::vector<double> control_uv(const GCO_Pcurve* pc)
{
    std::vector<double> uv;
    for (int i = 0; i < pc->npoints; ++i)
        uv.insert(uv.end(),
                  {pc->points[4 * i] + pc->origin.x, pc->points[4 * i + 1] + pc->origin.y});
    return uv;
}

GCO_Data slot_of(Block& block, int id)
{
    return block.slots()[id];
}

// ---- the analytic check

// A line over a bicubic surface in Bezier-patch form with uneven knots gets a
// junction at each breakpoint it crosses, at the parameter the line gives,
// and its mapped curve on the same net with knots 0 .. 4 gives the same 3D
// points.
TEST(FixPcurve, ALineOverUnevenPatchesMapsOntoTheSameSurface)
{
    Settings_Scope scope;
    const std::vector<double> bu = {0, 0.5, 1.5, 2, 3.5}, bv = {0, 1, 1.2, 2.5, 4};
    auto stored = [](const std::vector<double>& b) {
        std::vector<double> k;
        for (double x : b) k.insert(k.end(), {x, x, x});
        return k;
    };
    auto net = [](int i, int j) {
        return std::vector<double>{0.3 * j, 0.3 * i, 0.1 * std::sin(j) * std::cos(0.7 * i)};
    };
    Block block(3);
    block.put(1, GCO_PSURFACE, surface_test::make_net(3, 3, stored(bu), stored(bv), net));
    block.put(2, GCO_PSURFACE,
              surface_test::make_net(3, 3, stored({0, 1, 2, 3, 4}), stored({0, 1, 2, 3, 4}), net));
    const double A[2] = {0.1, 0.2}, B[2] = {3.3, 3.7};
    GCO_Pcurve* pc = uv_pcurve(3, cubic_line(A[0], A[1], B[0], B[1]), {0, 0, 0, 1, 1, 1});
    const Lists lu = whole_lists(bu), lv = whole_lists(bv);
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(fix_pcurve_catia(pc, lu.get(), lv.get(), 0, slot_of(block, 1), 0, 0, 0, &out),
              PCURVE_FIXED);
    ASSERT_NE(out, nullptr);
    // the breakpoints: u = 0.5, 1.5, 2 and v = 1, 1.2, 2.5 along the line
    std::vector<double> want = {0, 1};
    for (double b : {0.5, 1.5, 2.0}) want.push_back((b - A[0]) / (B[0] - A[0]));
    for (double b : {1.0, 1.2, 2.5}) want.push_back((b - A[1]) / (B[1] - A[1]));
    std::sort(want.begin(), want.end());
    ASSERT_EQ(out->npoints, 3 * 7 + 1);
    for (size_t j = 0; j < want.size(); ++j)
        for (int m = 0; m < 3; ++m) EXPECT_NEAR(out->knots[3 * j + m], want[j], 1e-12) << j;
    // junctions on the crossed lines lie exactly on whole patch indices
    int on_lines = 0;
    for (int j = 1; j < 7; ++j) {
        const double* P = out->points + 4 * 3 * j;
        on_lines += (P[0] == std::trunc(P[0])) + (P[1] == std::trunc(P[1]));
    }
    EXPECT_EQ(on_lines, 6);
    // the same 3D points
    for (int s = 0; s <= 64; ++s) {
        const double t = s / 64.0;
        double mapped[3], X[3], Y[3];
        ASSERT_EQ(eval_pcurve_pts(out, 1, &t, 0, mapped), 0);
        const double uv[2] = {A[0] + t * (B[0] - A[0]), A[1] + t * (B[1] - A[1])};
        ASSERT_EQ(eval_surface_pts(block.slots(), 1, 1, uv, X), 0);
        ASSERT_EQ(eval_surface_pts(block.slots(), 2, 1, mapped, Y), 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(X[k], Y[k], 1e-9) << t;
    }
    free_pcurve(&out);
    free_pcurve(&pc);
}

// ---- the steps on small curves

TEST(FixPcurve, ASinglePatchSurfaceLandsInTheUnitSquare)
{
    Settings_Scope scope;
    Block block(2);
    block.put(1, GCO_PLANE, identity_plane());
    // two cubic spans with an interior knot of multiplicity 1, origin (0.5, 0.25)
    GCO_Pcurve* pc = uv_pcurve(3, {11.5, 5.25, 12.5, 5.25, 14.5, 5.75, 15.5, 5.75, 17.5, 6.25},
                               {0, 0, 0, 1, 2, 2, 2}, {}, 0.5, 0.25);
    const Lists lu{{10, 20}, {0, 1}}, lv{{5, 7}, {0, 1}};
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(fix_pcurve_catia(pc, lu.get(), lv.get(), 0, slot_of(block, 1), 0, 0, 0, &out),
              PCURVE_FIXED);
    // Bezier-split at knot 1 (two more points), no boundary split, mapped affinely
    ASSERT_EQ(out->npoints, 7);
    EXPECT_EQ(std::vector<double>(out->knots, out->knots + 9),
              (std::vector<double>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    for (int s = 0; s <= 20; ++s) {
        const double t = s / 10.0;
        double a[3], b[3];
        eval_pcurve_pts(pc, 1, &t, 0, a);
        eval_pcurve_pts(out, 1, &t, 0, b);
        EXPECT_NEAR(b[0], (a[0] - 10) / 10, 1e-12) << t;
        EXPECT_NEAR(b[1], (a[1] - 5) / 2, 1e-12) << t;
    }
    EXPECT_EQ(out->origin.x, 0.0);
    free_pcurve(&out);
    free_pcurve(&pc);
}

TEST(FixPcurve, SurplusKnotCopiesLeaveWithOnePointAndWeightEach)
{
    Settings_Scope scope;
    Block block(2);
    block.put(1, GCO_PLANE, identity_plane());
    // knot 1 four times at degree 3: points 3 and 4 are one point twice
    const std::vector<double> uv = {0.1, 0.1, 0.2, 0.3, 0.3, 0.3, 0.4, 0.4,
                                    0.4, 0.4, 0.5, 0.6, 0.7, 0.6, 0.8, 0.8};
    const std::vector<double> w = {1, 2, 3, 4, 5, 6, 7, 8};
    GCO_Pcurve* pc = uv_pcurve(3, uv, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2}, w);
    const Lists l = whole_lists({0, 1});
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(fix_pcurve_catia(pc, l.get(), l.get(), 0, slot_of(block, 1), 0, 0, 0, &out),
              PCURVE_FIXED);
    ASSERT_EQ(out->npoints, 7);
    std::vector<double> want_uv = uv, want_w = w;
    want_uv.erase(want_uv.begin() + 8, want_uv.begin() + 10);
    want_w.erase(want_w.begin() + 4);
    expect_points(control_uv(out), want_uv, 1e-12);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out->points[4 * i + 3], want_w[i]) << i;
    EXPECT_EQ(std::vector<double>(out->knots, out->knots + 9),
              (std::vector<double>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    free_pcurve(&out);
    free_pcurve(&pc);
}

TEST(FixPcurve, ACurveInsideOnePatchKeepsItsShape)
{
    Settings_Scope scope;
    Block block(2);
    block.put(1, GCO_PLANE, identity_plane());
    // two Bezier spans inside patch 1 of u (2 .. 5), one v patch
    const std::vector<double> uv = {2.5, 0.2, 3,   0.5, 3.5, 0.1, 4,
                                    0.4, 4.5, 0.7, 4.6, 0.3, 4.8, 0.9};
    GCO_Pcurve* pc = uv_pcurve(3, uv, {0, 0, 0, 1, 1, 1, 2, 2, 2});
    const Lists lu = whole_lists({0, 2, 5, 6}), lv = whole_lists({0, 1});
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(fix_pcurve_catia(pc, lu.get(), lv.get(), 0, slot_of(block, 1), 0, 0, 0, &out),
              PCURVE_FIXED);
    std::vector<double> want = uv;
    for (size_t i = 0; i < want.size(); i += 2) want[i] = 1 + (want[i] - 2) / 3;
    expect_points(control_uv(out), want, 1e-12);
    free_pcurve(&out);
    free_pcurve(&pc);
}

TEST(FixPcurve, AZeroWidthListMapsToItsLowerIndex)
{
    Settings_Scope scope;
    Block block(2);
    block.put(1, GCO_PLANE, identity_plane());
    GCO_Pcurve* pc = uv_pcurve(1, {3, 0.2, 3, 0.8}, {0, 1});
    const Lists lu{{3, 3}, {0, 1}}, lv = whole_lists({0, 1});
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(fix_pcurve_catia(pc, lu.get(), lv.get(), 0, slot_of(block, 1), 0, 0, 0, &out),
              PCURVE_FIXED);
    expect_points(control_uv(out), {0, 0.2, 0, 0.8}, 0);
    free_pcurve(&out);
    free_pcurve(&pc);
}

TEST(FixPcurve, ExtentsAreClampedToTheKnotsEvenUntrimmed)
{
    Settings_Scope scope;
    Block block(2);
    block.put(1, GCO_PLANE, identity_plane());
    GCO_Pcurve* pc = uv_pcurve(1, {0.2, 0.2, 0.5, 0.5, 0.8, 0.2}, {0, 1, 2});
    pc->trim = 0;
    pc->extents[0] = -1;
    pc->extents[1] = 5;
    const Lists l = whole_lists({0, 1});
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(fix_pcurve_catia(pc, l.get(), l.get(), 0, slot_of(block, 1), 0, 0, 0, &out),
              PCURVE_FIXED);
    EXPECT_EQ(pc->extents[0], 0.0);
    EXPECT_EQ(pc->extents[1], 2.0);
    free_pcurve(&out);
    free_pcurve(&pc);
}

// ---- results

TEST(FixPcurve, NoCurveResults)
{
    Settings_Scope scope;
    Block block(2);
    block.put(1, GCO_PLANE, identity_plane());
    GCO_Pcurve* sentinel = reinterpret_cast<GCO_Pcurve*>(&block);
    struct Case {
        const char* name;
        GCO_Pcurve* pc;
        Lists lu;
        long allocations; // allowed before every further one fails; -1 no limit
        const char* message;
    };
    Case cases[] = {
        {"no memory", uv_pcurve(1, {0.2, 0.2, 0.8, 0.8}, {0, 1}), whole_lists({0, 1}), 0,
         "Error: Failed to malloc memory for fix edge\n"},
        // the work arrays are made (three), their growth for the boundary split fails
        {"no memory for the split", uv_pcurve(1, {0.2, 0.2, 1.8, 0.8}, {0, 1}),
         whole_lists({0, 1, 2}), 3, "Error: Failed to malloc memory for fix edge\n"},
        {"knots falling", uv_pcurve(1, {0.2, 0.2, 0.5, 0.5, 0.8, 0.8}, {0, 2, 1}),
         whole_lists({0, 1}), -1, "Error: Invalid edge curve for fix edge\n"},
        {"one breakpoint",
         uv_pcurve(1, {0.2, 0.2, 0.8, 0.8}, {0, 1}),
         {{0}, {0}},
         -1,
         "Error: Invalid u breakpoint list for fix edge\n"},
        // every knot the same: the cleaning leaves one point, which is no curve
        {"nothing left", uv_pcurve(1, {0.2, 0.2, 0.5, 0.5, 0.8, 0.8}, {0, 0, 0}),
         whole_lists({0, 1}), -1, "Error: No edge curve left by fix edge\n"},
    };
    for (Case& c : cases) {
        Log_Capture log;
        GCO_Pcurve* out = sentinel;
        const Lists lv = whole_lists({0, 1});
        gco_fail_allocations_after(c.allocations);
        const int result =
            fix_pcurve_catia(c.pc, c.lu.get(), lv.get(), 0, slot_of(block, 1), 0, 0, 0, &out);
        gco_fail_allocations_after(-1);
        EXPECT_EQ(result, PCURVE_FIX_NO_CURVE) << c.name;
        EXPECT_EQ(out, sentinel) << c.name;
        EXPECT_TRUE(log.has(c.message)) << c.name << ": " << log.text();
        free_pcurve(&c.pc);
    }
}

TEST(FixPcurve, SmallSegmentResultsComeWithTheirCurve)
{
    Settings_Scope scope;
    Block block(2);
    block.put(1, GCO_PLANE, identity_plane());
    GCO_Pcurve* pc = uv_pcurve(1, {0.2, 0.2, 0.2005, 0.2}, {0, 1});
    const Lists l = whole_lists({0, 1});
    GCO_Pcurve* out = nullptr;
    // the whole curve one segment under the tolerance
    EXPECT_EQ(fix_pcurve_catia(pc, l.get(), l.get(), 1, slot_of(block, 1), 0.001, 0, 0, &out),
              PCURVE_FIX_ALL_TOO_SMALL);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->npoints, 2);
    free_pcurve(&out);
    // not for a curve of no edge
    EXPECT_EQ(fix_pcurve_catia(pc, l.get(), l.get(), 0, slot_of(block, 1), 0.001, 0, 0, &out),
              PCURVE_FIXED);
    free_pcurve(&out);
    // a surface that cannot be evaluated: the junctions are not measured
    Log_Capture log;
    EXPECT_EQ(fix_pcurve_catia(pc, l.get(), l.get(), 1, GCO_Data{}, 0.001, 0, 0, &out),
              PCURVE_FIX_SMALL_SEGMENT_KEPT);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(log.has("  Failure to evaluate edge curve segments end points\n"));
    free_pcurve(&out);
    free_pcurve(&pc);
}

// With its 3D curve: a line crossing u = 1, u = 2 and v = 1 over the identity
// surface in patch-index space keeps its shape, its ends and gets its three
// junctions on the lines.
TEST(FixEdgePcurve, ALineOnItsEdgeCurve)
{
    Settings_Scope scope;
    Block block(3);
    block.put(1, GCO_PSURFACE, identity_surface(4, 4));
    block.put(2, GCO_STRING, string_through({0.3, 0.4, 0, 2.6, 1.5, 0}));
    const std::vector<double> uv = cubic_line(0.3, 0.4, 2.6, 1.5);
    GCO_Pcurve* pc = uv_pcurve(3, uv, {0, 0, 0, 1, 1, 1});
    const Lists l = whole_lists({0, 1, 2, 3, 4});
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(fix_edge_pcurve_catia(block.slots(), 1, 2, pc, l.get(), l.get(), 1, 1e-3, 0, 0, &out),
              PCURVE_FIXED);
    ASSERT_EQ(out->npoints, 3 * 4 + 1);
    const std::vector<double> got = control_uv(out);
    EXPECT_EQ(got[0], 0.3);
    EXPECT_EQ(got[1], 0.4);
    EXPECT_EQ(got[got.size() - 2], 2.6);
    EXPECT_EQ(got[got.size() - 1], 1.5);
    // every control point on the line v = 0.4 + (u - 0.3) 1.1 / 2.3
    for (size_t i = 0; i < got.size(); i += 2)
        EXPECT_NEAR(got[i + 1], 0.4 + (got[i] - 0.3) * 1.1 / 2.3, 1e-9) << i / 2;
    std::vector<double> on;
    for (int j = 1; j < 4; ++j)
        for (int k = 0; k < 2; ++k)
            if (got[6 * j + k] == std::trunc(got[6 * j + k])) on.push_back(got[6 * j + k]);
    EXPECT_EQ(on.size(), 3u);
    free_pcurve(&out);
    free_pcurve(&pc);
}

} // namespace
