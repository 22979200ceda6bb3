// The exact solid reader through the read driver: a solid's volumes become one
// B-rep solid each, named after the solid with the volume's place, coloured,
// and not read again by the standalone volume road; mass properties of a
// solid of several volumes are not asked for. An isolated solid of two bodies
// gives two facetted solids.
#include <string>
#include <vector>

#include "catia4/read/driver_codes.h"
#include "catia4/read/solids/brep/bodies/exact_solid_reader.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "tests/support/catia4/catia4_solid_test_support.h"

namespace {

// A standalone volume's type byte; a solid's body group and its bodies are
// volume entries (254) of secondary types 1 and 0.
constexpr int VOLUME = 7, VOLUME_ENTRY = 254, BODY_GROUP = 1, BODY = 0, SOLID = 17;

uint32_t plain_volume(Catia4Builder& b, const std::vector<uint32_t>& faces)
{
    return catia4_add_owner(b, VOLUME, 0, faces,
                            {{59, catia4_volume_faces({static_cast<int>(faces.size())},
                                                      std::vector<int>(faces.size(), 1))}});
}

// An exact solid named `name` whose bodies are the given volumes.
uint32_t exact_solid(Catia4Builder& b, const std::vector<uint32_t>& volumes,
                     const std::string& name)
{
    std::vector<uint32_t> bodies;
    for (uint32_t v : volumes) {
        const uint32_t p = catia4_new_entry(b, 7);
        Catia4Entry body = typed(VOLUME_ENTRY, BODY);
        body.word5 = v;
        put_index_entry(b.index, p, body);
        bodies.push_back(p);
    }
    const uint32_t group = catia4_new_entry(b, 7);
    Catia4Entry g = typed(VOLUME_ENTRY, BODY_GROUP);
    g.links = bodies;
    put_index_entry(b.index, group, g);
    Catia4Entry s = typed(SOLID);
    s.links = {group}; // its base link: the body group makes it exact
    s.flags = 0x84;    // shown
    s.colour = 4;
    return catia4_add_element(b, s, {{1, catia4_text(name, b.flavour)}, {2, Bytes(8, 0)}});
}

} // namespace

// Three cubes in one solid S: three B-rep solids tagged S, S#1, S#2, each
// holding the solid's element number; with mass properties asked for, one
// warning for the solid and no property attribute (they belong to the whole).
TEST_F(Catia4SolidTest, ASolidOfThreeVolumesGivesThreeNamedBreps)
{
    catia4_solid_settings.mprops = 1;
    entity_mask[MASK_BREP] = 1;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    std::vector<uint32_t> volumes;
    for (int k = 0; k < 3; ++k)
        volumes.push_back(plain_volume(b, cube_faces(m, 1, {3.0 * k, 0, 0})));
    const uint32_t solid = exact_solid(b, volumes, "S");
    capture_all();
    ASSERT_EQ(read_model(b), 0) << take_log();
    const std::string log = take_log();
    std::vector<int> breps;
    for (int i = 1; i < block.num_ents; ++i)
        if (type_at(i) == GCO_BREP) breps.push_back(i);
    ASSERT_EQ(breps.size(), 3u) << log.substr(0, 4000);
    const char* tags[3] = {"S", "S#1", "S#2"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(slot(breps[k]).he_id, static_cast<int>(solid));
        EXPECT_EQ(text_at(breps[k], GCO_ATTR_TAG_CODE), tags[k]);
        EXPECT_TRUE(has_attribute(breps[k], GCO_ATTR_COLOUR_CODE));
        EXPECT_FALSE(has_attribute(breps[k], GCO_ATTR_MPROPS_CODE));
        EXPECT_EQ(record<GCO_Brep>(breps[k])->faceid[0] > 0, true);
    }
    EXPECT_NE(log.find("Solide contains 3 bodies\n"), std::string::npos) << log.substr(0, 4000);
    const std::string warning = "Warning: Unable to read mass props for solid S";
    const size_t first = log.find(warning);
    EXPECT_NE(first, std::string::npos) << log.substr(0, 4000);
    EXPECT_EQ(log.find(warning, first + 1), std::string::npos); // once per run
    EXPECT_EQ(run_status.read_status, 0);
}

// A body that cannot be read fails alone: the error names it, the other
// volume is still made and the read status says the model lost something.
TEST_F(Catia4SolidTest, ABodyThatFailsIsReportedAndTheOthersAreRead)
{
    entity_mask[MASK_BREP] = 1;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const uint32_t good = plain_volume(b, cube_faces(m));
    std::vector<uint32_t> faces = cube_faces(m, 1, {5, 0, 0});
    // the last face's base surface is an edge
    faces.back() =
        catia4_add_face(b, m.edges[0], {{m.edges[40], m.edges[41], m.edges[42], m.edges[43]}});
    const uint32_t bad = plain_volume(b, faces);
    exact_solid(b, {bad, good}, "PAIR");
    capture_all();
    read_model(b);
    const std::string log = take_log();
    EXPECT_NE(log.find("Error: processing body " + std::to_string(bad) + "\n"), std::string::npos)
        << log.substr(0, 4000);
    EXPECT_EQ(log.find("Error: processing body " + std::to_string(good) + "\n"), std::string::npos);
    EXPECT_EQ(run_status.read_status, 1);
    int breps = 0;
    for (int i = 1; i < block.num_ents; ++i)
        if (type_at(i) == GCO_BREP) {
            ++breps;
            EXPECT_EQ(text_at(i, GCO_ATTR_TAG_CODE), "PAIR#1"); // the second body's place
        }
    EXPECT_EQ(breps, 1);
}

namespace {

// One faceted body in its edge form: four points, one triangle, six edges.
Bytes faceted_body(Catia4Flavour flavour)
{
    Bytes d(240, 0);
    put_be16(d, 0, 4); // points
    put_be16(d, 2, 1); // faces
    put_be16(d, 4, 6); // edges
    const std::vector<double> points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    for (size_t i = 0; i < points.size(); ++i) put_model_double(d, 40 + 8 * i, points[i], flavour);
    put_be16(d, 4 * 34 + 2, 1); // the face's one loop
    put_be16(d, 4 * 38, 6);     // the loop: six values
    put_be16(d, 4 * 38 + 2, 1); // one item
    put_model_double(d, 4 * 40 + 16, 1, flavour);
    const int item[5] = {4, 1, 2, 3, 0};
    for (int i = 0; i < 5; ++i) put_be16(d, 4 * 46 + 2 * i, item[i]);
    const int edges[6][3] = {{1, 2, 0}, {3, 2, 0}, {3, 1, 0}, {1, 4, 0}, {2, 4, 0}, {3, 4, 0}};
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 3; ++i) put_be16(d, 4 * 50 + 2 * (3 * k + i), edges[k][i]);
    return d;
}

} // namespace

// An isolated solid of two bodies: two facetted solids, both carrying the
// solid's element number and its colour; mass properties of a solid of more
// than one body are not asked for, only warned about.
TEST_F(Catia4SolidTest, AnIsolatedSolidOfTwoBodiesGivesTwoFacettedSolids)
{
    catia4_solid_settings.mprops = 1;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry e = typed(SOLID);
    e.flags = 0x84;
    e.colour = 3;
    const uint32_t solid = catia4_add_element(b, e,
                                              {{1, catia4_text("TWIN", b.flavour)},
                                               {2, faceted_body(b.flavour)},
                                               {2, faceted_body(b.flavour)}});
    capture_all();
    ASSERT_EQ(read_model(b), 0) << take_log();
    const std::string log = take_log();
    std::vector<int> fsols;
    for (int i = 1; i < block.num_ents; ++i)
        if (type_at(i) == GCO_FSOL) fsols.push_back(i);
    ASSERT_EQ(fsols.size(), 2u) << log.substr(0, 4000);
    std::vector<int> colour;
    for (int id : fsols) {
        EXPECT_EQ(slot(id).he_id, static_cast<int>(solid));
        EXPECT_FALSE(has_attribute(id, GCO_ATTR_MPROPS_CODE));
        const std::vector<int> c = int_values(id, GCO_ATTR_COLOUR_CODE);
        ASSERT_EQ(c.size(), 2u);
        if (colour.empty()) colour = c;
        EXPECT_EQ(c, colour);
    }
    EXPECT_NE(log.find("Warning: Unable to read mass props for facetted solid TWIN"),
              std::string::npos)
        << log.substr(0, 4000);
    EXPECT_EQ(run_status.read_status, 0);
}
