#include "geometry/face_prep/solid_face_validation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes_more.h"
#include "gco/attributes/output_prep.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/progress_capture.h"

namespace {

using namespace fixer_test;

// A square loop a b c d on the plane z = 0 and the vertices and edges around it.
struct Square {
    Model m;
    int a, b, c, d, ab, bc, cd, da;
    explicit Square(double s = 4.0)
    {
        a = m.vertex(0, 0, 0);
        b = m.vertex(s, 0, 0);
        c = m.vertex(s, s, 0);
        d = m.vertex(0, s, 0);
        ab = m.line_edge(a, b);
        bc = m.line_edge(b, c);
        cd = m.line_edge(c, d);
        da = m.line_edge(d, a);
    }
};

TEST(DoubleEdges, OutAndBackSpurLeavesWithItsFarVertex)
{
    Square q;
    const int tip = q.m.vertex(6, 6, 0);
    const int spur = q.m.line_edge(q.c, tip);
    const int cyl = q.m.add(GCO_CYLINDER, cylinder(2.0));
    const int face = q.m.face(cyl, {6}, {q.ab, q.bc, spur, spur, q.cd, q.da}, {1, 1, 1, -1, 1, 1});
    q.m.solid({face});
    q.m.link();
    ASSERT_EQ(process_double_edge_vertices(&q.m.b, spur), 0);
    EXPECT_EQ(q.m.entries_of(face), (std::vector<int>{q.ab, q.bc, q.cd, q.da}));
    EXPECT_EQ(q.m.rec<GCO_Face>(face)->nedges[0], 4);
    EXPECT_EQ(q.m.b.gco_data[spur].he_id, -1);
    EXPECT_EQ(q.m.type(spur), 0);
    EXPECT_EQ(q.m.type(tip), 0); // only the spur used it
    EXPECT_EQ(q.m.edges_of(q.c), (std::vector<int>{q.bc, q.cd}));
    // An edge that is no double edge of one face.
    EXPECT_EQ(process_double_edge_vertices(&q.m.b, q.ab), -1);
}

// The slit's uses go from a face that holds no (u,v) curves, with no free of a missing one.
int double_edges_quietly(GCO_Block* block, int edge)
{
    int rc = -1;
    const std::string out =
        quillon_test::stdout_of([&] { rc = process_double_edge_vertices(block, edge); });
    EXPECT_FALSE(quillon_test::has_free_error(out)) << out;
    return rc;
}

TEST(DoubleEdges, SlitToAHoleCutsTheLoopInTwo)
{
    Square q(10.0);
    const int e = q.m.vertex(3, 3, 0), f = q.m.vertex(6, 3, 0), g = q.m.vertex(6, 6, 0),
              h = q.m.vertex(3, 6, 0);
    const int ef = q.m.line_edge(e, f), fg = q.m.line_edge(f, g), gh = q.m.line_edge(g, h),
              he = q.m.line_edge(h, e);
    const int slit = q.m.line_edge(q.a, e);
    const int face = q.m.face(q.m.add(GCO_PLANE, plane_xy()), {10},
                              {q.ab, q.bc, q.cd, q.da, slit, he, gh, fg, ef, slit},
                              {1, 1, 1, 1, 1, -1, -1, -1, -1, -1});
    q.m.solid({face});
    q.m.link();
    ASSERT_EQ(double_edges_quietly(&q.m.b, slit), 0);
    const GCO_Face* F = q.m.rec<GCO_Face>(face);
    ASSERT_EQ(F->ndom, 2);
    EXPECT_EQ(F->nedges[0], 4);
    EXPECT_EQ(F->nedges[1], 4);
    EXPECT_EQ(q.m.entries_of(face), (std::vector<int>{q.ab, q.bc, q.cd, q.da, he, gh, fg, ef}));
    EXPECT_EQ(std::vector<int>(F->direction + 4, F->direction + 8),
              (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(q.m.type(slit), 0);
    EXPECT_EQ(q.m.edges_of(q.a), (std::vector<int>{q.ab, q.da}));
    EXPECT_EQ(q.m.edges_of(e), (std::vector<int>{ef, he}));
}

TEST(DoubleEdges, SlitWhoseInnerPartHasNoGeometryBecomesAVertexLoop)
{
    Square q(10.0);
    const int e = q.m.vertex(3, 3, 0);
    const int slit = q.m.line_edge(q.a, e);
    const int face = q.m.face(q.m.add(GCO_PLANE, plane_xy()), {7},
                              {q.ab, q.bc, q.cd, q.da, slit, 0, slit}, {1, 1, 1, 1, 1, 1, -1});
    q.m.solid({face});
    q.m.link();
    ASSERT_EQ(double_edges_quietly(&q.m.b, slit), 0);
    EXPECT_EQ(q.m.entries_of(face), (std::vector<int>{q.ab, q.bc, q.cd, q.da, -e}));
}

TEST(ValidateSolidFaces, SwitchedOffOnlyByExactlyOFF)
{
    struct Case {
        const char* value;
        bool off;
    } cases[] = {{"OFF", true}, {"off", false}, {"OFF ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setenv("KWC_VALIDATE", c.value, 1);
        reread_facet_environment();
        // A face on a cylinder whose only loop is one edge out and back.
        Model m;
        const int v0 = m.vertex(2, 0, 0), v1 = m.vertex(2, 0, 5);
        const int e = m.line_edge(v0, v1);
        const int face = m.face(m.add(GCO_CYLINDER, cylinder(2.0)), {2}, {e, e}, {1, -1});
        m.solid({face});
        m.link();
        const int rc = validate_solid_faces_block(&m.b, 0);
        if (c.off) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(m.type(face), GCO_FACE);
            EXPECT_EQ(m.rec<GCO_Brep>(0)->nfaces[0], 1);
        } else {
            // Validated: the face goes and with it its only shell's faces, which ends it at 0.
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(m.rec<GCO_Brep>(0) == nullptr || m.rec<GCO_Brep>(0)->nfaces[0] == 0, true);
        }
    }
    unsetenv("KWC_VALIDATE");
    reread_facet_environment();
}

TEST(ValidateSolidFaces, SpurOnACylinderFaceIsRemovedBeforeTheVertexLoops)
{
    unsetenv("KWC_VALIDATE");
    reread_facet_environment();
    Square q;
    const int tip = q.m.vertex(6, 6, 0);
    const int spur = q.m.line_edge(q.c, tip);
    const int face = q.m.face(q.m.add(GCO_CYLINDER, cylinder(2.0)), {6},
                              {q.ab, q.bc, spur, spur, q.cd, q.da}, {1, 1, 1, -1, 1, 1});
    q.m.solid({face});
    q.m.link();
    surface_test::Log_Capture log;
    const int rc = validate_solid_faces_block(&q.m.b, 0);
    EXPECT_EQ(q.m.entries_of(face), (std::vector<int>{q.ab, q.bc, q.cd, q.da}));
    EXPECT_EQ(q.m.type(spur), 0);
    EXPECT_EQ(q.m.type(tip), 0);
    // The square's straight edges do not lie on the cylinder, but the sampled edge-curve fit
    // still gives them (u,v) curves through their projections: the face goes on to its loops
    // and is kept.
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(log.text().find("Error in creating 2D edges for face " + std::to_string(face)),
              std::string::npos);
    EXPECT_NE(q.m.b.gco_data[face].he_id, -1);
}

TEST(ValidateSolidFaces, PlanarTilesPassUnchanged)
{
    unsetenv("KWC_VALIDATE");
    reread_facet_environment();
    using namespace brep_fixtures;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(
                  tiles(plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2, 2}, 0), 2, 2, 0), &m),
              0);
    const GCO_Brep* b = m.rec<GCO_Brep>(m.solid_id);
    const std::vector<int> before(b->faceid, b->faceid + b->nfaces[0]);
    std::vector<std::vector<int>> entries;
    for (int f : before) {
        const GCO_Face* face = m.rec<GCO_Face>(f);
        entries.emplace_back(face->edgeptr, face->edgeptr + face_entry_count(face));
    }
    ASSERT_EQ(validate_solid_faces_block(&m.block, m.solid_id), 0);
    b = m.rec<GCO_Brep>(m.solid_id);
    EXPECT_EQ(std::vector<int>(b->faceid, b->faceid + b->nfaces[0]), before);
    for (size_t k = 0; k < before.size(); ++k) {
        const GCO_Face* face = m.rec<GCO_Face>(before[k]);
        EXPECT_EQ(std::vector<int>(face->edgeptr, face->edgeptr + face_entry_count(face)),
                  entries[k]);
        EXPECT_GE(m.block.gco_data[before[k]].he_id, 0);
    }
}

// The (x, y, z) of the face's surface check points.
std::vector<std::vector<double>> check_points_of(Model& m, int id)
{
    std::vector<std::vector<double>> out;
    for (int row = -1; find_next_attribute(m.slots(), id, GCO_ATTR_FACET_POINT_CODE, &row) == 0;) {
        std::vector<double> v(5);
        int n = 5;
        get_double_attribute_values(m.slots(), id, row, &n, v.data());
        out.push_back(v);
    }
    return out;
}

TEST(ValidateSolidFaces, CheckPointsOfASplitCylinderBandGoToThePiecesAroundThem)
{
    // The band round a cylinder of radius 2 (u the height, v the angle) between heights 1 and 3
    // is cut at the seam and the half line. With surface checking on, its two check points, at
    // angles pi/2 and 3 pi/2 half way up, end one on each piece; off, they are not shared out.
    unsetenv("KWC_VALIDATE");
    reread_facet_environment();
    for (int checking : {1, 0}) {
        SCOPED_TRACE(checking);
        Model m;
        const int cyl = m.add(GCO_CYLINDER, cylinder(2.0));
        const int vb = m.vertex(2, 0, 1), vt = m.vertex(2, 0, 3);
        const double zb[3] = {0, 0, 1}, zt[3] = {0, 0, 3};
        const int bottom =
            m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, 0, 2 * M_PI, zb), vb, vb);
        const int top =
            m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, 0, 2 * M_PI, zt), vt, vt);
        const int face = m.face(cyl, {1, 1}, {top, bottom}, {1, -1});
        GCO_Face* f = m.rec<GCO_Face>(face);
        f->edgecurve[0] = surface_test::uv_line(3, 0, 3, 2 * M_PI);
        f->edgecurve[1] = surface_test::uv_line(1, 2 * M_PI, 1, 0);
        m.solid({face});
        m.link();
        const double up[3] = {0, 2, 2}, down[3] = {0, -2, 2}, unknown[2] = {-9, -9};
        ASSERT_EQ(add_facet_point_attribute(m.slots(), face, up, unknown), 0);
        ASSERT_EQ(add_facet_point_attribute(m.slots(), face, down, unknown), 0);
        surf_check = checking;
        const int rc = validate_solid_faces_block(&m.b, 0);
        surf_check = 0;
        ASSERT_EQ(rc, 0);
        const GCO_Brep* b = m.rec<GCO_Brep>(0);
        ASSERT_EQ(b->nfaces[0], 2);
        const int piece = b->faceid[1];
        const auto mine = check_points_of(m, face), theirs = check_points_of(m, piece);
        if (!checking) {
            // The new face took the split face's attributes as they were: both points each, with
            // no (u,v) given.
            ASSERT_EQ(mine.size(), 2u);
            ASSERT_EQ(theirs.size(), 2u);
            EXPECT_EQ(mine[0][3], -9.0);
            EXPECT_EQ(theirs[1][4], -9.0);
            continue;
        }
        ASSERT_EQ(mine.size(), 1u);
        ASSERT_EQ(theirs.size(), 1u);
        // Each point keeps its place and got its (u,v) on the old surface: height 2, its angle.
        EXPECT_NE(mine[0][1], theirs[0][1]);
        for (const auto& p : {mine[0], theirs[0]}) {
            EXPECT_NEAR(p[3], 2.0, 1e-6);
            EXPECT_NEAR(p[4], p[1] > 0 ? M_PI / 2 : 1.5 * M_PI, 1e-6);
        }
    }
}

TEST(ValidateSolidFaces, LowestIdAndEstimates)
{
    Square q;
    const int plane = q.m.add(GCO_PLANE, plane_xy());
    const int face = q.m.face(plane, {4, 1}, {q.ab, q.bc, q.cd, q.da, q.ab});
    q.m.solid({face});
    q.m.link();
    EXPECT_EQ(brep_lowest_gco_id(&q.m.b, 0), 0); // the solid itself in slot 0
    int E = -1, S = -1;
    ASSERT_EQ(estimate_validate_sizes(&q.m.b, 0, &E, &S), 0);
    EXPECT_EQ(E, 0);
    EXPECT_EQ(S, 4); // one single-use domain on a surface closed in neither direction
    EXPECT_EQ(brep_lowest_gco_id(&q.m.b, face), -1);
    EXPECT_EQ(estimate_validate_sizes(&q.m.b, face, &E, &S), -1);
}

} // namespace
