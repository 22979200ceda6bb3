// The face reader: a face element read into its slots (base surface, per edge
// its curve and edge, the face and its vertices), curves shared and read
// again by solid, the loop counts checked, a face failure keeping its
// geometry, and a standalone face becoming an open solid.
#include <string>
#include <vector>

#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/faces/edge_links.h"
#include "catia4/read/solids/brep/faces/face_reader.h"
#include "catia4/read/solids/brep/faces/standalone_face.h"
#include "tests/support/catia4/catia4_solid_test_support.h"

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

namespace {

// Two unit squares side by side on z = 0, sharing the line x = 1.
struct Two_Squares {
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m{b};
    uint32_t left = 0, right = 0;
    explicit Two_Squares(bool shared_curve = true)
    {
        left = face(xy, shared_curve);
        right = face(Frame{{1, 0, 0}, {1, 0, 0}, {0, 1, 0}}, shared_curve);
    }
    // A square whose edge on x = 1 (of the left square, x = 0 of the right)
    // has a curve only when shared_curve; without, the two edges lead to
    // each other.
    uint32_t face(const Frame& f, bool shared_curve)
    {
        const uint32_t s = m.plane(f);
        const bool left_square = f.o[0] == 0;
        std::vector<uint32_t> loop;
        for (int k = 0; k < 4; ++k) {
            const bool shared = left_square ? k == 1 : k == 3;
            loop.push_back(
                m.edge(f, unit_square[k], unit_square[(k + 1) % 4], shared_curve || !shared));
        }
        if (!shared_curve && !left_square) {
            const uint32_t mine = loop[3], theirs = m.edges[1];
            catia4_set_entry_link(b, mine, 11, theirs);
            catia4_set_entry_link(b, theirs, 11, mine);
        }
        return catia4_add_face(b, s, {loop});
    }
};

} // namespace

// The check runs before the face's slots are counted in the block.
TEST_F(Catia4SolidTest, TheSurfaceCheckStoresPointsOnAStandaloneFace)
{
    Surface_Check_On on;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const uint32_t face = m.face(xy, {unit_square});
    load(b);
    capture_all();
    int next = block.num_ents;
    ASSERT_EQ(read_face_gco(1, static_cast<int>(face), 1, 0, map.data(), &block, &next), 0)
        << take_log();
    EXPECT_EQ(block.num_ents, 1); // the slots still the caller's to count
    block.num_ents = next;
    const std::string log = take_log();
    EXPECT_EQ(log.find("Error in processing face"), std::string::npos) << log;
    EXPECT_GT(check_points_on_square(face_slot_of(face), xy, 1), 0u);
}

TEST_F(Catia4SolidTest, ACurveIsReadOncePerSolidAndAgainForTheNext)
{
    Two_Squares t;
    load(t.b);
    capture_all();
    const int s = block.num_ents;
    reader_state_v4.item_start = s;
    int next = s + 1;
    ASSERT_EQ(RD_face_CATIA(1, t.left, 1, 0, s, map.data(), &block, &next, nullptr), 0);
    const int second = next;
    ASSERT_EQ(RD_face_CATIA(1, t.right, 1, 0, s, map.data(), &block, &next, nullptr), 0);
    block.num_ents = next;
    const int shared_line = record<GCO_Edge>(s + 5)->curvid; // the left square's second edge
    // the right square: surface, then curve and edge for its own three edges, the shared
    // edge without a curve slot of its own, face and four vertices
    const std::vector<int> expected = {GCO_PLANE,  GCO_STRING, GCO_EDGE,  GCO_STRING, GCO_EDGE,
                                       GCO_STRING, GCO_EDGE,   GCO_EDGE,  GCO_FACE,   GCO_VERTEX,
                                       GCO_VERTEX, GCO_VERTEX, GCO_VERTEX};
    EXPECT_EQ(types(second, next), expected);
    EXPECT_EQ(record<GCO_Edge>(second + 7)->curvid, shared_line);
    std::string log = take_log();
    EXPECT_NE(log.find("  geometric curve catid " +
                       std::to_string(block.gco_data[shared_line].he_id) + " gco curve id " +
                       std::to_string(shared_line) + " already read\n"),
              std::string::npos)
        << log;
    // a later solid reads the curve again into a slot of its own
    const int third = next;
    reader_state_v4.item_start = third;
    ASSERT_EQ(RD_face_CATIA(1, t.right, 1, 0, third, map.data(), &block, &next, nullptr), 0);
    block.num_ents = next;
    EXPECT_EQ(next - third, 14);
    const int reread = record<GCO_Edge>(third + 8)->curvid;
    EXPECT_GT(reread, third);
    EXPECT_EQ(slot(reread).he_id, slot(shared_line).he_id);
    EXPECT_EQ(log.find("already read", log.find("already read") + 1), std::string::npos);
}

TEST_F(Catia4SolidTest, AnEdgeWithoutCurveTakesItsPartnersOrAMadeOne)
{
    Two_Squares t(false);
    load(t.b);
    capture_all();
    const int s = block.num_ents;
    reader_state_v4.item_start = s;
    int next = s + 1;
    ASSERT_EQ(RD_face_CATIA(1, t.left, 1, 0, s, map.data(), &block, &next, nullptr), 0);
    const int second = next;
    ASSERT_EQ(RD_face_CATIA(1, t.right, 1, 0, s, map.data(), &block, &next, nullptr), 0);
    block.num_ents = next;
    // the left square's edge without a curve gets one made from its (u,v) curve
    const int made = s + 5;
    EXPECT_EQ(type_at(made), GCO_PCURVE);
    EXPECT_EQ(slot(made).he_id, s + 1); // its surface
    EXPECT_EQ(text_at(made, BREP_ATTR_CREATED_CODE), "CATIA READ");
    const GCO_Edge* shared = record<GCO_Edge>(s + 4); // its edge comes before the curve made
    EXPECT_EQ(shared->curvid, made);
    // the right square's partner edge shares it: no further curve is made
    int created = 0;
    for (int id = second; id < next; ++id) created += has_attribute(id, BREP_ATTR_CREATED_CODE);
    EXPECT_EQ(created, 0);
    const GCO_Face* right = record<GCO_Face>(second + 8);
    EXPECT_EQ(record<GCO_Edge>(right->edgeptr[3])->curvid, made);
    const std::string log = take_log();
    const std::string edge = std::to_string(t.m.edges[1]);
    EXPECT_NE(log.find("Warning: edge " + edge +
                       " has no geometric curve - curve creation gco id " + std::to_string(made) +
                       "\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Edge " + std::to_string(t.m.edges[7]) + " has existing created curve " +
                       std::to_string(made) + "\n"),
              std::string::npos)
        << log;
}

namespace {

// A unit square whose face values claim the given loop counts.
uint32_t square_with_counts(Brep_Model& m, const std::vector<int>& counts)
{
    const uint32_t s = m.plane(xy);
    std::vector<uint32_t> loop;
    for (int k = 0; k < 4; ++k)
        loop.push_back(m.edge(xy, unit_square[k], unit_square[(k + 1) % 4]));
    const Bytes values = catia4_face_loops(counts);
    return catia4_add_face(m.b, s, {loop}, Catia4Entry{}, &values);
}

} // namespace

TEST_F(Catia4SolidTest, ASingleLoopTakesTheEdgesItHasWhileSeveralLoopsFail)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const uint32_t one_loop = square_with_counts(m, {5});
    const uint32_t two_loops = square_with_counts(m, {3, 2});
    load(b);
    capture_all();
    int next = block.num_ents;
    const int s = next;
    ASSERT_EQ(read_face_gco(1, one_loop, 1, 0, map.data(), &block, &next), 0);
    block.num_ents = next;
    EXPECT_EQ(record<GCO_Face>(s + 10)->nedges[0], 4);
    std::string log = take_log();
    EXPECT_NE(
        log.find("Warning: face " + std::to_string(one_loop) + " edge count not consistent\n"),
        std::string::npos)
        << log;
    // two loops: the face fails, its surface and curves stay, moved down to the solid's slot
    const int t = next;
    EXPECT_EQ(read_face_gco(1, two_loops, 1, 0, map.data(), &block, &next), FACE_FAILED);
    block.num_ents = next;
    EXPECT_EQ(next, t + 5);
    const std::vector<int> kept = {GCO_PLANE, GCO_STRING, GCO_STRING, GCO_STRING, GCO_STRING};
    EXPECT_EQ(types(t, next), kept);
    for (int id = t; id < next; ++id) EXPECT_EQ(usage_at(id), 'n');
    for (int id = next; id < t + 11; ++id) EXPECT_EQ(slot(id).header, nullptr) << id;
    EXPECT_EQ(map[slot(t).he_id], t); // the surface's entry follows it
    EXPECT_EQ(map[slot(t + 1).he_id], t + 1);
    EXPECT_EQ(map[two_loops], -1);                                 // no solid
    for (size_t k = 4; k < 8; ++k) EXPECT_EQ(map[m.edges[k]], -1); // edges dropped
    EXPECT_EQ(reader_state_v4.item_start, next);
    log = take_log();
    EXPECT_NE(log.find("Entity with gco_id " + std::to_string(t + 1) + " moved to gco_id " +
                       std::to_string(t) + "\n"),
              std::string::npos)
        << log;
}

TEST_F(Catia4SolidTest, LoopCountsOutsideTheValuesFailTheFace)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    Bytes past(8, 0);
    put_be16(past, 0, 9); // nine loops in a value of four words
    Bytes negative = catia4_face_loops({4});
    put_be16(negative, 2, -4);
    const uint32_t s = m.plane(xy);
    std::vector<uint32_t> loop;
    for (int k = 0; k < 4; ++k)
        loop.push_back(m.edge(xy, unit_square[k], unit_square[(k + 1) % 4]));
    const uint32_t f1 = catia4_add_face(b, s, {loop}, Catia4Entry{}, &past);
    const uint32_t f2 = catia4_add_face(b, s, {loop}, Catia4Entry{}, &negative);
    load(b);
    capture_all();
    for (uint32_t face : {f1, f2}) {
        SCOPED_TRACE(face);
        int next = block.num_ents;
        const int first = next;
        EXPECT_EQ(RD_face_CATIA(1, face, 1, 0, 0, map.data(), &block, &next, nullptr), FACE_FAILED);
        block.num_ents = next;
        EXPECT_EQ(next, first + 1); // only the base surface was read
        EXPECT_EQ(usage_at(first), 'n');
        EXPECT_NE(take_log().find("Error: face " + std::to_string(face) + " data not read\n"),
                  std::string::npos);
    }
}

TEST_F(Catia4SolidTest, AnUnreadableCurveGivesUpTheSlotsAndTheirMapEntries)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const uint32_t s = m.plane(xy);
    std::vector<uint32_t> loop;
    for (int k = 0; k < 3; ++k)
        loop.push_back(m.edge(xy, unit_square[k], unit_square[(k + 1) % 4]));
    Catia4Entry broken;
    broken.type = 2;
    const uint32_t line = catia4_add_element(b, broken, {{3, Bytes(8, 0)}, {2, Bytes(8, 0)}});
    Catia4EdgeSegment last;
    last.u = {0, 0};
    last.v = {1, -1};
    loop.push_back(catia4_add_edge(b, {last}, line));
    const uint32_t face = catia4_add_face(b, s, {loop});
    load(b);
    capture_all();
    int next = block.num_ents;
    const int first = next;
    const int status = RD_face_CATIA(1, face, 1, 0, 0, map.data(), &block, &next, nullptr);
    EXPECT_EQ(status, CURVE_NOT_READ);
    EXPECT_EQ(next, first); // nothing counted
    for (int id = first; id < block.max_ents; ++id) EXPECT_EQ(slot(id).header, nullptr) << id;
    // the surface, curves and edges read before no longer name the slots given up
    EXPECT_EQ(map[s], -1);
    for (uint32_t e : loop) EXPECT_EQ(map[e], -1);
    for (const auto& l : m.lines) EXPECT_EQ(map[l.second], -1);
}

TEST_F(Catia4SolidTest, ABrokenPartnerChainFailsTheFaceNotTheRead)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const uint32_t s = m.plane(xy);
    std::vector<uint32_t> loop;
    for (int k = 0; k < 4; ++k)
        loop.push_back(m.edge(xy, unit_square[k], unit_square[(k + 1) % 4], k != 2));
    const uint32_t face = catia4_add_face(b, s, {loop});
    // the third edge's link 11 names an entry past the Index
    put_be32(b.index, (static_cast<size_t>(catia4_entry_of(b, loop[2])) - 1) * 8 + 44, 0xFFFFF0);
    load(b);
    capture_all();
    int next = block.num_ents;
    const int first = next;
    EXPECT_EQ(read_face_gco(1, face, 1, 0, map.data(), &block, &next), FACE_FAILED);
    block.num_ents = next;
    EXPECT_EQ(map[face], -1); // no open solid on a stale entry
    EXPECT_EQ(type_at(first), GCO_PLANE);
    const std::string log = take_log();
    EXPECT_NE(log.find("Error: in locating edge corresponding curve\n"), std::string::npos) << log;
}
