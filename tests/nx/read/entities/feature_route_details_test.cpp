// The body pass's calling order with the real extract records and details, on features as data:
// a body C whose EXTRACT_BODY copies the first three of B's four features. Reading C details B's
// copied run once (its extract record, the part structure) and then C; reading B rewrites its list
// to the extract and the rest. Only the history driver is stood in for: it notes what it was
// given and makes the CSG solid and one primitive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/structure_records.h"
#include "nx/read/bodies/feature_history_calls.h"
#include "nx/read/entities/feature_route.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;

namespace {

constexpr int CAPACITY = 16;

struct Driver_Call {
    tag_t body;
    int result_body;
    std::vector<tag_t> features;
    int csg_id;
};
std::vector<Driver_Call>* calls = nullptr;

int noting_history(tag_t body, int result_body, GCO_Data* slots, int capacity, int* next_id,
                   int layer, int, int num_features, uf_list_s* features, Feature_Process_List*,
                   int*, int* csg_id)
{
    std::vector<tag_t> tags(static_cast<size_t>(num_features));
    for (int i = 0; i < num_features; ++i) UF_MODL_ask_list_item(features, i, &tags[i]);
    if (*next_id + 2 > capacity) return FEATURE_HISTORY_ABANDON;
    const int csg = (*next_id)++;
    slots[csg].header =
        create_entity_header(GCO_HEADER_FULL, GCO_CSOL, layer, GCO_REALM_MODEL, 'y', 'y', 'n');
    slots[csg].entity = create_csol(GCO_MODE_DEFAULT);
    const int prim = (*next_id)++;
    slots[prim].header =
        create_entity_header(GCO_HEADER_FULL, GCO_PSOL, layer, GCO_REALM_MODEL, 'y', 'y', 'g');
    slots[prim].entity = create_psol(GCO_FEATURE_FULL, PSOL_BOX);
    *csg_id = csg;
    calls->push_back({body, result_body, tags, csg});
    return 0;
}

class Feature_Route_Details_Test : public reader_filter_test::Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        calls = &calls_;
        feature_history_calls.process_features_into_csg = noting_history;
        ASSERT_EQ(expand_gco_block(&block_, CAPACITY), 0);
        block_.num_ents = 1;
        nx_reader_state.current_part_name = "bracket.prt";
        nx_reader_state.num_extract_body_solids = 1;
        b_ = solid_block(0);
        c_ = solid_block(1);
        const char* names[4] = {"BLOCK(1)", "BOSS(2)", "SIMPLE_HOLE(3)", "BLEND(5)"};
        for (const char* name : names) f_.push_back(named("BLOCK", b_, name));
        e_ = named("EXTRACT_BODY", c_, "EXTRACT_BODY(4)", {b_}, {"Tool Body"});
        const double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const tag_t members[2] = {b_, c_};
        tag_t set = NULL_TAG;
        ASSERT_EQ(nx_create_ref_set("MODEL", origin, matrix, members, 2, &set), 0);
    }
    void TearDown() override
    {
        free_gco_block(&block_);
        feature_history_calls = default_feature_history_calls();
        calls = nullptr;
        Reader_Filter_Test::TearDown();
    }

    tag_t named(const char* kind, tag_t body, const char* name,
                const std::vector<tag_t>& parents = {},
                const std::vector<const char*>& descriptions = {})
    {
        const tag_t f = feature(kind, body, parents, descriptions);
        Nx_Feature_Data data;
        data.name = name;
        data.parents = parents.empty() ? nullptr : parents.data();
        data.descriptions = descriptions.empty() ? nullptr : descriptions.data();
        data.parent_count = static_cast<int>(parents.size());
        EXPECT_EQ(nx_set_feature_data(f, &data), 0);
        return f;
    }

    int read(tag_t body, std::string* log)
    {
        int result = 12345;
        *log = messages([&] {
            result = read_solid_features_ug(body, 2, block_.gco_data, CAPACITY, &block_.num_ents,
                                            &merge_, 0, &list_, "bracket.prt");
        });
        return result;
    }

    GCO_Header* header(int id) { return block_.gco_data[id].header; }
    std::vector<int> members(int detail)
    {
        const auto* d = static_cast<const GCO_Detail*>(block_.gco_data[detail].entity);
        return d == nullptr ? std::vector<int>{} : std::vector<int>(d->ents, d->ents + d->num_ents);
    }

    GCO_Block block_{nullptr, 0, 0, -1};
    tag_t b_ = NULL_TAG, c_ = NULL_TAG, e_ = NULL_TAG;
    std::vector<tag_t> f_;
    std::vector<Driver_Call> calls_;
    Feature_Process_List list_;
    int merge_ = 0;
};

TEST_F(Feature_Route_Details_Test,
       TheCopyingBodyDetailsTheCopiedRunThenItselfAndTheCopiedBodyIsRewritten)
{
    std::string log;
    EXPECT_EQ(read(c_, &log), 0) << log;
    ASSERT_EQ(calls_.size(), 2u) << log;
    // B's copied run first, standing for B, then C's own list.
    EXPECT_EQ(calls_[0].result_body, static_cast<int>(b_));
    EXPECT_EQ(calls_[0].features, (std::vector<tag_t>{f_[0], f_[1], f_[2]}));
    EXPECT_EQ(calls_[1].result_body, static_cast<int>(c_));
    EXPECT_EQ(calls_[1].features, (std::vector<tag_t>{e_}));
    // B's extracted detail: its CSG solid serving it, he_id B, in the extract record and the
    // part structure.
    const int b_detail = 3;
    ASSERT_NE(header(b_detail), nullptr);
    EXPECT_EQ(header(b_detail)->entity_type, GCO_DETAIL);
    EXPECT_EQ(members(b_detail), (std::vector<int>{1}));
    EXPECT_EQ(header(1)->usage, 'g');
    EXPECT_EQ(block_.gco_data[b_detail].he_id, static_cast<int>(b_));
    ASSERT_EQ(nx_reader_state.extract_bodies.size(), 1u);
    const Extract_Body& x = nx_reader_state.extract_bodies[0];
    EXPECT_EQ(x.extract_tag, e_);
    EXPECT_EQ(x.parent_body_id, static_cast<int>(b_));
    EXPECT_EQ(x.detail_id, b_detail);
    ASSERT_EQ(nx_reader_state.part_struc.size(), 1u);
    EXPECT_EQ(nx_reader_state.part_struc[0].body_tag, static_cast<int>(b_));
    EXPECT_EQ(nx_reader_state.part_struc[0].gco_detail_id, b_detail);
    // C's detail after its CSG solid, which stays its own.
    EXPECT_EQ(header(4)->usage, 'n');
    EXPECT_EQ(header(6)->entity_type, GCO_DETAIL);
    EXPECT_EQ(block_.gco_data[6].he_id, static_cast<int>(c_));
    EXPECT_EQ(block_.num_ents, 7);
    int suppressed = -1;
    UF_MODL_ask_suppress_feature(e_, &suppressed);
    EXPECT_EQ(suppressed, 0);
    // B itself: the extract in place of the run it copies.
    EXPECT_EQ(read(b_, &log), 0) << log;
    ASSERT_EQ(calls_.size(), 3u);
    EXPECT_EQ(calls_[2].features, (std::vector<tag_t>{e_, f_[3]}));
    EXPECT_EQ(calls_[2].result_body, static_cast<int>(b_));
}

TEST_F(Feature_Route_Details_Test, ABodyAnExtractCopiesWholeIsLeftOut)
{
    // The extract copies all four (the blend below its number).
    Nx_Feature_Data data;
    data.name = "EXTRACT_BODY(9)";
    const tag_t parents[1] = {b_};
    const char* const descriptions[1] = {"Tool Body"};
    data.parents = parents;
    data.descriptions = descriptions;
    data.parent_count = 1;
    ASSERT_EQ(nx_set_feature_data(e_, &data), 0);
    std::string log;
    EXPECT_EQ(read(c_, &log), 0) << log;
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].features, f_);
    EXPECT_EQ(read(b_, &log), 0);
    EXPECT_EQ(calls_.size(), 2u); // B not read again
    EXPECT_TRUE(has(log, "is a referenced EXTRACT_BODY")) << log;
}

} // namespace
