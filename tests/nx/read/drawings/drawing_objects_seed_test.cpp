// The part reader's fuzz seed of a drawing with a section line, a kanji note and a pattern read as
// the fuzz target reads it (flat, every drawing): the section line one dimension2 of kind 22 with
// its three segments and two arrows, the section view it makes marked, the kanji note a text of
// two lines, and the pattern whose part is gone reported with the read status set.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/driver/read_driver.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using namespace reader_base_test;

class NxDrawingObjectsSeed : public Reader_Base_Test {
protected:
    void TearDown() override
    {
        free_gco_block(&block_);
        Reader_Base_Test::TearDown();
    }
    GCO_Block block_{};
};

TEST_F(NxDrawingObjectsSeed, SectionLineKanjiNoteAndPatternRead)
{
    ditto = 0;
    draft = DRAFT_ALL;
    // The mask is process-wide: an earlier read (a structure-only one clears it) must not filter
    // the seed's objects.
    std::fill(std::begin(entity_mask), std::end(entity_mask), 1);
    const std::string seed =
        std::string(QUILLON_FIXTURES) + "/fuzz/nx_read_part_fuzz/section_lines_kanji_patterns.prt";
    int result = 0;
    const std::string log = messages([&] { result = read_ug_part(seed.c_str(), &block_, "out"); });
    ASSERT_GT(result, 0) << log;
    int lines = 0, notes = 0, section_views = 0;
    for (int id = 0; id < block_.num_ents; ++id) {
        const GCO_Data& s = block_.gco_data[id];
        if (s.header == nullptr || s.entity == nullptr) continue;
        if (s.header->entity_type == GCO_VIEW &&
            static_cast<const GCO_View*>(s.entity)->view_type == 1)
            ++section_views;
        if (s.header->entity_type != GCO_DIMENSION2) continue;
        const auto* d = static_cast<const GCO_Dimension2*>(s.entity);
        if (d->dim_type == 22) {
            ++lines;
            EXPECT_EQ(d->sub_type, 2) << "stepped";
            EXPECT_EQ(d->ngraphics, 3);
            EXPECT_EQ(d->nsymbols, 2);
        } else if (d->dim_type == 9 && d->ntext == 1 &&
                   std::string(d->text[0]->stxt[0]->params.font_name) == "KANJ") {
            ++notes;
            EXPECT_EQ(d->text[0]->nlines, 2);
            EXPECT_EQ(d->text[0]->stxt[0]->string->nchars, 6);
            EXPECT_EQ(d->text[0]->stxt[1]->string->nchars, 4);
        }
    }
    EXPECT_EQ(lines, 1) << log;
    EXPECT_EQ(notes, 1) << log;
    EXPECT_EQ(section_views, 1) << log;
    EXPECT_TRUE(has(log, "Error - pattern part /no/such/folder/valve is not found or no read "
                         "access\n"))
        << log;
    EXPECT_EQ(run_status.read_status, 1);
}

} // namespace
