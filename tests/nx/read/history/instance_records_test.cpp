// Instance features of a circular set of three holes in a plate: the first instance stands for
// the hole it copies, every later one is left unprocessed, and an instance name the new name
// cannot be made from keeps the instance's own name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/history/record_completion.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/features/suppression_fixture.h"

using suppression_test::has;
using suppression_test::Suppression_Test;

namespace {

// The cast only drops const so that literals fit the char* parameters of the UF calls. Writing
// through the result would be undefined behaviour, so pass it only to calls that read the string.
char* text(const char* s)
{
    return const_cast<char*>(s);
}

// SetUp builds the model once per test: plate, hole, then the set made from the hole. The tests
// read a fresh record of an instance through records() and pass it with its tag to the functions
// under test, which may change both.
class Instance_Set_Test : public Suppression_Test {
protected:
    void SetUp() override
    {
        Suppression_Test::SetUp();
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {text("100"), text("100"), text("20")};
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &plate_), 0);
        // The cylinder runs from z = -5 to z = 25, past both faces of the 20 thick plate, so the
        // cut goes right through.
        double origin[3] = {80, 50, -5}, up[3] = {0, 0, 1};
        ASSERT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, origin, text("30"), text("10"), up, &hole_), 0);
        uf_list_p_t list = list_of(hole_);
        // The axis stands at the plate's middle, 30 from the hole's centre. Three positions 120
        // degrees apart therefore all stay inside the 100 by 100 plate.
        double centre[3] = {50, 50, 0}, axis[3] = {0, 0, 1};
        ASSERT_EQ(UF_MODL_create_circular_iset(NX_ISET_METHOD_GENERAL, centre, axis, text("3"),
                                               text("120"), list, &set_),
                  0);
        UF_MODL_delete_list(&list);
        uf_list_p_t instances = nullptr;
        // NX hands back a new list here, which the caller frees once the tags have been copied
        // into instances_.
        ASSERT_EQ(UF_MODL_ask_instance(set_, &instances), 0);
        int count = 0;
        ASSERT_EQ(UF_MODL_ask_list_count(instances, &count), 0);
        for (int k = 0; k < count; ++k) {
            tag_t t = NULL_TAG;
            ASSERT_EQ(UF_MODL_ask_list_item(instances, k, &t), 0);
            instances_.push_back(t);
        }
        UF_MODL_delete_list(&instances);
        // With a single instance the loop over the later instances would run zero times and its
        // test would pass without checking anything.
        ASSERT_GE(instances_.size(), 2u);
        hole_name_ = records({hole_})[0].fname;
    }

    tag_t plate_ = NULL_TAG, hole_ = NULL_TAG, set_ = NULL_TAG;
    std::vector<tag_t> instances_;
    std::string hole_name_;
};

TEST_F(Instance_Set_Test, TheFirstInstanceStandsForItsMasterNamedMasterSlashKeptPart)
{
    const tag_t first = instances_[0];
    std::vector<Feat_struc> feats = records({first});
    ASSERT_EQ(feats[0].ftype, "INSTANCE");
    const std::string own = feats[0].fname;
    // "INSTANCE[0](n)/" and the master's name: the kept part is what stands before the "/".
    ASSERT_EQ(own.substr(own.size() - hole_name_.size()), hole_name_);
    // The 1 is the slash. If the master were "CYLINDER(2)" and the record
    // "INSTANCE[0](5)/CYLINDER(2)", 26 - 11 - 1 = 14 characters remain: "INSTANCE[0](5)".
    const std::string kept = own.substr(0, own.size() - hole_name_.size() - 1);
    ASSERT_EQ(kept.rfind("INSTANCE[0](", 0), 0u) << own;
    tag_t tag = first;
    debug_on();
    const std::string trace =
        messages([&] { EXPECT_EQ(replace_instance_by_master(&tag, feats.data(), 0), 1); });
    EXPECT_EQ(tag, hole_);
    EXPECT_EQ(feats[0].ug_tag, hole_);
    // The instance's tag survives only here once ug_tag names the master.
    EXPECT_EQ(feats[0].tool_ref, static_cast<int>(first));
    EXPECT_EQ(feats[0].ftype, "CYLINDER");
    EXPECT_EQ(feats[0].fname, hole_name_ + "/" + kept);
    EXPECT_EQ(feats[0].ftype_id, FEAT_PRIM);
    EXPECT_EQ(feats[0].suppressed, 0);
    EXPECT_TRUE(has(trace, "Feature (tag " + std::to_string(first) + ") is first instance\n"))
        << trace;
    // len1 is the length of the instance's old name, not of the new one, and len2 that of the
    // master's name.
    EXPECT_TRUE(has(trace, "<FEAT> - replacing INSTANCE name with '" + hole_name_ + "/" + kept +
                               "' (len1 = " + std::to_string(own.size()) +
                               ", len2 = " + std::to_string(hole_name_.size()) + ")"))
        << trace;
}

TEST_F(Instance_Set_Test, CompletionHandsBackTheMasterKeepingTheInstanceAsToolRef)
{
    const tag_t first = instances_[0];
    std::vector<Feat_struc> feats = records({first});
    // The class is set by hand because this test calls the completion directly, without
    // classifying the record first.
    feats[0].ftype_id = FEAT_PRIM;
    tag_t tag = first;
    double x[3], y[3], loc[3];
    int op = 0;
    debug_on();
    const std::string trace = messages([&] {
        EXPECT_EQ(complete_feature_record(&tag, 0, feats.data(), 12, x, y, loc, 0, 0, &op), 0);
    });
    EXPECT_EQ(tag, hole_);
    EXPECT_EQ(feats[0].ug_tag, hole_);
    EXPECT_EQ(feats[0].tool_ref, static_cast<int>(first)) << "kept over the references";
    EXPECT_EQ(feats[0].gco_id, 12);
    EXPECT_TRUE(has(trace, "<FEAT> - Master Tag " + std::to_string(hole_) + "\n")) << trace;
}

TEST_F(Instance_Set_Test, LaterInstancesAreNotReplacedAndNotProcessed)
{
    for (size_t k = 1; k < instances_.size(); ++k) {
        std::vector<Feat_struc> feats = records({instances_[k]});
        // A copy is needed, since the call works on the record in place and the old name would
        // otherwise be lost.
        const Feat_struc before = feats[0];
        tag_t tag = instances_[k];
        EXPECT_EQ(replace_instance_by_master(&tag, feats.data(), 0), 0) << k;
        EXPECT_EQ(tag, instances_[k]);
        EXPECT_EQ(feats[0].fname, before.fname);
        EXPECT_EQ(feats[0].ftype, "INSTANCE");
        // The replacement only declines, with 0. It is this reader that sets FEAT_NOPROCESS, the
        // class that adds no history line in the recount.
        EXPECT_EQ(read_instance_feature(tag, 1, 0, feats.data()), 0);
        EXPECT_EQ(feats[0].ftype_id, FEAT_NOPROCESS) << k;
    }
}

TEST_F(Instance_Set_Test, ANameTheNewNameCannotBeMadeFromIsKept)
{
    struct Case {
        const char* what;
        std::string name;
        bool kept_own;
    };
    const std::string slash_master = "/" + hole_name_;
    // The first two names have no room for a slash and the master's name behind a kept part. The
    // last two sit on either side of the length limit: 384 characters are still taken, 385 are
    // not.
    const Case cases[] = {
        {"shorter than the master's", "I(1)", true},
        {"as long as the master's", std::string(hole_name_.size(), 'I'), true},
        {"a kept part of 384", std::string(384, 'K') + slash_master, false},
        {"a kept part of 385", std::string(385, 'K') + slash_master, true},
    };
    for (const Case& c : cases) {
        // The kept part comes from the record's name (NX's names are shorter than these).
        std::vector<Feat_struc> feats = records({instances_[0]});
        feats[0].fname = c.name;
        tag_t tag = instances_[0];
        // The return is 1 in every case: a name that cannot be made does not stop the tag from
        // being replaced.
        EXPECT_EQ(replace_instance_by_master(&tag, feats.data(), 0), 1) << c.what;
        EXPECT_EQ(tag, hole_) << c.what;
        // For the two short names the subtraction wraps around to a huge size_t, which substr cuts
        // to the whole string. That value is never compared, because kept_own is true for them.
        const std::string made =
            hole_name_ + "/" + c.name.substr(0, c.name.size() - slash_master.size());
        EXPECT_EQ(feats[0].fname, c.kept_own ? c.name : made) << c.what;
    }
}

TEST_F(Instance_Set_Test, AnInstanceWhoseSetOrMasterNxCannotGiveIsReadAsAnInstance)
{
    for (const char* fault :
         {"UF_MODL_ask_instance_iset=ifail:947004@1", "UF_MODL_ask_instance=ifail:947004@1",
          "UF_MODL_ask_list_item=ifail:947004@1", "UF_MODL_ask_master=ifail:947004@1"}) {
        std::vector<Feat_struc> feats = records({instances_[0]});
        const std::string name = feats[0].fname;
        tag_t tag = instances_[0];
        // The fault is set after records() has read the instance and cleared straight after the
        // call, so that it hits only the replacement and not the next round's reading.
        ASSERT_EQ(nx_inject_faults(fault), 0);
        // Whichever of the four calls fails, the result is 0 and tag, name and ug_tag stay as they
        // were; no half-replaced record is left behind.
        EXPECT_EQ(replace_instance_by_master(&tag, feats.data(), 0), 0) << fault;
        nx_clear_faults();
        EXPECT_EQ(tag, instances_[0]) << fault;
        EXPECT_EQ(feats[0].fname, name) << fault;
        EXPECT_EQ(feats[0].ug_tag, instances_[0]) << fault;
    }
}

} // namespace
