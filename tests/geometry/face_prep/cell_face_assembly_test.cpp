#include "geometry/face_prep/cell_face_assembly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_prep/split_face_entities.h"
#include "geometry/surfaces/surface_box.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using namespace fixer_test;

constexpr double pi_value()
{
    return 3.14159265358979323846;
}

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

TEST(SplitClosedFaceIntoCells, DiagnosticsListTheCodesOfEveryUse)
{
    // The band's circles end on the seam (line codes 2 and 6) and the half line (4), each at its
    // height; the lower half circle b1 and the upper t1 lie in cell 1, the others in cell 3.
    Band b;
    UvBox box{};
    surface_uv_box(b.m.slots(), b.cyl, &box);
    int search = b.m.next, count = b.m.next, n_new = 0;
    int* ids = nullptr;
    surface_test::Log_Capture log;
    face_split_diags = 1;
    const int rc =
        split_closed_face_into_cells(&b.m.b, b.face, &search, &count, 0, 1, box, &n_new, &ids);
    face_split_diags = 0;
    std::free(ids);
    ASSERT_EQ(rc, 0);
    const std::string expected =
        "fail = 0\n"
        "closed in v   \n"
        "Domain flag 1\n"
        "curvends  6 4,  curveuv  1.000000  curveuv  1.000000   faceid 3\n"
        "curvends  4 2,  curveuv  1.000000  curveuv  1.000000   faceid 1\n"
        "Domain flag 1\n"
        "curvends  2 4,  curveuv  3.000000  curveuv  3.000000   faceid 1\n"
        "curvends  4 6,  curveuv  3.000000  curveuv  3.000000   faceid 3\n";
    EXPECT_NE(log.text().find(expected), std::string::npos) << log.text();
}

TEST(SplitClosedFaceIntoCells, NullGeometryUseTakesTheVertexOfTheEdgeItContinues)
{
    // The lower circle of the band as b2 (v from 2 pi to pi) and uses down to v = 0, one without
    // geometry (in a real model a use along a pole, both its ends at one point). The boundary
    // edges before and after the null-geometry use end and start at the vertex that its
    // neighbour in the loop gives it (q at v = pi/2, where a real quarter continues it), or,
    // with a gap on that side too, at the matching vertex of the nearest real edge of its loop
    // in the split face (b2: its end v1p before it, its start v10 after it); never at a vertex
    // of its own.
    enum Expect { NONE, Q, V1P, V10 };
    struct Case {
        const char* layout;
        std::vector<double> breaks; // v at the ends of the uses after b2
        int null_use;               // which of them has no geometry
        Expect before, after;       // the vertex of the boundary edge on that side
    } cases[] = {
        {"real quarter, then null", {pi_value(), pi_value() / 2, 0}, 1, NONE, Q},
        {"null, then real quarter", {pi_value(), pi_value() / 2, 0}, 0, Q, NONE},
        {"null half alone", {pi_value(), 0}, 0, V10, V1P},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        Model m;
        const int cyl = m.add(GCO_CYLINDER, cylinder(2.0));
        const int v10 = m.vertex(2, 0, 1), v1p = m.vertex(-2, 0, 1), q = m.vertex(0, 2, 1),
                  v30 = m.vertex(2, 0, 3), v3p = m.vertex(-2, 0, 3);
        auto arc = [&](double z, double a0, double a1, int v0, int v1) {
            const double centre[3] = {0, 0, z};
            return m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, a0, a1, centre), v0, v1);
        };
        auto vertex_at = [&](double v) { return v == 0 ? v10 : v == M_PI ? v1p : q; };
        const double pi = M_PI;
        std::vector<int> ids{arc(1, pi, 2 * pi, v1p, v10)}, dirs{-1};
        const int lower = static_cast<int>(c.breaks.size()) - 1;
        for (int k = 0; k < lower; ++k) {
            const double a = c.breaks[k + 1], b = c.breaks[k];
            ids.push_back(k == c.null_use ? 0 : arc(1, a, b, vertex_at(a), vertex_at(b)));
            dirs.push_back(k == c.null_use ? 1 : -1);
        }
        ids.push_back(arc(3, 0, pi, v30, v3p));
        ids.push_back(arc(3, pi, 2 * pi, v3p, v30));
        dirs.insert(dirs.end(), {1, 1});
        const int face = m.face(cyl, {lower + 1, 2}, ids, dirs);
        GCO_Face* f = m.rec<GCO_Face>(face);
        f->edgecurve[0] = uv_line(1, 2 * pi, 1, pi);
        for (int k = 0; k < lower; ++k)
            f->edgecurve[1 + k] = uv_line(1, c.breaks[k], 1, c.breaks[k + 1]);
        f->edgecurve[lower + 1] = uv_line(3, 0, 3, pi);
        f->edgecurve[lower + 2] = uv_line(3, pi, 3, 2 * pi);
        m.solid({face});
        m.link();
        UvBox box{};
        surface_uv_box(m.slots(), cyl, &box);
        const int first_new = m.next;
        int search = m.next, count = m.next, n_new = 0;
        int* new_ids = nullptr;
        ASSERT_EQ(
            split_closed_face_into_cells(&m.b, face, &search, &count, 0, 1, box, &n_new, &new_ids),
            0);
        ASSERT_EQ(n_new, 1);
        const int faces[2] = {face, new_ids[0]};
        std::free(new_ids);
        // The face of cell 1 holds the null-geometry use.
        int holder = -1, at = -1;
        for (int id : faces) {
            const GCO_Face* g = m.rec<GCO_Face>(id);
            for (int k = 0; k < g->nedges[0]; ++k)
                if (g->edgeptr[k] == 0) holder = id, at = k;
        }
        ASSERT_GE(at, 0);
        const int n = m.rec<GCO_Face>(holder)->nedges[0];
        const int expected[4] = {-1, q, v1p, v10};
        if (c.before != NONE) {
            EXPECT_EQ(vertex_at_edge_end(&m.b, holder, (at + n - 1) % n, 1), expected[c.before]);
        }
        if (c.after != NONE) {
            EXPECT_EQ(vertex_at_edge_end(&m.b, holder, (at + 1) % n, -1), expected[c.after]);
        }
        for (int id = first_new; id < count; ++id) EXPECT_NE(m.type(id), GCO_VERTEX) << id;
    }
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

namespace {

TEST(SplitClosedFaceIntoCells, TorusRingSegmentBecomesFourQuarterFacesTurningAtTheCorners)
{
    // The torus R 5, r 1 (u round the tube, v round the axis, both 0 .. 2 pi) between the tube
    // circles at v = pi/2 and v = 3 pi/2, each already split at u = pi. Each piece lies in its
    // own cell; its face is closed along the cell boundary by turning at the corners onto the
    // line v = pi, which no edge of the face reaches: four faces of four uses, sharing six
    // boundary edges and two new corner vertices at v = pi.
    Model m;
    const int tor = m.add(GCO_TORUS, torus(5.0, 1.0));
    const int a0 = m.vertex(0, 6, 0), a1 = m.vertex(0, 4, 0), b0 = m.vertex(0, -6, 0),
              b1 = m.vertex(0, -4, 0);
    const int c1a = m.line_edge(a0, a1), c1b = m.line_edge(a1, a0), c2a = m.line_edge(b0, b1),
              c2b = m.line_edge(b1, b0);
    const double pi = M_PI;
    const int face = m.face(tor, {2, 2}, {c1a, c1b, c2a, c2b}, {1, 1, 1, 1});
    GCO_Face* f = m.rec<GCO_Face>(face);
    f->edgecurve[0] = uv_line(0, pi / 2, pi, pi / 2);
    f->edgecurve[1] = uv_line(pi, pi / 2, 2 * pi, pi / 2);
    f->edgecurve[2] = uv_line(2 * pi, 1.5 * pi, pi, 1.5 * pi);
    f->edgecurve[3] = uv_line(pi, 1.5 * pi, 0, 1.5 * pi);
    m.solid({face});
    m.link();
    UvBox box{};
    surface_uv_box(m.slots(), tor, &box);
    ASSERT_NEAR(box.umax - box.umin, 2 * pi, 1e-12);
    ASSERT_NEAR(box.vmax - box.vmin, 2 * pi, 1e-12);
    const int first_new = m.next;
    int search = m.next, count = m.next, n_new = 0;
    int* ids = nullptr;
    ASSERT_EQ(split_closed_face_into_cells(&m.b, face, &search, &count, 1, 1, box, &n_new, &ids),
              0);
    ASSERT_EQ(n_new, 3);
    std::vector<int> faces{face, ids[0], ids[1], ids[2]};
    std::free(ids);
    std::set<int> boundary;
    std::set<int> originals{c1a, c1b, c2a, c2b}, seen;
    for (int id : faces) {
        SCOPED_TRACE(id);
        ASSERT_EQ(m.type(id), GCO_FACE);
        const GCO_Face* g = m.rec<GCO_Face>(id);
        ASSERT_EQ(g->ndom, 1);
        ASSERT_EQ(g->nedges[0], 4);
        int mine = 0;
        for (int k = 0; k < 4; ++k) {
            const int e = g->edgeptr[k];
            if (originals.count(e)) {
                ++mine;
                seen.insert(e);
            } else {
                boundary.insert(e);
            }
        }
        EXPECT_EQ(mine, 1);
    }
    EXPECT_EQ(seen, originals);
    ASSERT_EQ(boundary.size(), 6u);
    for (int e : boundary) {
        SCOPED_TRACE(e);
        ASSERT_EQ(m.type(e), GCO_EDGE);
        EXPECT_EQ(m.rec<GCO_Edge>(e)->nface, 2);
    }
    // The corners at v = pi: (u 0) at x = -6, (u pi) at x = -4.
    std::vector<double> corners;
    for (int id = first_new; id < count; ++id)
        if (m.type(id) == GCO_VERTEX) corners.push_back(m.rec<GCO_Vertex>(id)->org.x);
    std::sort(corners.begin(), corners.end());
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_NEAR(corners[0], -6.0, 1e-9);
    EXPECT_NEAR(corners[1], -4.0, 1e-9);
}

} // namespace
