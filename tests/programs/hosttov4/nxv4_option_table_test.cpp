// hosttov4's table of selected and default options, after the parser and the mask file.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/write/write_settings.h"
#include "programs/hosttov4/nxv4_mask_file.h"
#include "programs/hosttov4/nxv4_option_table.h"
#include "tests/programs/hosttov4/nxv4_test_support.h"
#include "tests/support/scratch_dir.h"

namespace {

// The rows of a default run, in table order (each 73 characters between its line ends).
const char* const default_rows =
    "| concat_assy   | OFF                | Assy toplevel name NOT prefixed  |\n"
    "| delete_parts  | OFF                | Use pre-existing assembly parts  |\n"
    "| Polys to tris | ON                 | Convert polygons to tristrips    |\n"
    "| create_       | OFF                | Dont create material entities -  |\n"
    "| materials     |                    | store colours on solids          |\n"
    "| remove_axis_  | OFF                | Create file listing attributes   |\n"
    "| system_groups |                    |                                  |\n"
    "| g_use_iseg_n  | ON                 | Run seg to np rather than np-1   |\n"
    "| read_name     | ON                 | Read and keep NX entity names    |\n"
    "| Arrangements  | OFF                | Default assembly arrangements    |\n"
    "| Section Cap   |                    | Settings read from Check Box     |\n"
    "| Inst Colour   |                    | Derive instance/Body colours     |\n"
    "| Assy Layer    | ON                 | Check (Orig) assy layer setting  |\n"
    "| Read Views    | OFF                | No reading of 3D views           |\n"
    "| system attrs  | OFF                | No read of NX system attrs       |\n"
    "| null attrs    | OFF                | No read of NX null value attrs   |\n"
    "| ref_set       | ON                 | Reference set processing         |\n"
    "| Part Layers   | ON                 | Read only ents on visible layers |\n"
    "| Read JT parts | ON                 | Process JT sub assy parts        |\n"
    "| ref_set_pname | ON                 | Use ref_set name in part name    |\n"
    "| read_facet    | ON                 | Read standalone facetted bodies  |\n"
    "| Facet sol read| OFF                | Dont read solids - just facets   |\n"
    "| ditto         | ON                 | Read Assembly Structure          |\n"
    "| Read NURBS    | ON                 | Read surfaces as NURBS surfaces  |\n"
    "| Prepare Solid | ON                 | Prepare solid faces/edges        |\n"
    "| Surf trimming | ON                 | Trim ALL surfs to face extents   |\n"
    "| force_cont    | ON                 | Force Continuity for facet       |\n"
    "| file type     | model              | Produce a CATIA model            |\n"
    "| mvs           | OFF                | Produce a UNIX (AIX) CATIA model |\n"
    "| catiav3       | OFF                | Produce a CATIA V4 model         |\n"
    "| Face colours  | Used               | Display face colours             |\n"
    "| Skin Create   | On                 | Create *SKI for open solids      |\n"
    "| pcurve_to_arc | 0.0001             | Tolerance - Pcurve to Arc conv   |\n"
    "| Surf trimming | ON                 | Trim surfs to face extents       |\n"
    "| Tag names     | ON                 | Tag names will be written        |\n"
    "| Nsmooth       | ON                 | Use new edge nsmooth algorythm   |\n"
    "| routed        | ON                 | Write routed geometry as BREP    |\n"
    "| facet_colour  | ON                 | Write separate facet colours     |\n"
    "| draw_wr_90_90 | ON                 | Text writing rule -90 - +90      |\n"
    "| draw_model_text| OFF               | Dont Create model text on drawing|\n"
    "| ignore_model_text| OFF             | Dont Ignore model text on drawing|\n";

// Every test here goes through table(), which runs the real chain of keyword parser, mask file
// reader and table printer, and returns only the text the printer added to the progress file. The
// tests therefore check how command line words end up as rows, and also look at the settings the
// run leaves in the global option structures.
class OptionTableTest : public Nxv4Test {
protected:
    // The options parsed, the mask file read, and what the table adds to the progress file.
    std::string table(const std::vector<std::string>& words)
    {
        // A refused keyword is reported here, but the helper carries on, so a failing row check
        // further down may only be the consequence of this one.
        EXPECT_EQ(parse(words), 0);
        open_log();
        // Standard output is captured from here to the end of the print and then dropped; the rows
        // are judged by the progress file alone.
        testing::internal::CaptureStdout();
        // The mask file has to be read before the print, since its drafting lines set the drafting
        // mode and draft name that the draft row shows.
        read_mask_file_on_off(mask_name);
        // The length of the log at this point marks where the table starts. If 120 characters are
        // already there, substr(120) below leaves just the table, and a print that writes nothing
        // gives an empty string. This relies on the log only growing: a shorter log would make
        // substr throw.
        const std::string before = log_text();
        print_nx_to_catia_options(mask_name);
        testing::internal::GetCapturedStdout();
        return log_text().substr(before.size());
    }
};

TEST_F(OptionTableTest, ADefaultRunPrintsExactlyTheDefaultRows)
{
    // The whole text is compared, so an extra row, a missing one or a changed order fails, which
    // the searches in the later tests would not notice.
    EXPECT_EQ(table({}), std::string(OPTION_TABLE_HEAD) + default_rows + OPTION_TABLE_FOOT);
    // 3D views not read: exploded-view reading is off after the print.
    EXPECT_EQ(addin_options.view.read_exploded_views, 0);
    // getline drops the line end, hence 73. A label too wide for its column takes its room from
    // the blanks of the value column: draw_model_text is one character wider than the column and
    // its value column is one narrower, so the right border stays in line.
    std::istringstream rows(default_rows);
    for (std::string row; std::getline(rows, row);) EXPECT_EQ(row.size(), 73u) << row;
}

TEST_F(OptionTableTest, RowsShowTheReadingKeywordsGiven)
{
    struct Case {
        // One entry per command line argument, so a keyword and its value are two entries, as in
        // "surftol", "0.02".
        std::vector<std::string> words;
        const char* row;
    };
    // Two-row cases are one joined string, so the rows must follow each other directly. That
    // matters for trim_face_surfs_tol: its "Trim surfs to face extents" row is also printed by a
    // default run, and only the tol row after it shows that 0.1 arrived.
    const Case cases[] = {
        {{"draft"}, "| draft         | ON                 | Process ALL drafts               |\n"},
        {{"density"},
         "| Density       | ON                 | Exchange Solid Density           |\n"},
        {{"mprops"}, "| mprops        | ON                 | Print Mass Properties            |\n"},
        {{"noditto"},
         "| ditto         | OFF                | Explode Assembly Structure       |\n"},
        {{"no_read_nurbs"},
         "| Read NURBS    | OFF                | Don't read surfaces as NURBS     |\n"},
        {{"liteprep"},
         "| Prepare Solid | LITE               | Prepare solid faces/edges (Lite) |\n"},
        {{"surftol", "0.02"},
         "| surftol       | 0.02               | Tol for Blend and Offset Surfaces|\n"},
        {{"trim_face_surfs_tol", "0.1"},
         "| Surf trimming | ON                 | Trim surfs to face extents       |\n"
         "|          tol  | 0.1                | extending surf by tol            |\n"},
        {{"no_trim_face_surfs", "trim_infinite_surfs_tol", "2"},
         "| Surf trimming | OFF                | No Trim surfs to face extents    |\n"
         "|          tol  | 2                  | except infinite surface types    |\n"},
        {{"read_diags"},
         "| read_diags    | ON                 | Print read diagnostics           |\n"},
        {{"soltol", "0.5"},
         "| soltol        | 0.5                | Tolerance for Solid Facetting    |\n"},
        {{"single_ref_set", "MODEL"},
         "| single_ref_set| MODEL              | Single reference set name        |\n"},
        {{"component", "Wheel"},
         "| component     | Wheel              | Geometry from component only     |\n"},
        {{"ugdiags"},
         "| ugdiags       | ON                 | Print NX diagnostics             |\n"},
        {{"off_ditto"},
         "| off_ditto     | ON                 | Remove Assembly Structure        |\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        // A search is enough here because the other rows of the table are printed as well.
        EXPECT_NE(table(c.words).find(c.row), std::string::npos);
    }
}

// The mask file's drafting lines: all drafts, or the one named.
TEST_F(OptionTableTest, TheDraftRowsFollowTheMaskFile)
{
    // The name is built from the log's path, so the mask file lies beside the log.
    const std::string mask = log_path + ".mask";
    struct Case {
        const char* line;
        const char* row;
    };
    // With a name after DRAW the mask reader selects that single draft, blanks inside the name
    // included; without one it selects all drafts.
    const Case cases[] = {
        {"ON DRAW SHEET 1\n",
         "| draft         | SHEET 1            | Name of draft to process         |\n"},
        {"ON DRAW\n",
         "| draft         | ON                 | Process ALL drafts               |\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        quillon_test::write_file(mask, c.line);
        const std::string text = table({"mask", mask});
        EXPECT_NE(text.find(c.row), std::string::npos) << text;
        // Only the start of the row is looked for, because the path's length decides what padding
        // follows it.
        EXPECT_NE(text.find("| mask          | " + mask), std::string::npos);
    }
    // Reached even when a row is missing, as EXPECT checks do not leave the test early.
    std::remove(mask.c_str());
}

TEST_F(OptionTableTest, AnUnknownDraftingLineTypeIsShownAndBecomesSolid)
{
    const std::string text = table({"draw_line_type", "break"});
    // The row is matched up to the value column, leaving its description open.
    EXPECT_NE(text.find("| Draw Line type | Unknown            "), std::string::npos);
    // Checked after the whole run, so 0 is the value in force once the table has been printed,
    // whatever word was given.
    EXPECT_EQ(catia_write_settings.display_settings.draw_line_type, 0);
}

// The XML form with the options channel off writes nothing, but the print still turns
// exploded-view reading off while 3D views are not read.
TEST_F(OptionTableTest, NoOptionsInXmlModeWritesNothingButStillSettles)
{
    // The keyword asks for exploded views but 3D views stay unread, so the request does not
    // survive the print.
    EXPECT_EQ(table({"progress_xml", "nooptions", "read_exploded_views"}), "");
    EXPECT_EQ(addin_options.view.read_exploded_views, 0);
    EXPECT_EQ(table({"progress_xml", "nooptions", "read_views"}), "");
    // The run before left this at 0, so the 1 comes from this run: with read_views given, the
    // print leaves exploded-view reading on.
    EXPECT_EQ(addin_options.view.read_exploded_views, 1);
}

} // namespace
