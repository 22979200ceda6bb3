// The model-level solid readers through the read driver: standalone volumes
// into B-rep solids and standalone faces into open solids with their names
// and colours, isolated solids into facetted solids, mass properties asked
// for and missing; the exact solid reader's mask test and a solid whose
// volumes cannot be counted.
#include <string>
#include <vector>

#include "catia4/read/driver_codes.h"
#include "catia4/read/solids/brep/bodies/exact_solid_reader.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "tests/support/catia4/catia4_solid_test_support.h"

namespace {

// A standalone volume's type byte; a solid's body group is a volume entry (254) of secondary type 1.
constexpr int VOLUME = 7, VOLUME_ENTRY = 254, BODY_GROUP = 1, SOLID = 17;

uint32_t named_volume(Catia4Builder& b, const std::vector<uint32_t>& faces, const std::string& name)
{
    return catia4_add_owner(b, VOLUME, 0, faces,
                            {{1, catia4_text(name, b.flavour)},
                             {59, catia4_volume_faces({static_cast<int>(faces.size())},
                                                      std::vector<int>(faces.size(), 1))}});
}

// A faceted solid of one body: four points, one triangle, six edges, in its
// edge form.
uint32_t add_isolated_solid(Catia4Builder& b, const std::string& name)
{
    Bytes d(240, 0);
    put_be16(d, 0, 4); // points
    put_be16(d, 2, 1); // faces
    put_be16(d, 4, 6); // edges
    const std::vector<double> points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    for (size_t i = 0; i < points.size(); ++i)
        put_model_double(d, 40 + 8 * i, points[i], b.flavour);
    put_be16(d, 4 * 34 + 2, 1); // the face's one loop
    put_be16(d, 4 * 38, 6);     // the loop: six values
    put_be16(d, 4 * 38 + 2, 1); // one item
    put_model_double(d, 4 * 40 + 16, 1, b.flavour);
    const int item[5] = {4, 1, 2, 3, 0};
    for (int i = 0; i < 5; ++i) put_be16(d, 4 * 46 + 2 * i, item[i]);
    const int edges[6][3] = {{1, 2, 0}, {3, 2, 0}, {3, 1, 0}, {1, 4, 0}, {2, 4, 0}, {3, 4, 0}};
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 3; ++i) put_be16(d, 4 * 50 + 2 * (3 * k + i), edges[k][i]);
    Catia4Entry e = typed(SOLID);
    e.flags = 0x84;
    e.colour = 3;
    return catia4_add_element(b, e, {{1, catia4_text(name, b.flavour)}, {2, d}});
}

} // namespace

TEST_F(Catia4SolidTest, TheDriverReadsStandaloneVolumesAndFacesWithTheirNamesAndColours)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const uint32_t volume = named_volume(b, cube_faces(m), "BOX");
    Catia4Entry coloured;
    coloured.colour = 4;
    const uint32_t face = m.face({{5, 5, 5}, {1, 0, 0}, {0, 1, 0}}, {unit_square}, coloured);
    capture_all();
    ASSERT_EQ(read_model(b), 0) << take_log();
    const std::string log = take_log();
    const GCO_Data* brep = slot_of(volume);
    ASSERT_EQ(type_of(brep), GCO_BREP) << log;
    const int brep_id = static_cast<int>(brep - block.gco_data);
    EXPECT_EQ(text_at(brep_id, GCO_ATTR_TAG_CODE), "BOX");
    EXPECT_TRUE(has_attribute(brep_id, GCO_ATTR_COLOUR_CODE));
    EXPECT_NE(log.find("Catia volume BOX catia id " + std::to_string(volume) + " gco entid " +
                       std::to_string(brep_id) + "\n"),
              std::string::npos)
        << log;
    // The face's open solid carries the face's element number; its one face
    // the face's colour, as the solid does.
    const GCO_Data* open = slot_of(face);
    ASSERT_EQ(type_of(open), GCO_OPEN_SOLID) << log;
    const int open_id = static_cast<int>(open - block.gco_data);
    const int face_id = record<GCO_Brep>(open_id)->faceid[0];
    EXPECT_EQ(type_at(face_id), GCO_FACE);
    const std::vector<int> colour = int_values(open_id, GCO_ATTR_COLOUR_CODE);
    ASSERT_EQ(colour.size(), 2u);
    EXPECT_EQ(colour[0], 100);
    EXPECT_EQ(int_values(face_id, GCO_ATTR_COLOUR_CODE), colour);
    EXPECT_NE(int_values(brep_id, GCO_ATTR_COLOUR_CODE), colour);
}

TEST_F(Catia4SolidTest, MassPropertiesAskedForAndMissingOnlyWarn)
{
    catia4_solid_settings.mprops = 1;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const uint32_t volume = named_volume(b, cube_faces(m), "BOX");
    const uint32_t solid = add_isolated_solid(b, "ISO");
    capture_all();
    ASSERT_EQ(read_model(b), 0) << take_log();
    const std::string log = take_log();
    EXPECT_NE(log.find("Warning: No mass props available for volume BOX catia id " +
                       std::to_string(volume) + "\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Warning: No mass props available for facetted solid ISO\ncatia id " +
                       std::to_string(solid) + "\n"),
              std::string::npos)
        << log;
    const int brep_id = static_cast<int>(slot_of(volume) - block.gco_data);
    EXPECT_FALSE(has_attribute(brep_id, GCO_ATTR_MPROPS_CODE));
}

// A solid of one body: one facetted solid named and coloured as the solid,
// its map entry the slot.
TEST_F(Catia4SolidTest, AnIsolatedSolidOfOneBodyIsOneFacettedSolid)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = add_isolated_solid(b, "ISO");
    capture_all();
    ASSERT_EQ(read_model(b), 0) << take_log();
    int found = 0, id = 0;
    for (int i = 1; i < block.num_ents; ++i)
        if (type_at(i) == GCO_FSOL) {
            ++found;
            id = i;
        }
    ASSERT_EQ(found, 1);
    EXPECT_EQ(slot(id).he_id, static_cast<int>(solid));
    EXPECT_EQ(usage_at(id), 'n');
    EXPECT_EQ(text_at(id, GCO_ATTR_TAG_CODE), "ISO");
    EXPECT_TRUE(has_attribute(id, GCO_ATTR_COLOUR_CODE));
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Catia4SolidTest, ExactSolidsAreLookedForOnlyUnderTheirMasks)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // an exact solid whose body group has no room for links: its volumes cannot be counted
    const uint32_t group = catia4_add_owner(b, VOLUME_ENTRY, BODY_GROUP, {}, {});
    const uint32_t solid = catia4_add_owner(b, SOLID, 0, {group}, {});
    load(b);
    capture_all();
    entity_mask[MASK_SOLID] = entity_mask[MASK_CSG] = entity_mask[MASK_BREP] = 0;
    EXPECT_EQ(read_solide_gco(1, map.data(), &block, 0, nullptr), 0);
    EXPECT_EQ(take_log().find("Error: counting number of bodies in solid\n"), std::string::npos);
    entity_mask[MASK_BREP] = 1;
    EXPECT_EQ(read_solide_gco(1, map.data(), &block, 0, nullptr), -1);
    EXPECT_NE(take_log().find("Error: counting number of bodies in solid\n"), std::string::npos);
    EXPECT_EQ(block.num_ents, 1);
    EXPECT_EQ(map[solid], -1);
}

// A damaged workspace ring that leads from a volume back to an earlier
// element: the walk ends at the first element met again, so the volume,
// whose last face cannot be read, fails once.
TEST_F(Catia4SolidTest, ARingThatLeadsBackReadsEachVolumeOnce)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    std::vector<uint32_t> faces = cube_faces(m);
    // the last face's base surface is an edge
    faces.back() =
        catia4_add_face(b, m.edges[0], {{m.edges[20], m.edges[21], m.edges[22], m.edges[23]}});
    const uint32_t volume = named_volume(b, faces, "BOX");
    catia4_set_entry_link(b, volume, 7, faces[0]);
    capture_all();
    read_model(b);
    const std::string log = take_log();
    const std::string failed = "Error: processing body " + std::to_string(volume) + "\n";
    size_t count = 0;
    for (size_t at = log.find(failed); at != std::string::npos; at = log.find(failed, at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << log.substr(0, 4000);
}
