// The GD&T pass over feature control frame annotations: each frame line a frame row of its own,
// a size line a row too, and lines of other text carried by the frame as appended texts.
#include "nx/write/gdt/nx_gdt_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/nx/write/dimensions/gdt/fcf_writer_fixture.h"

using namespace fcf_test;

namespace {

// Fixture for running the whole pass: a cylinder whose curved side takes the frames and whose two
// flat ends carry datums A and B. A test fills in the annotation first and calls pass() last,
// because pass() hands over the block with its entity count at that moment.
class Fcf_Pass : public Frame_Writer_Test {
protected:
    void SetUp() override
    {
        Frame_Writer_Test::SetUp();
        const tag_t body = cylinder();
        side_tag_ = face_of_type(body, UF_MODL_CYLINDRICAL_FACE);
        const std::vector<tag_t> planes = faces_of_type(body, UF_MODL_PLANAR_FACE);
        ASSERT_EQ(planes.size(), 2u);
        side_ = face_slot(side_tag_);
        a_ = datum_feature({face_slot(planes[0])}, "A");
        b_ = datum_feature({face_slot(planes[1])}, "B");
    }
    // Runs the pass and returns what it logged. The check on the return code is an EXPECT inside
    // the lambda, so after a failure the log still reaches the caller and can be printed with the
    // later checks.
    std::string pass()
    {
        return messages([&] { EXPECT_EQ(wr_true_GDT_UG(slots(), block_.num_ents, part_), 0); });
    }
    // Falls back to an empty Seen_Feature when the side has none, so that the caller's ASSERT on
    // the number of FCFs stops the test before fcfs[0] is touched.
    Seen_Feature only_feature()
    {
        const std::vector<tag_t> features = features_of(side_tag_);
        EXPECT_EQ(features.size(), 1u);
        return features.empty() ? Seen_Feature{} : seen_feature(features[0]);
    }
    // Meaningful for a datum only after pass(), which is when the datum has been written and its
    // slot holds the NX tag.
    tag_t tag_of(int id) { return static_cast<tag_t>(slot(id).tg_id); }

    tag_t side_tag_ = NULL_TAG;
    int side_ = -1, a_ = -1, b_ = -1;
};

TEST_F(Fcf_Pass, TwoFramesOfTwoSymbolsAreTwoFcfsEachOnItsOwnRow)
{
    // One value per frame row: 0.1 belongs to row 1 and 0.05 to row 2.
    const int id = fcf({side_}, {0.1, 0.05});
    add_line(id, {{POSITION}, {'0', '.', '1'}, {'A'}}, 0);
    add_line(id, {{PERPENDICULARITY}, {'0', '.', '0', '5'}, {'B'}}, -7);
    add_relation(id, REL_DATUM_REFERENCE, a_);
    // The order of relations matters: A, separator, B gives A to the first row and B to the
    // second. Without the separator both would count for the first row.
    add_relation(id, REL_NEXT_FRAME, 1);
    add_relation(id, REL_DATUM_REFERENCE, b_);
    const std::string out = pass();
    EXPECT_EQ(run_status.write_status, 0) << out;
    EXPECT_NE(slot(id).relations, nullptr) << out;
    const Seen_Feature f = only_feature();
    ASSERT_EQ(f.fcfs.size(), 2u) << out;
    const Seen_Fcf first = seen_fcf(f.fcfs[0]), second = seen_fcf(f.fcfs[1]);
    ASSERT_EQ(first.frames.size(), 1u);
    ASSERT_EQ(second.frames.size(), 1u);
    EXPECT_EQ(first.characteristic, 9);
    EXPECT_DOUBLE_EQ(first.frames[0].value, 0.1);
    EXPECT_EQ(first.frames[0].datum[0], tag_of(a_));
    EXPECT_FALSE(first.frames[0].present[1]);
    EXPECT_EQ(second.characteristic, 7);
    EXPECT_DOUBLE_EQ(second.frames[0].value, 0.05);
    EXPECT_EQ(second.frames[0].datum[0], tag_of(b_));
    EXPECT_FALSE(second.frames[0].present[1]);
}

TEST_F(Fcf_Pass, ATextLineAboveTheFrameIsNoFrame)
{
    const int id = fcf({side_}, {0.1});
    add_line(id, {{'2', 'X'}}, 10);
    add_line(id, {{POSITION}, {'0', '.', '1'}, {'A'}}, 0);
    add_relation(id, REL_DATUM_REFERENCE, a_);
    const std::string out = pass();
    EXPECT_NE(slot(id).relations, nullptr) << out;
    EXPECT_FALSE(has(out, "Failure to identify tolerance type")) << out;
    const Seen_Feature f = only_feature();
    ASSERT_EQ(f.fcfs.size(), 1u) << out;
    const Seen_Fcf c = seen_fcf(f.fcfs[0]);
    ASSERT_EQ(c.frames.size(), 1u);
    EXPECT_DOUBLE_EQ(c.frames[0].value, 0.1); // row 1
    EXPECT_EQ(c.frames[0].datum[0], tag_of(a_));
    // "2X" rides on the FCF as its text above.
    EXPECT_EQ(c.appended[0], std::vector<std::string>({"2X"})) << out;
    EXPECT_FALSE(has(out, "Cannot convert appended text")) << out;
}

TEST_F(Fcf_Pass, ASizeLineFirstIsRowOneAndTheFrameRowTwo)
{
    // Both values start as placeholders. The size line occupies row 1, so the frame's 0.05 goes to
    // value[1], which is set once the size tolerance is stored.
    const int id = fcf({side_}, {0, 0});
    ASSERT_EQ(set_gdt_size_tolerance(slots(), id, GDT_SIZE_DIAMETER, 10.0, 0.1, -0.1), 0);
    add_line(id, {{POSITION}, {'0', '.', '0', '5', MAXIMUM}, {'A'}}, -7);
    dim(id)->nvals = 2;
    dim(id)->value[1] = 0.05;
    // The size line's row has no datums: the frame's come after the first separator.
    add_relation(id, REL_NEXT_FRAME, 1);
    add_relation(id, REL_DATUM_REFERENCE, a_);
    const std::string out = pass();
    EXPECT_EQ(run_status.write_status, 0) << out;
    const Seen_Feature f = only_feature();
    ASSERT_EQ(f.fcfs.size(), 1u) << out;
    const Seen_Fcf c = seen_fcf(f.fcfs[0]);
    ASSERT_EQ(c.frames.size(), 1u);
    EXPECT_DOUBLE_EQ(c.frames[0].value, 0.05);
    // 0 is the code for the MAXIMUM symbol in the tolerance compartment.
    EXPECT_EQ(c.frames[0].modifier, 0);
    EXPECT_EQ(c.frames[0].datum[0], tag_of(a_));
    // The size tolerance joins the feature the frame made.
    EXPECT_TRUE(f.has_size) << out;
    EXPECT_DOUBLE_EQ(f.size_nominal, 10.0);
}

} // namespace
