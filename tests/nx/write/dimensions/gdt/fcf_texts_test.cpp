// The text lines above and below a frame line as appended texts of the FCF, each sub-text one
// line in NX text (its characters' control codes).
#include <gtest/gtest.h>

#include <string>

#include "nx/write/dimensions/gdt/tolerance_features.h"
#include "tests/nx/write/dimensions/gdt/fcf_writer_fixture.h"

using namespace fcf_test;

namespace {

class Fcf_Texts : public Frame_Writer_Test {
protected:
    // An FCF on a block's face; its tag.
    tag_t made_fcf(int id, int line = 1)
    {
        const Fcf_Result r = write_fcf(id, 1, line);
        EXPECT_EQ(r.result, 0) << r.log;
        const std::vector<tag_t> features = features_of(static_cast<tag_t>(slot(face_).tg_id));
        if (features.empty()) return NULL_TAG;
        const Seen_Feature f = seen_feature(features[0]);
        return f.fcfs.empty() ? NULL_TAG : f.fcfs[0];
    }
    void SetUp() override
    {
        Frame_Writer_Test::SetUp();
        face_ = face_slot(face_of_type(block(), UF_MODL_PLANAR_FACE));
    }
    int face_ = -1;
};

TEST_F(Fcf_Texts, WithoutAFrameLineThereIsNothingToAppendTo)
{
    const int id = fcf({face_}, {0.1});
    add_line(id, {{'N', 'O', 'T', 'E'}}, 10);
    add_line(id, {{DIAMETER, '1', '0'}}, 0); // a size symbol: no characteristic
    std::string out;
    out = messages([&] { EXPECT_EQ(append_fcf_texts_ug(dim(id), 77), -1); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(append_fcf_texts_ug(nullptr, 77), -1);
}

TEST_F(Fcf_Texts, EachSubTextAboveOrBelowIsOneAppendedLine)
{
    const int id = fcf({face_}, {0.1});                       // the frame is row 1, on line 2
    add_line(id, {{'A', '<', 'L'}}, 10);                      // above the frame
    add_line(id, {{FLATNESS}, {'0', '.', '1'}}, 0, 3.5);      // the frame line
    add_line(id, {{'2', 'X'}}, 2.5);                          // within a text height: the frame's
    add_line(id, {{'B', 'E', 'L', 'O', 'W'}, {'!'}, {}}, -8); // below: two sub-texts with text
    const tag_t fcf_tag = made_fcf(id, 2);
    ASSERT_NE(fcf_tag, NULL_TAG);
    // The writer appended them as it made the FCF: '<' escaped, the empty sub-text no line.
    Seen_Fcf seen = seen_fcf(fcf_tag);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.appended[0], std::vector<std::string>({"A$<L"}));
    EXPECT_EQ(seen.appended[1], std::vector<std::string>({"BELOW", "!"}));
    run_status = Run_Status{0, 0};
    std::string out;
    out = messages([&] { EXPECT_EQ(append_fcf_texts_ug(dim(id), fcf_tag), 0); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(run_status.write_status, 0);
    seen = seen_fcf(fcf_tag);
    EXPECT_EQ(seen.appended[1], std::vector<std::string>({"BELOW", "!", "BELOW", "!"}));
}

TEST_F(Fcf_Texts, OtherFramesAndSizeLinesAreNoAppendedTexts)
{
    // A size line above, a second frame and a composite frame's next line below: the pass
    // writes each of them itself, so none is repeated as a text of the first frame.
    const int id = fcf({face_}, {0.1});
    add_line(id, {{DIAMETER, '1', '0'}}, 10);
    add_line(id, {{FLATNESS}, {'0', '.', '1'}}, 0);
    add_line(id, {{PERPENDICULARITY}, {'0', '.', '2'}}, -7);
    Gco_char_block2* next = add_line(id, {{' '}, {'0', '.', '0', '5'}}, -14);
    next->stxt[0]->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
    next->stxt[0]->frame->type = TEXT_FRAME_COMPOSITE;
    add_line(id, {{'R', 'E', 'F'}}, 20); // the pass reads "R" as a radius too
    std::string out;
    out = messages([&] { EXPECT_EQ(append_fcf_texts_ug(dim(id), 77), 0); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Fcf_Texts, TheWriterAppendsWhenItMakesANewFeature)
{
    const int id = fcf({face_}, {0.1});
    add_line(id, {{FLATNESS}, {'0', '.', '1'}}, 0);
    add_line(id, {{'A', 'L', 'L'}}, 10);
    const Fcf_Result r = write_fcf(id);
    EXPECT_EQ(r.result, 0);
    EXPECT_FALSE(has(r.log, "Cannot convert appended text")) << r.log;
    EXPECT_EQ(run_status.write_status, 0);
    const std::vector<tag_t> features = features_of(static_cast<tag_t>(slot(face_).tg_id));
    ASSERT_EQ(features.size(), 1u);
    const Seen_Feature f = seen_feature(features[0]);
    ASSERT_EQ(f.fcfs.size(), 1u);
    EXPECT_EQ(seen_fcf(f.fcfs[0]).appended[0], std::vector<std::string>({"ALL"}));
}

} // namespace
