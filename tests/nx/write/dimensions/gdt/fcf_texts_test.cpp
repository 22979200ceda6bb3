// The text lines above and below a frame line as appended texts of the FCF. Until the drafting
// text writer is built no character has an NX text: no line may then be appended cut short.
#include <gtest/gtest.h>

#include <string>

#include "nx/write/dimensions/gdt/tolerance_features.h"
#include "tests/nx/write/dimensions/gdt/gdt_writer_fixture.h"

using namespace gdt_test;

namespace {

class Fcf_Texts : public Gdt_Writer_Test {
protected:
    // An FCF on a block's face; its tag.
    tag_t made_fcf(int id, int line = 1)
    {
        const Fcf_Result r = write_fcf(id, line, line);
        EXPECT_EQ(r.result, 0) << r.log;
        const std::vector<tag_t> features = features_of(static_cast<tag_t>(slot(face_).tg_id));
        if (features.empty()) return NULL_TAG;
        const Seen_Feature f = seen_feature(features[0]);
        return f.fcfs.empty() ? NULL_TAG : f.fcfs[0];
    }
    void SetUp() override
    {
        Gdt_Writer_Test::SetUp();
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

TEST_F(Fcf_Texts, LinesThatCannotBeConvertedAreNotAppendedCutShort)
{
    const int id = fcf({face_}, {0, 0.1}); // the frame is line and row 2
    add_line(id, {{'A', 'L', 'L'}}, 10);                      // above the frame
    add_line(id, {{FLATNESS}, {'0', '.', '1'}}, 0, 3.5);      // the frame line
    add_line(id, {{'2', 'X'}}, 2.5);                          // within a text height: the frame's
    add_line(id, {{'B', 'E', 'L', 'O', 'W'}, {'!'}, {}}, -8); // below: two sub-texts with text
    const tag_t fcf_tag = made_fcf(id, 2);
    ASSERT_NE(fcf_tag, NULL_TAG);
    run_status = Run_Status{0, 0};
    std::string out;
    out = messages([&] { EXPECT_EQ(append_fcf_texts_ug(dim(id), fcf_tag), -1); });
    const std::string tag = std::to_string(fcf_tag);
    EXPECT_EQ(out, "Error - Cannot convert appended text (above) of fcf " + tag +
                       "\n"
                       "Error - Cannot convert appended text (below) of fcf " +
                       tag +
                       "\n"
                       "Error - Cannot convert appended text (below) of fcf " +
                       tag + "\n");
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    const Seen_Fcf seen = seen_fcf(fcf_tag);
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(seen.appended[0].empty());
    EXPECT_TRUE(seen.appended[1].empty());
}

TEST_F(Fcf_Texts, TheWriterAppendsWhenItMakesANewFeature)
{
    const int id = fcf({face_}, {0.1});
    add_line(id, {{FLATNESS}, {'0', '.', '1'}}, 0);
    add_line(id, {{'A', 'L', 'L'}}, 10);
    const Fcf_Result r = write_fcf(id);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.log, "Error - Cannot convert appended text (above) of fcf ")) << r.log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

} // namespace
