// Skins read into open solids: their faces stitched, oriented from the skin's
// table, coloured from the skin or kept; offset skins and short tables left
// out; a face failure or a curve on three faces rolling the skin back; SKDs
// with shown, hidden or no skins; the whole model read through the driver.
#include <string>
#include <vector>

#include "catia4/read/solids/brep/bodies/skin_reader.h"
#include "catia4/read/solids/brep/brep_codes.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "tests/support/catia4/catia4_solid_test_support.h"

namespace {

constexpr int SKIN = 13, SKD = 35;

uint32_t skin_of(Catia4Builder& b, const std::vector<uint32_t>& faces,
                 const std::vector<Catia4SubRecord>& subs = {}, const Catia4Entry& entry = {})
{
    return catia4_add_owner(b, SKIN, 0, faces, subs, entry);
}

// Sub-record 59 of a skin: one byte per face from byte 8.
Bytes skin_face_bytes(const std::vector<int>& bytes)
{
    Bytes v(8, 0);
    for (int x : bytes) v.push_back(static_cast<unsigned char>(x));
    v.resize((v.size() + 7) / 8 * 8, 0);
    return v;
}

// The three faces of the unit cube at the origin corner (z = 0, y = 0, x = 0): an open skin.
std::vector<uint32_t> three_faces(Brep_Model& m)
{
    std::vector<uint32_t> faces;
    const std::vector<Frame> frames = unit_cube_frames();
    for (int k : {0, 2, 4}) faces.push_back(m.face(frames[k], {unit_square}));
    return faces;
}

} // namespace

class Catia4SkinTest : public Catia4SolidTest {
protected:
    int first = 0, next = 0;

    int read_skin(uint32_t skin, int colour = 0, int defaulted = 1, int type = SKIN)
    {
        next = first = block.num_ents;
        const int status = RD_skin_CATIA(1, static_cast<int>(skin), 0, colour, defaulted, type,
                                         map.data(), &block, &next, nullptr);
        if (next > block.num_ents) block.num_ents = next;
        return status;
    }

    // Live edges and vertices made after the solid, and the merge markers left.
    struct Topology {
        int edges = 0, shared_edges = 0, vertices = 0, merged_edges = 0, merged_vertices = 0;
    };
    Topology topology()
    {
        Topology t;
        for (int id = first; id < next; ++id) {
            if (type_at(id) == GCO_EDGE && slot(id).entity) {
                ++t.edges;
                t.shared_edges += record<GCO_Edge>(id)->nface == 2;
            }
            t.vertices += type_at(id) == GCO_VERTEX && slot(id).entity;
            t.merged_edges += slot(id).he_id == GCO_HE_ID_MERGED_EDGE;
            t.merged_vertices += slot(id).he_id == GCO_HE_ID_MERGED_VERTEX;
        }
        return t;
    }
};

TEST_F(Catia4SkinTest, AClosedSkinIsStitchedUnlessChecksAreOff)
{
    for (bool unchecked : {false, true}) {
        SCOPED_TRACE(unchecked);
        catia4_solid_environment.dont_check_skins = unchecked;
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Brep_Model m(b);
        const uint32_t skin = skin_of(b, cube_faces(m));
        load(b);
        capture_all();
        ASSERT_EQ(read_skin(skin), 0) << take_log();
        EXPECT_EQ(type_at(first), GCO_OPEN_SOLID);
        EXPECT_EQ(usage_at(first), 'n');
        EXPECT_EQ(slot(first).he_id, static_cast<int>(skin));
        EXPECT_EQ(map[skin], first);
        EXPECT_EQ(reader_state_v4.item_start, next);
        EXPECT_EQ(record<GCO_Brep>(first)->nshells, 1);
        EXPECT_EQ(record<GCO_Brep>(first)->nfaces[0], 6);
        // the model's identical curve tolerance (the builder's header: 0.001)
        EXPECT_EQ(double_values(first, GCO_ATTR_SEWING_TOLERANCE_CODE), std::vector<double>{0.001});
        EXPECT_FALSE(has_attribute(first, GCO_ATTR_SINGLE_FACE_SKIN_CODE));
        const Topology t = topology();
        if (!unchecked) {
            EXPECT_EQ(t.edges, 12);
            EXPECT_EQ(t.shared_edges, 12);
            EXPECT_EQ(t.vertices, 8);
            EXPECT_EQ(t.merged_edges, 12);
            EXPECT_EQ(t.merged_vertices, 16);
        } else {
            EXPECT_EQ(t.edges, 24);
            EXPECT_EQ(t.shared_edges, 0);
            EXPECT_EQ(t.merged_edges + t.merged_vertices, 0);
        }
    }
}

// The check runs before the skin's slots are counted in the block.
TEST_F(Catia4SkinTest, TheSurfaceCheckStoresPointsOnEveryFaceOfTheSkin)
{
    Surface_Check_On on;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const std::vector<uint32_t> faces = three_faces(m);
    const uint32_t skin = skin_of(b, faces);
    load(b);
    capture_all();
    next = first = block.num_ents;
    ASSERT_EQ(
        RD_skin_CATIA(1, static_cast<int>(skin), 0, 0, 1, SKIN, map.data(), &block, &next, nullptr),
        0)
        << take_log();
    EXPECT_EQ(block.num_ents, 1); // the slots still the caller's to count
    block.num_ents = next;
    const std::string log = take_log();
    EXPECT_EQ(log.find("Error in processing face"), std::string::npos) << log;
    const std::vector<Frame> frames = unit_cube_frames();
    const int frame_of[] = {0, 2, 4};
    for (size_t k = 0; k < faces.size(); ++k)
        EXPECT_GT(check_points_on_square(face_slot_of(faces[k]), frames[frame_of[k]], 1), 0u) << k;
}

// The orientation table: sub-record 31 (the sign of each value; 0 has none
// and is taken as along), else 59 (one byte b each: 2b - 1), else all along.
TEST_F(Catia4SkinTest, FacesTakeTheirOrientationFromTheSkinsTable)
{
    struct Case {
        const char* name;
        std::vector<Catia4SubRecord> subs;
        std::vector<int> dirn;
    };
    const std::vector<Case> cases = {
        {"31",
         {{31, catia4_skin_orientations(0, {-2.5f, 0.5f, 0.0f}, CATIA4_WORKSTATION)}},
         {-1, 1, 1}},
        {"31 mainframe",
         {{31, catia4_skin_orientations(0, {1.0f, -1.0f, -3.0f}, CATIA4_MAINFRAME)}},
         {1, -1, -1}},
        {"59", {{59, skin_face_bytes({0, 1, 0})}}, {-1, 1, -1}},
        {"none", {}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool mainframe = std::string(c.name) == "31 mainframe";
        Catia4Builder b = catia4_builder(mainframe ? CATIA4_MAINFRAME : CATIA4_WORKSTATION);
        Brep_Model m(b);
        const uint32_t skin = skin_of(b, three_faces(m), c.subs);
        load(b);
        capture_all();
        ASSERT_EQ(read_skin(skin), 0) << take_log();
        const GCO_Brep* solid = record<GCO_Brep>(first);
        ASSERT_EQ(solid->nfaces[0], 3);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(record<GCO_Face>(solid->faceid[k])->dirn, c.dirn[k]);
        // three faces around a corner: three shared edges, six on the boundary
        const Topology t = topology();
        EXPECT_EQ(t.edges, 9);
        EXPECT_EQ(t.shared_edges, 3);
        free_gco_block(&block);
        block = GCO_Block{};
    }
}

// Left out with status 0 and nothing made: an offset face (value x scale
// above 1e-5). Failed with nothing made: a table shorter than the members.
TEST_F(Catia4SkinTest, OffsetSkinsAndShortTablesMakeNothing)
{
    struct Case {
        const char* name;
        Bytes table;
        int status;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"offset", catia4_skin_orientations(1, {1.0f, 1e-3f, 1.0f}, CATIA4_WORKSTATION), 0,
         "Warning: Limit 2 Offset Skin %d not processed\n\n"},
        {"short", catia4_skin_orientations(0, {1.0f, 1.0f}, CATIA4_WORKSTATION), FACE_READ_ERROR,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Brep_Model m(b);
        const uint32_t skin = skin_of(b, three_faces(m), {{31, c.table}});
        load(b);
        capture_all();
        const std::vector<int> before = map;
        EXPECT_EQ(read_skin(skin), c.status);
        EXPECT_EQ(next, first);
        EXPECT_EQ(map, before);
        for (int id = first; id < block.max_ents; ++id) EXPECT_EQ(slot(id).header, nullptr) << id;
        if (c.message) {
            char text[128];
            std::snprintf(text, sizeof text, c.message, static_cast<int>(skin));
            EXPECT_NE(take_log().find(text), std::string::npos);
        }
        free_gco_block(&block);
        block = GCO_Block{};
    }
}

// A damaged skin whose links come back to its first face, and an SKD whose
// links come back to its skin: each member is read once.
TEST_F(Catia4SkinTest, MemberListsThatComeBackEndAtTheRepeat)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    std::vector<uint32_t> faces = three_faces(m);
    const uint32_t skin = skin_of(b, {faces[0], faces[1], faces[2], faces[0], faces[1]});
    const uint32_t lone = skin_of(b, {m.face(unit_cube_frames()[1], {unit_square})});
    const uint32_t skd = catia4_add_owner(b, SKD, 0, {lone, lone, lone}, {});
    load(b);
    capture_all();
    ASSERT_EQ(read_skin(skin), 0) << take_log();
    EXPECT_EQ(record<GCO_Brep>(first)->nfaces[0], 3);
    next = first = block.num_ents;
    EXPECT_EQ(RD_skd_CATIA(1, static_cast<int>(skd), 0, 1, map.data(), &block, &next, nullptr), 0);
    block.num_ents = std::max(block.num_ents, next);
    EXPECT_EQ(count_of_type(GCO_OPEN_SOLID), 2);
    EXPECT_EQ(count_of_type(GCO_FACE), 4);
}

TEST_F(Catia4SkinTest, AOneFaceSkinIsMarkedAndAFaceReadAsASkinIsNot)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const Frame f = unit_cube_frames()[0];
    const uint32_t lone = m.face(f, {unit_square});
    const uint32_t skin = skin_of(b, {lone});
    const uint32_t other = m.face(unit_cube_frames()[1], {unit_square});
    load(b);
    capture_all();
    ASSERT_EQ(read_skin(skin), 0) << take_log();
    EXPECT_EQ(int_values(first, GCO_ATTR_SINGLE_FACE_SKIN_CODE), std::vector<int>{0});
    ASSERT_EQ(read_skin(other, 0, 1, FACE_AS_SKIN), 0) << take_log();
    EXPECT_EQ(type_at(first), GCO_OPEN_SOLID);
    EXPECT_EQ(record<GCO_Brep>(first)->nfaces[0], 1);
    EXPECT_FALSE(has_attribute(first, GCO_ATTR_SINGLE_FACE_SKIN_CODE));
}

// A skin colour of its own goes to the solid, faces, surfaces, edges and
// curves; a defaulted one leaves the faces their own colours.
TEST_F(Catia4SkinTest, TheSkinsOwnColourOverridesTheFaces)
{
    for (int defaulted : {0, 1}) {
        SCOPED_TRACE(defaulted);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Brep_Model m(b);
        Catia4Entry red;
        red.colour = 2;
        const uint32_t face = m.face(unit_cube_frames()[0], {unit_square}, red);
        const uint32_t skin = skin_of(b, {face});
        load(b);
        capture_all();
        ASSERT_EQ(read_skin(skin, 5, defaulted), 0) << take_log();
        const std::vector<int> solid_colour = int_values(first, GCO_ATTR_COLOUR_CODE);
        ASSERT_FALSE(solid_colour.empty());
        const int face_slot = record<GCO_Brep>(first)->faceid[0];
        const std::vector<int> face_colour = int_values(face_slot, GCO_ATTR_COLOUR_CODE);
        const int surface = record<GCO_Face>(face_slot)->surfid;
        if (defaulted == 0) {
            EXPECT_EQ(face_colour, solid_colour);
            EXPECT_EQ(int_values(surface, GCO_ATTR_COLOUR_CODE), solid_colour);
            for (int id = first; id < next; ++id)
                if (type_at(id) == GCO_EDGE && slot(id).entity) {
                    EXPECT_EQ(int_values(id, GCO_ATTR_COLOUR_CODE), solid_colour) << id;
                    EXPECT_EQ(int_values(record<GCO_Edge>(id)->curvid, GCO_ATTR_COLOUR_CODE),
                              solid_colour)
                        << id;
                }
        } else {
            EXPECT_NE(face_colour, solid_colour);
        }
        free_gco_block(&block);
        block = GCO_Block{};
    }
}

// A face that cannot be read rolls the skin back: every slot from the solid
// on emptied, every map entry naming one reset, the highest entity number's
// among them, and the skin marked read.
TEST_F(Catia4SkinTest, AFaceFailureRollsTheSkinBack)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const uint32_t good = m.face(unit_cube_frames()[0], {unit_square});
    // a face whose base surface is an edge
    const uint32_t broken = catia4_add_face(b, m.edges[0], {{m.edges[0]}});
    const uint32_t skin = skin_of(b, {good, broken});
    load(b);
    capture_all();
    // The good face is the highest entity number the map knows (the skin lies
    // beyond it, so its entry is left alone).
    map[0] = -static_cast<int>(good);
    const std::vector<int> expected = map;
    EXPECT_EQ(read_skin(skin), SURFACE_NOT_PLANE_OR_SURFACE - READER_STATUS_OFFSET);
    EXPECT_EQ(next, first);
    for (size_t n = 0; n < map.size(); ++n) EXPECT_EQ(map[n], expected[n]) << n;
    for (int id = first; id < block.max_ents; ++id) EXPECT_EQ(slot(id).header, nullptr) << id;
    EXPECT_NE(take_log().find("Error: whilst reading face " + std::to_string(broken) +
                              " for skin " + std::to_string(skin) + "\n"),
              std::string::npos);
}

TEST_F(Catia4SkinTest, ACurveOnThreeFacesFailsTheSkin)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    // three squares hinged on the x axis from (0,0,0) to (1,0,0)
    const std::vector<Frame> fan = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                    {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                                    {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}}};
    std::vector<uint32_t> faces;
    for (const Frame& f : fan) faces.push_back(m.face(f, {unit_square}));
    const uint32_t skin = skin_of(b, faces);
    load(b);
    capture_all();
    EXPECT_EQ(read_skin(skin), FACE_READ_ERROR);
    EXPECT_EQ(next, first);
    EXPECT_EQ(map[skin], 0);
    const std::string log = take_log();
    EXPECT_NE(log.find(" more than 2 edges\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Error: Invalid solid\n"), std::string::npos) << log;
}

TEST_F(Catia4SkinTest, AnSkdReadsItsShownSkinsOnly)
{
    struct Case {
        const char* name;
        std::vector<int> skin_flags; // entry flags of the members (0xC4 shown, 0x84 hidden)
        int status;
        int solids;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"one shown", {0xC4, 0x84}, 0, 1, nullptr},
        {"all hidden",
         {0x84, 0x84},
         4352,
         0,
         "Warning: SKD found with all subordinate entities in NOSHOW\n"},
        {"no members", {}, 4351, 0, "Warning: SKD found with no history\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Brep_Model m(b);
        std::vector<uint32_t> skins;
        int k = 0;
        for (int flags : c.skin_flags) {
            Catia4Entry e;
            e.flags = flags;
            skins.push_back(skin_of(b, {m.face(unit_cube_frames()[k++], {unit_square})}, {}, e));
        }
        const uint32_t skd = catia4_add_owner(b, SKD, 0, skins, {});
        load(b);
        capture_all();
        next = first = block.num_ents;
        EXPECT_EQ(RD_skd_CATIA(1, static_cast<int>(skd), 0, 1, map.data(), &block, &next, nullptr),
                  c.status);
        block.num_ents = std::max(block.num_ents, next);
        EXPECT_EQ(reader_state_v4.reading_skin, 0);
        EXPECT_EQ(count_of_type(GCO_OPEN_SOLID), c.solids);
        if (c.solids == 1) {
            EXPECT_EQ(map[skins[0]], first);
            EXPECT_EQ(map[skins[1]], -1);
        }
        const std::string log = take_log();
        if (c.warning) {
            EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        }
        free_gco_block(&block);
        block = GCO_Block{};
    }
}

// Through the read driver: the skin becomes an open solid, the offset skin
// nothing, and the read goes on.
TEST_F(Catia4SkinTest, TheDriverReadsEverySkinOfTheModel)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const uint32_t skin = skin_of(b, three_faces(m));
    const uint32_t offset =
        skin_of(b, {m.face(unit_cube_frames()[5], {unit_square})},
                {{31, catia4_skin_orientations(1, {0.5f}, CATIA4_WORKSTATION)}});
    capture_all();
    ASSERT_EQ(read_model(b), 0) << take_log();
    EXPECT_EQ(type_of(slot_of(skin)), GCO_OPEN_SOLID);
    EXPECT_EQ(slot_of(offset), nullptr);
    const std::string log = take_log();
    EXPECT_NE(log.find("Catia skin "), std::string::npos) << log;
    EXPECT_EQ(run_status.read_status, 0) << log;
}
