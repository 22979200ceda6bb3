// Small end patches of psurfaces and face splits at iso-parameters.
#include "fixer/core/end_patches.h"

#include <gtest/gtest.h>

#include "geometry/surfaces/surface_eval.h"
#include "tests/support/fixer/core2_fixtures.h"

using namespace core2_test;

namespace {

// Degree 2 across u (columns at x = 0, 1, 2 bulging in z), degree 1 along v
// with rows at the given y values and v knots.
GCO_Psurface* strip_net(const std::vector<double>& ys, const std::vector<double>& vknots)
{
    return make_net(2, 1, {0, 0, 1, 1}, vknots, [&](int i, int j) {
        return std::vector<double>{1.0 * j, ys[i], j == 1 ? 0.5 : 0.0};
    });
}

} // namespace

TEST(TrimSmallEndPatches, ThinFirstSpanInVIsCutOff)
{
    // Rows at y = 0, 0.0005, 1, 2 over v knots 0, 0.1, 1, 2: the first span is
    // a strip 0.0005 wide.
    GCO_Psurface* ps = strip_net({0, 0.0005, 1, 2}, {0, 0.1, 1, 2});
    double P[3];
    const double uv[2] = {0.3, 1.5};
    ASSERT_EQ(eval_psurface_pts(ps, 1, uv, P), 0);
    trim_small_end_patches(ps, 0.001);
    EXPECT_EQ(ps->nrows, 3);
    EXPECT_DOUBLE_EQ(ps->vknots[0], 0.1); // V[degree v]: the knot values kept
    EXPECT_EQ(ps->ncols, 3);
    double Q[3];
    ASSERT_EQ(eval_psurface_pts(ps, 1, uv, Q), 0);
    EXPECT_LT(dist(P, Q), 1e-12);
    // 0.002 wide: kept.
    GCO_Psurface* wide = strip_net({0, 0.002, 1, 2}, {0, 0.1, 1, 2});
    trim_small_end_patches(wide, 0.001);
    EXPECT_EQ(wide->nrows, 4);
    free_psurface(&ps);
    free_psurface(&wide);
}

TEST(TrimSmallEndPatches, SurfacesLeftAlone)
{
    // One span in v is never examined; nor a surface of another kind.
    GCO_Psurface* one = strip_net({0, 0.0005}, {0, 1});
    trim_small_end_patches(one, 0.001);
    EXPECT_EQ(one->nrows, 2);
    GCO_Psurface* s = strip_net({0, 0.0005, 1, 2}, {0, 0.1, 1, 2});
    s->kind = 's';
    trim_small_end_patches(s, 0.001);
    EXPECT_EQ(s->nrows, 4);
    s->kind = 'n';
    // Collapsed to a point along v everywhere: every iso-curve of constant u
    // is shorter than the tolerance, so no end is cut.
    GCO_Psurface* flat = strip_net({0, 0.0001, 0.0002, 0.0003}, {0, 0.1, 1, 2});
    trim_small_end_patches(flat, 0.001);
    EXPECT_EQ(flat->nrows, 4);
    free_psurface(&one);
    free_psurface(&s);
    free_psurface(&flat);
}

TEST(TrimSmallEndPatches, ThinLastSpanInUAfterTheVStep)
{
    // Degree 1 both ways: columns at x = 0, 1, 2, 2.0004 over u knots 0, 1,
    // 2, 2.1; rows at y = 0, 1, 2. The last u span goes, the first stays.
    const std::vector<double> xs = {0, 1, 2, 2.0004};
    GCO_Psurface* ps = make_net(1, 1, {0, 1, 2, 2.1}, {0, 1, 2}, [&](int i, int j) {
        return std::vector<double>{xs[j], 1.0 * i, 0.1 * i * xs[j]};
    });
    trim_small_end_patches(ps, 0.001);
    EXPECT_EQ(ps->ncols, 3);
    EXPECT_DOUBLE_EQ(ps->uknots[ps->ncols + ps->degree_u - 2], 2.0);
    EXPECT_EQ(ps->nrows, 3);
    free_psurface(&ps);
}

namespace {

// The unit square on S(u, v) = (u, v, 0) with line edges and straight (u, v) curves.
int unit_square_face(Model& m)
{
    const int ps = m.add(GCO_PSURFACE, make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                             return std::vector<double>{double(j), double(i), 0};
                         }));
    const double uv[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    int v[4];
    for (int k = 0; k < 4; ++k) v[k] = m.vertex(uv[k][0], uv[k][1], 0);
    std::vector<int> edges;
    for (int k = 0; k < 4; ++k) edges.push_back(m.line_edge(v[k], v[(k + 1) % 4]));
    const int face = m.add(GCO_FACE, make_face(ps, {4}, edges));
    for (int k = 0; k < 4; ++k)
        m.rec<GCO_Face>(face)->edgecurve[k] =
            uv_line(uv[k][0], uv[k][1], uv[k + 1][0], uv[k + 1][1]);
    m.link();
    return face;
}

} // namespace

TEST(SplitFaceAtIsoParam, TheNewFacesIdsGoIntoTheCallersArray)
{
    Model m;
    const int face = unit_square_face(m);
    int next = m.next, count = 7, ids[1] = {0};
    ASSERT_EQ(split_face_at_iso_param(&m.b, face, 1, 0.5, &next, &count, ids, 1), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(next, m.next + 11);
    EXPECT_EQ(m.type(ids[0]), GCO_FACE);
    // no room for the ids: the split is made, but reported
    Model m2;
    const int face2 = unit_square_face(m2);
    next = m2.next;
    EXPECT_EQ(split_face_at_iso_param(&m2.b, face2, 1, 0.5, &next, &count, ids, 0), -1);
    EXPECT_EQ(count, 1);
}
