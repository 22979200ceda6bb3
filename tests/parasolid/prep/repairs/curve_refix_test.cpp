// A refused face rebuilt from its (u,v) curves: plane images, collapsed curves kept, loop gaps
// closed at crossings, degenerate psurface rows dropped, and the cubic fit through points.
#include "parasolid/prep/repairs/curve_refix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/slot_block.h"
#include "tests/support/kernel/zid_records.h"

namespace {

using brep_fixtures::uv_segment;

TEST(Fit_Cubic, ThreeCollinearPointsWithUnitTangents)
{
    const double P[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0}, T[9] = {1, 0, 0, 1, 0, 0, 1, 0, 0};
    const double t[3] = {0, 1, 2};
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(fit_cubic_through_points(P, T, t, 3, &pc), 0);
    ASSERT_EQ(pc->npoints, 5);
    EXPECT_EQ(pc->degree, 3);
    EXPECT_EQ(pc->kind, 'n');
    const double x[5] = {0, 1.0 / 3, 1, 5.0 / 3, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(pc->points[4 * i] + pc->origin.x, x[i], 1e-12) << i;
        EXPECT_EQ(pc->points[4 * i + 1], 0);
        EXPECT_EQ(pc->points[4 * i + 3], 1);
    }
    const std::vector<double> knots(pc->knots, pc->knots + 7);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 1, 2, 2, 2}));
    EXPECT_EQ(pc->trim, 1);
    EXPECT_EQ(pc->extents[1], 2);
    free_pcurve(&pc);
    EXPECT_EQ(fit_cubic_through_points(P, T, t, 1, &pc), -1);
}

TEST(Degenerate_Psurface_Rows, ACoincidentSecondRowGoesWhenRowsAndDegreeAllowIt)
{
    struct Case {
        const char* name;
        int degree_v, nrows;
        int rows_after;
    } cases[] = {
        {"quadratic, 4 rows: the second row goes", 2, 4, 3},
        {"quadratic, 3 rows = degree + 1: kept", 2, 3, 3},
        {"linear in v: kept", 1, 4, 4},
    };
    for (const auto& c : cases) {
        std::vector<double> pts;
        for (int r = 0; r < c.nrows; ++r)
            for (int col = 0; col < 2; ++col)
                pts.insert(pts.end(), {double(col), r <= 1 ? 0.0 : double(r), 0, 1});
        std::vector<double> vk;
        for (int i = 0; i < c.degree_v; ++i) vk.push_back(0);
        for (int i = 1; i <= c.nrows - c.degree_v - 1; ++i) vk.push_back(i);
        for (int i = 0; i < c.degree_v; ++i) vk.push_back(c.nrows - c.degree_v);
        GCO_Psurface* ps = zid_records::psurface(1, c.degree_v, 2, c.nrows, pts, {0, 1}, vk);
        remove_degenerate_psurface_rows(ps, 1e-6);
        EXPECT_EQ(ps->nrows, c.rows_after) << c.name;
        if (c.rows_after == 3 && c.nrows == 4) {
            // Row 0 stays at y = 0, the next row is the old third one; the knot at index 2 left.
            EXPECT_EQ(ps->rows[1][1], 2.0);
            EXPECT_EQ(ps->rows[2][1], 3.0);
            EXPECT_EQ((std::vector<double>(ps->vknots, ps->vknots + 4)),
                      (std::vector<double>{0, 0, 2, 2}));
        }
        free_psurface(&ps);
    }
}

// A plane through the origin, u along x, v along y, and one face on it.
struct Plane_Face {
    Slot_Block b;
    int face, plane;
    explicit Plane_Face(int entries)
    {
        const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        plane = b.add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, org, u, v));
        face = b.add(GCO_FACE, create_face(GCO_FACE_FULL, -1, plane, 1, entries, 1));
        b.rec<GCO_Face>(face)->nedges[0] = entries;
    }
};

TEST(Loop_Gaps, EndLegsCrossingInsideBothAreJoinedAtTheCrossing)
{
    Plane_Face m(2);
    GCO_Face* f = m.b.rec<GCO_Face>(m.face);
    // Current (entry 0) starts below the previous curve's end; previous (entry 1) overshoots.
    f->edgecurve[0] = uv_segment(1, -0.1, 1, 1);
    f->edgecurve[1] = uv_segment(0, 0, 1.1, 0);
    f->edgeptr[0] = 0;
    f->edgeptr[1] = 0;
    f->direction[0] = f->direction[1] = 1;
    EXPECT_EQ(close_uv_loop_gaps(m.b.block(), m.face), 0);
    EXPECT_NEAR(f->edgecurve[0]->points[0] + f->edgecurve[0]->origin.x, 1.0, 1e-12);
    EXPECT_NEAR(f->edgecurve[0]->points[1] + f->edgecurve[0]->origin.y, 0.0, 1e-12);
    EXPECT_NEAR(f->edgecurve[1]->points[4] + f->edgecurve[1]->origin.x, 1.0, 1e-12);
    EXPECT_NEAR(f->edgecurve[1]->points[5] + f->edgecurve[1]->origin.y, 0.0, 1e-12);
}

TEST(Loop_Gaps, ASmallGapBetweenAULineAndAnotherCurveTakesTheLinesValue)
{
    Plane_Face m(2);
    GCO_Face* f = m.b.rec<GCO_Face>(m.face);
    f->edgecurve[0] = uv_segment(1.00001, 0.0, 2, 1); // current: a diagonal
    f->edgecurve[1] = uv_segment(1, -5, 1, 0);        // previous: a u-line at u = 1
    f->edgeptr[0] = f->edgeptr[1] = 0;
    f->direction[0] = f->direction[1] = 1;
    EXPECT_EQ(close_uv_loop_gaps(m.b.block(), m.face), 0);
    EXPECT_DOUBLE_EQ(f->edgecurve[0]->points[0] + f->edgecurve[0]->origin.x, 1.0);
    EXPECT_DOUBLE_EQ(f->edgecurve[1]->points[4] + f->edgecurve[1]->origin.x, 1.0);
}

TEST(Curve_On_Surface, AUvCurveOnACollapsedSideGivesNoCurve)
{
    // Row 0 of the net collapses to the origin: the v = 0 line is one point in space.
    GCO_Psurface* ps = zid_records::psurface(
        1, 1, 2, 2, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1}, {0, 1}, {0, 1});
    Slot_Block b;
    const int s = b.add(GCO_PSURFACE, ps);
    GCO_Pcurve* uv = uv_segment(0, 0, 1, 0);
    GCO_Pcurve* out = nullptr;
    EXPECT_EQ(create_curve_on_surface(uv, b.block(), s, 1e-6, &out), 1);
    EXPECT_EQ(out, nullptr);
    // A diagonal across the same net is fitted, its ends on the surface's corners.
    GCO_Pcurve* diag = uv_segment(0.2, 0.2, 0.9, 0.8);
    int rc = -1;
    const std::string log = quillon_test::stdout_of(
        [&] { rc = create_curve_on_surface(diag, b.block(), s, 1e-6, &out); });
    EXPECT_FALSE(quillon_test::has_free_error(log)) << log; // nothing to free before the fit
    ASSERT_EQ(rc, 0);
    double ends[6];
    GCO_Pcurve* fit = out;
    ASSERT_EQ(pcurve_end_points(fit, ends), 0);
    const double uv0[4] = {0.2, 0.2, 0.9, 0.8};
    double expect[6];
    eval_surface_pts(b.block()->gco_data, s, 2, uv0, expect);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(ends[k], expect[k], 1e-9) << k;
    free_pcurve(&out);
    free_pcurve(&uv);
    free_pcurve(&diag);
}

TEST(Refix, APlaneFacesEdgesBecomeTheImagesOfItsUvCurves)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(
        brep_fixtures::build_one_shell_brep(
            {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 2, 1})}, &m),
        0);
    const int face_id = m.face_ids[0];
    const GCO_Face* face = m.rec<GCO_Face>(face_id);
    // The bottom edge's curve lifted off the plane by 0.001.
    const int bottom_curve = m.rec<GCO_Edge>(face->edgeptr[0])->curvid;
    double lifted[3] = {0, 0, 0.001};
    set_curve_end_point(m.slots(), bottom_curve, lifted, 0);
    ASSERT_EQ(refix_curves_on_surface(&m.block, face_id, 1e-4), 0);
    face = m.rec<GCO_Face>(face_id);
    const double corners[4][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        const GCO_Edge* e = m.rec<GCO_Edge>(face->edgeptr[k]);
        EXPECT_EQ(m.block.gco_data[e->curvid].header->entity_type, GCO_PCURVE);
        double ends[6];
        ASSERT_EQ(curve_end_points(m.slots(), e->curvid, ends), 0);
        // Along the edge: its start and end corners, in the edge's own sense.
        const int a = face->direction[k] > 0 ? k : (k + 1) % 4;
        const int z = face->direction[k] > 0 ? (k + 1) % 4 : k;
        EXPECT_NEAR(ends[0], corners[a][0], 1e-12) << k;
        EXPECT_NEAR(ends[1], corners[a][1], 1e-12) << k;
        EXPECT_NEAR(ends[2], 0.0, 1e-12) << k;
        EXPECT_NEAR(ends[3], corners[z][0], 1e-12) << k;
        EXPECT_NEAR(ends[4], corners[z][1], 1e-12) << k;
    }
}

} // namespace
