// A dimension2's text box from its render-text lines (other entries and render-text arcs do not
// widen it; the first entry wins a tie), stored once as the extents attribute and replaced when
// computed again; the refusals: no text, no graphics, no render-text line (no box: an existing
// one kept), another entity; memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/pmi/leaders/text_box_graphics.h"
#include "runtime/progress.h"
#include "tests/support/progress_capture.h"

namespace {

// The add helper reads these by sub_type: a line uses all four numbers, while for an arc x1 is the
// radius and y1 is ignored, so {R, DIM2_GEOM_ARC, 0, 0, 50, 0} is an arc of radius 50 about the
// origin.
struct Entry {
    int type;
    int sub_type;
    double x0, y0, x1, y1; // a line's ends, or an arc's centre and radius
};

constexpr int R = DIM2_ROLE_RENDER_TEXT;
constexpr int L = DIM2_GEOM_LINE;

class Text_Box_Graphics : public ::testing::Test {
protected:
    // Builds a dimension2 that has one text, because a record with ntext 0 is refused whatever its
    // graphics are; each test then adds the graphics it needs.
    void SetUp() override
    {
        progress_log.debug_on = 1;
        slots_[0] = GCO_Data{1234, 0, nullptr, nullptr, nullptr, nullptr};
        slots_[0].header =
            create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, 0, 'm', 'y', 'y', 'n');
        record_ = create_dimension2(0);
        ASSERT_TRUE(slots_[0].header != nullptr && record_ != nullptr);
        record_->ntext = 1;
        record_->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        record_->text[0] = create_dim2_text(0);
        // The record hangs on the slot from here on: TearDown passes the slot to remove_gco_entity
        // and does not free record_ by itself.
        slots_[0].entity = record_;
    }
    void TearDown() override
    {
        // Lifts the allocation limit first, so that one left by a test that ended early does not
        // reach the clean-up or the next test.
        gco_fail_allocations_after(-1);
        remove_gco_entity(slots_, 0);
    }

    // Appends to what the record already holds, so a second call in one test adds to the first
    // call's graphics instead of replacing them.
    void add(const std::vector<Entry>& entries)
    {
        for (const Entry& e : entries) {
            auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
            g->type = e.type;
            g->sub_type = e.sub_type;
            if (e.sub_type == L)
                g->dim_graphics.dim_line = {{e.x0, e.y0}, {e.x1, e.y1}};
            else
                g->dim_graphics.dim_arc = {{e.x0, e.y0}, e.x1, 0.0, 6.28};
            record_->graphics = static_cast<GCO_Dim2_Graphics**>(gco_realloc(
                record_->graphics, (record_->ngraphics + 1) * sizeof(GCO_Dim2_Graphics*)));
            // The count goes up only once the pointer is in place, so ngraphics never covers an
            // unfilled entry.
            record_->graphics[record_->ngraphics++] = g;
        }
    }
    // The return value is the captured text, so the status comes back through the pointer.
    std::string run(int* result)
    {
        return capture_.written([&] { *result = calc_dim_extents_from_graphics(slots_, 0); });
    }
    // Counts the rows instead of reading the value, since a second extents row would not show in
    // extents(). A null list, as on a new slot, counts as 0.
    int extents_rows() const
    {
        const GCO_Attributes* list = slots_[0].attributes;
        int n = 0;
        for (int i = 0; list != nullptr && i < list->count; ++i)
            if (list->rows[i].code == GCO_ATTR_DIM_EXTENTS_CODE) ++n;
        return n;
    }
    std::vector<double> extents() const
    {
        // Eight doubles are four corners as x, y pairs: (xmin, ymin), (xmax, ymin), (xmin, ymax),
        // (xmax, ymax). If the attribute is missing the test fails here and zeros are returned.
        std::vector<double> out(8, 0.0);
        EXPECT_EQ(get_dim_extents_attribute(slots_[0].attributes, out.data()), 1);
        return out;
    }

    quillon_test::Progress_Capture capture_;
    GCO_Data slots_[1];
    GCO_Dimension2* record_ = nullptr;
};

TEST_F(Text_Box_Graphics, BoxOfTheRenderTextLinesOnlyWithTheEntriesThatSetEachBound)
{
    // Counting entries from 0: entry 1 sets xmax 5 and ymin 2, entry 3 sets xmin 0 and ymax 7.
    // Entry 4 equals all four bounds and takes none of them, hence xmin (3), xmax (1), ymin (1),
    // ymax (3) in the trace.
    add({{DIM2_ROLE_LEADER, L, -100, -100, 100, 100}, // a leader does not widen it
         {R, L, 1, 2, 5, 2},
         {R, DIM2_GEOM_ARC, 0, 0, 50, 0}, // nor a render-text arc
         {R, L, 0, 3, 4, 7},
         {R, L, 0, 2, 5, 7}}); // ties: the first entry keeps each bound
    int result = -1;
    const std::string out = run(&result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(extents(), (std::vector<double>{0, 2, 5, 2, 0, 7, 5, 7}));
    EXPECT_EQ(extents_rows(), 1);
    EXPECT_NE(out.find("INFO : dim extents calc from graphics : xmin (3) xmax (1) = (0.000000 "
                       "5.000000), ymin (1) ymax (3) = (2.000000 7.000000)\n"),
              std::string::npos)
        << out;
}

TEST_F(Text_Box_Graphics, ComputedTwiceLeavesOneAttributeWithTheSecondBox)
{
    add({{R, L, 1, 1, 2, 2}});
    int result = -1;
    run(&result);
    ASSERT_EQ(result, 0);
    // The first line is still in the record, so this box is over both; the new line reaches past
    // the old one on all sides, which makes the result -3 to 9 by 0 to 4.
    add({{R, L, -3, 0, 9, 4}});
    run(&result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(extents_rows(), 1);
    EXPECT_EQ(extents(), (std::vector<double>{-3, 0, 9, 0, -3, 4, 9, 4}));
}

TEST_F(Text_Box_Graphics, RefusalsStoreNoBoxAndKeepAnExistingOne)
{
    struct Refusal {
        const char* name;
        bool no_text;
        bool graphics;
        bool other_entity;
        const char* line; // on the error channel, or empty
    };
    const Refusal cases[] = {
        {"no text", true, true, false, ""},
        {"no graphics", false, false, false, "ERROR: no dim2 graphics - can't calc sim_extents\n"},
        {"no render-text line", false, true, false,
         "ERROR: no render text lines in dim2 graphics - can't calc sim_extents\n"},
        {"not a dimension2", false, true, true, ""},
    };
    const double kept[8] = {1, 2, 3, 2, 1, 4, 3, 4};
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh slot and record for each case, as add appends and the attribute would otherwise
        // carry over.
        TearDown();
        SetUp();
        ASSERT_EQ(set_dim_extents_attribute(slots_, 0, kept), 0);
        // Each entry meets one half of the condition: the leader is a line but not render text,
        // the arc is render text but not a line.
        if (c.graphics) add({{DIM2_ROLE_LEADER, L, 0, 0, 1, 1}, {R, DIM2_GEOM_ARC, 0, 0, 5, 0}});
        if (c.no_text) record_->ntext = 0;
        if (c.other_entity) slots_[0].header->entity_type = GCO_PCURVE;
        int result = 0;
        const std::string out = run(&result);
        EXPECT_EQ(result, -1);
        // Checked both ways: a case with an empty line must write no ERROR at all.
        EXPECT_EQ(out.find("ERROR") != std::string::npos, c.line[0] != '\0') << out;
        if (c.line[0] != '\0') {
            EXPECT_NE(out.find(c.line), std::string::npos) << out;
        }
        EXPECT_EQ(extents_rows(), 1);
        EXPECT_EQ(extents(), std::vector<double>(kept, kept + 8));
        // Puts the count and the type back before the next TearDown, so that the record is removed
        // as what it was built as.
        if (c.no_text) record_->ntext = 1;
        if (c.other_entity) slots_[0].header->entity_type = GCO_DIMENSION2;
    }
}

TEST_F(Text_Box_Graphics, NoRenderTextLineTracesTheUntouchedBoundsWithNoEntries)
{
    add({{DIM2_ROLE_LEADER, L, 0, 0, 1, 1}});
    int result = 0;
    const std::string out = run(&result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(slots_[0].attributes, nullptr);
    // The bounds start inverted at 1000000 and -1000000 with entry -1, and the trace is written
    // even though the call then refuses.
    EXPECT_NE(out.find("xmin (-1) xmax (-1) = (1000000.000000 -1000000.000000), ymin (-1) ymax "
                       "(-1) = (1000000.000000 -1000000.000000)\n"),
              std::string::npos)
        << out;
}

TEST_F(Text_Box_Graphics, NoMemoryForTheAttributeIsReported)
{
    add({{R, L, 1, 1, 2, 2}});
    // Set after add, which allocates from the same store; with 0 the very next allocation fails.
    gco_fail_allocations_after(0);
    int result = 0;
    const std::string out = run(&result);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(result, -1);
    EXPECT_NE(out.find("Error: in malloc/realloc for KW_ATTR_DIM_EXTENTS attr\n"),
              std::string::npos)
        << out;
}

} // namespace
