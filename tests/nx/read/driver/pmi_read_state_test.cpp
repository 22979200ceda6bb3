// The process-wide PMI state a part read starts from: the text default and the cutting plane list
// that the stroked drafting aid reader fills are none and empty when read_ug_part reaches its
// first drafting aid, whatever a read before it (or a reader called outside any read) left, so
// that a second part never renders its texts with a first part's note nor rebuilds slot ids of
// a block that is gone. Two reads in one process, as the add-in reads the displayed part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/read/driver/read_driver_fixture.h"

namespace {

// What the stroked reader found at each call, and what it then leaves as a real one would: the
// aid its text default, its slot on the cutting plane list.
struct Seen {
    tag_t aid = NULL_TAG;
    tag_t text_default = NULL_TAG;
    std::vector<int> cutting_planes;
};
std::vector<Seen> seen;

int recording_reader(tag_t tag, int, GCO_Data*, int* counter)
{
    seen.push_back({tag, nx_reader_state.default_text_tag, nx_reader_state.cutting_plane_symbols});
    if (nx_reader_state.default_text_tag == NULL_TAG) nx_reader_state.default_text_tag = tag;
    nx_reader_state.cutting_plane_symbols.push_back(*counter);
    return -1; // nothing stored: the read goes on to the next object
}

class Pmi_Read_State : public read_driver_test::Read_Driver_Test {
protected:
    void SetUp() override
    {
        Read_Driver_Test::SetUp();
        seen.clear();
        nx_pmi_readers.drafting_aid2_stroke = recording_reader;
    }
    void TearDown() override
    {
        nx_pmi_readers = default_pmi_readers();
        Read_Driver_Test::TearDown();
    }
    // A saved part of two one-line notes.
    void save_notes(const std::string& name)
    {
        save_part(name, [] {
            for (double x : {0.0, 50.0}) {
                char line[] = "NOTE";
                char* lines[] = {line};
                const double at[3] = {x, 0, 0};
                tag_t note = NULL_TAG;
                ASSERT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &note),
                          0);
            }
        });
    }
    void read_part(const std::string& name)
    {
        free_gco_block(&block_);
        block_ = GCO_Block{};
        int result = 0;
        const std::string log = read(name, &result);
        ASSERT_GT(result, 0) << log;
    }
};

TEST_F(Pmi_Read_State, EachReadStartsWithoutTextDefaultAndWithAnEmptyCuttingPlaneList)
{
    save_notes("first.prt");
    save_notes("second.prt");
    addin_options.view.read_pmi = PMI_READ_RENDERED;
    // Left by a reader called outside any read (a stale tag, a slot of no block).
    nx_reader_state.default_text_tag = static_cast<tag_t>(987654);
    nx_reader_state.cutting_plane_symbols = {41, 42};
    read_part("first.prt");
    ASSERT_EQ(seen.size(), 2u);
    // The second read, in the same process, after the first filled both.
    read_part("second.prt");
    ASSERT_EQ(seen.size(), 4u);
    for (int read : {0, 1}) {
        SCOPED_TRACE(read == 0 ? "first part" : "second part");
        const Seen& first = seen[2 * read];
        const Seen& second = seen[2 * read + 1];
        EXPECT_EQ(first.text_default, NULL_TAG);
        EXPECT_TRUE(first.cutting_planes.empty());
        // Within one read both carry on from aid to aid.
        EXPECT_EQ(second.text_default, first.aid);
        EXPECT_EQ(second.cutting_planes.size(), 1u);
    }
    EXPECT_NE(seen[2].aid, seen[0].aid) << "another part's notes";
}

} // namespace
