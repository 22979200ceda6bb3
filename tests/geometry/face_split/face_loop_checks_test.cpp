// The orientation measure of a face in the (u, v) space of its surface, and
// the connectivity and double-edge checks of its loops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_split/face_loop_checks.h"
#include "runtime/messages.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace brep_fixtures;

namespace {

constexpr double PI = 3.141592653589793;

// The info and error channels into a file of the test's own.
struct Captured_Log {
    FILE* saved = progress_log.progress_file;
    FILE* file = std::tmpfile();
    Captured_Log()
    {
        progress_log.progress_file = file;
        progress_log.info_on = progress_log.errors_on = 1;
    }
    ~Captured_Log()
    {
        progress_log.progress_file = saved;
        std::fclose(file);
    }
    std::string text() { return quillon_test::read_from_start(file); }
};

// Mirrors every (u, v) curve of the face in the line u = v: the loop's sense turns over.
void mirror_uv(GCO_Face* f)
{
    for (int k = 0; k < f->nedges[0]; ++k) {
        GCO_Pcurve* c = f->edgecurve[k];
        for (int i = 0; i < c->npoints; ++i) std::swap(c->points[4 * i], c->points[4 * i + 1]);
        std::swap(c->origin.x, c->origin.y);
    }
}

} // namespace

TEST(FaceUvArea, PlaneFaceMeasuresMinusTwiceItsAreaAndItsMirrorPlusTwice)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2, 1})}, &m),
              0);
    const int face = m.face_ids[0];
    double area = 0.0;
    ASSERT_EQ(compute_face_uv_area(&m.block, face, &area), 0);
    EXPECT_NEAR(area, -4.0, 1e-9);
    mirror_uv(m.rec<GCO_Face>(face));
    ASSERT_EQ(compute_face_uv_area(&m.block, face, &area), 0);
    EXPECT_NEAR(area, 4.0, 1e-9);
}

TEST(FaceUvArea, CylinderCurvesAPeriodApartMeasureAsTheAlignedFace)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({cylinder_face(10, {0, 0, 0}, {0, 0, 5, PI})}, &m), 0);
    const int face = m.face_ids[0];
    double aligned = 0.0, shifted = 0.0;
    ASSERT_EQ(compute_face_uv_area(&m.block, face, &aligned), 0);
    GCO_Face* f = m.rec<GCO_Face>(face);
    f->edgecurve[1]->origin.y += 2 * PI; // one curve a period up in v
    const double kept = f->edgecurve[1]->origin.y;
    ASSERT_EQ(compute_face_uv_area(&m.block, face, &shifted), 0);
    EXPECT_NEAR(shifted, aligned, 1e-9);
    EXPECT_LT(aligned, 0.0);
    EXPECT_EQ(f->edgecurve[1]->origin.y, kept); // the origin is put back
}

TEST(FaceUvArea, CylinderBandMeasuresMinusTwiceItsAreaWhicheverCircleComesFirst)
{
    // A band round a cylinder of radius 2 (u the height, v the angle, closed in v) between
    // heights 1 and 3, counter-clockwise in (u,v): -2 x (2 x 2 pi) = -8 pi. Each circle wraps
    // once round the period, so neither loop is closed across the band.
    for (bool upper_first : {true, false}) {
        SCOPED_TRACE(upper_first);
        fixer_test::Model m;
        const int cyl = m.add(GCO_CYLINDER, surface_test::cylinder(2.0));
        const int vb = m.vertex(2, 0, 1), vt = m.vertex(2, 0, 3);
        const double zb[3] = {0, 0, 1}, zt[3] = {0, 0, 3};
        const int bottom =
            m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, 0, 2 * PI, zb), vb, vb);
        const int top = m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, 0, 2 * PI, zt), vt, vt);
        GCO_Pcurve* top_uv = surface_test::uv_line(3, 0, 3, 2 * PI);
        GCO_Pcurve* bottom_uv = surface_test::uv_line(1, 2 * PI, 1, 0);
        const int face = upper_first ? m.face(cyl, {1, 1}, {top, bottom}, {1, -1})
                                     : m.face(cyl, {1, 1}, {bottom, top}, {-1, 1});
        GCO_Face* f = m.rec<GCO_Face>(face);
        f->edgecurve[0] = upper_first ? top_uv : bottom_uv;
        f->edgecurve[1] = upper_first ? bottom_uv : top_uv;
        m.solid({face});
        m.link();
        double area = 0.0;
        ASSERT_EQ(compute_face_uv_area(&m.b, face, &area), 0);
        EXPECT_NEAR(area, -8.0 * PI, 1e-9);
    }
}

TEST(FaceUvArea, FaceWithoutEdgesCountsOnlyOnAWholeClosedSurface)
{
    Brep_Model sphere;
    ASSERT_EQ(
        build_one_shell_brep({sphere_face(1, {0, 0, 0}, {-PI / 2, 0, PI / 2, 2 * PI})}, &sphere),
        0);
    GCO_Face* f = sphere.rec<GCO_Face>(sphere.face_ids[0]);
    const int kept = f->nedges[0];
    f->nedges[0] = 0;
    double area = 1.0;
    EXPECT_EQ(compute_face_uv_area(&sphere.block, sphere.face_ids[0], &area), 0);
    EXPECT_NEAR(area, -2.0 * PI * 2 * PI, 1e-9);
    f->nedges[0] = kept;
    Brep_Model plane;
    ASSERT_EQ(
        build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &plane),
        0);
    GCO_Face* p = plane.rec<GCO_Face>(plane.face_ids[0]);
    const int n = p->nedges[0];
    p->nedges[0] = 0;
    EXPECT_EQ(compute_face_uv_area(&plane.block, plane.face_ids[0], &area), -1);
    EXPECT_EQ(area, 0.0);
    p->nedges[0] = n;
    EXPECT_EQ(compute_face_uv_area(&plane.block, 0, &area), -1); // slot 0 is the solid
}

TEST(FaceLoopChecks, SameEdgeTwiceInARowIsADoubleEdge)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &m),
              0);
    const int face = m.face_ids[0];
    GCO_Face* f = m.rec<GCO_Face>(face);
    int count = -1;
    EXPECT_EQ(check_face_edge_adjacency(&m.block, face, LOOP_CHECK_REPORT, &count), 0);
    EXPECT_EQ(count, 0);
    f->edgeptr[2] = f->edgeptr[1];
    Captured_Log log;
    EXPECT_EQ(check_face_edge_adjacency(&m.block, face, LOOP_CHECK_REPORT, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(log.text(), "#AMSG4  Face " + std::to_string(face) + " edge " +
                              std::to_string(f->edgeptr[1]) +
                              " used twice in adjacent positions\n");
    EXPECT_EQ(check_face_edge_adjacency(&m.block, 0, LOOP_CHECK_REPORT, &count), -1);
    EXPECT_EQ(count, 0);
}

TEST(FaceLoopChecks, ReversedEntryBreaksConnectivityAndIsNamedForReversal)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &m),
              0);
    const int face = m.face_ids[0];
    GCO_Face* f = m.rec<GCO_Face>(face);
    int count = -1;
    EXPECT_EQ(check_face_vertex_connectivity(&m.block, face, LOOP_CHECK_REPORT, &count), 0);
    EXPECT_EQ(count, 0);
    // The second edge used the wrong way: it no longer meets the first or the third.
    f->direction[1] = -f->direction[1];
    Captured_Log log;
    EXPECT_EQ(check_face_vertex_connectivity(&m.block, face, LOOP_CHECK_BOTH, &count), 0);
    EXPECT_EQ(count, 2);
    const std::string text = log.text();
    const std::string second = std::to_string(f->edgeptr[1]);
    EXPECT_NE(text.find("vertex connectivity error\n"), std::string::npos) << text;
    // Both pairs point at the entry turned round.
    const std::string reverse =
        "#AMSG4     Reverse edge " + second + " to achieve vertex connectivity\n";
    const size_t at = text.find(reverse);
    EXPECT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.find(reverse, at + 1), std::string::npos) << text;
}

TEST(FaceLoopChecks, ShellVoteFollowsTheFaceNormalsAtTheExtremeVertices)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &m),
              0);
    GCO_Brep* b = m.rec<GCO_Brep>(m.solid_id);
    b->complet = 0;
    int outward = 0;
    // Only the z vertex votes (the plane's normal has no x or y part): along +z.
    EXPECT_EQ(check_brep_face_orientation(&m.block, m.solid_id, 0, &outward), 0);
    EXPECT_EQ(outward, 1);
    m.rec<GCO_Face>(m.face_ids[0])->dirn = -1;
    EXPECT_EQ(check_brep_face_orientation(&m.block, m.solid_id, 0, &outward), 0);
    EXPECT_EQ(outward, -1);
    EXPECT_EQ(check_brep_face_orientation(&m.block, m.solid_id, 1, &outward), -1); // no shell 1
    b->complet = 1;
    EXPECT_EQ(check_brep_face_orientation(&m.block, m.solid_id, 0, &outward), -1);
}
