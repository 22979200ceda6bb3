#include "geometry/face_split/degenerate_edge_splits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_split/face_splits.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using namespace brep_fixtures;
using surface_test::Log_Capture;

struct Split_Case {
    const char* name;
    Face_Spec spec;
};

TEST(SplitEdgesAtDegeneracy, NoDegeneratePointInsideAnEdgeChangesNothing)
{
    const Split_Case cases[] = {
        {"plane", plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})},
        {"cylinder", cylinder_face(2.0, {0, 0, 0}, {0, 0, 5, 2})},
        // Meridians from pole to pole end at the poles.
        {"sphere meridians", sphere_face(3.0, {0, 0, 0}, {-M_PI / 2, 0.5, M_PI / 2, 2.0})},
    };
    for (const Split_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({c.spec}, &m), 0);
        const int before = m.block.num_ents;
        int next = before;
        const int entries = m.rec<GCO_Face>(m.face_ids[0])->nedges[0];
        EXPECT_EQ(split_edges_at_degeneracy(m.face_ids[0], &m.block, &next), 0);
        EXPECT_EQ(next, before);
        EXPECT_EQ(m.rec<GCO_Face>(m.face_ids[0])->nedges[0], entries);
    }
}

TEST(SplitEdgesAtDegeneracy, BadFaceIdFails)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &m),
              0);
    int next = m.block.num_ents;
    EXPECT_EQ(split_edges_at_degeneracy(m.solid_id, &m.block, &next), -1); // not a face
    EXPECT_EQ(split_edges_at_degeneracy(m.block.num_ents + 5, &m.block, &next), -1);
}

TEST(FindOtherFaceEdgeUse, SharedEdgeOfTwoTiles)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(
                  tiles(plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2, 1}, 0), 2, 1, 0), &m),
              0);
    const GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    int shared = -1;
    for (int k = 0; k < f->nedges[0]; ++k) {
        const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[k]);
        if (e->nface == 2) shared = k;
    }
    ASSERT_GE(shared, 0);
    int of = -1, oe = -1, od = -1;
    ASSERT_EQ(find_other_face_edge_use(&m.block, m.face_ids[0], shared, &of, &oe, &od), 0);
    EXPECT_EQ(of, m.face_ids[1]);
    ASSERT_GE(oe, 0);
    EXPECT_EQ(m.rec<GCO_Face>(of)->edgeptr[oe], f->edgeptr[shared]);
    EXPECT_EQ(od, 0);
    // An edge of one face only has no other use.
    const int single = shared == 0 ? 1 : 0;
    EXPECT_EQ(find_other_face_edge_use(&m.block, m.face_ids[0], single, &of, &oe, &od), -1);
}

// A cap of the unit sphere about z: edge A runs over the north pole along the meridian plane
// y = 0 from latitude 60 degrees at longitude 0 to latitude 60 at longitude 180, edge B back
// along the latitude circle through longitude 270. A's (u,v) curve runs up the v = 0 line to the
// pole line, along it and down v = pi.
struct Polar_Cap {
    fixer_test::Model m;
    int sphere, p1, p2, A, B, face;
    double lat = M_PI / 3;
    Polar_Cap()
    {
        sphere = m.add(GCO_SPHERE, surface_test::sphere(1.0));
        const double c = std::cos(lat), z = std::sin(lat);
        p1 = m.vertex(c, 0, z);
        p2 = m.vertex(-c, 0, z);
        GCO_Conic* arc = geom1_test::make_conic('a', 1, 1, M_PI / 6, 5 * M_PI / 6);
        // Its plane is y = 0: x along x, y along z, normal -y.
        arc->orient = Mat3{{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}};
        A = m.edge(GCO_CONIC, arc, p1, p2);
        const double centre[3] = {0, 0, z};
        B = m.edge(GCO_CONIC, geom1_test::make_conic('a', c, c, M_PI, 2 * M_PI, centre), p2, p1);
        face = m.face(sphere, {2}, {A, B});
        GCO_Face* f = m.rec<GCO_Face>(face);
        const double h = M_PI / 2;
        f->edgecurve[0] =
            geom1_test::make_pcurve('s', 1, {lat, 0, 0, h, 0, 0, h, M_PI, 0, lat, M_PI, 0});
        f->edgecurve[1] = surface_test::uv_line(lat, M_PI, lat, 2 * M_PI);
        m.solid({face});
        m.link();
    }
};

TEST(SplitEdgesAtDegeneracy, EdgeOverThePoleSplitsThere)
{
    Polar_Cap cap;
    int next = cap.m.next;
    const int V = next;
    ASSERT_EQ(split_edges_at_degeneracy(cap.face, &cap.m.b, &next), 0);
    EXPECT_EQ(next, V + 3);
    // Slots: V the new edge, V + 1 the curve's second part, V + 2 the vertex at the pole.
    EXPECT_EQ(cap.m.type(V), GCO_EDGE);
    EXPECT_EQ(cap.m.type(V + 1), GCO_CONIC);
    ASSERT_EQ(cap.m.type(V + 2), GCO_VERTEX);
    const Vec3 pole = cap.m.rec<GCO_Vertex>(V + 2)->org;
    EXPECT_NEAR(pole.x, 0.0, 1e-9);
    EXPECT_NEAR(pole.z, 1.0, 1e-9);
    EXPECT_NEAR(cap.m.rec<GCO_Conic>(cap.m.rec<GCO_Edge>(cap.A)->curvid)->end_angle, M_PI / 2,
                1e-9);
    EXPECT_NEAR(cap.m.rec<GCO_Conic>(V + 1)->start_angle, M_PI / 2, 1e-9);
    EXPECT_EQ(cap.m.rec<GCO_Edge>(cap.A)->vertid[1], V + 2);
    EXPECT_EQ(cap.m.rec<GCO_Edge>(V)->vertid[0], V + 2);
    EXPECT_EQ(cap.m.rec<GCO_Edge>(V)->vertid[1], cap.p2);
    // The face's loop: A, the new edge, B; A's (u,v) curve now ends on the pole line.
    EXPECT_EQ(cap.m.entries_of(cap.face), (std::vector<int>{cap.A, V, cap.B}));
    const GCO_Pcurve* head = cap.m.rec<GCO_Face>(cap.face)->edgecurve[0];
    EXPECT_NEAR(head->points[4 * (head->npoints - 1)] + head->origin.x, M_PI / 2, 1e-9);
}

TEST(SplitSingleEdgeFace, AnnulusOfTwoCirclesGetsBothSplit)
{
    // Outer circle r 2 and inner circle r 1 on the plane z = 0, each the one edge of its domain.
    fixer_test::Model m;
    const int plane = m.add(GCO_PLANE, surface_test::plane_xy());
    const int vo = m.vertex(2, 0, 0), vi = m.vertex(1, 0, 0);
    const int outer = m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, 0, 2 * M_PI), vo, vo);
    const int inner = m.edge(GCO_CONIC, geom1_test::make_conic('a', 1, 1, 0, 2 * M_PI), vi, vi);
    const int face = m.face(plane, {1, 1}, {outer, inner}, {1, -1});
    GCO_Face* f = m.rec<GCO_Face>(face);
    f->edgecurve[0] = geom1_test::circle_quarters(2.0, 4);
    f->edgecurve[1] = geom1_test::circle_quarters(1.0, 4);
    m.solid({face});
    m.link();
    int next = m.next;
    const int V = next;
    ASSERT_EQ(split_single_edge_face(&m.b, face, &next), 0);
    EXPECT_EQ(next, V + 6);
    const GCO_Face* g = m.rec<GCO_Face>(face);
    EXPECT_EQ(g->nedges[0], 2);
    EXPECT_EQ(g->nedges[1], 2);
    // First split: V the second half of the outer circle, V + 1 its edge, V + 2 the vertex at
    // the half, (-2, 0, 0).
    EXPECT_EQ(m.type(V), GCO_CONIC);
    EXPECT_EQ(m.type(V + 1), GCO_EDGE);
    ASSERT_EQ(m.type(V + 2), GCO_VERTEX);
    EXPECT_NEAR(m.rec<GCO_Vertex>(V + 2)->org.x, -2.0, 1e-9);
    EXPECT_NEAR(m.rec<GCO_Vertex>(V + 5)->org.x, -1.0, 1e-9);
    EXPECT_EQ(m.rec<GCO_Edge>(outer)->vertid[1], V + 2);
}

TEST(SplitSingleEdgeFace, FailureInTheOtherFaceUndoesTheFirstFacesSplit)
{
    // A disk bounded by one circle, shared with a second face whose (u,v) curve of the circle
    // cannot be evaluated: the split fails there, and the disk's own use is put back.
    fixer_test::Model m;
    const int plane = m.add(GCO_PLANE, surface_test::plane_xy());
    const int v0 = m.vertex(2, 0, 0);
    const int circle = m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, 0, 2 * M_PI), v0, v0);
    const int disk = m.face(plane, {1}, {circle}, {1});
    const int other = m.face(plane, {1}, {circle}, {-1});
    m.rec<GCO_Face>(disk)->edgecurve[0] = geom1_test::circle_quarters(2.0, 4);
    GCO_Pcurve* broken = geom1_test::circle_quarters(2.0, 4);
    broken->kind = 0; // no evaluator takes it
    m.rec<GCO_Face>(other)->edgecurve[0] = broken;
    m.solid({disk, other});
    m.link();
    surface_test::Log_Capture log;
    int next = m.next;
    const int V = next;
    EXPECT_EQ(split_single_edge_face(&m.b, disk, &next), -1);
    EXPECT_EQ(next, V);
    EXPECT_EQ(m.rec<GCO_Face>(disk)->nedges[0], 1);
    EXPECT_EQ(m.entries_of(disk), (std::vector<int>{circle}));
    for (int k = 0; k < 3; ++k) EXPECT_NE(m.type(V + k), GCO_EDGE) << k;
    // The circle is whole again.
    const GCO_Conic* arc = m.rec<GCO_Conic>(m.rec<GCO_Edge>(circle)->curvid);
    EXPECT_NEAR(arc->end_angle - arc->start_angle, 2 * M_PI, 1e-12);
    EXPECT_NE(log.text().find("Error in evaluation of single edge split point"), std::string::npos)
        << log.text();
}

} // namespace
