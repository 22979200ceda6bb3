// Pinched faces: an outer loop touching itself split into two faces, the same id twice refused
// with its "fix failed" line, a face without findings left alone, and the point-in-polygon test.
#include "parasolid/prep/small_features/pinched_faces.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/topology/brep_topology_check.h"
#include "runtime/messages.h"
#include "tests/parasolid/prep/small_features/polygon_faces.h"
#include "tests/support/progress_capture.h"

namespace {

using polygon_faces::Polygon_Solid;

// Two unit squares meeting at the corner (1, 1), both run counter-clockwise.
Polygon_Solid* figure_eight()
{
    return new Polygon_Solid({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}});
}

TEST(Pinched_Face, AnOuterLoopTouchingItselfBecomesTwoFaces)
{
    std::unique_ptr<Polygon_Solid> m(figure_eight());
    const double p[3] = {1, 1, 0};
    // Edge 1 ends at the pinch, edge 5 ends there too.
    ASSERT_EQ(fix_pinch_place(m->block(), m->face, m->edges[1], m->edges[5], p, 0.001), 0);
    const GCO_Brep* brep = m->brep();
    ASSERT_EQ(brep->nfaces[0], 2);
    EXPECT_EQ(brep->faceid[0], m->face);
    const int added = brep->faceid[1];
    const GCO_Face* f = m->b.rec<GCO_Face>(m->face);
    const GCO_Face* g = m->b.rec<GCO_Face>(added);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(f->nedges[0], 4);
    EXPECT_EQ(g->nedges[0], 4);
    // The new face's edges name it; it has a surface of its own.
    for (int i = 0; i < 4; ++i) {
        const GCO_Edge* e = m->b.rec<GCO_Edge>(g->edgeptr[i]);
        EXPECT_EQ(e->faceid[0], added);
    }
    EXPECT_NE(g->surfid, f->surfid);
    // The two corner vertices at the pinch were merged into one.
    EXPECT_EQ(m->block()->gco_data[m->vertices[6]].entity, nullptr);
}

// Two triangles of one loop touching at p = (1, 1): the loop starts at p with e0 down to
// (1.5, 0), e1 up to (2, 1), e2 straight across p to (0, 1), e3 down to (0.5, 0) and e4 back to p.
// With a short last edge, e4 stops at q = (0.9998, 0.9996), 4.5e-4 short of p (below the
// tolerance 0.001, so both its ends count as at p), and e5 closes the loop from q to p.
TEST(Pinched_Face, APinchOnAnEdgeSplitsTheFaceWhicheverEdgeNamesTheVertexSide)
{
    const double a = 0.001;
    struct Case {
        const char* name;
        bool short_last;
        int vertex_side, edge_side; // the edges named, by loop position
    } cases[] = {
        {"e0, starting the loop at p", false, 0, 2},
        {"e0 named second", false, 2, 0},
        {"e4, ending the loop at p", false, 4, 2},
        {"e0, after a short last edge", true, 0, 2},
        {"e0 named second, after a short last edge", true, 2, 0},
        {"e4, ending within the tolerance of p before a short last edge", true, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<double>> corners = {{1, 1}, {1.5, 0}, {2, 1}, {0, 1}, {0.5, 0}};
        if (c.short_last) corners.push_back({0.9998, 0.9996});
        Polygon_Solid m(corners);
        ASSERT_EQ(check_brep_topology(m.block(), m.solid), 0);
        const double p[3] = {1, 1, 0};
        ASSERT_EQ(
            fix_pinch_place(m.block(), m.face, m.edges[c.vertex_side], m.edges[c.edge_side], p, a),
            0);
        const GCO_Brep* brep = m.brep();
        ASSERT_EQ(brep->nfaces[0], 2);
        // Each triangle keeps its sides (three, and the short edge on one of them): e2 split at
        // p gives one piece to each, and every edge stands once in the one face it names.
        const int faces[2] = {brep->faceid[0], brep->faceid[1]};
        std::map<int, std::vector<int>> uses; // edge -> the faces listing it, once per entry
        int entries = 0;
        for (int face : faces) {
            const GCO_Face* f = m.b.rec<GCO_Face>(face);
            ASSERT_EQ(f->ndom, 1);
            int short_edges = 0;
            for (int i = 0; i < f->nedges[0]; ++i) {
                uses[f->edgeptr[i]].push_back(face);
                if (c.short_last && f->edgeptr[i] == m.edges[5]) ++short_edges;
            }
            EXPECT_EQ(f->nedges[0], 3 + short_edges) << face;
            entries += f->nedges[0];
        }
        EXPECT_EQ(entries, static_cast<int>(corners.size()) + 1);
        EXPECT_EQ(uses.size(), corners.size() + 1);
        for (const auto& [e, in] : uses) {
            const GCO_Edge* edge = m.b.rec<GCO_Edge>(e);
            ASSERT_NE(edge, nullptr) << e;
            ASSERT_EQ(in.size(), 1u) << e;
            EXPECT_EQ(edge->nface, 1) << e;
            EXPECT_EQ(edge->faceid[0], in[0]) << e;
        }
        for (int e : m.edges) EXPECT_EQ(uses.count(e), 1u) << e;
        EXPECT_EQ(check_brep_topology(m.block(), m.solid), 0);
    }
}

TEST(Pinched_Face, TwoIdsNamingOneEntryFail)
{
    std::unique_ptr<Polygon_Solid> m(figure_eight());
    const double p[3] = {1, 1, 0};
    EXPECT_EQ(fix_pinch_place(m->block(), m->face, m->edges[1], m->edges[1], p, 0.001), -1);
    // The same through the recorded attribute: "fix failed", the face left as it was.
    const double v[5] = {double(m->edges[1]), double(m->edges[1]), 1, 1, 0};
    ASSERT_EQ(add_named_double_array_attribute(m->block()->gco_data, m->face,
                                               ATTR_FACE_SELF_INTERSECT,
                                               ATTR_FACE_SELF_INTERSECT_NAME, 5, v),
              0);
    quillon_test::Progress_Capture capture;
    const std::string log =
        capture.written([&] { EXPECT_EQ(fix_pinched_face(m->block(), m->face, 0.001), 0); });
    EXPECT_NE(log.find("#AMSG00 Face " + std::to_string(m->face) +
                       " has self intersect at 1.000000, 1.000000, 0.000000\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("fix failed at 1.000000, 1.000000, 0.000000\n"), std::string::npos) << log;
    EXPECT_EQ(m->brep()->nfaces[0], 1);
}

TEST(Pinched_Face, AFaceWithoutFindingsIsLeftAlone)
{
    Polygon_Solid m({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_EQ(fix_pinched_face(m.block(), m.face, 0.001), 0);
    EXPECT_EQ(m.brep()->nfaces[0], 1);
    EXPECT_EQ(m.b.rec<GCO_Face>(m.face)->nedges[0], 4);
    // A face its solid does not list is refused.
    m.b.rec<GCO_Brep>(m.solid)->faceid[0] = -1;
    EXPECT_EQ(fix_pinched_face(m.block(), m.face, 0.001), -1);
}

} // namespace
