// Bodies read back through the kernel: NX tags on faces and edges, the caller's tag on the solid,
// the layer, colours, the read-back's scale and the failures of the kernel tag.
#include "catia4/read/solids/brep/solid_settings.h"
#include "tests/nx/read/bodies/ps_bodies_test_support.h"

#include "gco/store/topology_records.h"
#include "parasolid/bridge/bridge_settings.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

using namespace ps_bodies_test;

namespace {

// Bodies built in NX are read into the fixture's slots with RD_ps_solid_UG, and the slots are then
// compared with what NX reports for the same body. A test notes block_.num_ents before a read and
// looks from there on, because repeated reads append to one block and older slots would otherwise
// be counted again. Settings, units factor and run status are reset around a test but not between
// two reads inside it, so loops that change a setting or check read_status must set the value
// themselves.
class Ps_Read_Test : public Ps_Bodies_Test {};

TEST_F(Ps_Read_Test, FacesAndEdgesTakeTheirNxTagsAndTheSolidTheBodysWhilePlainGeometryGetsNone)
{
    const tag_t body = cube(0, 0, 0, 10, 20, 30);
    // The read below passes layer 0, so the 7 expected in the headers can only come from the body
    // itself.
    ASSERT_EQ(UF_OBJ_set_layer(body, 7), 0);
    const int first = block_.num_ents;
    ASSERT_EQ(read(body), 0);
    ASSERT_GT(block_.num_ents, first);

    // These are sets, so two slots with one tag would look like one. The sizes checked below, 6
    // faces and 12 edges, rule that out.
    EXPECT_EQ(he_ids_of(GCO_FACE, first), as_ints(nx_bodies_test::faces_of(body)));
    EXPECT_EQ(he_ids_of(GCO_EDGE, first), as_ints(nx_bodies_test::edges_of(body)));
    EXPECT_EQ(ids_of(GCO_FACE, first).size(), 6u);
    EXPECT_EQ(ids_of(GCO_EDGE, first).size(), 12u);
    const std::vector<int> solids = ids_of(GCO_BREP, first);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(slot(solids[0]).he_id, static_cast<int>(body));
    // ids_of gives an empty list for a type this block does not produce. The vertices are certain
    // to be there, as the count of 8 below shows.
    for (const int type : {GCO_VERTEX, GCO_TCYLINDER, GCO_SREVOLUTION, GCO_CYLINDER, GCO_CONE,
                           GCO_SPHERE, GCO_TORUS})
        for (const int id : ids_of(type, first)) EXPECT_EQ(slot(id).he_id, 0) << "type " << type;
    EXPECT_EQ(ids_of(GCO_VERTEX, first).size(), 8u);
    // Slots without a header carry no layer and are passed over.
    for (int id = first; id < block_.num_ents; ++id)
        if (slot(id).header != nullptr) {
            EXPECT_EQ(slot(id).header->layer_number, 7) << id;
        }
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Ps_Read_Test, TheScaleIsAThousandOverTheUnitFactorOrAThousandWithoutOne)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    struct Case {
        // A factor of 25.4 gives 1000 / 25.4, about 39.37. Zero and negative factors cannot serve
        // as divisors here and give the plain 1000.
        double units_factor, scale;
    } const cases[] = {{1.0, 1000.0}, {25.4, 1000.0 / 25.4}, {0.0, 1000.0}, {-2.0, 1000.0}};
    for (const Case& c : cases) {
        // The factor is set before the read because the scale is derived from it during the read;
        // scale_factor is inspected only afterwards.
        units_factor = c.units_factor;
        const int first = block_.num_ents;
        ASSERT_EQ(read(body), 0);
        EXPECT_DOUBLE_EQ(scale_factor, c.scale) << c.units_factor;
        // The far corner (10, 10, 10) mm in model units: 10 mm / units_factor.
        double far = 0;
        // The maximum can start from 0 because the cube spans x from 0 to 10.
        for (const int id : ids_of(GCO_VERTEX, first))
            far = std::max(far, static_cast<GCO_Vertex*>(slot(id).entity)->org.x);
        // For 25.4 the corner lies at 10 * 39.37 / 1000, about 0.3937. For 0 and -2 it stays at
        // 10, as with a factor of 1.
        EXPECT_NEAR(far, 10.0 * c.scale / 1000.0, 1e-9) << c.units_factor;
    }
}

TEST_F(Ps_Read_Test, AnOverrideColourGoesOnEveryFaceWhateverItsOwnColour)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    const std::vector<tag_t> faces = nx_bodies_test::faces_of(body);
    // Body and one face get different colours of their own, so the test sees 186 win over both.
    ASSERT_EQ(UF_OBJ_set_color(body, 6), 0);
    ASSERT_EQ(UF_OBJ_set_color(faces[2], 36), 0);
    const int first = block_.num_ents;
    ASSERT_EQ(read(body, 0, 186), 0);
    const int rgb = ug_colour_to_rgb(186);
    // colour_of answers -1 for a slot without a colour. A negative mapping here would let
    // uncoloured faces pass the comparison below.
    ASSERT_GE(rgb, 0);
    const std::string name = ask_colour_name_ug(186).value_or("");
    for (const int id : ids_of(GCO_FACE, first)) {
        EXPECT_EQ(colour_of(id), rgb) << id;
        // Code 60000 holds the NX colour's name, which has to follow the override just as the RGB
        // value does.
        EXPECT_EQ(text_of(id, 60000), name) << id;
    }
    const int solid = ids_of(GCO_BREP, first).at(0);
    EXPECT_EQ(colour_of(solid), rgb);
}

TEST_F(Ps_Read_Test, WithoutOverrideAMappedFaceTakesItsOwnColourAndTheSolidTheBodys)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    const std::vector<tag_t> faces = nx_bodies_test::faces_of(body);
    ASSERT_EQ(UF_OBJ_set_color(body, 6), 0);
    for (const tag_t f : faces) {
        // The five other faces are coloured explicitly too, so the body's colour 6 has no part in
        // what the faces show.
        ASSERT_EQ(UF_OBJ_set_color(f, f == faces[2] ? 36 : 11), 0);
    }
    const int first = block_.num_ents;
    ASSERT_EQ(read(body), 0);
    // If 11 and 36 mapped to one RGB value, the check per face could not tell the third face from
    // its neighbours.
    ASSERT_NE(ug_colour_to_rgb(11), ug_colour_to_rgb(36));
    const std::string name36 = ask_colour_name_ug(36).value_or("");
    const std::string name6 = ask_colour_name_ug(6).value_or("");
    for (const int id : ids_of(GCO_FACE, first)) {
        // The third face is recognised by its NX tag in he_id, since the order of the slots need
        // not be the order of faces_of.
        const bool third = slot(id).he_id == static_cast<int>(faces[2]);
        EXPECT_EQ(colour_of(id), ug_colour_to_rgb(third ? 36 : 11)) << id;
        if (third) {
            EXPECT_EQ(text_of(id, 60000), name36);
        }
    }
    // The face colour's name served its own face only: the solid keeps the body's.
    const int solid = ids_of(GCO_BREP, first).at(0);
    EXPECT_EQ(colour_of(solid), ug_colour_to_rgb(6));
    EXPECT_EQ(text_of(solid, 60000), name6);
}

TEST_F(Ps_Read_Test, FaceNamesBecomeTagAttributesOnlyWithNamesOn)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    const tag_t face = nx_bodies_test::faces_of(body).at(0);
    ASSERT_EQ(UF_OBJ_set_name(face, "TOP_FACE"), 0);
    // The setting doubles as the expected count: one named face with 1, none with 0.
    for (const int names : {1, 0}) {
        addin_options.assembly.read_name = names;
        // The second read appends to the block, so its faces must be told from those of the first,
        // which still carry the name.
        const int first = block_.num_ents;
        ASSERT_EQ(read(body), 0);
        int named = 0;
        for (const int id : ids_of(GCO_FACE, first)) {
            const std::string tag = text_of(id, 1001);
            // text_of gives an empty string where the attribute is missing, which is the normal
            // case for the five unnamed faces.
            if (tag.empty()) continue;
            EXPECT_EQ(slot(id).he_id, static_cast<int>(face));
            EXPECT_EQ(tag, "TOP_FACE");
            ++named;
        }
        EXPECT_EQ(named, names) << names;
    }
}

TEST_F(Ps_Read_Test, FaceAttributesAreReadOnlyWithAttributesOn)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    const tag_t face = nx_bodies_test::faces_of(body).at(0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(face, "FINISH", UF_ATTR_NOT_ARRAY, 7, 0), 0);
    // As with the names, the setting is also the number of FINISH rows expected over the faces of
    // one read.
    for (const int attrs : {1, 0}) {
        addin_options.body.read_attrs = attrs;
        const int first = block_.num_ents;
        ASSERT_EQ(read(body), 0);
        int rows = 0;
        for (const int id : ids_of(GCO_FACE, first)) {
            // A slot without attributes has a null list; the loop condition tests for it before
            // the count is touched.
            const GCO_Attributes* list = slot(id).attributes;
            for (int r = 0; list != nullptr && r < list->count; ++r) {
                // The null test has to come first, because a std::string cannot be built from a
                // null pointer.
                if (list->rows[r].name == nullptr || std::string(list->rows[r].name) != "FINISH")
                    continue;
                EXPECT_EQ(slot(id).he_id, static_cast<int>(face));
                EXPECT_EQ(list->rows[r].values[0].i, 7);
                ++rows;
            }
        }
        EXPECT_EQ(rows, attrs) << attrs;
        // Leaving the attributes out by choice does not mark the read as incomplete.
        EXPECT_EQ(run_status.read_status, 0);
    }
    addin_options.body.read_attrs = 0;
}

TEST_F(Ps_Read_Test, FaceFeaturesAskedForOfFacesNoFeatureMadeLeaveTheReadComplete)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    for (const int asked : {0, 1}) {
        catia4_solid_settings.face_feat_attr = asked;
        // Cleared on both passes, so that a status left by the first cannot be taken for the
        // second's.
        run_status.read_status = 0;
        ASSERT_EQ(read(body), 0);
        EXPECT_EQ(run_status.read_status, 0) << asked;
    }
    catia4_solid_settings.face_feat_attr = 0;
}

TEST_F(Ps_Read_Test, AnObjectWithoutKernelBodyFailsWithoutTheGeometryError)
{
    // A point is a valid NX object with no kernel body behind it. The lambda uses EXPECT because
    // the ASSERT macros return without a value and so do not compile in a function that returns a
    // tag.
    const tag_t p = [&] {
        const double at[3] = {1, 2, 3};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(at, &t), 0);
        return t;
    }();
    const int before = block_.num_ents;
    std::string log;
    EXPECT_EQ(read(p, 0, 0, &log), -1);
    EXPECT_TRUE(has(log, "Error asking PS tag of UG body, code is")) << log;
    // The read stops at the tag request, so the later message about the geometry must not appear
    // as well.
    EXPECT_FALSE(has(log, "Error reading geometry objects from ParaSolids body")) << log;
    // The failed read leaves no half-filled slots: the count is as before, while read_status
    // records the failure.
    EXPECT_EQ(block_.num_ents, before);
    EXPECT_EQ(run_status.read_status, 1);
}

TEST_F(Ps_Read_Test, AFailedKernelTagRequestIsLoggedAndTheReadGoesOnWithNoTag)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    // The first tag request fails with 947015, although the body is sound. The same code has to
    // turn up in the log line.
    ASSERT_EQ(nx_inject_faults("UF_PS_ask_ps_tag_of_object=ifail:947015@1"), 0);
    std::string log;
    // The outcome is that of an object without a kernel body: -1, one message and read_status 1.
    EXPECT_EQ(read(body, 0, 0, &log), -1);
    EXPECT_TRUE(has(log, "Error asking PS tag of UG body, code is 947015")) << log;
    EXPECT_FALSE(has(log, "Error reading geometry objects from ParaSolids body")) << log;
    EXPECT_EQ(run_status.read_status, 1);
}

TEST_F(Ps_Read_Test, UnmappedFacesGetHeIdZeroAndTheBodyColourAndTheLoopGoesOn)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    ASSERT_EQ(UF_OBJ_set_color(body, 6), 0);
    // Every mapping request fails: faces and edges keep no kernel tag, and all still read.
    ASSERT_EQ(nx_inject_faults("UF_PS_ask_object_of_ps_tag=ifail:947015@1+"), 0);
    const int first = block_.num_ents;
    std::string log;
    ASSERT_EQ(read(body, 0, 0, &log), 0);
    // A set holding just 0 means that no face kept a tag, be it an NX tag or the kernel's own.
    EXPECT_EQ(he_ids_of(GCO_FACE, first), std::set<int>{0});
    EXPECT_EQ(he_ids_of(GCO_EDGE, first), std::set<int>{0});
    // Without an NX face there is no face colour to ask for, so the body's colour 6 takes its
    // place.
    for (const int id : ids_of(GCO_FACE, first)) EXPECT_EQ(colour_of(id), ug_colour_to_rgb(6));
    EXPECT_TRUE(has(log, "Information - unable to get NX tag for face ps tag")) << log;
    EXPECT_TRUE(has(log, "Information - unable to get NX tag for edge ps tag")) << log;
    // The solid's he_id is the tag handed to the read and does not depend on the mapping requests
    // that fail here.
    EXPECT_EQ(slot(ids_of(GCO_BREP, first).at(0)).he_id, static_cast<int>(body));
}

} // namespace

namespace {

TEST_F(Ps_Read_Test, TheMappingsDebugLinesNameEachFaceAndEdgeOnlyWhileDebugging)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    const tag_t face = nx_bodies_test::faces_of(body).at(0);
    for (const int debug : {1, 0}) {
        progress_log.debug_on = debug;
        std::string log;
        ASSERT_EQ(read(body, 0, 0, &log), 0);
        // One line for each of the block's 6 faces and 12 edges, and none once debugging is off.
        EXPECT_EQ(writer_test::occurrences(log, " - face ps tag ("), debug ? 6 : 0) << log;
        EXPECT_EQ(writer_test::occurrences(log, " - edge ps tag ("), debug ? 12 : 0);
        EXPECT_EQ(has(log, "replaced with NX tag (" + std::to_string(face) + ") persis '"),
                  debug == 1);
        EXPECT_EQ(has(log, "body id (" + std::to_string(body) + ") has colour ("), debug == 1);
        // The line end after the bracket keeps the body's line apart from a face's, which goes on
        // with the persis text.
        EXPECT_EQ(has(log, "replaced with NX tag (" + std::to_string(body) + ")\n"), debug == 1);
    }
    EXPECT_EQ(nx_allocated_count(), 0u); // every handle asked was freed
}

} // namespace
