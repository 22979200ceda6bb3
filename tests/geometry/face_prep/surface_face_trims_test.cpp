// A face's surface fitted to the face: period extensions, cuts to the face and widening.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_prep/surface_face_trims.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/edits/surface_range_trims.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using surface_test::Block;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A cubic psurface closed in u: 7 columns round a hexagon (the last column the first again),
// 4 rows up z; kind s (uniform knots implied), u 0 .. 4, v 0 .. 1.
GCO_Psurface* closed_cubic_net()
{
    std::vector<double> pts;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 7; ++j) {
            const double a = kTwoPi * (j % 6) / 6.0;
            pts.insert(pts.end(), {5 * std::cos(a), 5 * std::sin(a) + 0.3 * i, 2.0 * i, 1.0});
        }
    return create_psurface(GCO_PSURFACE_BSPLINE, 3, 3, 7, 4, pts.data(), 0.0);
}

// A face on slot `surf` bounded by the (u,v) rectangle, its entries without edges.
GCO_Face* rectangle_face(int surf, UvBox b)
{
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, surf, 1, 4, 1);
    f->nedges[0] = 4;
    const double u[5] = {b.umin, b.umax, b.umax, b.umin, b.umin};
    const double v[5] = {b.vmin, b.vmin, b.vmax, b.vmax, b.vmin};
    for (int k = 0; k < 4; ++k)
        f->edgecurve[k] = brep_fixtures::uv_segment(u[k], v[k], u[k + 1], v[k + 1]);
    return f;
}

std::vector<double> points_at(GCO_Data* slots, int id, const std::vector<double>& uv)
{
    std::vector<double> out(uv.size() / 2 * 3);
    EXPECT_EQ(eval_surface_pts(slots, id, static_cast<int>(uv.size() / 2), uv.data(), out.data()),
              0);
    return out;
}

std::vector<double> grid_uv(UvBox b, int n)
{
    std::vector<double> uv;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            uv.insert(uv.end(),
                      {b.umin + (b.umax - b.umin) * i / n, b.vmin + (b.vmax - b.vmin) * j / n});
    return uv;
}

void expect_same_points(const std::vector<double>& a, const std::vector<double>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], b[k], 1e-9) << k;
}

} // namespace

TEST(SurfaceFaceTrims, ClosedDirectionIsCutOnlyBelowNinetyPercentOfItsPeriod)
{
    struct Case {
        double coverage;
        bool cut;
    };
    for (const Case c : {Case{0.95, false}, Case{0.85, true}}) {
        brep_fixtures::Brep_Model m;
        const UvBox face{-1, 0.5, 1, 0.5 + c.coverage * kTwoPi};
        ASSERT_EQ(
            build_one_shell_brep({brep_fixtures::srev_face(20, 0, 5, -1, 1, 0, kTwoPi, face)}, &m),
            0);
        const GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
        surface_trimmed_flag = 7;
        ASSERT_EQ(trim_closed_surface_to_face(&m.block, m.face_ids[0]), 0);
        EXPECT_EQ(surface_trimmed_flag, c.cut ? 1 : 0) << c.coverage;
        const GCO_Srev* sr = m.rec<GCO_Srev>(f->surfid);
        // 1 percent of the period to spare beyond each moved side
        EXPECT_NEAR(sr->start_angle, c.cut ? face.vmin - 0.01 * kTwoPi : 0.0, 1e-12);
        EXPECT_NEAR(sr->end_angle, c.cut ? face.vmax + 0.01 * kTwoPi : kTwoPi, 1e-12);
        // the generator covers the face in u: no cut there
        const GCO_Conic* g = static_cast<GCO_Conic*>(sr->generator->curve);
        EXPECT_EQ(g->start_angle, -1.0);
    }
}

TEST(SurfaceFaceTrims, CutPsurfaceKeepsThePointsOfItsFaceCurves)
{
    struct Case {
        UvBox face;
        double period_shift; // where the face's curves lie against the surface's range
    };
    // within the range, and one whole period before it
    for (const Case c :
         {Case{UvBox{1.0, 0.2, 2.6, 0.7}, 0.0}, Case{UvBox{-3.0, 0.2, -1.5, 0.7}, 4.0}}) {
        Block b(3);
        b.put(1, GCO_PSURFACE, closed_cubic_net());
        b.put(2, GCO_FACE, rectangle_face(1, c.face));
        const std::vector<double> uv = grid_uv(c.face, 6);
        std::vector<double> on_surface = uv;
        for (size_t k = 0; k < uv.size(); k += 2) on_surface[k] += c.period_shift;
        const std::vector<double> before = points_at(b.slots(), 1, on_surface);
        ASSERT_EQ(trim_closed_surface_to_face(&b.b, 2), 0);
        const GCO_Psurface* ps = b.rec<GCO_Psurface>(1);
        EXPECT_EQ(surface_trimmed_flag, 1);
        EXPECT_EQ(ps->kind, 'n'); // cut on the knots it was cut on
        EXPECT_EQ(ps->uclosed, 0);
        UvBox box;
        psurface_uv_box(ps, &box);
        EXPECT_NEAR(box.umin, c.face.umin - 0.04, 1e-12); // 1 percent of the period 4
        EXPECT_NEAR(box.umax, c.face.umax + 0.04, 1e-12);
        expect_same_points(before, points_at(b.slots(), 1, uv));
    }
}

TEST(SurfaceFaceTrims, FaceAcrossTheSeamLeavesTheClosedDirection)
{
    Block b(3);
    b.put(1, GCO_PSURFACE, closed_cubic_net());
    b.put(2, GCO_FACE, rectangle_face(1, UvBox{-0.5, 0.0, 0.5, 1.0}));
    surface_trimmed_flag = 1;
    ASSERT_EQ(trim_closed_surface_to_face(&b.b, 2), 0);
    EXPECT_EQ(surface_trimmed_flag, 0);
    EXPECT_EQ(b.rec<GCO_Psurface>(1)->ncols, 7);
    EXPECT_EQ(b.rec<GCO_Psurface>(1)->kind, 's');
}

TEST(SurfaceFaceTrims, StringGeneratorCutMapsTheFaceCurves)
{
    // a cylinder of revolution whose generator is a line (u 0 .. 1): the cut u range becomes
    // 0 .. 1 again and the face's curves follow it
    Block b(3);
    b.put(1, GCO_SREVOLUTION,
          surface_test::srev_about_z(GCO_STRING, surface_test::line_string(10, 0, 0, 10, 0, 5), 0,
                                     2.0));
    const UvBox face{0.3, 0.5, 0.6, 1.5};
    b.put(2, GCO_FACE, rectangle_face(1, face));
    const std::vector<double> before = points_at(b.slots(), 1, grid_uv(face, 3));
    ASSERT_EQ(trim_closed_surface_to_face(&b.b, 2), 0);
    UvBox fb;
    ASSERT_EQ(face_uv_box(b.rec<GCO_Face>(2), &fb), 0);
    EXPECT_NEAR(fb.umin, 0.01 / 0.32, 1e-12); // [0.29, 0.61] onto [0, 1]
    EXPECT_NEAR(fb.umax, 0.31 / 0.32, 1e-12);
    EXPECT_EQ(fb.vmin, 0.5);
    expect_same_points(before, points_at(b.slots(), 1, grid_uv(fb, 3)));
}

TEST(SurfaceFaceTrims, PeriodExtensionRepeatsTheNetAndGoesOnWithTheKnots)
{
    for (int side : {PERIOD_FORWARDS, PERIOD_BACKWARDS}) {
        Block b(2);
        b.put(1, GCO_PSURFACE, closed_cubic_net());
        const std::vector<double> uv = grid_uv(UvBox{0, 0, 4, 1}, 5);
        const std::vector<double> before = points_at(b.slots(), 1, uv);
        ASSERT_EQ(extend_psurface_period(b.rec<GCO_Psurface>(1), UV_DIRECTION_U, side), 0);
        const GCO_Psurface* ps = b.rec<GCO_Psurface>(1);
        EXPECT_EQ(ps->ncols, 13); // 2n - 1
        EXPECT_EQ(ps->kind, 'n'); // the implied knots are stored first
        const int knots = ps->ncols + ps->degree_u - 1;
        EXPECT_EQ(knots, 15); // 2n + p - 2
        EXPECT_EQ(ps->uknots[0], side == PERIOD_FORWARDS ? 0.0 : -4.0);
        EXPECT_EQ(ps->uknots[knots - 1], side == PERIOD_FORWARDS ? 8.0 : 4.0);
        // the new period repeats the old one
        std::vector<double> moved = uv;
        for (size_t k = 0; k < uv.size(); k += 2) moved[k] += side * 4.0;
        expect_same_points(before, points_at(b.slots(), 1, uv));
        expect_same_points(before, points_at(b.slots(), 1, moved));
    }
    Block b(2);
    b.put(1, GCO_PSURFACE, closed_cubic_net());
    GCO_Psurface* ps = b.rec<GCO_Psurface>(1);
    EXPECT_EQ(extend_psurface_period(ps, UV_DIRECTION_BOTH, 1), 0); // no such direction
    EXPECT_EQ(extend_psurface_period(ps, UV_DIRECTION_V, 1), -1);   // open in v
    EXPECT_EQ(ps->nrows, 4);
    EXPECT_EQ(ps->kind, 's');
}

TEST(SurfaceFaceTrims, FacePastTheSeamExtendsTheClosedPsurface)
{
    Block b(3);
    b.put(1, GCO_PSURFACE, closed_cubic_net());
    b.put(2, GCO_FACE, rectangle_face(1, UvBox{3, 0.2, 5, 0.8}));
    ASSERT_EQ(extend_closed_psurface_to_face(&b.b, 2), 0);
    EXPECT_EQ(b.rec<GCO_Psurface>(1)->ncols, 13);
    UvBox box;
    psurface_uv_box(b.rec<GCO_Psurface>(1), &box);
    EXPECT_EQ(box.umax, 8.0);
    // a face before the seam: one period backwards
    Block d(3);
    d.put(1, GCO_PSURFACE, closed_cubic_net());
    d.put(2, GCO_FACE, rectangle_face(1, UvBox{-1, 0.2, 1, 0.8}));
    ASSERT_EQ(extend_closed_psurface_to_face(&d.b, 2), 0);
    psurface_uv_box(d.rec<GCO_Psurface>(1), &box);
    EXPECT_EQ(box.umin, -4.0);
    // a face of more than 0.9 of the period is left to the seam
    Block c(3);
    c.put(1, GCO_PSURFACE, closed_cubic_net());
    c.put(2, GCO_FACE, rectangle_face(1, UvBox{0.5, 0.2, 4.3, 0.8}));
    ASSERT_EQ(extend_closed_psurface_to_face(&c.b, 2), 0);
    EXPECT_EQ(c.rec<GCO_Psurface>(1)->ncols, 7);
}

TEST(SurfaceFaceTrims, RuledAndAnalyticSurfacesAnswerByKind)
{
    Block b(8);
    b.put(1, GCO_CYLINDER, surface_test::cylinder(3));
    b.put(2, GCO_FACE, rectangle_face(1, UvBox{0, 0.5, 2, 2.0}));
    const GCO_Cylinder before = *b.rec<GCO_Cylinder>(1);
    EXPECT_EQ(trim_closed_surface_to_face(&b.b, 2), 0);
    EXPECT_EQ(trim_surface_to_face(&b.b, 2), 0);
    EXPECT_EQ(std::memcmp(&before, b.rec<GCO_Cylinder>(1), sizeof before), 0);
    GCO_Generator* g1 =
        surface_test::generator_of(GCO_STRING, surface_test::line_string(0, 0, 0, 1, 0, 0));
    GCO_Generator* g2 =
        surface_test::generator_of(GCO_STRING, surface_test::line_string(0, 1, 0, 1, 1, 0));
    GCO_String* corners = nullptr;
    b.put(3, GCO_RSURFACE, create_rsurface(GCO_RSURFACE_FULL, 0, 0, 0.0, 1.0, &corners, &g1, &g2));
    free_generator(&g1);
    free_generator(&g2);
    EXPECT_EQ(trim_surface_v_range(b.slots(), 3, 0.1, 0.9), -1);
    EXPECT_EQ(cut_surface_v_range(b.slots(), 3, 0.1, 0.9), -1);
    // a narrow face on it is cut in u only, its curves mapped onto the new u range
    b.put(4, GCO_FACE, rectangle_face(3, UvBox{0.4, 0.4, 0.6, 0.6}));
    ASSERT_EQ(trim_closed_surface_to_face(&b.b, 4), 0);
    const GCO_Rsurface* rs = b.rec<GCO_Rsurface>(3);
    EXPECT_EQ(rs->vstart, 0.0);
    EXPECT_EQ(rs->vend, 1.0);
    UvBox fb;
    ASSERT_EQ(face_uv_box(b.rec<GCO_Face>(4), &fb), 0);
    // u 0.39 .. 0.61 became 0 .. 1
    EXPECT_NEAR(fb.umin, 0.01 / 0.22, 1e-12);
    EXPECT_NEAR(fb.umax, 0.21 / 0.22, 1e-12);
    EXPECT_NEAR(fb.vmin, 0.4, 1e-12);
}

TEST(SurfaceFaceTrims, WideningMovesOnlyOpenSidesTheFaceRunsPast)
{
    struct Case {
        const char* what;
        double a0, a1, v1; // generator arc and turn of the surface
        UvBox face;
        double start, end, vend; // expected
    };
    const double m = 5e-5 * 2.0; // of the face's extent in u
    const Case cases[] = {
        {"low side open", -1, 1, 2, UvBox{-1.2, 0.5, 0.8, 1.5}, -1.2 - m, 1, 2},
        {"inside", -1, 1, 2, UvBox{-0.5, 0.5, 0.5, 1.5}, -1, 1, 2},
        // the generator ends on the axis at pi: that side is degenerate and stays
        {"degenerate high side", 2.0, M_PI, 2, UvBox{2.2, 0.5, 4.2, 1.5}, 2.0, M_PI, 2},
        // a full turn is closed in v: the face running past it changes nothing there
        {"closed in v", -1, 1, kTwoPi, UvBox{-0.5, 1.0, 0.5, kTwoPi + 0.5}, -1, 1, kTwoPi},
    };
    for (const Case& c : cases) {
        brep_fixtures::Brep_Model mdl;
        const double cx = c.a1 == M_PI ? 5 : 20;
        ASSERT_EQ(build_one_shell_brep(
                      {brep_fixtures::srev_face(cx, 0, 5, c.a0, c.a1, 0, c.v1, c.face)}, &mdl),
                  0)
            << c.what;
        ASSERT_EQ(trim_surface_to_face(&mdl.block, mdl.face_ids[0]), 0) << c.what;
        const GCO_Srev* sr = mdl.rec<GCO_Srev>(mdl.rec<GCO_Face>(mdl.face_ids[0])->surfid);
        const GCO_Conic* g = static_cast<GCO_Conic*>(sr->generator->curve);
        EXPECT_NEAR(g->start_angle, c.start, 1e-12) << c.what;
        EXPECT_NEAR(g->end_angle, c.end, 1e-12) << c.what;
        EXPECT_NEAR(sr->end_angle, c.vend, 1e-12) << c.what;
    }
}

TEST(SurfaceFaceTrims, RemapIsLinearPerDirectionAndRefusesANarrowBox)
{
    GCO_Face* f = rectangle_face(1, UvBox{1, 2, 3, 4});
    EXPECT_EQ(remap_face_pcurves(f, UV_DIRECTION_U, UvBox{1, 0, 1 + 1e-7, 1}, UvBox{0, 0, 1, 1}),
              -1);
    UvBox box;
    ASSERT_EQ(face_uv_box(f, &box), 0);
    EXPECT_EQ(box.umin, 1.0);
    ASSERT_EQ(remap_face_pcurves(f, UV_DIRECTION_U, UvBox{1, 0, 3, 1}, UvBox{0, 0, 1, 1}), 0);
    ASSERT_EQ(face_uv_box(f, &box), 0);
    EXPECT_DOUBLE_EQ(box.umin, 0.0);
    EXPECT_DOUBLE_EQ(box.umax, 1.0);
    EXPECT_DOUBLE_EQ(box.vmax, 4.0); // v untouched
    ASSERT_EQ(remap_face_pcurves(f, UV_DIRECTION_BOTH, UvBox{0, 2, 1, 4}, UvBox{10, 20, 12, 24}),
              0);
    ASSERT_EQ(face_uv_box(f, &box), 0);
    EXPECT_DOUBLE_EQ(box.umax, 12.0);
    EXPECT_DOUBLE_EQ(box.vmin, 20.0);
    free_face(&f);
}
