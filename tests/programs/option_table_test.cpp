// The option table of v4toneutral and its mask reset.
#include "catia4/read/driver_settings.h"
#include "programs/v4toneutral/option_table.h"
#include "tests/programs/program_test_support.h"

namespace {

// The exact text expected when no option is given, rows in printing order. Each row is 73
// characters wide: four bars and columns of 15, 20 and 34 characters. A name too long for the
// first column runs on in a second row with an empty value cell, as "create_" and "materials" do.
const std::string default_table =
    std::string(OPTION_TABLE_HEAD) +
    "| concat_assy   | OFF                | Assy toplevel name NOT prefixed  |\n"
    "| delete_parts  | OFF                | Use pre-existing assembly parts  |\n"
    "| Polys to tris | ON                 | Convert polygons to tristrips    |\n"
    "| create_       | OFF                | Dont create material entities -  |\n"
    "| materials     |                    | store colours on solids          |\n"
    "| remove_axis_  | OFF                | Create file listing attributes   |\n"
    "| system_groups |                    |                                  |\n"
    "| model         | 1                  | CATIA model number to process    |\n"
    "| show info     | ON                 | Display Comment page for model   |\n"
    "| read face col | ON                 | Use solide face colours          |\n"
    "| Pipelines     | UNGROUP            | Group pipeline segments in detail|\n"
    "| Axis Txt name | ON                 | Use name from Text ent not Axis  |\n"
    "| facet_colour  | OFF                | Read facet colour on SOLIDM's    |\n"
    "| binary        | ON                 | Produce BINARY ZID file          |\n" +
    OPTION_TABLE_FOOT;

} // namespace

// Compares the whole log and not single rows, so an extra, missing or reordered row fails as well
// as a wrong text.
TEST_F(ProgramTest, TableWithoutOptionsHoldsExactlyTheDefaultRows)
{
    ASSERT_EQ(parse({}), 0);
    // The log is opened after the parse because keywords such as progress_xml decide the form in
    // which it is written.
    open_log();
    reset_neutral_masks(mask_name);
    print_neutral_options(mask_name);
    EXPECT_EQ(log_text(), default_table);
}

TEST_F(ProgramTest, EveryOrdinaryRowIs73CharactersWhateverItsTexts)
{
    // These options switch on further rows and put texts of different lengths into the cells,
    // which is what could push a row out of its width.
    ASSERT_EQ(parse({"units",
                     "inches",
                     "confirm",
                     "3",
                     "scale_datum_plane_face",
                     "4",
                     "component",
                     "BRACKET",
                     "simplify_solids",
                     "0.5",
                     "surf_check",
                     "surf_check_diags",
                     "create_quads",
                     "print_mask_layer",
                     "ascii",
                     "kvn_prep",
                     "force_units_inch",
                     "analyse",
                     "0.2",
                     "remove_features_orig",
                     "validate",
                     "check_tol",
                     "0.5"}),
              0);
    open_log();
    reset_neutral_masks(mask_name);
    print_neutral_options(mask_name);
    const std::string text = log_text();
    // Skips whatever is logged ahead of the table by starting at its first border, recognised by
    // the 15 dashes of the first column.
    size_t start = text.find("+---------------+");
    int rows = 0;
    for (size_t at = start; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        // Blank lines and the layer rows of the mask table are left out of both the width check
        // and the count.
        if (!line.empty() && line.compare(0, 7, "| Layer") != 0) {
            EXPECT_EQ(line.size(), 73u) << line;
            ++rows;
        }
        at = end + 1;
    }
    // Also catches a missing border: start would then be npos, the loop would not run, and rows
    // would stay 0 with no width ever checked.
    EXPECT_GT(rows, 60); // the mask table is inside
    // Spot checks of converted values: "inches" is shown as 25.4, and simplify_solids 0.5 as an
    // edge tolerance of 0.05.
    for (const char* row :
         {"| units         | 25.4               | Units Factor (1.0 = mm.)         |",
          "| simp_edges_tol| 0.05               | Simplify Edges Tolerance         |",
          "| force_units   | INCH               | Set model units as INCHES        |",
          "| Layer   0- 25 | 1 1 1 1 1.1 1 1 1 1.1 1 1 1 1.1 1 1 1 1.1 1 1 1 1     |"})
        EXPECT_NE(text.find(row), std::string::npos) << row;
}

TEST_F(ProgramTest, XmlTableIsOneOptionsElementOrNothingWithTheChannelOff)
{
    // The ampersand in the mask name is there to test escaping, as a bare one would make the XML
    // malformed.
    ASSERT_EQ(parse({"progress_xml", "mask", "a&b.msk"}), 0);
    open_log();
    reset_neutral_masks(mask_name);
    print_neutral_options(mask_name);
    // The file is ended before it is read, since only a complete document can be well formed.
    end_progress_file();
    std::string text = log_text();
    EXPECT_TRUE(well_formed_xml_text(text)) << text;
    EXPECT_NE(text.find("<kw_options Description=\"Print of Selected and Default Options\">\n"),
              std::string::npos);
    // The attribute keeps the padding of the table cell, 15 characters in all, so a search for the
    // bare name in quotes would not find it.
    EXPECT_NE(text.find("Name=\" concat_assy   \""), std::string::npos) << text;
    EXPECT_NE(text.find("a&amp;b.msk"), std::string::npos);
    close_progress_log();
    ASSERT_EQ(parse({"progress_xml", "nooptions"}), 0);
    open_log();
    print_neutral_options(mask_name);
    end_progress_file();
    text = log_text();
    EXPECT_TRUE(well_formed_xml_text(text)) << text;
    // The shortened "kw_opt" also matches the start of "kw_options", so the enclosing element must
    // be absent too.
    EXPECT_EQ(text.find("kw_opt"), std::string::npos) << text;
    // In text form the system information stays without the rows.
    close_progress_log();
    ASSERT_EQ(parse({"nooptions"}), 0);
    open_log();
    print_neutral_options(mask_name);
    EXPECT_EQ(log_text(), "\n  System Information   : Windows\n");
}

TEST_F(ProgramTest, MaskResetLeavesEveryKindOnButCsgAndViewerAlsoDraw)
{
    ASSERT_EQ(parse({}), 0);
    EXPECT_EQ(reset_neutral_masks(""), 0);
    // Only MASK_CSG is expected to be 0 in this range; the file-read entry checked next is 0 as
    // well and so must lie outside it.
    for (int k = MASK_ALL; k <= LAST_MASK_KIND; ++k)
        EXPECT_EQ(entity_mask[k], k == MASK_CSG ? 0 : 1) << k;
    EXPECT_EQ(entity_mask[MASK_FILE_READ], 0);
    ASSERT_EQ(parse({"viewer"}), 0);
    reset_neutral_masks("");
    EXPECT_EQ(entity_mask[MASK_DRAW], 0);
    EXPECT_EQ(entity_mask[MASK_CSG], 0);
    EXPECT_EQ(entity_mask[MASK_SOLID], 1);
    // A mask file that cannot be opened keeps the defaults.
    ASSERT_EQ(parse({}), 0);
    // Switched off by hand first, so that finding it at 1 afterwards proves that the reset
    // restored the defaults even though the mask file failed to open.
    layer_mask[3] = 0;
    testing::internal::CaptureStdout();
    // The failure is told in two ways, by the result -1 and by a line on stdout, hence the capture
    // around the call.
    EXPECT_EQ(reset_neutral_masks("/no/such/mask"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "    Mask file defined - cannot be opened => /no/such/mask\n");
    EXPECT_EQ(layer_mask[3], 1);
    EXPECT_EQ(entity_mask[MASK_POINT], 1);
}
