#include "geometry/cell_face_assembly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "gco/topology_records.h"
#include "geometry/surface_box.h"
#include "tests/fixer/fixer_fixtures.h"
#include "tests/geometry/geom1_fixtures.h"

namespace {

using namespace fixer_test;

// A band round a cylinder of radius 2 (u the height, v the angle, closed in v) between heights
// 1 and 3, its two circles already split at the seam (v = 0) and the half line (v = pi). The
// loops run counter-clockwise in (u,v): the lower circle with v falling, the upper with v rising.
struct Band {
    Model m;
    int cyl, face, b1, b2, t1, t2;
    Band()
    {
        cyl = m.add(GCO_CYLINDER, cylinder(2.0));
        const int v10 = m.vertex(2, 0, 1), v1p = m.vertex(-2, 0, 1), v30 = m.vertex(2, 0, 3),
                  v3p = m.vertex(-2, 0, 3);
        auto arc = [&](double z, double a0, double a1, int v0, int v1) {
            const double centre[3] = {0, 0, z};
            return m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, a0, a1, centre), v0, v1);
        };
        const double pi = M_PI;
        b1 = arc(1, 0, pi, v10, v1p);
        b2 = arc(1, pi, 2 * pi, v1p, v10);
        t1 = arc(3, 0, pi, v30, v3p);
        t2 = arc(3, pi, 2 * pi, v3p, v30);
        face = m.face(cyl, {2, 2}, {b2, b1, t1, t2}, {-1, -1, 1, 1});
        GCO_Face* f = m.rec<GCO_Face>(face);
        f->edgecurve[0] = uv_line(1, 2 * pi, 1, pi);
        f->edgecurve[1] = uv_line(1, pi, 1, 0);
        f->edgecurve[2] = uv_line(3, 0, 3, pi);
        f->edgecurve[3] = uv_line(3, pi, 3, 2 * pi);
        m.solid({face});
        m.link();
    }
};

TEST(SplitClosedFaceIntoCells, FullCylinderBandBecomesTwoHalvesSharingTwoEdges)
{
    Band b;
    UvBox box{};
    surface_uv_box(b.m.slots(), b.cyl, &box);
    int search = b.m.next, count = b.m.next, n_new = 0;
    int* ids = nullptr;
    ASSERT_EQ(
        split_closed_face_into_cells(&b.m.b, b.face, &search, &count, 0, 1, box, &n_new, &ids), 0);
    ASSERT_EQ(n_new, 1);
    const int faces[2] = {b.face, ids[0]};
    std::free(ids);
    std::set<int> boundary;
    for (int id : faces) {
        SCOPED_TRACE(id);
        ASSERT_EQ(b.m.type(id), GCO_FACE);
        const GCO_Face* f = b.m.rec<GCO_Face>(id);
        ASSERT_EQ(f->ndom, 1);
        ASSERT_EQ(f->nedges[0], 4);
        // Each half on its own copy of the cylinder.
        EXPECT_NE(f->surfid, b.cyl);
        EXPECT_EQ(b.m.type(f->surfid), GCO_CYLINDER);
        for (int k = 0; k < 4; ++k) {
            const int e = f->edgeptr[k];
            if (e == b.b1 || e == b.b2 || e == b.t1 || e == b.t2) continue;
            boundary.insert(e);
            const GCO_Edge* edge = b.m.rec<GCO_Edge>(e);
            EXPECT_EQ(edge->nface, 2);
            EXPECT_TRUE((edge->faceid[0] == faces[0] && edge->faceid[1] == faces[1]) ||
                        (edge->faceid[0] == faces[1] && edge->faceid[1] == faces[0]));
        }
    }
    // The seam and the half line: two boundary edges, each used once by each half.
    EXPECT_EQ(boundary.size(), 2u);
    // The split circles name their new faces.
    for (int e : {b.b1, b.b2, b.t1, b.t2}) {
        const int owner = b.m.rec<GCO_Edge>(e)->faceid[0];
        EXPECT_TRUE(owner == faces[0] || owner == faces[1]) << e;
    }
    EXPECT_EQ(count, search > count ? search : count);
}

TEST(SplitClosedFaceIntoCells, WholeTorusBecomesCellOneAndThreeFreeEdgeFaces)
{
    // A face covering a torus with no edges at all.
    Model m;
    const int tor = m.add(GCO_TORUS, torus(5.0, 1.0));
    const int face = m.face(tor, {}, {});
    m.solid({face});
    UvBox box{};
    surface_uv_box(m.slots(), tor, &box);
    int search = m.next, count = m.next, n_new = 0;
    int* ids = nullptr;
    ASSERT_EQ(split_closed_face_into_cells(&m.b, face, &search, &count, 1, 1, box, &n_new, &ids),
              0);
    ASSERT_EQ(n_new, 3);
    std::vector<int> faces{face, ids[0], ids[1], ids[2]};
    std::free(ids);
    std::set<int> edges, vertices;
    for (int id : faces) {
        SCOPED_TRACE(id);
        ASSERT_EQ(m.type(id), GCO_FACE);
        const GCO_Face* f = m.rec<GCO_Face>(id);
        ASSERT_EQ(f->ndom, 1);
        EXPECT_EQ(f->nedges[0], 4); // the four sides of its cell
        EXPECT_EQ(m.type(f->surfid), GCO_TORUS);
        for (int k = 0; k < 4; ++k) {
            edges.insert(f->edgeptr[k]);
            const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[k]);
            vertices.insert(e->vertid[0]);
            vertices.insert(e->vertid[1]);
        }
    }
    // A 2 x 2 grid on a torus: 8 edges, each between two faces, and 4 corner vertices.
    EXPECT_EQ(edges.size(), 8u);
    for (int e : edges) EXPECT_EQ(m.rec<GCO_Edge>(e)->nface, 2) << e;
    EXPECT_EQ(vertices.size(), 4u);
}

} // namespace
