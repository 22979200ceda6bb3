// A text line of the annotation data whole, where uc5574 cuts it: the line and its byte count
// handed out in memory of ours, segments outside the item refused, data blocks that name no text
// item, null arguments, and the call journalled and refused on request.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// The mask marks the third place alone, so the item handed back for a cycle of 0 is the note's
// text, with its lines as segments.
const int kTexts[NX_ANN_MASK_SIZE] = {0, 0, 1, 0};

class Nx_Text_Data : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("text.prt");
        // The second line runs 44 bytes past NX_ANN_TEXT_MAX: 40 more x and the four characters of
        // <$s>, so a cut at the limit loses the <$s> as well.
        std::vector<std::string> lines = {"SHORT", std::string(NX_ANN_TEXT_MAX + 40, 'x') + "<$s>"};
        std::vector<char*> pointers = {lines[0].data(), lines[1].data()};
        const double at[3] = {1, 2, 0};
        ASSERT_EQ(
            UF_DRF_create_note(2, pointers.data(), at, NX_NOTE_ORIENTATION_HORIZONTAL, &note_), 0);
        // A cycle of 0 asks for the first item; the data_ filled here is what the tests hand to
        // UF_DRF_ask_text_data.
        int cycle = 0, type = 0, form = 0, segments = 0;
        double origin[3], angle = 0;
        ASSERT_EQ(UF_DRF_ask_ann_data(&note_, kTexts, &cycle, data_, &type, &form, &segments,
                                      origin, &angle),
                  0);
        ASSERT_EQ(segments, 2);
    }

    tag_t note_ = NULL_TAG;
    int data_[NX_ANN_DATA_SIZE] = {};
};

TEST_F(Nx_Text_Data, ALineComesWholeWithItsLength)
{
    const std::string expected[] = {"SHORT", std::string(NX_ANN_TEXT_MAX + 40, 'x') + "<$s>"};
    for (int segment = 1; segment <= 2; ++segment) {
        char* text = nullptr;
        // Both start at -1, so a value the call leaves unwritten fails the checks below.
        int length = -1, size = -1;
        ASSERT_EQ(UF_DRF_ask_text_data(segment, data_, &text, &length, &size), 0);
        ASSERT_NE(text, nullptr);
        const std::string& e = expected[segment - 1];
        EXPECT_EQ(std::string(text), e);
        EXPECT_EQ(length, static_cast<int>(e.size()));
        // The size counts the closing null too: SHORT has length 5 and size 6.
        EXPECT_EQ(size, length + 1);
        // The text is the caller's to release, with UF_free.
        UF_free(text);
    }
    // uc5574 gives the same line cut.
    char cut[NX_ANN_TEXT_BUFSIZE];
    int length = 0;
    ASSERT_EQ(uc5574(2, data_, cut, &length), 0);
    EXPECT_EQ(std::string(cut), std::string(NX_ANN_TEXT_MAX, 'x'));
}

TEST_F(Nx_Text_Data, RefusedArgumentsGiveNoText)
{
    const std::size_t held = nx_allocated_count();
    // A non-null address that is never read through, so the null found after the first refusal was
    // written by the call.
    char* text = reinterpret_cast<char*>(this);
    int length = 5, size = 5;
    // This note's segments run from 1 to 2: 0 and 3 lie just outside, -1 is negative.
    for (int segment : {0, 3, -1}) {
        EXPECT_EQ(UF_DRF_ask_text_data(segment, data_, &text, &length, &size), NX_status_bad_index);
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(length, 0);
        EXPECT_EQ(size, 0);
    }
    EXPECT_EQ(UF_DRF_ask_text_data(1, nullptr, &text, &length, &size), NX_status_null_argument);
    EXPECT_EQ(UF_DRF_ask_text_data(1, data_, nullptr, &length, &size), NX_status_null_argument);
    EXPECT_EQ(UF_DRF_ask_text_data(1, data_, &text, nullptr, &size), NX_status_null_argument);
    EXPECT_EQ(UF_DRF_ask_text_data(1, data_, &text, &length, nullptr), NX_status_null_argument);
    // A block naming no text item of the object now.
    int other[NX_ANN_DATA_SIZE];
    std::copy_n(data_, NX_ANN_DATA_SIZE, other);
    other[1] = 7;
    EXPECT_EQ(UF_DRF_ask_text_data(1, other, &text, &length, &size), NX_status_bad_value);
    // The deletion comes last because the calls above need the note alive; the unchanged block now
    // gives a bad tag where the altered one gave a bad value.
    ASSERT_EQ(UF_OBJ_delete_object(note_), 0);
    EXPECT_EQ(UF_DRF_ask_text_data(1, data_, &text, &length, &size), NX_status_bad_tag);
    // Equal counts show that the refused calls left no memory held.
    EXPECT_EQ(nx_allocated_count(), held);
}

TEST_F(Nx_Text_Data, TheCallIsJournalledAndRefusedOnRequest)
{
    nx_journal_clear();
    char* text = nullptr;
    int length = 0, size = 0;
    ASSERT_EQ(UF_DRF_ask_text_data(1, data_, &text, &length, &size), 0);
    UF_free(text);
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_DRF_ask_text_data"), std::string::npos) << journal;
    EXPECT_NE(journal.find("SHORT"), std::string::npos) << journal;
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_text_data=ifail:947004@1"), 0);
    EXPECT_EQ(UF_DRF_ask_text_data(1, data_, &text, &length, &size), 947004);
    // Before this call text still held the address freed above, so null shows that the refused
    // call reset it.
    EXPECT_EQ(text, nullptr);
    nx_clear_faults();
}

} // namespace
