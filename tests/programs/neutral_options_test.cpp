// The option parser of v4toneutral: values taken or left for the next turn,
// messages for missing and invalid values, and the two stages of a word.
#include <cctype>
#include <functional>
#include <iterator>

#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "fixer/core/fixer_settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "gco/store/settings/store_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "programs/v4toneutral/option_keywords.h"
#include "programs/v4toneutral/option_table.h"
#include "tests/programs/program_test_support.h"

namespace {

// The reference names the live global object and not a copy, so a condition that reads it after a
// parse sees what that parse left. It is const, so the checks cannot change the options through
// it.
const Neutral_Options& o = neutral_options;

} // namespace

// Two arguments, the program and one file name, must give return value 1 and the exact usage text.
// The test also pins that this early return comes before any setting is put back to its default.
TEST_F(ProgramTest, FewerThanThreeArgumentsIsAUsageErrorThatResetsNothing)
{
    // The value serves as a marker: a rejected units value leaves 1.0, so 7.0 surviving the call
    // shows that the factor was not reset.
    units_factor = 7.0;
    // The words are arrays because argv holds pointers to writable characters, which a string
    // literal does not convert to.
    char prog[] = "v4toneutral", in[] = "in.model";
    char* words[] = {prog, in};
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse_catia_to_gco_options(2, words, mask_name), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  Usage - v4toneutral CATIA_FILE_NAME gco_file_name \n"
              "  Keywords, an example run and what it does not do: doc/v4toneutral.md\n");
    EXPECT_EQ(units_factor, 7.0);
}

// Each row is a command line run through a full parse, then checked for screen text, status and
// settings. Rows expect results free of the row before: units 2.5 is followed by units -1, which
// must give 1.0, and a row with status 1 is followed by rows with status 0.
TEST_F(ProgramTest, KeywordValuesAreTakenOrLeftForTheNextTurn)
{
    struct Case {
        std::vector<std::string> words;
        // This is the whole standard output of the parse, so an empty string demands silence and
        // not merely the absence of an error.
        const char* screen;
        // A bad value and a missing one differ here: "from -3" prints an error but keeps 0, while
        // scale, env_file and append_progress_file without a value give 1. Not every missing value
        // counts, as edgetol and component print a message and stay at 0.
        int read_status;
        // The condition runs after the parse and captures nothing, since the settings it reads
        // have namespace scope.
        std::function<bool()> holds;
    };
    // Rows stand in groups that show one keyword from several sides. Spelling matters for one of
    // them: off_ditto sets remove_assembly and leaves ditto_structure at 0, while Off_Ditto sets
    // remove_assembly but leaves ditto_structure at 1.
    const Case cases[] = {
        {{"units", "inches"}, "", 0, [] { return units_factor == 25.4; }},
        {{"UNIT", "2.5"}, "", 0, [] { return units_factor == 2.5; }},
        {{"units", "-1"},
         "Error - Units value invalid - -1\n",
         0,
         [] { return units_factor == 1.0; }},
        {{"confirm", "quiet"}, "", 0, [] { return confirm_number == 1 && quiet_mode == 0; }},
        {{"confirm"}, "", 0, [] { return confirm_number == 1; }},
        {{"confirm", "9"}, "", 0, [] { return confirm_number == 9; }},
        {{"scale"},
         "Error - Scale option specified but no value supplied\n",
         1,
         [] { return o.scale_factor == 1000.0; }},
        {{"from", "-3"},
         "Error - FROM parameter invalid - -3\n",
         0,
         [] { return o.from_id == -1; }},
        {{"to", "12"}, "", 0, [] { return o.to_id == 12; }},
        {{"cvm", "9"}, "", 0, [] { return catia4_driver_settings.colour_mode == 0; }},
        {{"cvm", "3"}, "", 0, [] { return catia4_driver_settings.colour_mode == 3; }},
        {{"cvm", "layer"}, "", 0, [] { return catia4_driver_settings.colour_mode == 2; }},
        {{"kvn_prep", "summary"},
         "",
         0,
         [] {
             // The word after the keyword is no number, so the section comes on while the
             // tolerance stays at -1.0.
             return facet_section_on == 1 && surf_facet_tol == -1.0 && progress_log.info_on == 0 &&
                    progress_log.header_on == 1;
         }},
        {{"kvn_prep", "0.05"},
         "",
         0,
         [] {
             // One number must reach two settings, the surface tolerance and the general facet
             // tolerance; a change that fills only one of them fails here.
             return facet_section_on == 1 && surf_facet_tol == 0.05 && facet_tol_option == 0.05;
         }},
        {{"off_ditto"},
         "",
         0,
         [] { return o.remove_assembly == 1 && catia4_driver_settings.ditto_structure == 0; }},
        {{"Off_Ditto"},
         "",
         0,
         [] { return o.remove_assembly == 1 && catia4_driver_settings.ditto_structure == 1; }},
        {{"surf_check_tol", "0.01"}, "", 0, [] { return o.surf_check_tol == 0.01; }},
        {{"progress_file", "summary"},
         "",
         0,
         [] {
             // After progress_file the word is a file name, even though summary is also a keyword.
             // Building a std::string makes the comparison one of characters.
             return std::string(progress_log.progress_path) == "summary" &&
                    progress_log.warnings_on == 0;
         }},
        {{"ALT_MESSAGES_DIR", "/msgs"}, "", 0, [] { return o.alt_messages_dir == "/msgs"; }},
        {{"entity_colour", "1", "2"},
         "ENTITY_COLOUR command line argument specified requires 3 integer args [0-255] - "
         "ignored\n",
         0,
         [] { return o.entity_colour[0] == -1; }},
        {{"entity_color", "1", "2", "3"}, "", 0, [] { return o.entity_colour[2] == 3; }},
        {{"simplify_solids", "0.5"},
         "",
         0,
         [] { return o.simplify_face_tol == 0.5 && o.simplify_edge_tol == 0.05; }},
        {{"simplify_faces", "12"},
         "",
         0,
         [] { return o.simplify_faces == 1 && o.simplify_face_tol == -1.0; }},
        {{"read_set", "pipes"},
         "",
         0,
         [] {
             // The name is typed in lower case and held in upper case. Naming one set also leaves
             // the default state at 0, with that set as the sole entry in the list.
             return set_mask_list.default_state == 0 && set_mask_list.names.size() == 1 &&
                    set_mask_list.names[0].name == "PIPES";
         }},
        {{"model"}, "", 0, [] { return o.pending_lines.size() == 2; }},
        {{"env_file"},
         "Error - 'env_file' option specified but no filename supplied\n",
         1,
         [] { return o.env_file.empty(); }},
        {{"write_stroked_pmi"}, "", 0, [] { return o.pp_pmi == 1 && o.stroke_pmi == 1; }},
        {{"progress_xml", "nooptions"},
         "",
         0,
         [] { return progress_log.xml_mode == 1 && progress_log.options_on == 0; }},
        {{"cont", "0.5"},
         "",
         0,
         [] {
             // A usable number both switches the option on and becomes its tolerance. With "x" in
             // its place, the next row expects a tolerance of -1.0.
             return catia4_driver_settings.cont == 1 &&
                    catia4_driver_settings.cont_tolerance == 0.5;
         }},
        {{"cont", "x"}, "", 0, [] { return catia4_driver_settings.cont_tolerance == -1.0; }},
        {{"pdegen", "1.5"},
         "",
         0,
         [] {
             // The keyword still switches the option on, but 1.5 is not accepted as its tolerance,
             // which stays at -1.0 with no message.
             return catia4_driver_settings.pdegen == 1 &&
                    catia4_driver_settings.pdegen_tolerance == -1.0;
         }},
        {{"heal_degen_surf", "0"},
         "",
         0,
         [] {
             // A value of 0 is not stored: the option comes on with a tolerance of 0.1.
             return catia4_solid_settings.heal_degen_surf == 1 &&
                    catia4_solid_settings.heal_degen_tolerance == 0.1;
         }},
        {{"prop", "5"}, "", 0, [] { return o.property_code == 5; }},
        {{"debug_level", "x"},
         "",
         0,
         [] { return debug_level == 10 && progress_log.debug_on == 1; }},
        {{"soltol", "-1"}, "Invalid SOLTOL supplied\n", 0, [] { return facet_tol_option == -1.0; }},
        {{"edgetol"}, "EDGETOL option specified with no tolerance value\n", 0, [] { return true; }},
        {{"catia_fonts"}, "", 0, [] { return o.pending_lines.size() == 1; }},
        {{"tmz_repfile"}, "", 0, [] { return o.model_prep_mode == 0; }},
        {{"tmz_outfile", "x.model"}, "", 0, [] { return o.model_prep_mode == 1; }},
        {{"csg_entity", "0"}, "", 0, [] { return csg_entity == 0; }},
        {{"base_layer", "-2"}, "Error - base_layer invalid - -2\n", 0, [] { return true; }},
        {{"max_nerr"}, "", 0, [] { return o.max_nerr == 50; }},
        {{"component"},
         "COMPONENT command line argument specified with no name - ignored\n",
         0,
         [] { return catia4_driver_settings.component_mode == 0; }},
        {{"subassy", "ENGINE"},
         "",
         0,
         [] {
             // Mode and name are set together. The component row above shows the other side:
             // without a name the mode stays 0 and only a message is printed.
             return catia4_driver_settings.component_mode == 3 &&
                    catia4_driver_settings.component_name == "ENGINE";
         }},
        {{"append_progress_file"},
         "Error - 'append_progress_file' option specified but no filename supplied\n",
         1,
         [] { return progress_log.append_progress == 0; }},
        {{"create_named_visibility_state_view", "Front"},
         "",
         0,
         [] { return o.visibility_view == 1 && o.visibility_view_name == "Front"; }},
        {{"MASK", "m.msk"}, "", 0, [] { return true; }},
    };
    for (const Case& c : cases) {
        // A failure is labelled with the row's first two words, such as "units inches". The size
        // test keeps one-word rows from reading a second word that does not exist.
        SCOPED_TRACE(c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : ""));
        // Capture starts afresh for each row and must be ended by GetCapturedStdout before the
        // next one starts, as googletest allows one stdout capture at a time.
        testing::internal::CaptureStdout();
        // The parse returns 0 for every row, those with errors included; a problem shows in the
        // screen text and in read_status.
        EXPECT_EQ(parse(c.words), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.screen);
        EXPECT_EQ(run_status.read_status, c.read_status);
        EXPECT_TRUE(c.holds());
    }
    // The MASK row's own condition is a bare true, so its effect is tested here. A row added after
    // it would put another parse between the two.
    EXPECT_STREQ(mask_name, "m.msk"); // the last case
}

// Stage one is called directly, with the cursor on the keyword, to pin how far it moves. Nothing
// is reset between rows; that does not matter because only the return value and the position are
// checked.
TEST_F(ProgramTest, StageOneMovesOntoTheValuesItTakes)
{
    struct Case {
        std::vector<std::string> words;
        int position; // after stage 1, from the keyword at 0
    };
    // The position is the index of the last word taken, so 0 means that the value was left.
    // "entity_colour 1 2 3" ends at 3, but with two numbers it stays at 0: the three go together
    // or not at all. "confirm quiet" ends at 1, so confirm moves over a word that is no number,
    // whereas units stays in front of "inches".
    const Case cases[] = {
        {{"units", "inches"}, 0},
        {{"units", "3"}, 1},
        {{"confirm", "quiet"}, 1},
        {{"from", "-3"}, 0},
        {{"surf_check_tol", "1"}, 0},
        {{"entity_colour", "1", "2"}, 0},
        {{"entity_colour", "1", "2", "3"}, 3},
        {{"scale_datum_plane_face", "4", "0.5"}, 2},
        {{"scale_datum_plane_face", "0", "0.5"}, 0},
        {{"max_nerr", "x"}, 1},
    };
    char mask[MASK_NAME_SIZE] = "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        // The table is const and the cursor needs writable characters, so each row works on its
        // own copy.
        std::vector<std::string> words = c.words;
        std::vector<char*> argv;
        // The loop variable must be a reference: the pointers lead into the strings of the copied
        // vector, which is not resized while the cursor uses them.
        for (std::string& w : words) argv.push_back(w.data());
        Option_Cursor cursor{static_cast<int>(argv.size()), argv.data(), 0, mask, &neutral_options};
        // The result is 1 even where the value is refused, as in "from -3": it says that the
        // keyword was recognised, not that its value was good.
        EXPECT_EQ(apply_stage_one_keyword(cursor), 1);
        EXPECT_EQ(cursor.position, c.position);
    }
}

TEST_F(ProgramTest, MissingStageTwoValuesWaitForTheProgressFile)
{
    // The second keyword ends the command line, so it has no argument to read. Its message cannot
    // go to the log yet, because the log is opened only after the parse.
    ASSERT_EQ(parse({"model", "x", "cvm"}), 0); // "model x": x is no number, model 1
    EXPECT_EQ(catia_model_number, 1);
    open_log();
    progress_log.info_on = 1;
    // The held lines are printed only now, so the log has to be open and the info switch set
    // before this call.
    print_pending_option_lines();
    // The exact match also shows that "model x" adds no line of its own, although a bare "model"
    // holds back two.
    EXPECT_EQ(log_text(), "  CVM option specified with no argument\n  Default level 0 - assumed\n");
}

TEST_F(ProgramTest, EveryKeywordIsTakenInLowerAndUpperCaseAndKeepsTheTableRowsWhole)
{
    // Keywords without a value, of both stages, in their two spellings.
    const char* const words[] = {"write_stroked_pmi",
                                 "write_non_stroked_pmi",
                                 "stroke_pmi",
                                 "stroke_all_pmi",
                                 "pp_pmi",
                                 "stroke_debug",
                                 "no_stroke_debug",
                                 "pmi_attr",
                                 "mprops",
                                 "mprops_off",
                                 "smart",
                                 "smart_sketch",
                                 "assoc",
                                 "non_assoc",
                                 "pt_assoc",
                                 "no_pt_assoc",
                                 "quiet",
                                 "verbose",
                                 "equip_id",
                                 "draft",
                                 "struct_read",
                                 "viewer",
                                 "print_mask",
                                 "concat_assy",
                                 "contained",
                                 "delete_parts",
                                 "overwrite",
                                 "use_parts",
                                 "alt_messages_off",
                                 "no_level0_msg",
                                 "ent_messages",
                                 "qex",
                                 "csg_brep",
                                 "merge_sewn_edges",
                                 "surf_check",
                                 "surf_check_diags",
                                 "surf_check_diags_all",
                                 "plot_surf_check_error_pts",
                                 "face_feat_attr",
                                 "groups_on",
                                 "cycle_layer",
                                 "density",
                                 "progress_bar",
                                 "make_face_force",
                                 "validate",
                                 "assy_script",
                                 "tess_output",
                                 "strip_voids",
                                 "mfclt_check",
                                 "direct_indexing",
                                 "polys_to_tris_off",
                                 "create_materials",
                                 "remove_groups_with_axis_systems",
                                 "use_iseg_n",
                                 "mvs",
                                 "prim_surf",
                                 "set_read",
                                 "keep_sets",
                                 "show_info",
                                 "merge_edges",
                                 "face_colours",
                                 "solid_colours",
                                 "convert_cntr_form",
                                 "keep_cntr_form",
                                 "fea_analysis",
                                 "tmz",
                                 "tmz_absolute",
                                 "tmz_noshow",
                                 "noshow",
                                 "add_refassyname",
                                 "ascii",
                                 "binary",
                                 "force_units_mm",
                                 "force_units_inch",
                                 "force_units_m",
                                 "force",
                                 "noforce",
                                 "soldiags",
                                 "facet_colour",
                                 "header",
                                 "nofooter",
                                 "listents",
                                 "readents",
                                 "writeents",
                                 "errors",
                                 "warnings",
                                 "info",
                                 "debug",
                                 "classify",
                                 "screenprint",
                                 "options",
                                 "summary",
                                 "noprogress"};
    char mask[MASK_NAME_SIZE] = "";
    for (const char* w : words)
        for (bool upper : {false, true}) {
            // The literals must not be modified, so each spelling is built in a fresh string.
            std::string word = w;
            if (upper)
                for (char& ch : word) ch = static_cast<char>(std::toupper(ch));
            // The keyword is the only word, so neither stage can find a value after it.
            char* argv[] = {word.data()};
            Option_Cursor c{1, argv, 0, mask, &neutral_options};
            // With 1 for a keyword taken and 0 for one passed over, a sum of 1 means exactly one
            // stage owns the word; 0 would mean an unknown word and 2 a word handled twice. C++
            // does not fix which of the two calls runs first, so the check must hold in either
            // order.
            EXPECT_EQ(apply_stage_one_keyword(c) + apply_stage_two_keyword(c), 1) << word;
        }
    // The rows the switches bring stay 73 characters (the mask table's too).
    // (Not the classify form, whose rows carry a prefix, nor noprogress.)
    std::vector<std::string> all;
    for (const char* w : words)
        if (std::string(w) != "classify" && std::string(w) != "noprogress") all.push_back(w);
    // This keyword can take a value, so it goes last, where no other word can be read as one.
    all.push_back("kvn_prep");
    // All the switches go into one parse, opposites such as ascii and binary included. The aim is
    // to bring out as many table rows as possible, not to check a sensible set of options.
    ASSERT_EQ(parse(all), 0);
    open_log();
    // This is set after the parse, so that no word in the list decides whether the options are
    // printed.
    progress_log.options_on = 1;
    reset_neutral_masks(mask_name);
    print_neutral_options(mask_name);
    const std::string text = log_text();
    size_t rows = 0;
    // The search starts at the first border line. If there is none, find returns npos, the loop
    // does not run and the row count below fails the test.
    for (size_t at = text.find("+---------------+"); at < text.size();) {
        const size_t end = text.find('\n', at);
        // The line is cut before its newline, so the 73 counts only the characters of the row.
        const std::string line = text.substr(at, end - at);
        // Border lines begin with a plus sign and are passed over, as are text lines between the
        // tables and a line that is a lone bar.
        if (line.size() > 1 && line[0] == '|') {
            EXPECT_EQ(line.size(), 73u) << line;
            ++rows;
        }
        at = end + 1;
    }
    // Without this floor the width check would pass on an empty or cut-off table, having compared
    // nothing.
    EXPECT_GT(rows, 50u);
}

TEST_F(ProgramTest, DontFreeBlockReachesTheRunModelSetting)
{
    // The variable is read with the environment pass; the program's last free obeys it.
    setenv("KW_DONT_FREE_BLOCK", "1", 1);
    // The variable is already set and no option word is given, so the setting can come only from
    // the environment.
    ASSERT_EQ(parse({}), 0);
    EXPECT_TRUE(keep_run_model);
    // The environment belongs to the whole process, so the variable is removed before the next
    // parse, and tests that run later do not see it.
    unsetenv("KW_DONT_FREE_BLOCK");
    ASSERT_EQ(parse({}), 0);
    // The second parse must bring the setting back to false; one that only ever switched it on
    // would keep the value from the first parse.
    EXPECT_FALSE(keep_run_model);
}
