// The feature route's decisions on a queued body, its outcomes in the queue entry, and the part
// structure kept per reference set.
#include <gtest/gtest.h>

#include <string>

#include "addin/options/addin_settings.h"
#include "nx/read/body_history/body_details.h"
#include "nx/read/body_history/body_feature_checks.h"
#include "nx/read/body_history/extract_records.h"
#include "nx/read/body_history/feature_preprocess.h"
#include "nx/read/entities/feature_route.h"
#include "nx/read/history/history_driver.h"
#include "nx/read/reader_state.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/driver/read_driver_fixture.h"

using namespace read_driver_test;

namespace {

Feature_Process_Entry entry(int body, int features, int unsupported, int with_children,
                            int suppressed)
{
    Feature_Process_Entry e;
    e.body_tag = body;
    e.num_feat = features;
    e.num_unsupported = unsupported;
    e.num_noproc_ref = with_children;
    e.num_suppressed = suppressed;
    return e;
}

struct Route_Case {
    const char* what;
    Feature_Process_Entry e;
    int asked;
    int expected;
};

TEST(Feature_Route, TriedOnlyWhenSomeFeatureIsSupportedAndNoUnsupportedOneHasChildren)
{
    const Route_Case cases[] = {
        {"one supported of three", entry(7, 3, 1, 0, 1), 7, 1},
        {"unsupported with children", entry(7, 9, 1, 1, 0), 7, 0},
        {"nothing supported", entry(7, 3, 1, 0, 2), 7, 0},
        {"no features", entry(7, 0, 0, 0, 0), 7, 0},
        {"negative unsupported count", entry(7, 3, -1, 0, 0), 7, -1},
        {"EXTRACT_BODY entry found by its absolute tag", entry(-7, 2, 0, 0, 0), 7, 1},
        {"no entry for the body", entry(8, 2, 0, 0, 0), 7, -1},
    };
    for (const Route_Case& c : cases) {
        const Feature_Process_List list = {entry(99, 5, 0, 0, 0), c.e};
        EXPECT_EQ(is_feature_route_ug(c.asked, list), c.expected) << c.what;
    }
    EXPECT_EQ(is_feature_route_ug(7, Feature_Process_List{}), -1);
}

struct Status_Case {
    int failed, partial, status;
};

TEST(Feature_Route, StatusIsFailedOverPartialOverRead)
{
    const Status_Case cases[] = {{1, 0, -2}, {2, 3, -2}, {0, 1, -1}, {0, 0, 0}};
    for (const Status_Case& c : cases) {
        Feature_Process_List list = {entry(5, 1, 0, 0, 0), entry(-6, 1, 0, 0, 0)};
        list[1].num_failed = c.failed;
        list[1].num_partial = c.partial;
        int status = 99;
        set_feature_route_status_ug(6, &status, &list);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(list[1].status, c.status);
        EXPECT_EQ(list[0].status, 0); // the other body's entry untouched
    }
    Feature_Process_List list = {entry(5, 1, 0, 0, 0)};
    mark_feature_route_failed_ug(5, &list);
    EXPECT_EQ(list[0].status, -99);
    int status = 42;
    set_feature_route_status_ug(77, &status, &list); // no entry: nothing to set
    EXPECT_EQ(status, 42);
}

class Part_Struc_Test : public Read_Driver_Test {};

TEST_F(Part_Struc_Test, ValidRefsetIsAnExactPairOfSetAndPart)
{
    nx_reader_state.valid_refsets.push_back({"MODEL", "a.prt", NULL_TAG, 0});
    EXPECT_EQ(is_valid_refset_ug("MODEL", "a.prt"), 1);
    EXPECT_EQ(is_valid_refset_ug("model", "a.prt"), 0);
    EXPECT_EQ(is_valid_refset_ug("MODEL", "b.prt"), 0);
}

TEST_F(Part_Struc_Test, BodyOfAnotherPartIsAddedPerSetWithTheRangeOfItsPart)
{
    nx_reader_state.current_part_name = "top.prt";
    nx_reader_state.valid_refsets.push_back({"MODEL", "a.prt", NULL_TAG, 0});
    Part_Struc walk; // the walk's entry of the part: a detail, no body yet, its range
    walk.part_name = "a.prt";
    walk.refset_name = "MODEL";
    walk.gco_detail_id = 12;
    walk.start_ngco = 4;
    walk.end_ngco = 9;
    nx_reader_state.part_struc.push_back(walk);
    const char* sets[] = {"MODEL", "LIGHT"};
    int detail = 0, at = 0;
    std::string log =
        messages([&] { EXPECT_EQ(update_part_struc("a.prt", 55, 20, 2, sets, &detail, &at), 0); });
    // MODEL: the walk's entry takes the body and gives its detail; LIGHT is not valid here.
    ASSERT_EQ(nx_reader_state.part_struc.size(), 1u);
    EXPECT_EQ(nx_reader_state.part_struc[0].body_tag, 55);
    EXPECT_EQ(detail, 12);
    EXPECT_EQ(at, 0);
    // The same body again: found, no new entry.
    update_part_struc("a.prt", 55, 20, 2, sets, &detail, &at);
    EXPECT_EQ(nx_reader_state.part_struc.size(), 1u);
    // Another body of the part: a new entry with the part's range.
    log = messages([&] { update_part_struc("a.prt", 56, 20, 1, sets, &detail, &at); });
    ASSERT_EQ(nx_reader_state.part_struc.size(), 2u);
    const Part_Struc& added = nx_reader_state.part_struc[1];
    EXPECT_EQ(added.body_tag, 56);
    EXPECT_EQ(added.refset_name, "MODEL");
    EXPECT_EQ(added.start_ngco, 4);
    EXPECT_EQ(added.end_ngco, 9);
    EXPECT_EQ(added.gco_detail_id, -1);
    EXPECT_EQ(detail, -1);
    EXPECT_EQ(at, 1);
}

TEST_F(Part_Struc_Test, NoValidSetMakesTheBodyAMemberOfNone)
{
    nx_reader_state.current_part_name = "top.prt";
    const char* sets[] = {"HEAVY"};
    int detail = 0, at = 0;
    update_part_struc("b.prt", 8, 3, 1, sets, &detail, &at);
    ASSERT_EQ(nx_reader_state.part_struc.size(), 1u);
    EXPECT_EQ(nx_reader_state.part_struc[0].refset_name, "None");
    EXPECT_EQ(nx_reader_state.part_struc[0].start_ngco, 3);
    EXPECT_EQ(nx_reader_state.part_struc[0].end_ngco, 3);
    // Reference sets not told apart: the entry's set is empty.
    addin_options.assembly.ref_set = 0;
    update_part_struc("c.prt", 9, 3, 1, sets, &detail, &at);
    EXPECT_EQ(nx_reader_state.part_struc.back().refset_name, "");
}

TEST_F(Part_Struc_Test, PartBeingReadRecordsOnlyABodyAnExtractCopies)
{
    nx_reader_state.current_part_name = "top.prt";
    const char* sets[] = {"MODEL"};
    int detail = 0, at = -7;
    update_part_struc("top.prt", 8, 3, 1, sets, &detail, &at);
    EXPECT_TRUE(nx_reader_state.part_struc.empty());
    EXPECT_EQ(detail, -1);
    EXPECT_EQ(at, -7); // left as it was
    Extract_Body x;
    x.extract_name = "EXTRACT_BODY(3)";
    x.parent_body_id = 8;
    nx_reader_state.extract_bodies.push_back(x);
    nx_reader_state.num_extract_body_solids = 1;
    update_part_struc("top.prt", 8, 3, 1, sets, &detail, &at);
    EXPECT_EQ(nx_reader_state.part_struc.size(), 1u);
}

TEST(Pending_Feature_History, AnswersSendEveryBodyThroughTheKernelReadBack)
{
    Feature_Process_Entry e = entry(5, 0, 0, 0, 0);
    EXPECT_NE(RD_preprocess_features_UG(&e), 0);
    // An entry the failed pre-pass left is not tried.
    EXPECT_EQ(is_feature_route_ug(5, Feature_Process_List{e}), 0);
    int count = 3, merge = 0, csg = -1;
    EXPECT_EQ(process_features_into_csg(5, -1, nullptr, 0, &count, 0, 0, 0, nullptr, nullptr,
                                        &merge, &csg),
              -99);
    EXPECT_EQ(count, 3);
    int type = 0;
    EXPECT_EQ(check_body_feature_suppression_ug(5, nullptr, &type), UF_OBJ_ask_status(5));
}

TEST_F(Part_Struc_Test, OnlyASolidBodyIsReadThroughItsFeatures)
{
    new_part("features.prt");
    const UF_CURVE_line_s l{{0, 0, 0}, {1, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    const double corner[3] = {0, 0, 0}, xa[3] = {1, 0, 0}, ya[3] = {0, 1, 0};
    const double lengths[3] = {0.01, 0.01, 0.01};
    int kernel_body = 0;
    ASSERT_EQ(kernel_make_block(corner, xa, ya, lengths, &kernel_body), 0);
    tag_t body = NULL_TAG;
    ASSERT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel_body), &body), 0);
    ASSERT_EQ(expand_gco_block(&block_, 8), 0);
    block_.num_ents = 1;
    int merge = 0;
    Feature_Process_List list = {entry(static_cast<int>(body), 1, 0, 0, 0)};
    // Not a body: nothing to do, and nothing failed.
    EXPECT_EQ(read_solid_features_ug(line, 0, block_.gco_data, 8, &block_.num_ents, &merge, 0,
                                     &list, "features.prt"),
              0);
    // A solid body goes as far as its CSG, which gives up while the history reader is not built.
    EXPECT_EQ(read_solid_features_ug(body, 0, block_.gco_data, 8, &block_.num_ents, &merge, 0,
                                     &list, "features.prt"),
              -99);
    EXPECT_EQ(block_.num_ents, 1);
}

} // namespace
