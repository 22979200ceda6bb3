// v4tohost's command line: each keyword reaching the setting its reader or writer reads, the
// three passes of a turn, the value rules and the parser's messages.
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "store_ops/reports/entity_colour.h"
#include "tests/programs/v4tohost/host_test_support.h"

namespace {

// References to the globals rather than copies, so a row sees what the latest parse left there;
// const keeps a test from changing a setting by accident.
const Nx_Write_Settings& w = nx_write_settings;
const Catia4_Driver_Settings& d = catia4_driver_settings;

// One command line and the one number it must produce. The setting is a callable and not a value,
// because the table is built before the test has parsed anything; it is called after the parse of
// its own row.
struct Reach_Case {
    std::vector<std::string> words;
    std::function<double()> setting;
    // Integers, switches, enumerators and tolerances are all compared as double, so one table
    // serves them all. Settings that hold text are checked in the tests further down.
    double expected;
};

// The lambda can do without a capture because the names it reads are not local variables. A row
// may fold two settings into one number: pdegen * 10 + pdegen_tolerance gives 9 for a switch of 1
// and a tolerance of -1, and plane_create * 10 + plane_create_tolerance * 1e6 gives 11 for a
// switch of 1 and a tolerance of 0.000001.
#define AT(expr) [] { return static_cast<double>(expr); }

// One row per keyword (or value rule): the words, where the setting lives, its value after.
const Reach_Case reach_cases[] = {
    {{"confirm", "mask", "a.msk"}, AT(confirm_number), 1},
    {{"confirm", "7"}, AT(confirm_number), 7},
    {{"units", "inches"}, AT(units_factor), 25.4},
    {{"units", "2.5", "heal"}, AT(units_factor), 2.5},
    {{"units", "2.5", "heal"}, AT(heal), 1},               // the next turn starts after the value
    {{"units", "mm", "heal"}, AT(units_factor + heal), 2}, // a unit word is not taken
    {{"units", "-3"}, AT(units_factor), 1},
    {{"from", "-1"}, AT(w.from_gco_id), -1},
    {{"from", "12abc"}, AT(w.from_gco_id), 12},
    {{"to", "abc"}, AT(w.to_gco_id), 0},
    {{"max_nerr", "7"}, AT(w.max_nerr), 7},
    {{"max_nerr"}, AT(w.max_nerr), 50},
    {{"overwrite"}, AT(w.delete_parts), 1},
    {{"delete_parts", "no_overwrite"}, AT(w.delete_parts), 0},
    {{"scale", "250"}, AT(scale_factor), 250},
    {{"model", "0"}, AT(catia_model_number), 1},
    {{"model", "3"}, AT(catia_model_number), 3},
    {{"Mask", "a.msk"}, AT(confirm_number), 0},
    {{"PROGRESS_BAR_RD"}, AT(progress_log.monitor_marker), 0},
    {{"progress_bar_rd"}, AT(progress_log.monitor_marker), 11},
    {{"assocxyz"}, AT(w.non_assoc), NX_NON_ASSOC},
    {{"assoc"}, AT(w.non_assoc), 0},
    {{"assoc", "non_assoc"}, AT(w.non_assoc), 25497},
    {{"pt_assoc"}, AT(w.pt_assoc), 1},
    {{"concat_assy_all"}, AT(w.concat_assy), 0},
    {{"contained"}, AT(w.concat_assy), 1},
    {{"smartx"}, AT(d.smart), 0},
    {{"smart_sketch"}, AT(d.smart + w.smart_sketch), 2},
    {{"draft"}, AT(d.drafting_level), 2},
    {{"subassy", "TOP"}, AT(d.component_mode), COMPONENT_SUBASSY},
    {{"struct_read"}, AT(d.struct_read), 1},
    {{"no_ent_messages"}, AT(d.entity_messages + progress_log.read_ents_on), 0},
    {{"off_ditto"}, AT(d.ditto_structure + 10 * host_options.remove_assembly), 10},
    {{"mprops"}, AT(mprops), MPROPS_ON},
    {{"mprops_tol", "0.5"}, AT(host_options.mprops_tol), 0.5},
    {{"density"}, AT(density), 1},
    {{"qex"}, AT(w.qex), 1},
    {{"pmi_attr"}, AT(w.pmi_attr), 1},
    {{"tess_output"}, AT(w.tess_output), 1},
    {{"mvs"}, AT(mainframe_model), 1},
    {{"cnodes"}, AT(d.node_mode), 51095},
    {{"ppoints"}, AT(d.node_mode), 61095},
    {{"cvm", "layer"}, AT(d.colour_mode), CVM_LAYER},
    {{"cvm", "3"}, AT(d.colour_mode), 3},
    {{"cvm", "7"}, AT(d.colour_mode), 0},
    {{"cvm", "LAYERS"}, AT(d.colour_mode), 0},
    {{"pdegen", "1.5"}, AT(d.pdegen * 10 + d.pdegen_tolerance), 9},
    {{"pdegen", "0.5"}, AT(d.pdegen_tolerance), 0.5},
    {{"dim_draw_realm"}, AT(catia4_drafting_settings.dim_realm), 0},
    {{"heal_degen_surf", "0.3"}, AT(catia4_solid_settings.heal_degen_tolerance), 0.3},
    {{"solid_colours"}, AT(catia4_solid_settings.face_colours), 0},
    {{"csg_entity", "0"}, AT(csg_entity), 0},
    {{"noshow"}, AT(noshow_option), 1},
    {{"psver", "12"}, AT(w.ps_version), 120},
    {{"psver", "120"}, AT(w.ps_version), 120},
    {{"psver", "12.7"}, AT(w.ps_version), 120},
    {{"psver", "6"}, AT(w.ps_version), 0},
    {{"sew_increm", "1"}, AT(sew_increm), 0},
    {{"sew_increm", "5"}, AT(sew_increm), 5},
    {{"sew_increm"}, AT(sew_increm), -1},
    {{"pstolmodel"}, AT(pstolmodel), 1},
    {{"pstolmodel", "4"}, AT(pstolmodel), 4},
    {{"nopstolmodel"}, AT(pstolmodel), 0},
    {{"heal"}, AT(heal * 10 + heal_tolerance), 9},
    {{"heal", "0.01", "split_brep"}, AT(heal_tolerance + split_brep), 1.01},
    {{"pssew", "0.2"}, AT(pssew_tolerance), 0.2},
    {{"nosew"}, AT(pssew), 0},
    {{"isolate_face", "abc"}, AT(isolate_face), 0},
    {{"isolate_face", "12"}, AT(isolate_face), 12},
    {{"isolate_face"}, AT(isolate_face), -1},
    {{"face_edge_tol", "0.001"}, AT(face_edge_tol), 0.001},
    {{"nomergen"}, AT(mergen), 0},
    {{"no_fsol_fix"}, AT(w.fsol_fix), 0},
    {{"no_ps_fixup"}, AT(w.ps_fixup), 0},
    {{"simplify", "0.2"}, AT(w.simplify_tolerance), 0.2},
    {{"csg_prep"}, AT(w.csg_prep * 10 + w.csg_prep_tolerance), 9},
    {{"create_wire"}, AT(w.create_wire), NX_CREATE_WIRE_ON},
    {{"simplify_solids", "0.5"}, AT(host_options.simplify_edge_tol), 0.05},
    {{"simplify_solids", "0.5"}, AT(host_options.simplify_face_tol), 0.5},
    {{"simplify_solids", "10"}, AT(host_options.simplify_face_tol), -1},
    {{"scale_datum_plane_face", "0", "7"}, AT(host_options.datum_face_size), 5},
    {{"scale_datum_plane_face", "8", "2.5"}, AT(host_options.datum_min_edge), 2.5},
    {{"tag_HOLES"}, AT(host_options.hole_tagging), HOLE_TAGS},
    {{"surf_check_tol", "0.25"}, AT(host_options.surf_check_tol), 0.25},
    {{"Poly_Sol_Off"}, AT(w.poly_sol), 0},
    {{"plane_create", "0.001"}, AT(w.plane_create_tolerance), 0.001},
    {{"plane_create", "-1"}, AT(w.plane_create * 10 + w.plane_create_tolerance * 1e6), 11},
    {{"no_plane_create"}, AT(w.plane_create), 0},
    {{"heal_nx", "0.02", "keep_all_bodies"}, AT(w.heal_nx_tolerance + w.keep_all_bodies), 1.02},
    {{"no_set_instance_colours"}, AT(w.set_instance_colours), 0},
    {{"write_attrs_all"}, AT(w.write_attrs), NX_WRITE_ATTRS_ALL},
    {{"cmm_port_id", "4"}, AT(w.cmm_port_id), 4},
    {{"CMM_Port_Id", "4"}, AT(w.cmm_port_id), 0}, // the cmm keywords compare exactly
    {{"soltol", "0.3"}, AT(surf_facet_tol + readback_facet_tol), 0.6},
    {{"soltol", "-2"}, AT(surf_facet_tol), -1},
    {{"edge_tol", "0.1"}, AT(edge_facet_tol), 0.1},
    {{"noforce"}, AT(force_continuity), 0},
    {{"soldiag"}, AT(solid_diags), 1},
    {{"create_composite_curve_from_group"}, AT(w.composite_curves_from_groups), 1},
    {{"debug_level", "0"}, AT(debug_level + progress_log.debug_on), 11},
    {{"quiet"}, AT(quiet_mode), 1},
};

#undef AT

// Labels a failed row with its command line, since the failing line number is the same for the
// whole table. Inside the loop, w is a word and hides the settings alias of that name.
std::string words_text(const std::vector<std::string>& words)
{
    std::string t;
    for (const std::string& w : words) t += w + " ";
    return t;
}

} // namespace

// Parses the words of a row, then reads the setting back from the global where the row says it
// lives. A keyword stored in the wrong structure therefore fails here even if the parser accepts
// it without a message.
TEST_F(HostTest, EachKeywordReachesTheSettingItsReaderReads)
{
    for (const Reach_Case& c : reach_cases) {
        // The rows rely on each parse starting from the defaults: max_nerr without a value expects
        // 50 straight after the row that set it to 7. A parse that fails ends the test, while a
        // wrong value only reports its row and goes on.
        ASSERT_EQ(parse(c.words), 0);
        // The small margin absorbs rounding in rows that calculate, such as 1 + 0.02 or two
        // tolerances of 0.3 added up. For whole numbers it still amounts to an exact comparison.
        EXPECT_NEAR(c.setting(), c.expected, 1e-12) << words_text(c.words);
    }
}

// Two words are the program and the input file, with no output name. The parser is called directly
// here, because the fixture's parse supplies a full command line.
TEST_F(HostTest, TooFewWordsPrintTheUsageAndTouchNothing)
{
    // Puts a value other than the default of 1 in place, so that the last check can tell untouched
    // from reset.
    ASSERT_EQ(parse({"units", "inches"}), 0);
    // The words are arrays because the argument list holds pointers to non-const char, which a
    // string literal cannot supply.
    char prog[] = "v4tohost", in[] = "a.model";
    char* words[] = {prog, in};
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse_catia_to_nx_options(2, words, mask_name), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  Usage - v4tohost CATIA_FILE NX_file_name \n");
    // Still the factor of the earlier parse. If the parser reset its settings before counting the
    // words, this would be back at 1.
    EXPECT_EQ(units_factor, 25.4);
}

// The word after progress_file is stored as the path and is also tested as a keyword. A progress
// file called "summary" therefore turns the info channel off as well and leaves the header channel
// on.
TEST_F(HostTest, ProgressFileNamesTheFileAndTheSameWordSelectsTheSummaryChannels)
{
    ASSERT_EQ(parse({"progress_file", "summary"}), 0);
    EXPECT_STREQ(progress_log.progress_path, "summary");
    EXPECT_EQ(progress_log.info_on, 0);
    EXPECT_EQ(progress_log.header_on, 1);
}

// The whole screen text is compared, so a missing line end or an extra message fails too. A bad
// value and a missing one can differ in status: units -3 only prints, while units with nothing
// after it also sets read_status to 1. A missing seed file counts against write_status instead.
TEST_F(HostTest, ValueMessagesAndTheStatusTheySet)
{
    struct Case {
        std::vector<std::string> words;
        std::string screen;
        int read_status, write_status;
    };
    // One character over the limit of 30. The parentheses matter: with braces, the string would be
    // built from a list of two characters.
    const std::string long_set(31, 'R');
    const Case cases[] = {
        {{"units", "-3"}, "Error - Units value invalid - -3\n", 0, 0},
        {{"units"}, "Error - Units option specified but no value supplied\n", 1, 0},
        {{"from", "-1"}, "Error - FROM parameter invalid - -1\n", 0, 0},
        {{"components"}, "COMPONENTS command line argument specified with no name - ignored", 0, 0},
        {{"seed"}, "Error - Seed part file option specified but no file supplied\n", 0, 1},
        {{"seed_assy"}, "Error - Seed assembly file option specified but no file supplied\n", 0, 1},
        {{"assy_ref_set", long_set},
         "Error - Assembly reference set name more than 30 characters\n",
         0,
         0},
        {{"tfont_file"}, "Error - Text font mapping option specified but no file supplied\n", 1, 0},
        {{"soltol", "-2"}, "Invalid SOLTOL supplied\n", 0, 0},
        {{"soltol"}, "SOLTOL option specified with no tolerance value\n", 0, 0},
        {{"psver", "6"}, " INVALID Parasolid version supplied - ignored", 0, 0},
        {{"psver", "991"}, " INVALID Parasolid version supplied - ignored", 0, 0},
        {{"pstolmin", "-1"}, "pstolmin value not defined\n", 0, 0},
        {{"base_layer", "-2"}, "Error - base_layer invalid - -2\n", 0, 0},
    };
    for (const Case& c : cases) {
        // The parse returns 0 even for rows that set a status to 1. Value errors are reported
        // through run_status, and the return value of 1 is seen only for too few words.
        ASSERT_EQ(parse(c.words), 0);
        EXPECT_EQ(screen, c.screen) << words_text(c.words);
        EXPECT_EQ(run_status.read_status, c.read_status) << words_text(c.words);
        EXPECT_EQ(run_status.write_status, c.write_status) << words_text(c.words);
    }
}

// Follows a refused or accepted value with another keyword and checks that the keyword still
// works. The exact number of words taken is checked further down, one pass at a time.
TEST_F(HostTest, TakenWordsStartNoTurnAndUntakenOnesDo)
{
    // The 31-character name is taken, not kept: the word after it is a keyword again.
    ASSERT_EQ(parse({"assy_ref_set", std::string(31, 'R'), "qex"}), 0);
    EXPECT_EQ(w.assy_ref_set, "");
    EXPECT_EQ(w.qex, 1);
    ASSERT_EQ(parse({"assy_ref_set", std::string(30, 'R')}), 0);
    // Exactly 30 characters is still allowed, so the limit is inclusive.
    EXPECT_EQ(w.assy_ref_set, std::string(30, 'R'));
    // psver takes an invalid number all the same; cvm leaves a small one for the next turn.
    ASSERT_EQ(parse({"psver", "6", "mvs"}), 0);
    // Version 6 is refused with a message, yet the parse carries on and mvs still has its effect.
    EXPECT_EQ(mainframe_model, 1);
    ASSERT_EQ(parse({"heal_nx", "0.02", "seed", "x"}), 0);
    // heal_nx takes 0.02 as its tolerance, then seed gets a turn of its own and takes "x".
    EXPECT_EQ(w.heal_nx_tolerance, 0.02);
    EXPECT_EQ(w.seed_part, "x");
    // equip_id takes the whole of word 1 and no value.
    const std::string input(300, 'e');
    // The second argument of parse replaces the input file name, which is word 1 of the command
    // line. The result must be that name at its full 300 characters and not the "x" behind the
    // keyword.
    ASSERT_EQ(parse({"equip_id", "x"}, input.c_str()), 0);
    EXPECT_EQ(w.equip_id, input);
}

// Covers both kinds of storage. A string setting keeps a name of any length tried here, while a
// name too long for a fixed array is refused as a whole, because a cut path would name a different
// file.
TEST_F(HostTest, LongNamesAreKeptWholeOrRefusedNeverCut)
{
    const std::string font(400, 'f');
    ASSERT_EQ(parse({"tfont_file", font}), 0);
    EXPECT_EQ(w.tfont_file, font);
    EXPECT_EQ(w.tfont_mode, NX_TFONT_KEYWORD);
    // Ten characters more than the array holds, so the path must stay empty and read_status must
    // become 1.
    const std::string progress(PROGRESS_PATH_SIZE + 10, 'p');
    ASSERT_EQ(parse({"progress_file", progress}), 0);
    EXPECT_STREQ(progress_log.progress_path, "");
    EXPECT_EQ(run_status.read_status, 1);
    // The environment file is only shown: kept whole past the progress file's room.
    const std::string env(40000, 'e');
    ASSERT_EQ(parse({"env_file", env, "qex"}), 0);
    EXPECT_EQ(host_options.env_file, env);
    EXPECT_EQ(w.qex, 1);
}

// Checks the order of precedence: the environment sets the channels first and a keyword then has
// the last word. KW_PROGRESS_MESSAGE_INFO also wins over the general KW_PROGRESS, so NONE together
// with INFO=ON ends with info at 1.
TEST_F(HostTest, EnvironmentIsReadOnceAndKeywordsOverrideIt)
{
    struct Case {
        // Name and value of each variable to set. A row needs at least one, because the failure
        // text reads the first entry.
        std::vector<std::pair<const char*, const char*>> env;
        std::vector<std::string> words;
        int info, debug;
    };
    // Upper and lower case matter in the values: "ON" raises debug to 1, "on" leaves it at 0. The
    // rows with the nodebug and info keywords show a variable being overruled in either direction.
    const Case cases[] = {
        {{{"KW_PROGRESS", "SUMMARY"}, {"KW_PROGRESS_MESSAGE_INFO", "ON"}}, {}, 1, 0},
        {{{"KW_PROGRESS", "summary"}}, {}, 1, 0},
        {{{"KW_PROGRESS_MESSAGE_DEBUG", "on"}}, {}, 1, 0},
        {{{"KW_PROGRESS_MESSAGE_DEBUG", "ON"}}, {}, 1, 1},
        {{{"KW_PROGRESS_MESSAGE_DEBUG", "ON"}}, {"nodebug"}, 1, 0},
        {{{"KW_PROGRESS", "NONE"}}, {}, 0, 0},
        {{{"KW_PROGRESS", "NONE"}, {"KW_PROGRESS_MESSAGE_INFO", "ON"}}, {}, 1, 0},
        {{{"KW_PROGRESS", "FULL"}, {"KW_PROGRESS_MESSAGE_DEBUG", "ON"}}, {}, 1, 1},
        {{{"KW_PROGRESS", "FULL"}}, {}, 1, 0}, // debug keeps its state
        {{{"KW_PROGRESS_MESSAGE_INFO", "OFF"}}, {"info"}, 1, 0},
        {{{"KW_PROGRESS_MESSAGE_INFO", "OFF"}}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        // The final 1 makes setenv replace a value that the shell running the tests may already
        // have set.
        for (const auto& [name, value] : c.env) setenv(name, value, 1);
        ASSERT_EQ(parse(c.words), 0);
        // The variables go away as soon as the parse is done, otherwise they would carry over into
        // the next row. The checks below read only what the parse stored.
        for (const auto& [name, value] : c.env) unsetenv(name);
        EXPECT_EQ(progress_log.info_on, c.info) << c.env[0].first << "=" << c.env[0].second;
        EXPECT_EQ(progress_log.debug_on, c.debug) << c.env[0].first << "=" << c.env[0].second;
    }
    // The variable stays set across both parses, so the second one proves that the keyword beats
    // it; the mode records which of the two supplied the file.
    setenv("KW_TFONT_FILE", "env.map", 1);
    ASSERT_EQ(parse({}), 0);
    EXPECT_EQ(w.tfont_mode, NX_TFONT_ENVIRONMENT);
    ASSERT_EQ(parse({"tfont_file", "fonts.map"}), 0);
    unsetenv("KW_TFONT_FILE");
    EXPECT_EQ(w.tfont_mode, NX_TFONT_KEYWORD);
    EXPECT_EQ(w.tfont_file, "fonts.map");
}

// The note must not appear on the screen during the parse. It is held until the log is open and
// print_pending_option_notes writes it there, so the calls have to come in this order.
TEST_F(HostTest, SecondPassNotesWaitForTheProgressFile)
{
    ASSERT_EQ(parse({"model"}), 0);
    EXPECT_EQ(screen, "");
    open_log();
    print_pending_option_notes();
    EXPECT_EQ(log_text(),
              "  MODEL option specified with no model number\n  Default model 1 assumed\n");
    EXPECT_EQ(catia_model_number, 1);
}

// The same wait for every row: the screen stays empty and the log holds exactly the note of that
// keyword. READ_TAG and GVP_OUTFILE are in capitals to show that these keywords are found in
// either case.
TEST_F(HostTest, EverySecondPassKeywordMissingItsValueLeavesItsNote)
{
    struct Case {
        std::vector<std::string> words;
        std::string notes;
    };
    const Case cases[] = {
        {{"debug_level"},
         "  DEBUG_LEVEL option specified with no number\n  Default level 10 assumed\n"},
        {{"cvm"}, "  CVM option specified with no argument\n  Default level 0 - assumed\n"},
        {{"read_set"}, "  No set name given\n"},
        {{"READ_TAG"}, "  No tag name given\n"},
        {{"surf_check_file"}, "  No surf check file given\n"},
        {{"catia_fonts"}, "  No font file given\n"},
        {{"gvp_repfile"}, "  No gvp report file given\n"},
        {{"GVP_OUTFILE"}, "  No output model file given\n"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(parse(c.words), 0);
        EXPECT_EQ(screen, "") << c.words[0];
        open_log();
        print_pending_option_notes();
        EXPECT_EQ(log_text(), c.notes) << c.words[0];
        // Clears the log away so that the next row does not start with the notes of this one.
        remove_log();
    }
    // The level becomes 10 unless an earlier debug_level set another one.
    ASSERT_EQ(parse({"debug_level"}), 0);
    EXPECT_EQ(debug_level, 10);
    ASSERT_EQ(parse({"debug_level", "4", "debug_level"}), 0);
    // The first debug_level takes 4. The second has no value, and its fallback of 10 must not
    // replace the 4.
    EXPECT_EQ(debug_level, 4);
    ASSERT_EQ(parse({"read_set"}), 0);
    // Without a name the default state stays at 1. A named set turns it to 0, as the read_set
    // check further down shows.
    EXPECT_EQ(set_mask_list.default_state, 1);
}

namespace {

enum Pass_Kind { FIRST, SECOND, THIRD };

// Runs one pass on "v4tohost in out" and the words; the words the pass took.
int taken_by(Pass_Kind pass, std::vector<std::string> words)
{
    // Three words come before the options, as on a real command line. The same 3 is the cursor's
    // starting position and is subtracted again at the end.
    std::vector<std::string> all = {"v4tohost", "in.model", "out.prt"};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // The pointers are collected only after the last insertion, because a growing vector may move
    // its strings and leave earlier pointers dangling. The vector must also outlive the cursor.
    for (std::string& w : all) argv.push_back(w.data());
    // A local buffer that hides the fixture's mask_name, so a mask case leaves the fixture's name
    // alone. The host_options passed beside it are the shared global ones.
    char mask_name[MASK_NAME_SIZE] = "";
    Option_Cursor c{static_cast<int>(argv.size()), argv.data(), 3, mask_name, &host_options};
    // Captured only to keep the messages out of the test output; the text itself is checked
    // elsewhere.
    testing::internal::CaptureStdout();
    if (pass == FIRST) apply_first_pass(c);
    if (pass == SECOND) apply_second_pass(c);
    if (pass == THIRD) apply_third_pass(c);
    testing::internal::GetCapturedStdout();
    // The cursor moves only over words taken as values, and the keyword itself is not counted:
    // units 2.5 gives 1 and units inches gives 0.
    return c.position - 3;
}

} // namespace

// Runs a single pass for one turn and counts the words it consumed. This pins down the difference
// between using a value and taking it, which the finished settings alone do not show.
TEST_F(HostTest, EachValueRuleTakesItsWordOrLeavesItForTheNextTurn)
{
    struct Case {
        Pass_Kind pass;
        std::vector<std::string> words;
        int taken;
    };
    // Using and taking are separate decisions. cvm 3 sets the mode to 3 but takes nothing, while
    // cvm 7 leaves the mode at 0 and still takes its word. With tfont_file seed x the count is 2:
    // the font file takes "seed", and the seed test in the same turn then takes "x".
    const Case cases[] = {
        {FIRST, {"units", "inches"}, 0},
        {FIRST, {"units", "2.5"}, 1},
        {FIRST, {"units", "-3"}, 0},
        {FIRST, {"confirm", "mask"}, 1},
        {FIRST, {"from", "-1"}, 0},
        {FIRST, {"from", "4"}, 1},
        {FIRST, {"equip_id", "x"}, 0},
        {FIRST, {"entity_colour", "1", "2", "3"}, 3},
        {FIRST, {"entity_colour", "1", "2"}, 0},
        {FIRST, {"scale_datum_plane_face", "0", "7"}, 0},
        {FIRST, {"scale_datum_plane_face", "8", "2.5"}, 2},
        {FIRST, {"scale_datum_plane_face", "8", "-1"}, 1},
        {FIRST, {"simplify_solids", "10"}, 0},
        {FIRST, {"simplify_solids", "0.5"}, 1},
        {FIRST, {"mask", "m.msk"}, 1},
        {FIRST, {"search_path", "/p"}, 1},
        {SECOND, {"cvm", "layer"}, 1},
        {SECOND, {"cvm", "7"}, 1},
        {SECOND, {"cvm", "3"}, 0},
        {SECOND, {"cvm", "LAYERS"}, 0},
        {SECOND, {"sew_increm", "1"}, 0},
        {SECOND, {"sew_increm", "5"}, 1},
        {SECOND, {"psver", "6"}, 1},
        {SECOND, {"psver", "0"}, 0},
        {SECOND, {"pdegen", "1.5"}, 0},
        {SECOND, {"pdegen", "0.5"}, 1},
        {SECOND, {"model", "0"}, 0},
        {SECOND, {"props", "missing.txt"}, 0},
        {SECOND, {"isolate_face", "abc"}, 0},
        {SECOND, {"heal", "nan"}, 0},
        {SECOND, {"cont", "nan"}, 0},
        {SECOND, {"timing_file", std::string(PS_TIMING_FILE_SIZE, 't')}, 1},
        {THIRD, {"heal_nx", "0.02", "keep_all_bodies"}, 1},
        {THIRD, {"assy_ref_set", std::string(31, 'R')}, 1},
        {THIRD, {"soltol", "-2"}, 0},
        {THIRD, {"plane_create", "-1"}, 0},
        {THIRD, {"tfont_file", "seed", "x"}, 2},
    };
    for (const Case& c : cases) {
        // An empty command line brings the settings back to their defaults, since the pass run
        // below writes into the same globals as the case before it.
        ASSERT_EQ(parse({}), 0);
        EXPECT_EQ(taken_by(c.pass, c.words), c.taken) << words_text(c.words);
    }
}

// Shows that a word is not used up by being taken. Within a pass, the tests that follow look at
// the word the cursor has moved to, and a later pass walks the whole list again from the start.
TEST_F(HostTest, AWordTakenAsAValueIsStillTestedByTheLaterPassesAndTests)
{
    // The third pass: tfont_file takes "seed" and the seed test then sees it.
    ASSERT_EQ(parse({"tfont_file", "seed", "x"}), 0);
    EXPECT_EQ(w.tfont_file, "seed");
    EXPECT_EQ(w.seed_part, "x");
    // Across passes: confirm takes "seed" (read as 0: confirm 1), the third pass takes "x".
    ASSERT_EQ(parse({"confirm", "seed", "x"}), 0);
    // The first pass takes "seed" as the number of confirm. The third pass starts over, meets
    // "seed" as a keyword and takes "x" from it.
    EXPECT_EQ(confirm_number, 1);
    EXPECT_EQ(w.seed_part, "x");
    // confirm mask a.msk: "mask" is the confirm value and a.msk is ignored.
    ASSERT_EQ(parse({"confirm", "mask", "a.msk"}), 0);
    // The first pass has already consumed "mask" as the value of confirm, so the mask keyword gets
    // no turn and no file name is stored.
    EXPECT_STREQ(mask_name, "");
}

// Covers settings that the table at the top cannot express as one number, chiefly file names and
// lists, along with a few keywords that set several things at once.
TEST_F(HostTest, MoreKeywordsReachTheirHomes)
{
    // props takes its word only if the file exists, as the missing.txt case above shows, so an
    // empty file is created first and removed at the end.
    const std::string existing = std::string(QUILLON_BINARY_DIR) + "/host_props.txt";
    std::FILE* f = std::fopen(existing.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ASSERT_EQ(parse({"entity_colour", "10", "20", "30"}), 0);
    // 10 + 20 + 30 makes 60, so a component that was dropped would show; the sum does not depend
    // on their order.
    EXPECT_EQ(entity_colour_request.red + entity_colour_request.green + entity_colour_request.blue,
              60);
    ASSERT_EQ(parse({"heal_degen_surf", "nan"}), 0);
    // "nan" does not count as a tolerance, so the default of 0.1 stays.
    EXPECT_EQ(catia4_solid_settings.heal_degen_tolerance, 0.1);
    ASSERT_EQ(parse({"props", existing}), 0);
    EXPECT_EQ(d.read_attributes, 1);
    EXPECT_EQ(d.attribute_file, existing);
    ASSERT_EQ(parse({"gvp_outfile", "out.model"}), 0);
    // Naming an output file is enough to switch gvp on. The + 0 hands the comparison a temporary
    // number instead of the field itself.
    EXPECT_EQ(host_options.gvp + 0, 1);
    EXPECT_EQ(host_options.gvp_output_file, "out.model");
    ASSERT_EQ(parse({"map_fonts", "ALT_MESSAGES_OFF"}), 0);
    EXPECT_EQ(host_options.map_font, 1);
    EXPECT_EQ(host_options.alt_messages, 0);
    ASSERT_EQ(parse({"read_set", "pipes", "read_tag", "t1"}), 0);
    EXPECT_EQ(set_mask_list.default_state, 0);
    // Stops the test if the list is empty, because the next line reads its first entry. The name
    // is stored in capitals although it was typed as "pipes".
    ASSERT_EQ(set_mask_list.names.size(), 1u);
    EXPECT_EQ(set_mask_list.names[0].name, "PIPES");
    EXPECT_EQ(ent_tag_mask_list.default_state, 0);
    ASSERT_EQ(parse({"timing_file", "t.txt", "surf_check_diags", "surf_check_diags_all"}), 0);
    EXPECT_STREQ(timing_file, "t.txt");
    EXPECT_EQ(host_options.surf_check_diags, 3); // counts up
    ASSERT_EQ(parse({"report_issues"}), 0);
    // One keyword raises both report_issues and tolm_diags, hence the sum of 2.
    EXPECT_EQ(report_issues + tolm_diags, 2);
    ASSERT_EQ(parse({"search_path", "/parts"}), 0);
    EXPECT_STREQ(search_path_option, "/parts");
    ASSERT_EQ(parse({"cvm", "layer", "cvm"}), 0); // the last one keeps the mode, with a note
    EXPECT_EQ(d.colour_mode, CVM_LAYER);
    std::remove(existing.c_str());
}

// Continues the message checks with more keywords. Whether a missing value also sets a status
// depends on the keyword: from sets read_status, assy_ref_set sets write_status, and search_path
// or mask only print. Changing one of them does not imply changing the others.
TEST_F(HostTest, MissingAndBadValuesPrintTheirMessages)
{
    struct Case {
        std::vector<std::string> words;
        std::string screen;
        int read_status, write_status;
    };
    const Case cases[] = {
        {{"search_path"}, "  No search path given\n", 0, 0},
        {{"entity_colour", "1", "2"},
         "ENTITY_COLOUR command line argument specified requires 3 integer args [0-255] - ignored",
         0,
         0},
        {{"from"}, "Error - FROM option specified but no value supplied\n", 1, 0},
        {{"to", "-4"}, "Error - TO parameter invalid - -4\n", 0, 0},
        {{"scale", "0"}, "Error - Scale value invalid - 0\n", 0, 0},
        {{"surf_check_tol"},
         "Error - surf_check_tol option specified but no value supplied\n",
         1,
         0},
        {{"base_layer"}, "Error - base_layer option specified but no value supplied\n", 1, 0},
        {{"progress_file"},
         "Error - 'progress_file' option specified but no filename supplied\n",
         1,
         0},
        {{"env_file"}, "Error - 'env_file' option specified but no filename supplied\n", 1, 0},
        {{"mask"}, "MASK option specified with no file defined\n", 0, 0},
        {{"mask", std::string(MASK_NAME_SIZE, 'm')},
         "Error - mask file name too long - ignored\n",
         0,
         0},
        {{"timing_file", std::string(PS_TIMING_FILE_SIZE, 't')},
         "Error - timing file name too long - ignored\n",
         0,
         0},
        {{"subassy"}, "SUBASSY command line argument specified with no name - ignored", 0, 0},
        {{"assy_ref_set"},
         "Error - Assembly reference set option specified but no ref set supplied\n",
         0,
         1},
        {{"cmm_port_id"}, "Error - 'cmm_port_id' option specified but no id supplied\n", 1, 0},
        {{"edgetol", "0"}, "Invalid EDGE_TOL supplied\n", 0, 0},
        {{"edgetol"}, "EDGETOL option specified with no tolerance value\n", 0, 0},
        {{"pstolmin"}, "pstolmin value not defined\n", 0, 0},
        {{"map_font_stroked"}, "  No 'map_font_stroked' filename given\n", 0, 0},
        {{"alt_messages_dir"},
         "ALT_MESSAGES_DIR argument specified with no name - ignored\n",
         0,
         0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(parse(c.words), 0);
        EXPECT_EQ(screen, c.screen) << words_text(c.words);
        EXPECT_EQ(run_status.read_status, c.read_status) << words_text(c.words);
        EXPECT_EQ(run_status.write_status, c.write_status) << words_text(c.words);
    }
    // The refused names left nothing behind.
    ASSERT_EQ(parse({"mask", std::string(MASK_NAME_SIZE, 'm'), "timing_file",
                     std::string(PS_TIMING_FILE_SIZE, 't')}),
              0);
    // Both names were exactly as long as the size constant, which is already too long because the
    // terminating zero needs a place as well. Each must be refused as a whole and not stored in
    // part.
    EXPECT_STREQ(mask_name, "");
    EXPECT_STREQ(timing_file, "");
}

// This keyword reports twice: at once on the screen, as the table above checks, and again as a
// pending note once the log is open.
TEST_F(HostTest, AMissingSearchPathIsAlsoANoteForTheProgressFile)
{
    ASSERT_EQ(parse({"search_path"}), 0);
    open_log();
    print_pending_option_notes();
    EXPECT_EQ(log_text(), "  No search path given\n");
    // A null pointer, not an empty string, stands for no path given.
    EXPECT_EQ(search_path_option, nullptr);
}
