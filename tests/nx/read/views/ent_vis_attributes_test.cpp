// add_ent_vis_attr: one "ENT VIS ATTR" row per call, its eight cells as the writers read them
// (the range as doubles, the font kept from 0 to 7, the width code of the NX width, the colour
// as RGB or -1), and a list that cannot grow said and answered -1 with the slot unchanged.
#include <gtest/gtest.h>

#include <string>

#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/ent_vis_attributes.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"
#include "tests/support/store/store_allocations.h"

using quillon_test::Model;
using quillon_test::Progress_Capture;

namespace {

constexpr int kViewTag = 4321;
constexpr int kBlue = 3; // set to pure blue in the session

class Ent_Vis_Attr : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        nx_reader_state = Nx_Reader_State{};
        new_part("look.prt"); // colours belong to the work part
        const double blue[3] = {0, 0, 1};
        ASSERT_EQ(UF_DISP_set_color(kBlue, NX_COLOR_MODEL_RGB, "Deep", blue), 0);
        id_ = model_.add(GCO_STRING, nullptr);
    }
    void TearDown() override
    {
        nx_reader_state = Nx_Reader_State{};
        Nx_Test::TearDown();
    }
    const GCO_Attributes* rows() { return model_.slot(id_).attributes; }

    Model model_;
    Progress_Capture capture_;
    int id_ = -1;
};

TEST_F(Ent_Vis_Attr, EachCallAppendsOneRowOfEightCells)
{
    struct Case {
        int font, width, colour;
        int font_cell, width_cell, colour_cell;
    } cases[] = {
        {0, 0, -1, 0, 2, -1},           // erased: font 0
        {7, 2, -1, 7, 1, -1},           // the last font kept; NX width 2 (thin) gives 1
        {8, 1, kBlue, -1, 4, 0x0000FF}, // a font past 7 is -1; NX width 1 (thick) gives 4
        {-3, 5, -1, -1, 2, -1},         // any other width gives 2
        {3, -1, kBlue, 3, 2, 0x0000FF},
    };
    int n = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(
            add_ent_vis_attr(model_.slots(), id_, kViewTag, 0.25, 0.75, c.font, c.width, c.colour),
            0);
        ASSERT_NE(rows(), nullptr);
        ASSERT_EQ(rows()->count, ++n);
        const GCO_Attribute& r = rows()->rows[n - 1];
        SCOPED_TRACE(n);
        EXPECT_EQ(r.code, 2);
        EXPECT_STREQ(r.name, "ENT VIS ATTR");
        EXPECT_EQ(r.unknown, 'k');
        EXPECT_EQ(r.value_type, 'i');
        ASSERT_EQ(r.nvalues, 8);
        EXPECT_EQ(r.values[0].i, kViewTag);
        EXPECT_EQ(r.values[1].i, 0);
        EXPECT_EQ(r.values[2].d, 0.25);
        EXPECT_EQ(r.values[3].i, 0);
        EXPECT_EQ(r.values[4].d, 0.75);
        EXPECT_EQ(r.values[5].i, c.font_cell);
        EXPECT_EQ(r.values[6].i, c.width_cell);
        EXPECT_EQ(r.values[7].i, c.colour_cell);
    }
}

TEST_F(Ent_Vis_Attr, AListThatCannotGrowIsSaidAndTheSlotKeepsItsRows)
{
    ASSERT_EQ(add_ent_vis_attr(model_.slots(), id_, kViewTag, 0, 1, 0, 0, -1), 0);
    const long needed = quillon_test::store_allocations_made(
        [&] { EXPECT_EQ(add_ent_vis_attr(model_.slots(), id_, kViewTag, 0, 1, 0, 0, -1), 0); });
    ASSERT_GT(needed, 0);
    for (long allowed = 0; allowed < needed; ++allowed) {
        const auto add = [&] {
            return add_ent_vis_attr(model_.slots(), id_, kViewTag, 0, 1, 0, 0, -1);
        };
        std::string said;
        const std::string out = quillon_test::stdout_of([&] {
            said = capture_.written([&] {
                EXPECT_EQ(quillon_test::with_store_allocations(allowed, add), -1) << allowed;
            });
        });
        EXPECT_FALSE(quillon_test::has_free_error(out)) << out; // nothing freed that is not held
        EXPECT_EQ(said, "Error in malloc/realloc for visiblity attributes\n") << allowed;
        EXPECT_EQ(rows()->count, 2) << allowed;
    }
    EXPECT_EQ(add_ent_vis_attr(nullptr, id_, kViewTag, 0, 1, 0, 0, -1), -1);
    EXPECT_EQ(add_ent_vis_attr(model_.slots(), -1, kViewTag, 0, 1, 0, 0, -1), -1);
    EXPECT_EQ(rows()->count, 2);
}

} // namespace
