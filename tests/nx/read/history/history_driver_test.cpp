// The history driver on stand-in bodies: the CSG solid it makes, the bodies it refuses, the
// roll-back when the group suppression fails, and the model and slots left after a body given up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/display_props.h"
#include "nx/read/history/history_driver.h"
#include "nx/read/reader_state.h"
#include "tests/nx/read/history/history_fixture.h"

using history_test::has;
using history_test::History_Test;
using quillon_test::Model;
using reader_filter_test::occurrences;

namespace {

constexpr int BODY_COLOUR = 186;
constexpr int FIRST_ID = 3; // slots before the body's are others'

class History_Driver_Test : public History_Test {
protected:
    // The driver over the features as the body pass calls it; its result.
    int drive(tag_t body, const std::vector<tag_t>& features, Model& m, int* next_id, int* csg_id,
              Feature_Process_List* list = nullptr)
    {
        Feature_Process_List own;
        if (list == nullptr) {
            own.push_back(Feature_Process_Entry{});
            own.front().body_tag = static_cast<int>(body);
            list = &own;
        }
        int merge_status = 0;
        const int result = process_features_into_csg(
            body, -1, m.slots(), m.block.max_ents, next_id, 1, BODY_COLOUR,
            static_cast<int>(features.size()), list_of(features), list, &merge_status, csg_id);
        adopt(m, std::max(*next_id, m.block.num_ents));
        return result;
    }

    static void others(Model& m)
    {
        while (m.block.num_ents < FIRST_ID) primitive(m);
    }
};

// One block: no roll-back, a CSG solid below its primitive with the one line (0, ppipd, 0).
TEST_F(History_Driver_Test, OneBlockMakesACsgSolidOverItsPrimitiveWithoutRollBack)
{
    Model m(32);
    others(m);
    const tag_t block = block_feature(0, 0, 0, "100", "50", "20");
    const tag_t body = body_of(block);
    int next_id = FIRST_ID, csg_id = -1, result = -1;
    const std::string journal =
        journal_of([&] { result = drive(body, {block}, m, &next_id, &csg_id); });
    ASSERT_EQ(result, 0);
    EXPECT_FALSE(has(journal, "UF_MODL_suppress_feature")) << journal;
    ASSERT_EQ(csg_id, FIRST_ID);
    ASSERT_EQ(next_id, FIRST_ID + 2);
    const GCO_Data& s = m.slot(csg_id);
    ASSERT_NE(s.header, nullptr);
    EXPECT_EQ(s.header->entity_type, GCO_CSOL);
    EXPECT_EQ(s.header->usage, 'n');
    EXPECT_EQ(s.header->layer_number, 1);
    EXPECT_EQ(s.he_id, static_cast<int>(body));
    int first = 0, colour = 0;
    ASSERT_EQ(get_colour_attribute(m.slots(), csg_id, &first, &colour), 0);
    EXPECT_EQ(first, GCO_COLOUR_SOURCE_RGB);
    EXPECT_EQ(colour, ug_colour_to_rgb(BODY_COLOUR));
    const auto* csol = m.record<GCO_Csol>(csg_id);
    ASSERT_EQ(csol->num_ops, 1);
    EXPECT_EQ(csol->ops[0], (Csg_Operation{CSG_NULL, FIRST_ID + 1, 0}));
    EXPECT_EQ(m.slot(FIRST_ID + 1).header->entity_type, GCO_PSOL);
    EXPECT_EQ(m.slot(FIRST_ID + 1).he_id, static_cast<int>(block));
}

// An unsupported feature that a later feature takes as a parent refuses the body: the two lines
// on the error channel and on the screen, nothing made, the next id unchanged.
TEST_F(History_Driver_Test, AnUnsupportedFeatureWithAChildRefusesTheBody)
{
    Model m(16);
    others(m);
    const tag_t block = block_feature(0, 0, 0, "10", "10", "10");
    const tag_t body = body_of(block);
    Nx_Feature_Spec odd;
    odd.kind = "WIDGET";
    odd.body = body;
    tag_t widget = NULL_TAG, child = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&odd, &widget), 0);
    Nx_Feature_Spec on_it;
    on_it.kind = "BLEND";
    on_it.inputs = &widget;
    on_it.input_count = 1;
    on_it.body = body;
    ASSERT_EQ(nx_create_feature(&on_it, &child), 0);
    int next_id = FIRST_ID, csg_id = -1, result = 0;
    std::string text;
    const std::string out = screen([&] {
        text = messages([&] {
            result = drive(body, {block, widget, child}, m, &next_id, &csg_id);
        });
    });
    EXPECT_EQ(result, FEATURE_HISTORY_ABANDON);
    EXPECT_EQ(next_id, FIRST_ID);
    EXPECT_EQ(csg_id, -1);
    EXPECT_EQ(m.slot(FIRST_ID).header, nullptr);
    const std::string lines = "        - and is referenced by other features\n"
                              "<FATAL ERROR> - aborting\n";
    EXPECT_TRUE(has(text, "- and is referenced by other features")) << text;
    EXPECT_TRUE(has(text, "<FATAL ERROR> - aborting")) << text;
    EXPECT_TRUE(has(out, lines)) << out;
}

// The group suppression refused: each feature alone, from the last to the second, each line
// finished with OK.
TEST_F(History_Driver_Test, AFailedGroupSuppressionGoesOneByOneFromTheLast)
{
    Model m(32);
    others(m);
    const tag_t block = block_feature(0, 0, 0, "100", "50", "20");
    const tag_t body = body_of(block);
    const tag_t a = cylinder_feature(20, 20, 0, "30", "10", UF_NEGATIVE);
    const tag_t b = cylinder_feature(60, 20, 0, "30", "10", UF_NEGATIVE);
    std::vector<tag_t> features = body_features(body);
    ASSERT_GE(features.size(), 3u);
    char* na = nullptr;
    char* nb = nullptr;
    UF_MODL_ask_feat_name(a, &na);
    UF_MODL_ask_feat_name(b, &nb);
    const std::string first_line =
        "<FEAT> - Individual suppressing feature tag " + std::to_string(features.back()) + " (";
    UF_free(na);
    UF_free(nb);
    ASSERT_EQ(nx_inject_faults("UF_MODL_suppress_feature=ifail:947005@1"), 0);
    int next_id = FIRST_ID, csg_id = -1;
    const std::string text = messages([&] { drive(body, features, m, &next_id, &csg_id); });
    const size_t last = text.find(first_line);
    ASSERT_NE(last, std::string::npos) << text;
    const std::string second_line =
        "<FEAT> - Individual suppressing feature tag " + std::to_string(features[1]) + " (";
    const size_t second = text.find(second_line);
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(last, second);
    EXPECT_EQ(occurrences(text, "<FEAT> - Individual suppressing feature tag "),
              static_cast<int>(features.size()) - 1);
    EXPECT_EQ(occurrences(text, ") OK\n"), static_cast<int>(features.size()) - 1) << text;
    EXPECT_FALSE(
        has(text, "<FEAT> - Individual suppressing feature tag " + std::to_string(features[0])));
    for (tag_t f : features) EXPECT_EQ(suppressed(f), 0);
}

// A body given up after its CSG solid was made: -99, every feature active again, the next id
// as it was and the attempt's slots free for the next read.
TEST_F(History_Driver_Test, ABodyGivenUpLeavesItsFeaturesActiveAndItsSlotsFree)
{
    Model m(32);
    others(m);
    const tag_t block = block_feature(0, 0, 0, "100", "50", "20");
    const tag_t body = body_of(block);
    cylinder_feature(50, 25, 0, "20", "10", UF_NEGATIVE);
    std::vector<tag_t> features = body_features(body);
    int next_id = FIRST_ID, csg_id = -1;
    Feature_Process_List list;
    EXPECT_EQ(drive(body, features, m, &next_id, &csg_id, &list), FEATURE_HISTORY_ABANDON);
    EXPECT_EQ(next_id, FIRST_ID);
    for (tag_t f : features) EXPECT_EQ(suppressed(f), 0);
    for (int id = FIRST_ID; id < m.block.max_ents; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(m.slot(id).header, nullptr);
        EXPECT_EQ(m.slot(id).entity, nullptr);
        EXPECT_EQ(m.slot(id).attributes, nullptr);
    }
    EXPECT_EQ(m.slot(0).header->entity_type, GCO_PSOL); // others' slots untouched
}

// A promoted body given up after its ditto was made: the extract records forget the slots the
// attempt took (the ditto, and a detail there), and keep what lies outside it.
TEST_F(History_Driver_Test, ABodyGivenUpLeavesNoExtractRecordOnItsFreedSlots)
{
    Model m(16);
    others(m);
    constexpr int EARLIER_DETAIL = 1;
    const tag_t copied = solid_block(0.2), body = solid_block();
    Nx_Feature_Spec spec;
    spec.kind = "PROMOTION";
    spec.body = body;
    tag_t promo = NULL_TAG, unite = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &promo), 0);
    const char* const tool[] = {"Tool Body"};
    Nx_Feature_Data data;
    data.parents = &copied;
    data.descriptions = tool;
    data.parent_count = 1;
    ASSERT_EQ(nx_set_feature_data(promo, &data), 0);
    spec.kind = "META";
    ASSERT_EQ(nx_create_feature(&spec, &unite), 0);
    Nx_Feature_Data name;
    name.name = "UNITE(2)"; // no tool or target: the history cannot be built
    ASSERT_EQ(nx_set_feature_data(unite, &name), 0);
    Part_Struc p;
    p.body_tag = static_cast<int>(copied);
    p.gco_detail_id = EARLIER_DETAIL;
    nx_reader_state.part_struc.push_back(p);
    Extract_Body e;
    e.extract_tag = promo;
    nx_reader_state.extract_bodies.push_back(e);
    e.extract_tag = NULL_TAG;
    e.detail_id = FIRST_ID + 1; // a detail in a slot the attempt takes
    e.ditto_id = EARLIER_DETAIL + 1;
    nx_reader_state.extract_bodies.push_back(e);
    int next_id = FIRST_ID, csg_id = -1;
    EXPECT_EQ(drive(body, {promo, unite}, m, &next_id, &csg_id), FEATURE_HISTORY_ABANDON);
    EXPECT_EQ(next_id, FIRST_ID);
    const Extract_Body& promoted = nx_reader_state.extract_bodies[0];
    EXPECT_EQ(promoted.ditto_id, -1); // its ditto was at FIRST_ID + 1
    EXPECT_EQ(promoted.detail_id, EARLIER_DETAIL);
    const Extract_Body& other = nx_reader_state.extract_bodies[1];
    EXPECT_EQ(other.detail_id, -1);
    EXPECT_EQ(other.ditto_id, EARLIER_DETAIL + 1);
}

// A block with no room for the CSG solid is given up, nothing written past the block.
TEST_F(History_Driver_Test, NoRoomForTheCsgSolidGivesTheBodyUp)
{
    Model m(4);
    while (m.block.num_ents < m.block.max_ents) primitive(m);
    const tag_t block = block_feature(0, 0, 0, "10", "10", "10");
    int next_id = m.block.max_ents, csg_id = -1;
    EXPECT_EQ(drive(body_of(block), {block}, m, &next_id, &csg_id), FEATURE_HISTORY_ABANDON);
    EXPECT_EQ(next_id, m.block.max_ents);
}

// An unsupported feature no other feature uses is read like any other: it has no reader, so it
// is given up (num_failed + 1) and the body's CSG solid stands on the block alone.
TEST_F(History_Driver_Test, AnUnsupportedFeatureWithoutChildrenIsGivenUpAndTheBodyRead)
{
    Model m(16);
    others(m);
    const tag_t block = block_feature(0, 0, 0, "10", "10", "10");
    const tag_t body = body_of(block);
    Nx_Feature_Spec odd;
    odd.kind = "WIDGET";
    odd.body = body;
    tag_t widget = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&odd, &widget), 0);
    Feature_Process_List list(1);
    list.front().body_tag = static_cast<int>(body);
    int next_id = FIRST_ID, csg_id = -1, result = -1;
    const std::string text = messages([&] {
        result = drive(body, {block, widget}, m, &next_id, &csg_id, &list);
    });
    ASSERT_EQ(result, 0) << text;
    EXPECT_TRUE(has(text, "<FEAT> Warning - feat_type = 'WIDGET' unsupported")) << text;
    EXPECT_EQ(list.front().num_failed, 1);
    ASSERT_EQ(csg_id, FIRST_ID);
    const auto* csol = m.record<GCO_Csol>(csg_id);
    ASSERT_EQ(csol->num_ops, 1);
    EXPECT_EQ(csol->ops[0], (Csg_Operation{CSG_NULL, FIRST_ID + 1, 0}));
    EXPECT_EQ(next_id, FIRST_ID + 2);
    EXPECT_EQ(suppressed(widget), 0);
}

// A boolean whose tool and target no reference names cannot be put in the history table: the
// body is given up with the error line, its slots free and its features active.
TEST_F(History_Driver_Test, ABooleanWithoutToolOrTargetGivesTheBodyUp)
{
    Model m(16);
    others(m);
    const tag_t block = block_feature(0, 0, 0, "100", "50", "20");
    const tag_t body = body_of(block);
    const tag_t pin = cylinder_feature(50, 25, 0, "30", "10", UF_NULLSIGN);
    Nx_Feature_Spec meta;
    meta.kind = "META";
    meta.body = body;
    tag_t unite = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&meta, &unite), 0);
    Nx_Feature_Data data;
    data.name = "UNITE(9)";
    ASSERT_EQ(nx_set_feature_data(unite, &data), 0);
    int next_id = FIRST_ID, csg_id = -1, result = 0;
    const std::string text = messages([&] {
        result = drive(body, {block, pin, unite}, m, &next_id, &csg_id);
    });
    EXPECT_EQ(result, FEATURE_HISTORY_ABANDON);
    EXPECT_TRUE(has(text, "<FEAT> - ERROR 1 processing history")) << text;
    EXPECT_EQ(next_id, FIRST_ID);
    EXPECT_EQ(csg_id, -1);
    for (int id = FIRST_ID; id < m.block.max_ents; ++id) EXPECT_EQ(m.slot(id).header, nullptr);
    for (tag_t f : {block, pin, unite}) EXPECT_EQ(suppressed(f), 0);
}

} // namespace
