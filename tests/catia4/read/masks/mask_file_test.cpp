// The mask file: state words, keys by their first letters, layer lists, bit
// sets, NOSHOW and FILTER forms, name lists, and lines cut into pieces.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/reader_settings.h"
#include "runtime/messages.h"

namespace {

// The mask settings are globals that apply_mask_line and read_mask_file change, so the fixture
// resets them before and after each test. The tests feed in mask lines, singly or through a file,
// and then look at the resulting masks, lists and return values. The table test also calls SetUp
// itself between its cases, because the framework resets only once per test.
class MaskFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        reset_catia4_driver_settings();
        reset_catia4_drafting_settings();
        clear_mask_lists();
        noshow_option = 0;
    }
    void TearDown() override { SetUp(); }
};

} // namespace

TEST_F(MaskFileTest, LinesSetEntitiesLayersAndSwitches)
{
    // The lines are applied in order, since later ones build on earlier ones; screen is the exact
    // text they must print together, and holds looks at the globals afterwards.
    struct Case {
        std::vector<const char*> lines;
        const char* screen;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {{"ONLY LAY 1-10"},
         "",
         [] {
             // ONLY gives state 2 to layers 1 to 10, both ends included, while layers outside the
             // range keep 1 rather than dropping to 0.
             return layer_mask[1] == 2 && layer_mask[10] == 2 && layer_mask[11] == 1 &&
                    layer_mask[0] == 1;
         }},
        {{"off layers 5"}, "", [] { return layer_mask[5] == 0 && layer_mask[4] == 1; }},
        {{"OFF ALL", "ON POINT"},
         "",
         [] {
             // OFF ALL clears layers as well as entities, and ON POINT brings back just the
             // points, so layer 7 stays 0.
             return entity_mask[MASK_POINT] == 1 && entity_mask[MASK_LINE] == 0 &&
                    layer_mask[7] == 0;
         }},
        {{"ON NCURVE", "OFF BCURVE"},
         "",
         [] { return entity_mask[MASK_CURVE] == (MASK_BIT_PLAIN | MASK_BIT_NURBS); }},
        {{"ON BCURVE", "OFF CURVES"}, "", [] { return entity_mask[MASK_CURVE] == 0; }},
        {{"ON NOSHOW LAY 250"}, "", [] { return noshow_option == -251; }},
        {{"ON NOSHOW"}, "", [] { return noshow_option == 1; }},
        {{"ON NOSHOW", "OFF NOSHOW"}, "", [] { return noshow_option == 0; }},
        {{"# comment line"}, "", [] { return true; }},
        {{"REM this line"}, "Info: Unknown mask option REM\n", [] { return true; }},
        {{"ON FILTER MY FILTER"}, "Info: Unknown mask option On FILTER\n", [] { return true; }},
        {{"ONLY FILTER CURRENT_LAYER_FILTER"},
         "",
         [] {
             // The name is compared by length because blanks follow it: 20 characters, then a
             // blank at index 20.
             return layer_filter_request.state == 2 &&
                    std::string(layer_filter_request.name, 20) == "CURRENT_LAYER_FILTER" &&
                    layer_filter_request.name[20] == ' ';
         }},
        {{"ON DRA"}, "", [] { return catia4_driver_settings.drafting_level == 2; }},
        {{"ON DRAFT sheet%"},
         "",
         [] {
             // With a name the level is 1, not the 2 that a bare ON DRA gives. The lower-case
             // sheet% still matches SHEET2, and the percent sign stands for any ending.
             return catia4_driver_settings.drafting_level == 1 && check_draft_mask("SHEET2") == 1 &&
                    check_draft_mask("OTHER") == 0;
         }},
        {{"OFF SOLID", "ONLY ISOL"},
         "",
         [] { return entity_mask[MASK_SOLID] == 0 && entity_mask[MASK_ISOL] == 2; }},
        {{"ON"}, "", [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        SetUp();
        testing::internal::CaptureStdout();
        for (const char* line : c.lines) apply_mask_line(line);
        // Fetching the text also ends the capture, so it must happen once per case.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.screen);
        EXPECT_TRUE(c.holds());
    }
}

TEST_F(MaskFileTest, NameListsMatchInListOrderWithPrefixes)
{
    apply_mask_line("ON SET PIPES%");
    apply_mask_line("OFF SET PIPESUPPORT");
    // An assertion rather than an expectation, because names[1] is read further down.
    ASSERT_EQ(set_mask_list.names.size(), 2u);
    EXPECT_EQ(match_mask_name(set_mask_list, "PIPESUPPORT"), 0); // the first listed wins
    // PIPE is shorter than the prefix PIPES, so no entry fits and the result is -1 instead of a
    // list position.
    EXPECT_EQ(match_mask_name(set_mask_list, "PIPE"), -1);
    add_set_mask_name("pipesupport\n", 1); // upper-cased, line end dropped, entry updated
    EXPECT_EQ(set_mask_list.names.size(), 2u);
    EXPECT_EQ(set_mask_list.names[1].state, 1);
    apply_mask_line("OFF TAG");
    EXPECT_EQ(ent_tag_mask_list.default_state, 0);
    apply_mask_line("OFF ALL SET");
    EXPECT_EQ(set_mask_list.default_state, 0);
}

TEST_F(MaskFileTest, FileIsReadInPiecesOf79Characters)
{
    const std::string path = std::string(QUILLON_BINARY_DIR) + "/mask_file_test.msk";
    // 100 characters: "OFF POINT" padded with blanks to 79, then "ON LINE ..." as its own piece.
    std::string first = "OFF POINT";
    first.resize(79, ' ');
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before read_mask_file opens it.
    std::ofstream(path) << first << "ON LINE" << std::string(14, ' ') << "\nOFF ARC\n";
    // Cleared first so that the 1 expected below must come from the second piece of the long line.
    entity_mask[MASK_LINE] = 0;
    EXPECT_EQ(read_mask_file(path.c_str()), 1);
    EXPECT_EQ(entity_mask[MASK_POINT], 0);
    EXPECT_EQ(entity_mask[MASK_LINE], 1);
    EXPECT_EQ(entity_mask[MASK_ARC], 0);
    EXPECT_EQ(entity_mask[MASK_FILE_READ], 1);
    // An empty path returns 0 and also puts the MASK_FILE_READ slot back to 0 after the successful
    // read had set it.
    EXPECT_EQ(read_mask_file(""), 0);
    EXPECT_EQ(entity_mask[MASK_FILE_READ], 0);
    std::remove(path.c_str());
}
