// The frame of the four option sets and the shared run, progress and unit
// keywords.
#include <gtest/gtest.h>

#include <string>

#include "addin/options/addin_settings.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "geometry/face_prep/facet_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "store_ops/reports/entity_colour.h"
#include "tests/addin/options/addin_test_support.h"

using namespace addin_test;

namespace {

// Checks what the four option parsers share: the refusal of short command lines, the return to
// defaults, and the keywords for runs, progress, units, tolerances and names. Most tests are
// tables whose rows are parsed one by one, after which the captured output, the return value or
// the global settings are compared. The globals outlive a test, so the tests depend on each
// accepted parse resetting them, and a few put a value back by hand. Words holds a whole command
// line including its leading words, while the braced form gives the option words alone.
struct Usage_Case {
    const char* name;
    Parser parser;
    const char* usage;
};

// The neutral-file parser is not in this table because it returns 10 instead of 1 and prints its
// usage through a channel that can be switched off. It has its own test below.
const Usage_Case usage_cases[] = {
    {"cadds", parse_nx_to_cadds_options, "  Usage - hosttocadds UG-FILE 4x-partname \n"},
    {"catia5", parse_nx_to_catia5_options, "  Usage - hosttov5 UG-FILE CATIA5-FILE\n"},
    {"pdf3d", parse_nx_to_3dpdf_options,
     "  Usage - hosttopdf NX-FILE 3dpdf_file_name [publish <MODE>] \n"},
};

TEST(AddinOptionFrame, TooFewWordsPrintTheUsageAndChangeNothing)
{
    for (const Usage_Case& c : usage_cases) {
        SCOPED_TRACE(c.name);
        // The path and the factor 7 are marks that differ from the defaults. If the parser reset
        // its settings before counting the words, both would be gone after the call.
        std::snprintf(mask_buffer(), MASK_PATH_SIZE, "kept.msk");
        units_factor = 7;
        // Two words are one short of the command, input and output that a run needs.
        const Parse_Result r = parse(c.parser, Words({"hosttoX", "part.prt"}));
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.out, c.usage);
        EXPECT_STREQ(mask_buffer(), "kept.msk");
        EXPECT_EQ(units_factor, 7);
    }
    // The refused parses leave the 7 in place, so the default factor is put back here.
    units_factor = 1;
}

TEST(AddinOptionFrame, NeutralUsageGoesThroughTheScreenChannelAfterTheEnvironment)
{
    {
        Scoped_Env screen("KW_SCREEN_PRINT", nullptr);
        const Parse_Result r = parse(parse_nx_to_gco_options, Words({"hosttoneutral", "a.prt"}));
        EXPECT_EQ(r.result, 10);
        EXPECT_EQ(r.out, "  Usage - hosttoneutral UG-FILE ZID-FILE\n");
    }
    // The environment is read before the word count is checked, so OFF silences even the usage
    // text while the return value stays 10.
    Scoped_Env screen("KW_SCREEN_PRINT", "OFF");
    const Parse_Result r = parse(parse_nx_to_gco_options, Words({"hosttoneutral", "a.prt"}));
    EXPECT_EQ(r.result, 10);
    EXPECT_EQ(r.out, "");
    // The parse above left the screen channel off in the shared log, which would silence messages
    // that later tests expect.
    reset_progress_log_switches();
}

// Every parse starts from the defaults: nothing of the one before survives.
TEST(AddinOptionFrame, SecondParseStartsFromTheDefaults)
{
    parse(parse_nx_to_cadds_options,
          {"absolute", "units", "inches", "mask", "a.msk", "noprogress", "read_pmi", "ascii"});
    // These two checks stop the test if the first parse set nothing, since the second parse would
    // then prove nothing.
    ASSERT_EQ(cadds_options.absolute, 1);
    ASSERT_EQ(units_factor, 25.4);
    const Parse_Result r = parse(parse_nx_to_cadds_options, {});
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(cadds_options.absolute, 0);
    EXPECT_EQ(units_factor, 1);
    EXPECT_STREQ(mask_buffer(), "");
    EXPECT_EQ(progress_log.header_on, 1);
    EXPECT_EQ(addin_options.view.read_pmi, PMI_READ_NONE);
    // The default is -1, which tells a line that never mentioned views from one that set them to 0
    // or 1.
    EXPECT_EQ(addin_options.view.read_views, -1);
}

// ---- shared values

struct Units_Case {
    // An initializer_list does not own its words. They live as long as the array the row was
    // written in, so use the rows in place and do not copy them out of the test.
    std::initializer_list<std::string> words;
    double factor;
    const char* out;
    int read_status;
    int quiet;
};

// Checks four results for each row, because a units value can set the factor, print an error,
// raise the read status or go on to act as a keyword.
TEST(AddinSharedKeywords, UnitsTakeAUnitWordInPlaceOrAPositiveNumber)
{
    const Units_Case cases[] = {
        // The unit word sets the factor and stays in place: 3 is then a word of its own.
        {{"units", "mm", "3"}, 1, "", 0, 0},
        {{"UNIT", "inches"}, 25.4, "", 0, 0},
        {{"units", "METRE"}, 1000, "", 0, 0},
        {{"units", "2.5"}, 2.5, "", 0, 0},
        {{"units", "inch"}, 1, "Error - Units value invalid - inch\n", 0, 0},
        // An invalid value is read as a keyword next.
        {{"units", "quiet"}, 1, "Error - Units value invalid - quiet\n", 0, 1},
        {{"units", "-4"}, 1, "Error - Units value invalid - -4\n", 0, 0},
        {{"units"}, 1, "Error - Units option specified but no value supplied\n", 1, 0},
    };
    for (const Units_Case& c : cases) {
        // The trace shows the first two words. The size is tested first because the last row has
        // one word, and reading a second would run past the list.
        SCOPED_TRACE(*c.words.begin() + " " + (c.words.size() > 1 ? *(c.words.begin() + 1) : ""));
        const Parse_Result r = parse(parse_nx_to_catia5_options, c.words);
        EXPECT_EQ(units_factor, c.factor);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(run_status.read_status, c.read_status);
        EXPECT_EQ(quiet_mode, c.quiet);
    }
}

TEST(AddinSharedKeywords, PlainValuesAreTakenWhateverTheySpell)
{
    // confirm consumes quiet as its number: below 1 counts as 1.
    parse(parse_nx_to_catia5_options, {"confirm", "quiet"});
    EXPECT_EQ(confirm_number, 1);
    EXPECT_EQ(quiet_mode, 0);
    parse(parse_nx_to_catia5_options, {"confirm", "14"});
    EXPECT_EQ(confirm_number, 14);

    // The file name summary is then also tested by the progress switches.
    parse(parse_nx_to_catia5_options, {"progress_file", "summary"});
    EXPECT_STREQ(progress_log.progress_path, "summary");
    // The word summary keeps the header on but turns off warnings and entity messages, so these
    // values show that the file name also acted as a switch.
    EXPECT_EQ(progress_log.header_on, 1);
    EXPECT_EQ(progress_log.warnings_on, 0);
    EXPECT_EQ(progress_log.read_ents_on, 0);
    // Clears the path by hand so that the name summary does not stay in the shared log after this
    // test.
    std::snprintf(progress_log.progress_path, sizeof progress_log.progress_path, "%s", "");
}

TEST(AddinSharedKeywords, EntityColourNeedsThreeWords)
{
    Parse_Result r = parse(parse_nx_to_catia5_options, {"entity_colour", "10", "20"});
    EXPECT_EQ(r.out, "ENTITY_COLOUR command line argument specified requires 3 integer args "
                     "[0-255] - ignored");
    // With two numbers the request is dropped as a whole: red keeps its -1 and does not become 10.
    EXPECT_EQ(entity_colour_request.red, -1);

    r = parse(parse_nx_to_catia5_options, {"entity_color", "10", "20", "30", "quiet"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(entity_colour_request.red, 10);
    EXPECT_EQ(entity_colour_request.green, 20);
    EXPECT_EQ(entity_colour_request.blue, 30);
    // The option takes exactly three words, so quiet after the 30 is still read as a keyword.
    EXPECT_EQ(quiet_mode, 1);
}

struct Spelling_Case {
    const char* word;
    int* setting;
    int expected;
};

// Parses each word alone. For a spelling that does not count, the expected value is the default:
// OVERWRITE gives 1, while Overwrite is ignored and leaves 0.
TEST(AddinSharedKeywords, SpellingsThatCountAndThatDoNot)
{
    // Case rules differ by keyword. Read_Views_On counts in mixed case, UGDIAGS counts but UgDiags
    // does not, and interACTIVE counts where interactive does not. The order_domain and map_fig
    // rows match on the start of the word, so their endings are free.
    const Spelling_Case cases[] = {
        {"ALT_MESSAGES_OFF", &addin_options.run.alt_messages, 0},
        {"alt_messages_off", &addin_options.run.alt_messages, 0},
        {"Alt_Messages_Off", &addin_options.run.alt_messages, 1},
        {"progress_bar_rd", &progress_log.monitor_marker, MONITOR_MARKER_READ_ONLY},
        {"PROGRESS_BAR_RD", &progress_log.monitor_marker, MONITOR_MARKER_NONE},
        {"PROGRESS_BAR", &progress_log.monitor_marker, MONITOR_MARKER_READ_THEN_WRITE},
        {"print_mask_layer", &addin_options.run.print_mask, PRINT_MASK_LAYERS},
        {"PRINT_MASKS", &addin_options.run.print_mask, PRINT_MASK_TABLE},
        {"interACTIVE", &addin_options.run.run_mode, RUN_MODE_INTERACTIVE},
        {"interactive", &addin_options.run.run_mode, RUN_MODE_BATCH},
        {"INTERNAL", &addin_options.run.internal_mode, 1},
        {"Read_Views_On", &addin_options.view.read_views, 1},
        {"UGDIAGS", &face_split_diags, 1},
        {"UgDiags", &face_split_diags, 0},
        {"Dev_Debug", &addin_options.run.print_routine, 1},
        {"PRINT_ROUTINE", &addin_options.run.print_routine, 0},
        {"uncontained", &addin_options.assembly.concat_assy, 0},
        {"NO_OVERWRITE", &addin_options.assembly.delete_parts, 0},
        {"OVERWRITE", &addin_options.assembly.delete_parts, 1},
        {"Overwrite", &addin_options.assembly.delete_parts, 0},
        {"use_body_color_on", &addin_options.assembly.instance_colour, BODY_COLOURS},
        {"remove_features_orig", &addin_options.body.remove_features, REMOVE_FEATURES_ORIG},
        {"REMOVE_FEATURES", &addin_options.body.remove_features, 0},
        {"TAG_ALL_holes", &addin_options.body.hole_tagging, HOLE_TAGS_ALL},
        {"order_domain_anything", &addin_options.body.order_domain, 1},
        {"map_fig_x", &addin_options.view.map_fig, 1},
    };
    for (const Spelling_Case& c : cases) {
        SCOPED_TRACE(c.word);
        parse(parse_nx_to_catia5_options, {c.word});
        EXPECT_EQ(*c.setting, c.expected);
    }
}

// The messages of missing values, and the read status some of them set.
struct Missing_Case {
    const char* word;
    const char* out;
    // Not every missing value raises the status: scale without a number sets 1, soltol without one
    // leaves 0.
    int read_status;
};

TEST(AddinSharedKeywords, MissingValuesPrintTheirMessageAndGoOn)
{
    const Missing_Case cases[] = {
        {"mask", "MASK option specified with no file defined\n", 0},
        {"progress_file", "Error - 'progress_file' option specified but no filename supplied\n", 1},
        {"append_progress_file",
         "Error - 'append_progress_file' option specified but no filename supplied\n", 1},
        {"env_file", "Error - 'env_file' option specified but no filename supplied\n", 1},
        {"scale", "Error - Scale option specified but no value supplied\n", 1},
        {"from", "Error - FROM option specified but no value supplied\n", 1},
        {"TO", "Error - TO option specified but no value supplied\n", 1},
        {"base_layer", "Error - base_layer option specified but no value supplied\n", 1},
        {"search_path", "  No search path given\n", 0},
        {"alt_messages_dir", "ALT_MESSAGES_DIR argument specified with no name - ignored\n", 0},
        {"map_font_stroked", "  No 'map_font_stroked' filename given\n", 0},
        {"surf_check_tol", "Error - surf_check_tol option specified but no value supplied\n", 1},
        {"component", "COMPONENT command line argument specified with no name - ignored", 0},
        {"SUBASSY", "SUBASSY command line argument specified with no name - ignored", 0},
        {"port_no", "PORT_NO command line argument specified with no value - ignored\n", 0},
        {"ref_sets", "REF_SETS command line argument specified with no names - ignored\n", 0},
        {"xsec_org_adjust",
         "XSEC origin adjust command line argument specified with no value - ignored\n", 0},
        {"pmi_assoc_limit", "pmi_assoc_limit arg specified with no value - default = 500 assumed\n",
         0},
        {"single_ref_set",
         "Error - Single reference set option specified but no ref set supplied\n", 0},
        {"surftol", "Error - surftol option specified but no value supplied\n", 1},
        {"trim_infinite_surfs_tol",
         "Error - trim_infinite_surfs_tol option specified but no value supplied\n", 0},
        {"soltol", "SOLTOL option specified with no tolerance value\n", 0},
        {"Trim_Face_Surfs_Tol",
         "Warning - Trim_Face_Surfs_Tol option specified but no value supplied, default 0.000000 "
         "assumed\n",
         0},
        {"CURVE_TOL", "EDGETOL option specified with no tolerance value\n", 0},
    };
    // The word stands last on the line, so no value can follow it. The parser must print its
    // message and still return 0 without reading past the end.
    for (const Missing_Case& c : cases) {
        SCOPED_TRACE(c.word);
        const Parse_Result r = parse(parse_nx_to_catia5_options, {c.word});
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(run_status.read_status, c.read_status);
    }
}

struct Invalid_Case {
    std::initializer_list<std::string> words;
    const char* out;
};

// A value that is present but invalid prints an error and leaves the read status at 0. Compare
// scale with nothing after it, which sets the status to 1.
TEST(AddinSharedKeywords, InvalidCheckedValuesStayInPlace)
{
    const Invalid_Case cases[] = {
        {{"scale", "0"}, "Error - Scale value invalid - 0\n"},
        {{"from", "-2"}, "Error - FROM parameter invalid - -2\n"},
        {{"to", "abc"}, "Error - TO parameter invalid - abc\n"},
        {{"base_layer", "-1"}, "Error - base_layer invalid - -1\n"},
        {{"surf_tol", "x"}, "Error - surf_tol value invalid - x\n"},
        {{"trim_face_surfs_tol", "0"},
         "Error - trim_face_surfs_tol value invalid - 0, default 0.000000 assumed\n"},
        {{"trim_infinite_surfs_tol", "-1"},
         "Error - trim_infinite_surfs_tol value invalid - -1, infinite surface trimming "
         "switched OFF\n"},
        {{"soltol", "0"}, "Invalid SOLTOL supplied\n"},
        {{"edge_tol", "-3"}, "Invalid EDGE_TOL supplied\n"},
    };
    // The messages repeat the rejected text as it was typed, so -1 and abc appear in the expected
    // output.
    for (const Invalid_Case& c : cases) {
        SCOPED_TRACE(*c.words.begin());
        const Parse_Result r = parse(parse_nx_to_catia5_options, c.words);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(run_status.read_status, 0);
    }
    EXPECT_EQ(infinite_surf_trim_tol, 0); // the last parse's default
    parse(parse_nx_to_catia5_options, {"trim_infinite_surfs_tol", "-1"});
    // The rejected value leaves -1 and not the default 0, in line with the message that infinite
    // surface trimming is switched off.
    EXPECT_EQ(infinite_surf_trim_tol, -1);
}

// Fixed fields are never written past: paths are taken whole or refused, the
// equipment identifier is cut.
TEST(AddinSharedKeywords, FixedFieldsKeepPathsWholeAndCutTheIdentifier)
{
    // Longer than each of the three path fields, so one line exercises all the refusals. A refused
    // path leaves its field empty, not filled with a shortened name.
    const std::string long_path(40000, 'p');
    Parse_Result r = parse(parse_nx_to_catia5_options,
                           {"mask", long_path, "env_file", long_path, "progress_file", long_path});
    EXPECT_STREQ(mask_buffer(), "");
    EXPECT_STREQ(addin_options.run.env_file, "");
    EXPECT_STREQ(progress_log.progress_path, "");
    // The messages come in the order of the words, which shows that parsing goes on after a
    // refusal.
    EXPECT_EQ(r.out, "Error - mask file name too long - ignored\n"
                     "Error - env_file name too long - ignored\n"
                     "Error - progress file name too long - ignored\n");
    EXPECT_EQ(run_status.read_status, 1);

    // The longest path that fits, since one place of the buffer is kept for the closing zero. One
    // character more would not fit.
    const std::string fits(MASK_PATH_SIZE - 1, 'm');
    parse(parse_nx_to_catia5_options, {"mask", fits});
    EXPECT_EQ(std::string(mask_buffer()), fits);

    const std::string part(300, 'q');
    // Here equip_id takes its text from the part path, word 1 of the line, so the whole command
    // line is written out with a part name of 300 letters.
    parse(parse_nx_to_catia5_options, Words({"hosttov5", part, "out", "equip_id"}));
    EXPECT_EQ(std::string(addin_options.run.equip_id), std::string(EQUIP_ID_SIZE - 1, 'q'));
}

} // namespace

// The stroked font map has one home, the stroking layer's path: the option writes it there and
// the next parse clears it.
TEST(AddinOptionFrame, StrokedFontMapReachesTheStrokingLayer)
{
    parse(parse_nx_to_cadds_options,
          Words({"hosttocadds", "a.prt", "b", "map_font_stroked", "f.map"}));
    // Stops here on a null path, so the comparison of the text is made only when there is one.
    ASSERT_NE(stroke_fonts.map_path, nullptr);
    EXPECT_STREQ(stroke_fonts.map_path, "f.map");
    parse(parse_nx_to_cadds_options, Words({"hosttocadds", "a.prt", "b"}));
    // Without the option the path is a null pointer and not an empty string, so code that reads it
    // has to test for null.
    EXPECT_EQ(stroke_fonts.map_path, nullptr);
}
