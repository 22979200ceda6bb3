// The full walk's dittos over assemblies opened in the session: the placement and keys of each
// ditto, the unit change of an inch sub-assembly, blanked components, the placement check, the
// reference set the child pass substituted, and a failing NX question ending the part's walk.
#include <gtest/gtest.h>

#include <cmath>

#include "addin/options/addin_settings.h"
#include "catia4/read/reader_settings.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/history/derived_dittos.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_arrangements.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/assemblies/assembly_walk_fixture.h"

using namespace assembly_walk_test;

namespace {

class AssemblyWalkDittos : public Assembly_Walk_Test {
protected:
    void TearDown() override
    {
        mprops = 0;
        Assembly_Walk_Test::TearDown();
    }

    // A part of n solid blocks of 10 x 20 x 30 mm, 100 mm apart along X, and a line.
    void block_part(const std::string& name, int n)
    {
        save_part(name, [&] {
            for (int k = 0; k < n; ++k) {
                double corner[3] = {100.0 * k, 0, 0};
                char* edges[3] = {const_cast<char*>("10"), const_cast<char*>("20"),
                                  const_cast<char*>("30")};
                tag_t feature = NULL_TAG;
                ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature), 0);
            }
            UF_CURVE_line_t line;
            line.end_point[0] = 10;
            tag_t tag = NULL_TAG;
            ASSERT_EQ(UF_CURVE_create_line(&line, &tag), 0);
        });
    }
};

TEST_F(AssemblyWalkDittos, ADittoCarriesTheInstancesMatrixAndOriginKeyedByInstanceAndOccurrence)
{
    line_part("wheel.prt", 1);
    // X along Y, Y along -X: a quarter turn about Z.
    Component c{"wheel.prt", "", "W", {3, 4, 5}, {0, 1, 0, -1, 0, 0}};
    assembly("asm.prt", {c});
    struct Case {
        int unique_occ;
    } cases[] = {{0}, {1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.unique_occ);
        addin_options.assembly.unique_occ = k.unique_occ;
        int result = -1;
        const std::string log = walk_open("asm.prt", &result);
        ASSERT_EQ(result, 0) << log;
        const std::vector<int> dittos = ids_of(GCO_DITTO);
        ASSERT_EQ(dittos.size(), 1u) << log;
        const GCO_Ditto& d = ditto(dittos[0]);
        const double expected[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_NEAR(d.matrix.m[r][col], expected[r][col], 1e-12) << r << col;
        EXPECT_EQ(d.offset.x, 3.0);
        EXPECT_EQ(d.offset.y, 4.0);
        EXPECT_EQ(d.offset.z, 5.0);
        EXPECT_EQ(d.scale, 1.0);
        EXPECT_EQ(d.detail_id, ids_of(GCO_DETAIL).at(0));
        const tag_t occ = top_children().at(0);
        const tag_t instance = UF_ASSEM_ask_inst_of_part_occ(occ);
        const GCO_Data& slot = block_.gco_data[dittos[0]];
        EXPECT_EQ(slot.he_id, static_cast<int>(k.unique_occ ? occ : instance));
        EXPECT_EQ(slot.tg_id, -static_cast<int>(k.unique_occ ? instance : occ));
        EXPECT_EQ(slot.header->visible, 'y');
        EXPECT_EQ(slot.header->layer_number, 1);
        EXPECT_TRUE(has(log, "Ditto " + std::to_string(dittos[0]) + " Instance ")) << log;
        free_gco_block(&block_);
        block_ = GCO_Block{};
        UF_PART_close_all();
        reset_nx_reader_state();
    }
}

// A sub-assembly in inches under a metric model: the offsets of its own dittos are scaled by
// 25.4 / units_factor, the top's are not.
TEST_F(AssemblyWalkDittos, AnInchSubAssemblysDittoOffsetsAreScaledToTheModel)
{
    line_part("wheel.prt", 1);
    assembly("sub.prt", {{"wheel.prt", "", "W", {1, 2, 0}}}, 0, UF_PART_ENGLISH);
    assembly("top.prt", {{"sub.prt", "", "S", {5, 0, 0}}});
    units_factor = 1.0;
    int result = -1;
    const std::string log = walk_open("top.prt", &result);
    ASSERT_EQ(result, 0) << log;
    const std::vector<int> dittos = ids_of(GCO_DITTO);
    ASSERT_EQ(dittos.size(), 2u) << log;
    // The sub-assembly's ditto of the wheel is made first, inside its detail.
    EXPECT_NEAR(ditto(dittos[0]).offset.x, 25.4, 1e-12);
    EXPECT_NEAR(ditto(dittos[0]).offset.y, 50.8, 1e-12);
    EXPECT_EQ(ditto(dittos[1]).offset.x, 5.0);
    // The placement check compares the composed transform (6 along X) with the wheel's own
    // origin in its holder: only that ditto notes a difference.
    EXPECT_EQ(read_driver_test::has(log, "NOTE : Difference in calculated to returned transform"),
              true)
        << log;
    int notes = 0;
    for (size_t at = log.find("NOTE : Difference"); at != std::string::npos;
         at = log.find("NOTE : Difference", at + 1))
        ++notes;
    EXPECT_EQ(notes, 1) << log;
}

TEST_F(AssemblyWalkDittos, ABlankedComponentIsADittoOnlyWithReadBlankAndThenInvisible)
{
    line_part("wheel.prt", 1);
    assembly("asm.prt", {{"wheel.prt", "", "W1"}, {"wheel.prt", "", "W2", {9, 0, 0}}});
    struct Case {
        int read_blank;
        size_t dittos;
    } cases[] = {{0, 1}, {1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read_blank);
        open("asm.prt");
        ASSERT_EQ(UF_OBJ_set_blank_status(top_children().at(1), UF_OBJ_BLANKED), 0);
        addin_options.assembly.read_blank = c.read_blank;
        noshow_option = c.read_blank; // as read_ug_part sets it
        int result = -1;
        const std::string log = walk_open("asm.prt", &result);
        ASSERT_EQ(result, 0) << log;
        const std::vector<int> dittos = ids_of(GCO_DITTO);
        ASSERT_EQ(dittos.size(), c.dittos) << log;
        EXPECT_EQ(block_.gco_data[dittos[0]].header->visible, 'y');
        if (c.read_blank) {
            EXPECT_EQ(block_.gco_data[dittos[1]].header->visible, 'n');
            EXPECT_TRUE(
                has(log, "INFO : Ditto [" + std::to_string(dittos[1]) + "] instance 'W2' occ "))
                << log;
        }
        free_gco_block(&block_);
        block_ = GCO_Block{};
        UF_PART_close_all();
        reset_nx_reader_state();
    }
}

// The child pass files a component under the forced (or facet) reference set; the ditto pass
// looks its detail up under the same name, so the component is placed.
TEST_F(AssemblyWalkDittos, TheDittoOfASubstitutedReferenceSetFindsItsDetail)
{
    struct Case {
        const char* component_set;
        const char* force;
        const char* facet;
    } cases[] = {{"A", "B", ""}, {"FACET", "", "B"}};
    line_part("wheel.prt", 3, {{"A", {0}}, {"B", {1}}, {"FACET", {2}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component_set);
        const std::string file = std::string("asm_") + c.component_set + ".prt";
        assembly(file, {{"wheel.prt", c.component_set, "W"}});
        addin_options.assembly.force_ref_set = c.force;
        addin_options.assembly.facet_ref_set = c.facet;
        int result = -1;
        const std::string log = walk_open(file, &result);
        ASSERT_EQ(result, 0) << log;
        ASSERT_EQ(nx_reader_state.part_struc.size(), 1u);
        EXPECT_EQ(nx_reader_state.part_struc[0].refset_name, "B");
        const std::vector<int> details = ids_of(GCO_DETAIL);
        const std::vector<int> dittos = ids_of(GCO_DITTO);
        ASSERT_EQ(details.size(), 1u) << log;
        ASSERT_EQ(dittos.size(), 1u) << log;
        EXPECT_EQ(ditto(dittos[0]).detail_id, details[0]);
        // The detail holds set B's line, the second.
        ASSERT_EQ(members(details[0]).size(), 1u) << log;
        free_gco_block(&block_);
        block_ = GCO_Block{};
        UF_PART_close_all();
        reset_nx_reader_state();
    }
}

// With read_arrangements the arrangement the top uses for a sub-assembly is imposed on it: its
// component is placed as that arrangement places it; without, as its active one does.
TEST_F(AssemblyWalkDittos, AnArrangementUsedForASubAssemblyPlacesItsComponents)
{
    line_part("wheel.prt", 1);
    const tag_t sub = new_part("sub.prt");
    const double matrix[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {1, 0, 0};
    tag_t wheel = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_add_part_to_assembly(sub, path("wheel.prt").c_str(), "", "W", origin, matrix,
                                            0, &wheel, nullptr),
              0);
    tag_t alt = NULL_TAG;
    ASSERT_EQ(nx_create_arrangement(sub, "ALT", &alt), 0);
    const double moved[3] = {7, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(nx_set_arrangement_position(alt, wheel, moved, identity), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    assembly("top.prt", {{"sub.prt", "", "S"}});
    struct Case {
        int read_arrangements;
        double wheel_x;
    } cases[] = {{0, 1.0}, {1, 7.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read_arrangements);
        open("top.prt");
        const tag_t sub_occ = top_children().at(0);
        const tag_t sub_part = UF_PART_ask_part_tag(path("sub.prt").c_str());
        int count = 0;
        tag_t* all = nullptr;
        ASSERT_EQ(UF_ASSEM_ask_arrangements_in_part(sub_part, &count, &all), 0);
        ASSERT_EQ(count, 2);
        ASSERT_EQ(UF_ASSEM_set_used_arrangement(sub_occ, all[1]), 0);
        UF_free(all);
        addin_options.assembly.read_arrangements = c.read_arrangements;
        int result = -1;
        const std::string log = walk_open("top.prt", &result);
        ASSERT_EQ(result, 0) << log;
        const std::vector<int> dittos = ids_of(GCO_DITTO);
        ASSERT_EQ(dittos.size(), 2u) << log;
        EXPECT_EQ(ditto(dittos[0]).offset.x, c.wheel_x) << log; // the wheel, inside sub's detail
        free_gco_block(&block_);
        block_ = GCO_Block{};
        UF_PART_close_all();
        reset_nx_reader_state();
    }
}

// A component's own colour settles the ditto's COLOUR: kept with use_instance_colour; with
// derive_instance_colour dropped when it is NX's default creation colour; none without one.
TEST_F(AssemblyWalkDittos, AComponentsOwnColourIsKeptUnlessItIsTheDefaultCreationColour)
{
    line_part("wheel.prt", 1);
    assembly("asm.prt", {{"wheel.prt", "", "W"}});
    constexpr int COLOUR_CODE = 1002;
    struct Case {
        int mode;
        int own_colour; // 0: none of its own
        int default_create;
        bool coloured;
    } cases[] = {{DERIVE_INSTANCE_COLOURS, 4, 4, false},
                 {DERIVE_INSTANCE_COLOURS, 4, 9, true},
                 {INSTANCE_COLOURS, 4, 9, true},
                 {DERIVE_INSTANCE_COLOURS, 0, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mode << " " << c.own_colour << " " << c.default_create);
        open("asm.prt");
        if (c.own_colour != 0) {
            ASSERT_EQ(UF_OBJ_set_color(top_children().at(0), c.own_colour), 0);
        }
        addin_options.assembly.instance_colour = c.mode;
        nx_reader_state.colours.default_create_colour = c.default_create;
        int result = -1;
        const std::string log = walk_open("asm.prt", &result);
        ASSERT_EQ(result, 0) << log;
        const std::vector<int> dittos = ids_of(GCO_DITTO);
        ASSERT_EQ(dittos.size(), 1u) << log;
        EXPECT_EQ(row(dittos[0], COLOUR_CODE) != nullptr, c.coloured) << log;
        free_gco_block(&block_);
        block_ = GCO_Block{};
        UF_PART_close_all();
        reset_nx_reader_state();
    }
}

// A part met again under another set with single_ref_set keeps one entry under the single name;
// every ditto of it finds that entry's detail.
TEST_F(AssemblyWalkDittos, WithASingleReferenceSetBothDittosNameTheOneDetail)
{
    line_part("wheel.prt", 2, {{"A", {0}}, {"B", {1}}});
    assembly("asm.prt", {{"wheel.prt", "A", "WA"}, {"wheel.prt", "B", "WB"}});
    addin_options.assembly.single_ref_set = "S";
    int result = -1;
    const std::string log = walk_open("asm.prt", &result);
    ASSERT_EQ(result, 0) << log;
    ASSERT_EQ(nx_reader_state.part_struc.size(), 1u);
    EXPECT_EQ(nx_reader_state.part_struc[0].refset_name, "S");
    const std::vector<int> details = ids_of(GCO_DETAIL);
    const std::vector<int> dittos = ids_of(GCO_DITTO);
    ASSERT_EQ(details.size(), 1u) << log;
    ASSERT_EQ(dittos.size(), 2u) << log;
    for (int id : dittos) EXPECT_EQ(ditto(id).detail_id, details[0]);
}

// A sub-part whose walk fails is reported; the part holding it then finds no detail for its
// ditto and fails too.
TEST_F(AssemblyWalkDittos, AFailedSubPartWalkIsReportedAndFailsItsHolder)
{
    line_part("wheel.prt", 1);
    assembly("asm.prt", {{"wheel.prt", "", "W"}});
    open("asm.prt");
    // Its uses: the fixture's look-up, the top's set-up, the wheel's set-up.
    ASSERT_EQ(nx_inject_faults("UF_PART_ask_part_tag=ifail:947002@3"), 0);
    int result = 0;
    const std::string log = walk_open("asm.prt", &result);
    EXPECT_EQ(result, -1) << log;
    EXPECT_TRUE(has(log, "Error getting part tag for file '" + path("wheel.prt") + "'")) << log;
    EXPECT_TRUE(has(log, "Error processing sub-part " + path("wheel.prt"))) << log;
    EXPECT_TRUE(ids_of(GCO_DETAIL).empty()) << log;
    EXPECT_TRUE(ids_of(GCO_DITTO).empty()) << log;
}

// With read_attrs the detail takes its part's attributes and the ditto its occurrence's; in
// layer mode 0 the detail also takes the part's layer status.
TEST_F(AssemblyWalkDittos, AttributesAndLayerStatusGoOntoTheDetailAndTheDitto)
{
    save_part("wheel.prt", [&] {
        UF_CURVE_line_t line;
        line.end_point[0] = 10;
        tag_t tag = NULL_TAG;
        ASSERT_EQ(UF_CURVE_create_line(&line, &tag), 0);
        ASSERT_EQ(UF_ATTR_set_string_user_attribute(UF_PART_ask_display_part(), "MAKER",
                                                    UF_ATTR_NOT_ARRAY, "acme", 0),
                  0);
    });
    assembly("asm.prt", {{"wheel.prt", "", "W"}});
    open("asm.prt");
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(top_children().at(0), "POS", UF_ATTR_NOT_ARRAY,
                                                "front", 0),
              0);
    addin_options.body.read_attrs = 1;
    addin_options.assembly.layer_mode = ALL_LAYERS;
    int result = -1;
    const std::string log = walk_open("asm.prt", &result);
    ASSERT_EQ(result, 0) << log;
    const int detail_id = ids_of(GCO_DETAIL).at(0), ditto_id = ids_of(GCO_DITTO).at(0);
    auto has_row = [&](int id, const std::string& name) {
        const GCO_Attributes* list = block_.gco_data[id].attributes;
        for (int r = 0; list != nullptr && r < list->count; ++r)
            if (list->rows[r].name != nullptr && name == list->rows[r].name) return true;
        return false;
    };
    EXPECT_TRUE(has_row(detail_id, "MAKER")) << log;
    EXPECT_TRUE(has_row(ditto_id, "POS")) << log;
    EXPECT_FALSE(has_row(ditto_id, "MAKER")) << log;
    EXPECT_TRUE(has_row(detail_id, "KW_GCO_PART_LAYMASK")) << log;
}

// A failing question of the ditto pass ends the part's walk: no ditto, no detail, -1, and the
// read log names the part with NX's error.
TEST_F(AssemblyWalkDittos, AFailedTransformQuestionEndsThePartsWalk)
{
    line_part("wheel.prt", 1);
    assembly("asm.prt", {{"wheel.prt", "", "W"}});
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_transform_of_occ=ifail:3@1"), 0);
    int result = 0;
    const std::string log = walk_open("asm.prt", &result);
    EXPECT_EQ(result, -1) << log;
    EXPECT_TRUE(ids_of(GCO_DITTO).empty()) << log;
    EXPECT_TRUE(has(log, "Error obtaining transform data for ditto")) << log;
    EXPECT_TRUE(has(log, "Part " + path("asm.prt") + " Tag ")) << log;
    EXPECT_TRUE(has(log, " Error code 3, ")) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

// The solids of an occurrence and of every occurrence below it, appended to what the list held,
// its room grown past the first 50; lines and other objects are no solids.
TEST_F(AssemblyWalkDittos, AnOccurrencesSolidsAreItsOwnAndThoseOfEveryOccurrenceBelow)
{
    block_part("box.prt", 1);
    block_part("many.prt", 51);
    assembly("sub.prt", {{"box.prt", "", "B1"}, {"box.prt", "", "B2", {0, 50, 0}}});
    assembly("top.prt", {{"sub.prt", "", "S"}, {"many.prt", "", "M"}});
    open("top.prt");
    const std::vector<tag_t> children = top_children();
    ASSERT_EQ(children.size(), 2u);
    const struct {
        tag_t occ;
        size_t solids;
        const char* why;
    } cases[] = {
        {children[0], 2, "none of its own, one in each of its two components"},
        {children[1], 51, "fifty-one of its own, past the first room"},
        {UF_ASSEM_ask_root_part_occ(top_), 53, "everything below the root"},
        {NULL_TAG, 0, "no occurrence"},
    };
    for (const auto& c : cases) {
        std::vector<tag_t> tags = {7}; // what the list held before
        EXPECT_EQ(collect_occurrence_solids(c.occ, &tags), 0) << c.why;
        ASSERT_EQ(tags.size(), c.solids + 1) << c.why;
        EXPECT_EQ(tags[0], 7) << c.why;
        for (size_t k = 1; k < tags.size(); ++k) {
            int type = 0, subtype = 0, body_type = 0;
            EXPECT_EQ(UF_OBJ_ask_type_and_subtype(tags[k], &type, &subtype), 0);
            EXPECT_EQ(type, UF_solid_type) << c.why;
            EXPECT_EQ(UF_MODL_ask_body_type(tags[k], &body_type), 0);
            EXPECT_EQ(body_type, NX_BODY_TYPE_SOLID) << c.why;
        }
    }
    EXPECT_EQ(collect_occurrence_solids(children[0], nullptr), -1);
}

// With mprops on, a component's ditto carries the MPROPS of the component's bodies: two blocks
// of 10 x 20 x 30 mm give 12000 mm3, 4400 mm2, the centre between them; a component of lines
// gives its ditto none.
TEST_F(AssemblyWalkDittos, WithMpropsTheDittoCarriesTheMassPropertiesOfItsComponentsBodies)
{
    block_part("pair.prt", 2);
    line_part("wheel.prt", 1);
    assembly("asm.prt", {{"pair.prt", "", "P"}, {"wheel.prt", "", "W"}});
    mprops = MPROPS_ON;
    int result = -1;
    const std::string log = walk_open("asm.prt", &result);
    ASSERT_EQ(result, 0) << log;
    const std::vector<int> dittos = ids_of(GCO_DITTO);
    ASSERT_EQ(dittos.size(), 2u) << log;
    const int pair = ditto(dittos[0]).detail_id < ditto(dittos[1]).detail_id ? 0 : 1;
    const int blocks = dittos[static_cast<size_t>(pair)];
    const int lines = dittos[static_cast<size_t>(1 - pair)];
    const GCO_Attribute* m = row(blocks, GCO_ATTR_MPROPS_CODE);
    ASSERT_NE(m, nullptr) << log;
    ASSERT_EQ(m->nvalues, GCO_MPROPS_VALUES);
    const double expected[GCO_MPROPS_VALUES] = {12000, 4400, 55, 10, 15};
    for (int k = 0; k < GCO_MPROPS_VALUES; ++k)
        EXPECT_NEAR(m->values[k].d, expected[k], 1e-6 * (1 + expected[k])) << k << log;
    EXPECT_EQ(row(lines, GCO_ATTR_MPROPS_CODE), nullptr) << log;
    for (int id : dittos) {
        EXPECT_TRUE(
            has(log, "apply_ditto_valprops ditto " + std::to_string(id) + "  check properties\n"))
            << log;
        EXPECT_TRUE(has(log, "apply_ditto_valprops ditto " + std::to_string(id) + "  end\n"))
            << log;
    }
}

// The properties go only onto a ditto of the block: another slot, or an id past the block, is
// refused before anything is asked of NX.
TEST_F(AssemblyWalkDittos, DittoPropertiesOfASlotThatIsNoDittoAreRefused)
{
    block_part("box.prt", 1);
    assembly("asm.prt", {{"box.prt", "", "B"}});
    int result = -1;
    const std::string log = walk_open("asm.prt", &result);
    ASSERT_EQ(result, 0) << log;
    const tag_t occ = top_children().at(0);
    const int detail_id = ids_of(GCO_DETAIL).at(0);
    for (int id : {0, detail_id, -1, block_.num_ents, 1 << 20}) {
        const std::string out =
            messages([&] { EXPECT_EQ(apply_ditto_valprops(occ, &block_, id), -1) << id; });
        EXPECT_TRUE(has(out, "is not a ditto")) << id << out;
        EXPECT_EQ(row(0, GCO_ATTR_MPROPS_CODE), nullptr);
    }
    EXPECT_EQ(apply_ditto_valprops(occ, nullptr, 1), -1);
}

} // namespace
