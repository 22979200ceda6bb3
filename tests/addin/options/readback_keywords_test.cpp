// The keywords whose settings the NX reader takes from the read-back (draft, mprops, ditto): each
// spelling reaches the read-back's setting, never the CATIA V4 reader's, every parse starts from
// the defaults, and the option table prints what the read-back holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/option_tables.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "tests/addin/options/addin_test_support.h"
#include "tests/support/progress_capture.h"

using namespace addin_test;

namespace {

// One row of the table below. The words are the options alone, and the three numbers are what the
// read-back's globals must hold once those words are parsed.
struct Readback_Case {
    std::vector<std::string> words;
    int draft, mprops, ditto;
};

// Puts three leading words in front, so the options begin at the fourth; an empty list gives just
// those three.
Words words_of(const std::vector<std::string>& options)
{
    std::vector<std::string> words = {"hosttoX", "part.prt", "out.file"};
    words.insert(words.end(), options.begin(), options.end());
    return Words(words);
}

TEST(AddinReadbackKeywords, EachSpellingSetsTheReadBacksSettingOnly)
{
    const Readback_Case cases[] = {
        {{}, DRAFT_UNSET, 0, 1},
        {{"draft"}, DRAFT_ALL, 0, 1},
        {{"DRAFT"}, DRAFT_ALL, 0, 1},
        {{"mprops"}, DRAFT_UNSET, MPROPS_ON, 1},
        {{"MPROPS"}, DRAFT_UNSET, MPROPS_ON, 1},
        {{"mprops", "mprops_off"}, DRAFT_UNSET, 0, 1},
        {{"MPROPS", "MPROPS_OFF"}, DRAFT_UNSET, 0, 1},
        {{"noditto"}, DRAFT_UNSET, 0, 0},
        {{"NODITTO"}, DRAFT_UNSET, 0, 0},
        {{"noditto", "ditto"}, DRAFT_UNSET, 0, 1},
        {{"NODITTO", "DITTO"}, DRAFT_UNSET, 0, 1},
        {{"draft", "MPROPS", "NODITTO"}, DRAFT_ALL, MPROPS_ON, 0},
    };
    for (const Readback_Case& c : cases) {
        // A failing check then shows the row's words; the first row, which has none, gives an
        // empty trace.
        std::string trace;
        for (const std::string& w : c.words) trace += w + " ";
        SCOPED_TRACE(trace);
        // The parse before leaves its values behind only until the next parse starts.
        parse(parse_nx_to_catia5_options, {"draft", "mprops", "noditto"});
        // The parse above left draft at DRAFT_ALL, mprops at MPROPS_ON and ditto at 0, so the row
        // without words passes only if this parse puts back DRAFT_UNSET, 0 and 1.
        const Parse_Result r = parse(parse_nx_to_catia5_options, words_of(c.words));
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(draft, c.draft);
        EXPECT_EQ(mprops, c.mprops);
        EXPECT_EQ(ditto, c.ditto);
        // The CATIA V4 reader's homes keep their defaults.
        EXPECT_EQ(catia4_driver_settings.drafting_level, DRAFTING_UNSET);
        EXPECT_EQ(catia4_solid_settings.mprops, 0);
    }
}

TEST(AddinReadbackKeywords, TheOptionTablePrintsTheReadBacksValues)
{
    // The rows are searched for as whole lines, padding and newline included, so a change of
    // column width or wording in the table fails here too.
    const std::string draft_row =
        "| draft         | ON                 | Process ALL drafts               |\n";
    const std::string mprops_row =
        "| mprops        | ON                 | Print Mass Properties            |\n";
    const std::string ditto_on =
        "| ditto         | ON                 | Read Assembly Structure          |\n";
    const std::string ditto_off =
        "| ditto         | OFF                | Explode Assembly Structure       |\n";
    quillon_test::Progress_Capture capture;
    // Prints the table afresh and returns the text. The checks for absent rows after the second
    // parse need a call to return its own output, without the earlier table.
    auto table = [&] { return capture.written([] { print_nx_to_catia5_options(""); }); };

    parse(parse_nx_to_catia5_options, {"DRAFT", "MPROPS", "NODITTO"});
    std::string text = table();
    EXPECT_NE(text.find(draft_row), std::string::npos) << text;
    EXPECT_NE(text.find(mprops_row), std::string::npos) << text;
    EXPECT_NE(text.find(ditto_off), std::string::npos) << text;
    // Finding the OFF row does not rule out an ON row printed beside it, so its absence is checked
    // as well.
    EXPECT_EQ(text.find(ditto_on), std::string::npos) << text;

    // The second parse names neither draft nor ditto: the draft row must vanish and ditto must be
    // back at its default, ON.
    parse(parse_nx_to_catia5_options, {"mprops", "mprops_off"});
    text = table();
    EXPECT_EQ(text.find(draft_row), std::string::npos) << text;
    EXPECT_EQ(text.find(mprops_row), std::string::npos) << text;
    EXPECT_NE(text.find(ditto_on), std::string::npos) << text;
}

} // namespace
