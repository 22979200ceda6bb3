// v4tohost's masks: the reset's defaults, the mask file over them, and the draft mask rule.
#include <fstream>
#include <functional>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "programs/v4tohost/host_masks.h"
#include "tests/programs/v4tohost/host_test_support.h"

namespace {

// The file goes into the build directory under a name made from the case's own, so cases with
// different names do not overwrite each other. The unnamed stream closes at the end of its
// statement, which puts the text on disk before the path reaches the reset.
std::string mask_path(const std::string& name, const std::string& text)
{
    const std::string path = std::string(QUILLON_BINARY_DIR) + "/host_mask_" + name + ".msk";
    std::ofstream(path) << text;
    return path;
}

// Adds up the flag values instead of counting the non-zero ones, so the sum is a number of layers
// just while the flags are 0 or 1. A layer listed by ONLY would add 2.
int layers_on()
{
    int n = 0;
    for (int flag : layer_mask) n += flag;
    return n;
}

} // namespace

TEST_F(HostTest, WithoutAFileEveryKindIsOnButSolidsAndNoFileIsRecorded)
{
    ASSERT_EQ(parse({"noshow", "read_pmi"}), 0);
    // Raised beforehand, so the 0 expected further down has to come from the reset and not from a
    // flag that was never set.
    entity_mask[MASK_FILE_READ] = 1;
    EXPECT_EQ(reset_masks_and_read_mask_file(mask_name), 0);
    for (int k = 0; k <= LAST_MASK_KIND; ++k)
        EXPECT_EQ(entity_mask[k], k == MASK_SOLID ? 0 : 1) << k;
    EXPECT_EQ(entity_mask[MASK_FILE_READ], 0);
    EXPECT_EQ(layers_on(), LAYER_MASK_ENTRIES);
    // The command line's noshow and read_pmi are undone by the reset.
    EXPECT_EQ(noshow_option, 0);
    EXPECT_EQ(layer_filter_request.state, FILTER_NONE);
}

TEST_F(HostTest, MaskFileLinesApplyInOrderOverTheDefaults)
{
    struct Case {
        const char* name;
        const char* text;
        std::function<bool()> holds;
    };
    // NOSHOW with a layer is kept as -(layer + 1), so 250 gives -251, while a bare NOSHOW gives 1.
    // ONLY LAY 1-10 marks layers 1 and 10 with 2 and leaves layer 11 at its default of 1.
    const Case cases[] = {
        {"all_off_point", "OFF ALL\nON POINT\n",
         [] {
             return entity_mask[MASK_POINT] == 1 && entity_mask[MASK_LINE] == 0 && layers_on() == 0;
         }},
        {"noshow_layer", "ON NOSHOW LAY 250\n", [] { return noshow_option == -251; }},
        {"noshow_on", "ON NOSHOW\n", [] { return noshow_option == 1; }},
        {"only_layers", "ONLY LAY 1-10\n",
         [] { return layer_mask[1] == 2 && layer_mask[10] == 2 && layer_mask[11] == 1; }},
        {"solid_on", "on solids\n", [] { return entity_mask[MASK_SOLID] == 1; }},
        {"draft_all", "ON DRA\n", [] { return catia4_driver_settings.drafting_level == 2; }},
        {"bad_lines", "REM this line\nON WHATEVER 3\n# two words\nON\n",
         [] { return entity_mask[MASK_POINT] == 1 && entity_mask[MASK_FILE_READ] == 1; }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(parse({"mask", mask_path(c.name, c.text)}), 0);
        testing::internal::CaptureStdout();
        EXPECT_EQ(reset_masks_and_read_mask_file(mask_name), 0) << c.name;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(c.holds()) << c.name;
        EXPECT_EQ(entity_mask[MASK_FILE_READ], 1) << c.name;
        // Four lines give two messages: the # line and the ON without a kind pass silently, and
        // the ON before WHATEVER is echoed as On.
        if (std::string(c.name) == "bad_lines") {
            EXPECT_EQ(out,
                      "Info: Unknown mask option REM\nInfo: Unknown mask option On WHATEVER\n");
        }
    }
}

TEST_F(HostTest, SetNamesMatchInListOrderAndAMissingFileIsReported)
{
    ASSERT_EQ(parse({"mask", mask_path("sets", "ON SET PIPES%\nOFF SET PIPESUPPORT\n")}), 0);
    ASSERT_EQ(reset_masks_and_read_mask_file(mask_name), 0);
    // PIPESUPPORT fits both entries, PIPES% through its wildcard and the second by its exact name.
    // The earlier line wins, so index 0 with state 1 (ON) comes back.
    const int i = match_mask_name(set_mask_list, "PIPESUPPORT");
    ASSERT_EQ(i, 0);
    EXPECT_EQ(set_mask_list.names[0].state, 1);
    const std::string missing = std::string(QUILLON_BINARY_DIR) + "/no_such_mask.msk";
    ASSERT_EQ(parse({"mask", missing}), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(reset_masks_and_read_mask_file(mask_name), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "    Mask file defined - cannot be opened => " + missing + "\n");
    EXPECT_EQ(entity_mask[MASK_SOLID], 0); // the defaults hold
}

TEST_F(HostTest, DraftMaskGivesOneForAnUnlistedDraftWheneverTheDefaultIsNotOff)
{
    reset_catia4_drafting_settings();
    EXPECT_EQ(match_draft_mask("ANY"), 1); // empty list
    add_draft_mask_entry("PLAN", 0);
    EXPECT_EQ(match_draft_mask("PLAN"), 0);
    // SECTION is not listed, so the default decides; the same name gets 1 once the default is 2.
    EXPECT_EQ(match_draft_mask("SECTION"), 0);
    set_draft_mask_default(2); // ONLY: still 1
    EXPECT_EQ(match_draft_mask("SECTION"), 1);
    EXPECT_EQ(&match_draft_mask, &check_draft_mask);
    reset_catia4_drafting_settings();
}
