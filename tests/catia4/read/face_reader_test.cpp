// The face reader: a face element read into its slots (base surface, per edge
// its curve and edge, the face and its vertices), curves shared and read
// again by solid, the loop counts checked, a face failure keeping its
// geometry, and a standalone face becoming an open solid.
#include <string>
#include <vector>

#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/edge_links.h"
#include "catia4/read/solids/brep/face_reader.h"
#include "catia4/read/solids/brep/standalone_face.h"
#include "tests/catia4/read/catia4_solid_test_support.h"

namespace {

const Frame xy{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

} // namespace

TEST(Catia4EdgeLinks, IdsSplitIntoLowAndHighHalves)
{
    struct Case {
        int id, low, high;
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {65535, 65535, 0}, {65536, 0, 1}, {70000, 4464, 1}};
    for (const Case& c : cases) {
        GCO_Pcurve uv{};
        util_edge_set_link(&uv, EDGE_LINK_SURFACE, c.id);
        util_edge_set_link(&uv, EDGE_LINK_CURVE, c.id + 1 == 1 ? 0 : 7);
        EXPECT_EQ(static_cast<uint16_t>(uv.spare_flags[0]), c.low) << c.id;
        EXPECT_EQ(static_cast<uint16_t>(uv.spare_flags[2]), c.high) << c.id;
        int surface = -1, curve = -1;
        util_edge_get_links(&uv, &surface, &curve);
        EXPECT_EQ(surface, c.id);
        EXPECT_EQ(curve, c.id == 0 ? 0 : 7);
    }
    // The curve link sits beside the surface link: low halves first, then high halves.
    GCO_Pcurve uv{};
    util_edge_set_link(&uv, EDGE_LINK_CURVE, 70000);
    EXPECT_EQ(static_cast<uint16_t>(uv.spare_flags[1]), 4464);
    EXPECT_EQ(uv.spare_flags[3], 1);
    EXPECT_EQ(uv.planar, 0);
}

TEST_F(Catia4SolidTest, StandaloneFaceFillsItsSlotsInOrderBehindItsOpenSolid)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const uint32_t face = m.face(xy, {unit_square});
    load(b);
    capture_all();
    int next = block.num_ents;
    const int s = next;
    const int status = read_face_gco(1, static_cast<int>(face), 1, 0, map.data(), &block, &next);
    block.num_ents = next;
    ASSERT_EQ(status, 0) << take_log();
    // open solid, surface, (curve, edge) x 4, face, 4 vertices
    const std::vector<int> expected = {GCO_OPEN_SOLID, GCO_PLANE,  GCO_STRING, GCO_EDGE,
                                       GCO_STRING,     GCO_EDGE,   GCO_STRING, GCO_EDGE,
                                       GCO_STRING,     GCO_EDGE,   GCO_FACE,   GCO_VERTEX,
                                       GCO_VERTEX,     GCO_VERTEX, GCO_VERTEX};
    EXPECT_EQ(types(s, next), expected);
    EXPECT_EQ(next, s + 15);
    EXPECT_EQ(reader_state_v4.item_start, next);
    EXPECT_EQ(map[face], s);
    EXPECT_EQ(slot(s).he_id, static_cast<int>(face));
    const GCO_Brep* solid = record<GCO_Brep>(s);
    ASSERT_EQ(solid->nshells, 1);
    EXPECT_EQ(solid->faceid[0], s + 10);
    const GCO_Face* f = record<GCO_Face>(s + 10);
    EXPECT_EQ(f->surfid, s + 1);
    EXPECT_EQ(f->ndom, 1);
    EXPECT_EQ(f->nedges[0], 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f->edgeptr[k], s + 3 + 2 * k);
        EXPECT_EQ(f->direction[k], 1);
        const GCO_Edge* e = record<GCO_Edge>(s + 3 + 2 * k);
        EXPECT_EQ(e->curvid, s + 2 + 2 * k);
        EXPECT_EQ(e->vertid[0], s + 11 + k);
        EXPECT_EQ(e->vertid[1], s + 11 + (k + 1) % 4);
    }
    // the vertices at the square's corners, each between the edges meeting there
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        const GCO_Vertex* v = record<GCO_Vertex>(s + 11 + k);
        EXPECT_NEAR(v->org.x, corners[k][0], 1e-12);
        EXPECT_NEAR(v->org.y, corners[k][1], 1e-12);
        ASSERT_EQ(v->ncurves, 2);
        EXPECT_EQ(v->edgelist[0], s + 3 + 2 * ((k + 3) % 4));
        EXPECT_EQ(v->edgelist[1], s + 3 + 2 * k);
    }
    EXPECT_EQ(usage_at(s), 'n');
    for (int id = s + 1; id < next; ++id) EXPECT_EQ(usage_at(id), 'g') << id;
    const std::string log = take_log();
    EXPECT_NE(log.find("  face catia id " + std::to_string(face) + " gco tsurf id " +
                       std::to_string(s) + "\n"),
              std::string::npos)
        << log;
}
