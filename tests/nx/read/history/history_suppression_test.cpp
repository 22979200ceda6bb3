// The suppression the history driver changes and restores, on a stand-in block less a cylinder
// (the block, the cylinder's subtraction after it): booleans asked with read-time suppressed
// features brought back for the question, children suppressed and brought back, and everything
// NX holds suppressed brought back at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/history/history_driver.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_face_features.h"
#include "tests/nx/read/history/history_fixture.h"

using history_test::has;
using history_test::History_Test;

namespace {

class History_Suppression_Test : public History_Test {
protected:
    void SetUp() override
    {
        History_Test::SetUp();
        block_ = block_feature(0, 0, 0, "100", "50", "20");
        cylinder_feature(50, 25, 0, "20", "10", UF_NEGATIVE);
        features_ = body_features(body_of(block_));
        ASSERT_GE(features_.size(), 2u);
        feat_ = records(features_, std::vector<int>(features_.size(), FEAT_PRIM));
    }

    void suppress(tag_t feature)
    {
        uf_list_p_t list = list_of({feature});
        ASSERT_EQ(UF_MODL_suppress_feature(list), 0);
    }

    int count() const { return static_cast<int>(feat_.size()); }

    tag_t block_ = NULL_TAG;
    std::vector<tag_t> features_;
    std::vector<Feat_struc> feat_;
};

// The last feature suppressed before the read: its boolean is asked with it back, and it is
// suppressed again; in a part with extracted bodies it is left active.
TEST_F(History_Suppression_Test, ReadTimeSuppressedFeaturesAreAskedTheirBooleanBack)
{
    struct Case {
        int extract_solids;
        int after; // the feature's state after
    };
    const Case cases[] = {{0, 1}, {1, 0}};
    const tag_t last = features_.back();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extract_solids);
        int asked = 0;
        ASSERT_EQ(UF_MODL_ask_feature_boolean(last, &asked), 0);
        suppress(last);
        nx_reader_state.num_extract_body_solids = c.extract_solids;
        for (Feat_struc& f : feat_) f.ug_boolean = FEAT_BOOLEAN_UNASKED;
        record_read_time_suppression(feat_.data(), count());
        EXPECT_EQ(feat_.back().ug_boolean, asked);
        EXPECT_EQ(feat_.front().ug_boolean, NX_FEATURE_BOOLEAN_NONE);
        EXPECT_EQ(suppressed(last), c.after);
        EXPECT_EQ(feat_.back().suppressed, 0);
        if (suppressed(last) == 1) {
            EXPECT_EQ(reset_feature_suppression(feat_.data(), count()), 0);
        }
        EXPECT_EQ(suppressed(last), 0);
    }
}

// A boolean NX will not give (the feature stays suppressed): the record says "not asked".
TEST_F(History_Suppression_Test, ABooleanNxWillNotGiveLeavesTheRecordUnasked)
{
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feature_boolean=ifail:947004@1+"), 0);
    const std::string text = messages([&] { record_read_time_suppression(feat_.data(), count()); });
    for (const Feat_struc& f : feat_) EXPECT_EQ(f.ug_boolean, FEAT_BOOLEAN_UNASKED);
    EXPECT_TRUE(has(text, "Failure enquiring boolean status of feat " +
                              std::to_string(static_cast<int>(features_[0]))))
        << text;
}

// The block's active children suppressed, counted, and brought back by their record's list.
TEST_F(History_Suppression_Test, ChildrenAreSuppressedAndBroughtBack)
{
    const int n = suppress_unsuppressed_children(feat_.data(), 0);
    ASSERT_GE(n, 1);
    for (size_t i = 1; i < features_.size(); ++i) EXPECT_EQ(suppressed(features_[i]), 1);
    EXPECT_EQ(suppressed(block_), 0);
    EXPECT_EQ(suppress_unsuppressed_children(feat_.data(), 0), 0); // none active now

    int np = 0, nc = 0;
    tag_t* parents = nullptr;
    tag_t* children = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_relatives(block_, &np, &parents, &nc, &children), 0);
    feat_[0].child_tags.assign(children, children + nc);
    UF_free(parents);
    UF_free(children);
    EXPECT_EQ(unsuppress_suppressed_children(feat_.data(), count()), n);
    for (tag_t f : features_) EXPECT_EQ(suppressed(f), 0);
}

// A feature whose relatives NX cannot give: -1, nothing suppressed.
TEST_F(History_Suppression_Test, ChildrenOfAFeatureWithoutRelativesAreNotTouched)
{
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_relatives=ifail:947004@1"), 0);
    EXPECT_EQ(suppress_unsuppressed_children(feat_.data(), 0), -1);
    for (tag_t f : features_) EXPECT_EQ(suppressed(f), 0);
}

// Whatever NX holds suppressed among the records is brought back, and the records say so.
TEST_F(History_Suppression_Test, TheResetBringsBackEverySuppressedRecord)
{
    suppress(features_.back());
    feat_.back().suppressed = 1;
    EXPECT_EQ(reset_feature_suppression(feat_.data(), count()), 0);
    for (size_t i = 0; i < features_.size(); ++i) {
        EXPECT_EQ(suppressed(features_[i]), 0);
        EXPECT_EQ(feat_[i].suppressed, 0);
    }
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_list=ifail:947004@1"), 0);
    EXPECT_EQ(reset_feature_suppression(feat_.data(), count()), 1);
}

} // namespace
