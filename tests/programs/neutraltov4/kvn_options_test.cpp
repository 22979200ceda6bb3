// neutraltov4's parse: the frame (usage, defaults, the progress environment),
// the three chains on each word, and every keyword reaching the setting its
// reader or writer reads.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/write/driver/write_driver.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/settings/store_settings.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/neutraltov4/kvn_keywords.h"
#include "store_ops/neutral_file/reader_settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "tests/programs/neutraltov4/kvn_test_support.h"

namespace {

// A reference, not a copy: it shows the settings as the latest parse left them. As it stands at
// namespace scope, the lambdas in the case tables can use it without a capture, and being const it
// keeps the checks from changing a setting.
const Catia_Write_Settings& w = catia_write_settings;

// The row picks the kind of element, such as surface or face, and the column picks one display
// option of it. The value is read at the time of the call, so a check must run after the parse it
// is about. Neither index is checked.
int visu(int row, int column)
{
    return catia_write_settings.visu_settings_table[row].options[column];
}

// Chain 3 alone on the words from the first: where the cursor ends.
int chain_three_end(std::vector<std::string> words)
{
    // The words are taken by value, so the pointers lead into strings that live until the function
    // returns and that may be written to. There is no null pointer at the end of the list; the
    // count in the cursor is its only bound.
    std::vector<char*> argv;
    for (std::string& s : words) argv.push_back(s.data());
    // A buffer of its own keeps the mask name of the test fixture out of this run.
    char mask[MASK_NAME_SIZE] = "";
    // The cursor starts at 0, on the keyword itself. An end at 0 therefore means that the next
    // word was left alone, and an end at 1 that it was taken as the value: "version 4.1" ends at 1
    // and "version 4.15" at 0. The program's real options are passed in, so the call changes
    // settings just as a parse does.
    Option_Cursor c{static_cast<int>(argv.size()), argv.data(), 0, mask, &kvn_options};
    // Messages for refused values are swallowed here, since only the position matters to the
    // callers.
    testing::internal::CaptureStdout();
    apply_kvn_chain(3, c);
    testing::internal::GetCapturedStdout();
    return c.position;
}

// A model of one point, written by the write driver with the defaults.
void write_point_model(const std::string& path)
{
    GCO_Block block{};
    // The block starts zeroed and has no room for entities, so it must be expanded before a slot
    // is used. Four slots are asked for and one is filled.
    expand_gco_block(&block, 4);
    const double p[3] = {1, 2, 3};
    // The increment does two things: it picks slot 0 and brings the count of entities to 1, which
    // is the count the driver gets.
    GCO_Data& slot = block.gco_data[block.num_ents++];
    slot.he_id = 1;
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_POINT, 0, 'm', 0, 'y', 'n');
    slot.entity = create_point(GCO_POINT_ARRAY, p);
    // The driver takes a writable character pointer and the path is const, so a copy is passed. A
    // vector adds no end mark of its own, so the terminating null is pushed by hand.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    testing::internal::CaptureStdout();
    // EXPECT and not ASSERT: on a failure the function still goes on to end the capture and to
    // free the block, where ASSERT would return at once.
    EXPECT_EQ(write_catia_v4(name.data(), "START", &block), 0);
    testing::internal::GetCapturedStdout();
    // The block stays the property of this function after the write, so it is freed here.
    free_gco_block(&block);
}

// One run of the parser and what must be true after it. The order of the words matters, as many
// cases give a keyword its value or let a later keyword override an earlier one.
struct Case {
    std::vector<std::string> words;
    // The check is stored as a function because it must look at the settings after the parse, not
    // when the table is built. std::function also accepts the few lambdas that capture something,
    // such as the mask name or the path of the font file.
    std::function<bool()> holds;
    const char* printed = ""; // a text the parse prints, when it must
};

} // namespace

// The count of arguments is checked before the defaults are set, so a wrong call must return 1 and
// leave the settings of the process as they were.
TEST_F(KvnTest, FewerThanThreePositionalArgumentsIsAUsageErrorThatResetsNothing)
{
    // A marker value: 7.0 differs from the 1.0 that a parse falls back to, so a reset would be
    // noticed.
    units_factor = 7.0;
    char prog[] = "neutraltov4", a[] = "a.kvn", b[] = "b.model";
    char* words[] = {prog, a, b};
    testing::internal::CaptureStdout();
    // The count of 3 includes the program's name, which leaves two positional arguments where
    // three are needed: the title is missing.
    EXPECT_EQ(parse_gco_to_catia_options(3, words, mask_name), 1);
    // The whole output is compared, so the usage text may have no further line before or after
    // these two.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  Usage - neutraltov4 KVN_file_name CATDATA-filename CATIA-TITLE\n"
              "  Keywords, an example run and what it does not do: doc/neutraltov4.md\n");
    EXPECT_EQ(units_factor, 7.0);
    // The screen switch of the environment silences it.
    setenv("KW_SCREEN_PRINT", "OFF", 1);
    testing::internal::CaptureStdout();
    // The return value stays 1 with the screen off: only the text goes away, not the error.
    EXPECT_EQ(parse_gco_to_catia_options(3, words, mask_name), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The log's state is global and outlives the parse that switched the screen off, so the switch
    // is put back on by hand.
    progress_log.screen_on = 1;
}

// The environment gives the starting state of the progress channels, and the keywords then change
// single channels of it. With the order turned round, FULL would undo noinfo.
TEST_F(KvnTest, TheProgressEnvironmentComesBeforeTheKeywords)
{
    setenv("KW_PROGRESS", "FULL", 1);
    ASSERT_EQ(parse({"noinfo"}), 0);
    // The reference shows the live state, so the same name is used for the checks after the second
    // parse.
    const Progress_Log& l = progress_log;
    // Eight channels are added up and must give 8, which is one check for all of them being on.
    // The info channel is left out of the sum because noinfo has switched it off.
    EXPECT_EQ(l.header_on + l.footer_on + l.list_ents_on + l.errors_on + l.warnings_on +
                  l.read_ents_on + l.write_ents_on + l.options_on,
              8);
    EXPECT_EQ(l.info_on, 0);
    EXPECT_EQ(l.debug_on, 0) << "FULL leaves debug as it was";
    // The second run goes the other way: SUMMARY leaves warnings off, though FULL had them on just
    // before, and the info keyword switches its channel on over the environment.
    setenv("KW_PROGRESS", "SUMMARY", 1);
    ASSERT_EQ(parse({"info"}), 0);
    EXPECT_EQ(l.info_on, 1);
    EXPECT_EQ(l.warnings_on, 0);
}

// The cases come in three sorts: a value that fits, a value that is refused, and a value that is
// missing. A refused value doesn't end the parse; it returns 0, and the setting gets its fallback.
TEST_F(KvnTest, ChainsOneAndTwoTakeOrLeaveTheirValues)
{
    // Some values worked through: "units inches" gives 25.4, and "furlongs" falls back to 1.0 with
    // a message. "confirm 0" is raised to 1, and so is "debug_level 0". "from -5" leaves -1.
    // "check_tol 2" is kept, while 12 is refused and leaves -1. A refused word is still read as a
    // keyword of its own: after "soltol quiet" the tolerance is unset and quiet mode is on. A
    // message printed by a refusal is given as the third member.
    const Case cases[] = {
        {{"mask", "summary"},
         [&] {
             // The mask name and the channels are checked together. The name must be the word
             // after the keyword, with info off and the header still on. The capture is needed
             // because the mask name belongs to the fixture.
             return std::string(mask_name) == "summary" && progress_log.info_on == 0 &&
                    progress_log.header_on == 1;
         }},
        {{"units", "inches", "scale", "2"},
         [] { return units_factor == 25.4 && kvn_options.scale_factor == 2.0; }},
        {{"units", "25.4"}, [] { return units_factor == 25.4; }},
        {{"units", "furlongs"},
         [] { return units_factor == 1.0; },
         "Error - Units value invalid - furlongs\n"},
        {{"confirm"}, [] { return confirm_number == 1; }},
        {{"confirm", "0", "quiet"}, [] { return confirm_number == 1 && quiet_mode == 1; }},
        {{"confirm", "4"}, [] { return confirm_number == 4; }},
        {{"from", "-5"},
         [] { return kvn_options.from_id == -1; },
         "Error - FROM parameter invalid - -5\n"},
        {{"from"},
         [] { return kvn_options.from_id == -1 && run_status.read_status == 1; },
         "Error - FROM option specified but no value supplied\n"},
        {{"soltol", "abc"},
         [] { return surf_facet_tol == KVN_FACET_TOL_UNSET; },
         "Invalid SOLTOL supplied\n"},
        {{"soltol", "quiet"}, [] { return quiet_mode == 1; }, "Invalid SOLTOL supplied\n"},
        {{"soltol", "0.5"}, [] { return surf_facet_tol == 0.5; }},
        {{"check_tol", "12"}, [] { return kvn_options.check_tol == -1.0; }},
        {{"check_tol", "2"}, [] { return kvn_options.check_tol == 2.0; }},
        {{"MODEL_DIMENSION", "10", "inch"},
         [] {
             // The number and the unit are kept apart and nothing is converted: "10 inch" is
             // stored as 10.0 with unit 2, not as 254 mm. In the next case the unit is joined to
             // the number, and "25mm" gives 25.0 with unit 1. The marker records that the
             // dimension came from the option, and a refused "-3" leaves it at not given.
             return w.model_dimension.value == 10.0 && w.model_dimension.unit == 2 &&
                    w.model_dimension.marker == CATIA_DIMENSION_FROM_OPTION;
         }},
        {{"MODEL_DIMENSION", "25mm"},
         [] { return w.model_dimension.value == 25.0 && w.model_dimension.unit == 1; }},
        {{"mdim", "-3"},
         [] { return w.model_dimension.marker == CATIA_DIMENSION_NOT_GIVEN; },
         "Invalid MODEL_DIMENSION value supplied\n"},
        {{"draft", "v3"},
         [] { return w.catia_v3_model == CATIA_V3_MODEL_ON; },
         "Incompatable arguments DRAFT and V3 used. Drawings will not be translated.\n"},
        {{"debug_level", "0"}, [] { return debug_level == 1; }},
        {{"debug_level", "7"}, [] { return debug_level == 7; }},
        {{"debug_level"},
         [] { return debug_level == 0; },
         "DEBUG_LEVEL option specified with no value\n"},
        {{"export", "MVS"},
         [] { return mainframe_model == 1 && w.catia_file_type == CATIA_FILE_MODEL; }},
        {{"polys_to_tris_off"},
         [] { return polys_to_tris_off == 1 && kvn_options.polys_to_tris == 0; }},
        {{"OFF_DITTO"}, [] { return w.off_ditto; }},
        {{"Offditto"}, [] { return w.off_ditto; }},
        {{"smart"}, [] { return w.smart_solids && kvn_options.smart_sketch == 0; }},
        {{"SMART_SKETCH"}, [] { return w.smart_solids && kvn_options.smart_sketch == 1; }},
        {{"max_nerr", "7"}, [] { return w.max_nerr == 7; }},
        {{"max_nerr"}, [] { return w.max_nerr == 50; }},
        {{"struct_read"}, [] { return w.struct_read; }},
        {{"validate"}, [] { return w.validate; }},
        {{"orderdomains"}, [] { return w.order_domain; }},
        {{"merge_sewn_edges"}, [] { return w.merge_sewn_edges; }},
        {{"noforce"}, [] { return force_continuity == 0; }},
        {{"edgetol", "0.01"}, [] { return edge_facet_tol == 0.01; }},
        {{"soldiags"}, [] { return solid_diags == 1; }},
        {{"surfopt", "0.2"}, [] { return w.surface_opt && w.surface_opt_tolerance == 0.2; }},
        {{"maxtol", "3"}, [] { return w.max_facet_tolerance == 3.0; }},
        {{"use_iseg_n"}, [] { return g_use_iseg_n == 1; }},
        {{"cycle_layer", "base_layer", "12"}, [] { return cycle_layer && base_layer == 12; }},
        {{"no_ent_messages"},
         [] {
             // One keyword has three effects: its own option and both entity channels of the
             // progress log, for reading and for writing.
             return kvn_options.entity_messages == 0 && progress_log.write_ents_on == 0 &&
                    progress_log.read_ents_on == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        // A parse that fails ends the test at once, as the settings would say nothing about the
        // case.
        ASSERT_EQ(parse(c.words), 0);
        EXPECT_TRUE(c.holds());
        // Cases with a message only need it to occur somewhere in what the parse printed, so
        // another line beside it does no harm.
        EXPECT_NE(screen().find(c.printed), std::string::npos) << screen();
    }
    // The order of the incompatibility: v3 before draft says nothing.
    ASSERT_EQ(parse({"v3", "draft"}), 0);
    EXPECT_EQ(screen(), "");
}

// These values hold when no keyword is given. They are set by the parse itself, so they must come
// out the same whatever an earlier test left in the globals.
TEST_F(KvnTest, TheDefaultsOfThisProgram)
{
    ASSERT_EQ(parse({}), 0);
    EXPECT_FALSE(w.use_tag);
    EXPECT_FALSE(w.face_colours);
    EXPECT_EQ(g_use_iseg_n, 0);
    // The -1 means that no drafting mode was asked for; the draft keyword sets 2.
    EXPECT_EQ(w.drafting_mode, -1);
    EXPECT_EQ(w.catia_file_type, CATIA_FILE_MODEL);
    EXPECT_EQ(polys_to_tris_off, 0);
    EXPECT_EQ(quiet_mode, 0);
    EXPECT_EQ(confirm_number, 0);
    EXPECT_EQ(std::string(mask_name), "");
}

// A keyword with an optional value has to decide whether the next word belongs to it. If it takes
// too much, a keyword is lost; if it takes too little, its value is read as a keyword. Both the
// settings and the end of the cursor are checked for this reason.
TEST_F(KvnTest, OutputKeywordsTakeTheirWordOnlyWhenItIsTheirs)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "kvn_session_test";
    // The directory must exist before the parse, because the session keyword judges a path by what
    // is on the disk.
    fs::create_directories(dir);
    const std::string existing = (dir / "old.ses").string();
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before the parse looks at it.
    std::ofstream(existing) << "x";
    // This name is never created. It stands for a new session file in a directory that exists.
    const std::string fresh = (dir / "assy.ses").string();

    // A path to a file that doesn't exist yet is accepted when its directory does.
    ASSERT_EQ(parse({"session", fresh}), 0);
    EXPECT_EQ(w.catia_file_type, CATIA_FILE_SESSION);
    EXPECT_EQ(w.session_directory, fresh);
    // A directory is accepted as well. As session comes after mvs, it also clears the mainframe
    // flag that mvs had set; the file type and that flag must not contradict each other.
    ASSERT_EQ(parse({"mvs", "session", dir.string()}), 0);
    EXPECT_EQ(w.session_directory, dir.string());
    EXPECT_EQ(mainframe_model, 0);
    // An existing plain file is not taken as the value, but the keyword still has its effect: the
    // file type is session, without a path.
    ASSERT_EQ(parse({"session", existing}), 0);
    EXPECT_EQ(w.catia_file_type, CATIA_FILE_SESSION);
    EXPECT_EQ(w.session_directory, "");
    EXPECT_EQ(chain_three_end({"session", existing}), 0) << "an existing file stays";
    // A bare name that doesn't exist is left too, so it stays free to be read as the next word.
    // The accepted path above differs in having an existing directory in front.
    EXPECT_EQ(chain_three_end({"session", "no_such_name"}), 0);
    // The files are removed only now, as the calls above depend on finding them.
    fs::remove_all(dir);

    // One keyword with the word after it, run through chain 3 alone. The chain is called directly
    // because the parse doesn't tell where its cursor stood.
    struct Turn {
        std::vector<std::string> words;
        int end; // where chain 3 leaves the cursor
    };
    // Pairs show the limits. "draw_layer 0" takes its word and "draw_layer x" doesn't. Conic
    // centers take layer 12 but neither 300 nor the keyword routed. Version takes 4.1 and leaves
    // 4.15 and 1.2. A vantry_min of 0.5 is taken and -1 is left. The word off is taken by
    // plane_boundary and face_boundary, but surface_boundary leaves it in place.
    const Turn turns[] = {
        {{"surface_boundary", "off"}, 0}, {{"plane_boundary", "off"}, 1},
        {{"face_boundary", "OFF"}, 1},    {{"draw_layer", "x"}, 0},
        {{"draw_layer", "0"}, 1},         {{"version", "4.1"}, 1},
        {{"version", "4.15"}, 0},         {{"version", "1.2"}, 0},
        {{"conic_centers", "12"}, 1},     {{"conic_centers", "routed"}, 0},
        {{"conic_centers", "300"}, 0},    {{"vantry_min", "-1"}, 0},
        {{"vantry_min", "0.5"}, 1},       {{"catia_fillet", "-2"}, 0},
        {{"thickness", "7"}, 1},          {{"point_type", "spiral"}, 0},
    };
    for (const Turn& t : turns) EXPECT_EQ(chain_three_end(t.words), t.end) << t.words[0];

    // Though the cursor stays before the word off, as the table above shows, the keyword has
    // looked at it and hides the boundary.
    ASSERT_EQ(parse({"surface_boundary", "off"}), 0);
    EXPECT_EQ(visu(CATIA_VISU_STDSURF, CATIA_VISU_BOUNDSHO), 0);
    ASSERT_EQ(parse({"plane_boundary", "off"}), 0);
    EXPECT_EQ(w.plane_boundary, 0);
    // A word that is no layer number gives layer 9, the same as the keyword without a value.
    ASSERT_EQ(parse({"draw_layer", "x"}), 0);
    EXPECT_EQ(w.draw_layer, 9);
    ASSERT_EQ(parse({"version", "4.1"}), 0);
    EXPECT_EQ(w.version, "4.1");
    // The later keyword wins even when its value is refused: 1.2 is no version it accepts, and the
    // 4.1 given before it is not kept.
    ASSERT_EQ(parse({"version", "4.1", "version", "1.2"}), 0);
    EXPECT_EQ(w.version, "");
    // The order decides here. ps_assy clears tidy and leaf_nodes, so the two only hold when they
    // are given after it, as in this first run; the next run gives them first and loses both.
    ASSERT_EQ(parse({"ps_assy", "tidy", "leaf_nodes"}), 0);
    EXPECT_TRUE(w.tidy);
    EXPECT_TRUE(w.leaf_nodes);
    ASSERT_EQ(parse({"tidy", "leaf_nodes", "ps_assy"}), 0);
    EXPECT_EQ(w.catia_file_type, CATIA_FILE_PS_ASSY);
    EXPECT_FALSE(w.tidy);
    EXPECT_FALSE(w.leaf_nodes);
    // The number is taken as the layer and the word after it is free for the next keyword.
    ASSERT_EQ(parse({"conic_centers", "12", "routed"}), 0);
    EXPECT_EQ(w.conic_centers, 12);
    // Without a number the layer is 254, and no_routed must not be swallowed as a value: it still
    // switches the routed geometry off.
    ASSERT_EQ(parse({"conic_centers", "no_routed"}), 0);
    EXPECT_EQ(w.conic_centers, 254);
    EXPECT_EQ(w.routed, CATIA_ROUTED_OFF);
}

// A start part passes three tests: the path must exist, the file must be readable as a model, and
// its flavour must match the run. A failure in any of them prints a message and leaves no path
// set, but the parse still returns 0.
TEST_F(KvnTest, TheStartPartMustExistAndBeReadable)
{
    ASSERT_EQ(parse({"startpart", "/no/such/start.model"}), 0);
    // Equality shows that this is the only message; a missing file is not tested any further.
    EXPECT_EQ(screen(), "Error STARTPART /no/such/start.model doesn't exist\n");
    EXPECT_EQ(w.start_part_path, "");
    ASSERT_EQ(parse({"startpart"}), 0);
    EXPECT_EQ(screen(), "STARTPART option specified with no filename\n");
    const std::string junk = std::string(QUILLON_BINARY_DIR) + "/kvn_junk_start.model";
    // This file exists, so it passes the first test and is refused for its content. The text of
    // that message isn't fixed here, only that it names STARTPART.
    std::ofstream(junk) << "not a model";
    ASSERT_EQ(parse({"START_PART", junk}), 0);
    EXPECT_NE(screen().find("STARTPART"), std::string::npos) << screen();
    EXPECT_EQ(w.start_part_path, "");
    std::remove(junk.c_str());
    // A CATIA V4 model of the writer's is a start part; of the other flavour it is refused.
    const std::string sample = std::string(QUILLON_BINARY_DIR) + "/kvn_start.model";
    // The model comes from the program's own write driver with the default settings, so the test
    // needs no stored sample and gets a file of the plain, not the mainframe, flavour.
    write_point_model(sample);
    ASSERT_EQ(parse({"startpart", sample}), 0);
    EXPECT_EQ(screen(), "");
    EXPECT_EQ(w.start_part_path, sample);
    // The keyword runs a second time here, through chain 3 alone, to see that the path was taken
    // as its value and won't be read as a keyword.
    EXPECT_EQ(chain_three_end({"startpart", sample}), 1) << "the path is taken";
    // The start part of the accepted run is closed before the same file is offered again.
    close_start_part();
    // The mvs keyword stands first, so the mainframe flavour is already chosen when the start part
    // is checked. The same file that was accepted above is now refused.
    ASSERT_EQ(parse({"mvs", "startpart", sample}), 0);
    EXPECT_EQ(screen(), "\nError STARTPART not valid format\n");
    EXPECT_EQ(w.start_part_path, "");
    std::remove(sample.c_str());
    // The prefix is stored as it was given, without the checks made on a start part's path: this
    // one needs no file behind it.
    ASSERT_EQ(parse({"start-part-prefix", "/parts/std"}), 0);
    EXPECT_EQ(w.start_part_prefix, "/parts/std");
}

// Every keyword of this program's own rows reaches the setting its reader or
// writer reads; the rows the shared tables hold are the other program's tests'.
TEST_F(KvnTest, EveryOutputKeywordSetsItsWritersSetting)
{
    const std::string fonts = std::string(QUILLON_BINARY_DIR) + "/kvn_fonts.txt";
    // The file needs some content and must exist for the whole loop, because dreva_options only
    // keeps a font file that it finds.
    std::ofstream(fonts) << "font";
    // A pipe is no font file: its later read would wait for a writer for ever.
    const std::string font_pipe = std::string(QUILLON_BINARY_DIR) + "/kvn_fonts_pipe";
    // A pipe left by a broken run would make mkfifo fail, as it never replaces an existing name.
    std::remove(font_pipe.c_str());
    ASSERT_EQ(mkfifo(font_pipe.c_str(), 0600), 0);
    // Some keywords flip a setting that starts as on: skin_ids once gives 0 and twice gives 1, and
    // shade_vol does the same. Thickness is stored in tenths, so 0.4 becomes 4 and 3.2 becomes 32,
    // while 3.3 is over the limit and falls back to 2. A count of 100 isoparms falls back to 1. An
    // ident_curve_tol of -1 is accepted, but 0 is refused with a message and leaves -1. Only the
    // exact spelling DRAW_WR_geo selects the geometric rule; DRAW_WR_GEO selects the 90 degree
    // one.
    const Case cases[] = {
        {{"startpartprefix", "p"}, [] { return w.start_part_prefix == "p"; }},
        {{"start_part_prefix", "p"}, [] { return w.start_part_prefix == "p"; }},
        {{"vantry_min", "0.5"}, [] { return w.vantry_min == 0.5; }},
        {{"vantry_min", "0.5", "vantry_min", "0"}, [] { return w.vantry_min == 0.0; }},
        {{"solide"}, [] { return w.solid_mode == CATIA_SOLID_MODE_SOLIDE; }},
        {{"SOLIDV"}, [] { return w.solid_mode == CATIA_SOLID_MODE_SOLIDV; }},
        {{"v3", "solide"},
         [] { return w.solid_mode == CATIA_SOLID_MODE_OFF; },
         "Incompatable arguments SOLIDE and V3 used.\nSolide will not be created.\n"},
        {{"solidm"}, [] { return w.solidm; }},
        {{"override_colour"}, [] { return w.override_colours; }},
        {{"OVERIDE_COLOURS"}, [] { return w.override_colours; }},
        {{"override_colours"}, [] { return w.override_colours; }},
        {{"overide_colour"}, [] { return w.override_colours; }},
        {{"use_default_colour"}, [] { return w.use_default_colours == 1; }},
        {{"use_default_ditto_colours"}, [] { return w.use_default_colours == 2; }},
        {{"face_colours", "solid_colours"}, [] { return !w.face_colours; }},
        {{"draw_layer", "5"}, [] { return w.draw_layer == 5; }},
        {{"use_default_colours"}, [] { return w.use_default_colours == 1; }},
        {{"use_default_ditto_colour"}, [] { return w.use_default_colours == 2; }},
        {{"nurbs"}, [] { return w.nurbs_output; }},
        {{"tmp_files"}, [] { return w.tmp_files; }},
        {{"no_sigtrp"}, [] { return w.no_sigtrp; }},
        {{"create_edge_curves"}, [] { return w.create_edge_curves; }},
        {{"simplify", "0.1"}, [] { return w.simplify && w.simplify_tolerance == 0.1; }},
        {{"vol_ids"}, [] { return visu(CATIA_VISU_STDVOL, CATIA_VISU_AUTOID) == 1; }},
        {{"skin_ids"}, [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_AUTOID) == 0; }},
        {{"skin_ids", "SKIN_IDS"}, [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_AUTOID) == 1; }},
        {{"fac_ids"}, [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_AUTOID) == 1; }},
        {{"face_ids"}, [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_AUTOID) == 1; }},
        {{"face_colours"}, [] { return w.face_colours; }},
        {{"face_colours", "solid_colour"}, [] { return !w.face_colours; }},
        {{"export"}, [] { return w.catia_file_type == CATIA_FILE_EXPORT; }},
        {{"mvs", "EXPORT_HEADER", "h.txt"},
         [] {
             // The header keyword implies the export file type, so export needn't be given as
             // well. It also clears the mainframe flag of the mvs before it.
             return w.catia_file_type == CATIA_FILE_EXPORT && w.export_header_text == "h.txt" &&
                    mainframe_model == 0;
         }},
        {{"plane_ids"}, [] { return w.plane_ids; }},
        {{"plane_boundary", "dotted"}, [] { return w.plane_boundary_type == 1; }},
        {{"surface_boundary", "dashed"},
         [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_BOUNDTYP) == 2; }},
        {{"surface_boundary_pick"}, [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_BOUNDPK); }},
        {{"surface_isoparms", "solid"},
         [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_ISOTYP) == 0; }},
        {{"surface_isoparms"},
         [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_ISOTYP) == 2; },
         "SURFACE ISOPARM DISPLAY TYPE option specified with no value\n"},
        {{"surface_isoparms_nopick"},
         [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_ISOPK) == 0; }},
        {{"surface_isoparms_nu", "5"}, [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_NU) == 5; }},
        {{"surface_isoparms_nv", "100"},
         [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_NV) == 1; }},
        {{"face_boundary", "dot-dash"},
         [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_BOUNDTYP) == 3; }},
        {{"face_boundary_pick"}, [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_BOUNDPK); }},
        {{"face_isoparms", "dashed"},
         [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_ISOTYP) == 2; }},
        {{"face_isoparms"},
         [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_ISOTYP) == 0; },
         "FACE ISOPARM DISPLAY TYPE option specified with no value\n"},
        {{"face_isoparms_nopick"}, [] { return !visu(CATIA_VISU_STDFACE, CATIA_VISU_ISOPK); }},
        {{"face_isoparms_nu", "3"}, [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_NU) == 3; }},
        {{"face_isoparms_nv", "4"}, [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_NV) == 4; }},
        {{"face_isoparms_nv"},
         [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_NV) == 1; },
         "FACE ISOPARM NV option specified with no value\n"},
        {{"point_ids"}, [] { return w.display_settings.point_ids; }},
        {{"point_type", "+"}, [] { return w.display_settings.point_type == 1; }},
        {{"line_type", "phantom"}, [] { return w.display_settings.line_type == 4; }},
        {{"curve_type", "DOTTED"}, [] { return w.display_settings.curve_type == 1; }},
        {{"thickness", "0.4"}, [] { return w.display_settings.thickness == 4; }},
        {{"draw_point_type", "star"}, [] { return w.display_settings.draw_point_type == 3; }},
        {{"draw_line_type", "BREAK"}, [] { return w.display_settings.draw_line_type == 5; }},
        {{"draw_curve_type", "dashed"}, [] { return w.display_settings.draw_curve_type == 2; }},
        {{"draw_thickness", "3.3"}, [] { return w.display_settings.draw_thickness == 2; }},
        {{"draw_thickness", "3.2"}, [] { return w.display_settings.draw_thickness == 32; }},
        {{"catia_fonts", "f.txt"}, [] { return w.font_file == "f.txt"; }},
        {{"catia_fonts"}, [] { return w.font_file.empty(); }, "  No font file given\n"},
        {{"noskins"}, [] { return !w.skins; }},
        {{"no_skins", "skin"}, [] { return w.skins; }},
        {{"no_skin"}, [] { return !w.skins; }},
        {{"noskin", "skins"}, [] { return w.skins; }},
        {{"dont_mask_face_surfaces"}, [] { return !visu(CATIA_VISU_STDFACE, CATIA_VISU_MASK); }},
        {{"dont_mask_face_surfaces", "mask_face_surfaces"},
         [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_MASK) == 1; }},
        {{"shade_faces"}, [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_DISPMODE) == 1; }},
        {{"shadefaces"}, [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_DISPMODE) == 1; }},
        {{"shade_vol"}, [] { return visu(CATIA_VISU_STDVOL, CATIA_VISU_DISPMODE) == 0; }},
        {{"shade_vol", "shadevol"},
         [] { return visu(CATIA_VISU_STDVOL, CATIA_VISU_DISPMODE) == 1; }},
        {{"shade_skin"}, [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_DISPMODE) == 0; }},
        {{"shadeskin"}, [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_DISPMODE) == 0; }},
        {{"shade_surf"}, [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_DISPMODE) == 1; }},
        {{"shadesurf"}, [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_DISPMODE) == 1; }},
        {{"no_plane_create"}, [] { return !w.plane_create; }},
        {{"vol_edge", "off"}, [] { return !visu(CATIA_VISU_STDVOL, CATIA_VISU_EDGESHO); }},
        {{"vol_edge_nopick"}, [] { return !visu(CATIA_VISU_STDVOL, CATIA_VISU_EDGEPK); }},
        {{"vol_isoparms", "dotted"},
         [] {
             // Giving a line type does two things: it shows the isoparms and stores the type,
             // where dotted is 1. Both columns are checked, as a type without the display would
             // have no effect.
             return visu(CATIA_VISU_STDVOL, CATIA_VISU_ISOSHO) == 1 &&
                    visu(CATIA_VISU_STDVOL, CATIA_VISU_ISOTYP) == 1;
         }},
        {{"vol_isoparms_pick"}, [] { return visu(CATIA_VISU_STDVOL, CATIA_VISU_ISOPK) == 1; }},
        {{"vol_isoparms_nu", "9"}, [] { return visu(CATIA_VISU_STDVOL, CATIA_VISU_NU) == 9; }},
        {{"vol_isoparms_nv", "8"}, [] { return visu(CATIA_VISU_STDVOL, CATIA_VISU_NV) == 8; }},
        {{"skin_boundary", "off"}, [] { return !visu(CATIA_VISU_STDSKIN, CATIA_VISU_BOUNDSHO); }},
        {{"skin_boundary_pick"}, [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_BOUNDPK); }},
        {{"skin_edge"}, [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_EDGESHO) == 1; }},
        {{"skin_edge_pick"}, [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_EDGEPK) == 1; }},
        {{"skin_isoparms", "dashed"},
         [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_ISOTYP) == 2; }},
        {{"skin_isoparms_nopick"}, [] { return !visu(CATIA_VISU_STDSKIN, CATIA_VISU_ISOPK); }},
        {{"skin_isoparms_nu", "2"}, [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_NU) == 2; }},
        {{"skin_isoparms_nv", "2"}, [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_NV) == 2; }},
        {{"pcurve_to_arc", "0.01"}, [] { return w.pcurve_to_arc_tolerance == 0.01; }},
        {{"ident_curve_tol", "0.3"}, [] { return w.ident_curve_tolerance == 0.3; }},
        {{"ident_curve_tol", "-1"}, [] { return w.ident_curve_tolerance == -1.0; }},
        {{"ident_curve_tol", "0"},
         [] { return w.ident_curve_tolerance == -1.0; },
         "Invalid IDENT_CURVE_TOL tolerance supplied\n"},
        {{"catia_fillet", "0.2"}, [] { return w.catia_fillet && w.catia_fillet_tolerance == 0.2; }},
        {{"cat_fillet", "x"},
         [] { return w.catia_fillet && w.catia_fillet_tolerance == -1.0; },
         "Invalid CATIA_FILLET tolerance supplied\n"},
        {{"no_trim_face_surfs"}, [] { return face_surf_trim_mode == FACE_SURF_TRIM_SURFACE_BOX; }},
        {{"no_trim_face_surfs", "trim_face_surfs"},
         [] { return face_surf_trim_mode == FACE_SURF_TRIM_FIT_FACE; }},
        {{"split_brep"}, [] { return w.split_brep; }},
        {{"sew_check"}, [] { return w.sew_check && w.sew_check_tolerance == -1.0; }},
        {{"use_tag"}, [] { return w.use_tag; }},
        {{"use_tag", "no_use_tag"}, [] { return !w.use_tag; }},
        {{"no_nsmooth"}, [] { return !w.nsmooth; }},
        {{"no_nsmooth", "nsmooth"}, [] { return w.nsmooth; }},
        {{"no_routed_inner_radius"}, [] { return w.routed == CATIA_ROUTED_NO_INNER_RADIUS; }},
        {{"no_routed", "ROUTED"}, [] { return w.routed == CATIA_ROUTED_ON; }},
        {{"no_conic_edges"}, [] { return w.no_conic_edges; }},
        {{"conic_centers"}, [] { return w.conic_centers == 254; }},
        {{"gvp"}, [] { return w.gvp; }},
        {{"no_facet_colour"}, [] { return w.no_facet_colour; }},
        {{"draw_symbols"}, [] { return w.draw_symbols == CATIA_DRAW_SYMBOLS; }},
        {{"draw_symbol_texts"}, [] { return w.draw_symbols == CATIA_DRAW_SYMBOL_TEXTS; }},
        {{"draw_symbols", "no_draw_symbols"}, [] { return w.draw_symbols == 0; }},
        {{"draw_lines"}, [] { return w.draw_lines == CATIA_DRAW_LINES; }},
        {{"draw_2d_lines"}, [] { return w.draw_lines == CATIA_DRAW_2D_LINES; }},
        {{"draw_wr_0_360"}, [] { return w.text_direction_mode == CATIA_TEXT_WR_0_360; }},
        {{"draw_nfigs"}, [] { return w.draw_nfigs; }},
        {{"draw_wr_geo", "draw_wr_90_90"},
         [] { return w.text_direction_mode == CATIA_TEXT_WR_90_90; }},
        {{"DRAW_WR_geo"}, [] { return w.text_direction_mode == CATIA_TEXT_WR_GEO; }},
        {{"DRAW_WR_GEO"}, [] { return w.text_direction_mode == CATIA_TEXT_WR_90_90; }},
        {{"draw_model_text"}, [] { return w.draw_model_text; }},
        {{"draw_model_text", "dont_draw_model_text"}, [] { return !w.draw_model_text; }},
        {{"ignore_model_text"}, [] { return w.ignore_model_text; }},
        {{"dreva_options", fonts},
         [&] { return w.dreva_options && w.font_file == fonts && w.drafting_mode == 2; }},
        {{"dreva_options", "no_such_fonts.txt"},
         [] { return w.dreva_options && w.font_file.empty(); }},
        {{"dreva_options", font_pipe}, [] { return w.dreva_options && w.font_file.empty(); }},
        {{"noshow_ents", "n.txt"}, [] { return w.noshow_element_file == "n.txt"; }},
        {{"startpart", "/none"}, [] { return w.start_part_path.empty(); }},
        {{"start-part", "/none"}, [] { return w.start_part_path.empty(); }},
        {{"STARTPARTPREFIX", "q"}, [] { return w.start_part_prefix == "q"; }},
        {{"START-PART-PREFIX", "q"}, [] { return w.start_part_prefix == "q"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        // Each case needs a parse that starts from the defaults. The flipping keywords depend on
        // it most: with a state left over from the case before, skin_ids would give the opposite
        // result.
        ASSERT_EQ(parse(c.words), 0);
        EXPECT_TRUE(c.holds());
        EXPECT_NE(screen().find(c.printed), std::string::npos) << screen();
    }
    // The files go only after the loop, as the font cases test for them while parsing.
    std::remove(fonts.c_str());
    std::remove(font_pipe.c_str());

    // Every row of this program's own tables is among the cases above or the
    // chains' tests, in one of its spellings.
    const char* const elsewhere[] = {"session", "ps_assy",    "tidy",     "leaf_nodes",
                                     "version", "start_part", "startpart"};
    // This last part guards the table of cases itself. A keyword added to the program's own rows
    // without a case fails here, and the message names its text.
    for (Keyword_Stage stage : {kvn_chain_three_table}) {
        // Only the first view of chain 3 is walked; the rows in later views are not required to
        // have a case here.
        const Keyword_Table_View view = stage(0);
        for (size_t k = 0; k < view.count; ++k) {
            bool seen = false;
            // All words of the cases are tried, values too, and one match is enough. The row's own
            // matching rule is used, so any spelling it accepts counts.
            for (const Case& c : cases)
                for (const std::string& word : c.words)
                    seen = seen || keyword_rule_matches(view.rows[k], word.c_str());
            // These words stand for rows whose effects are checked in the tests of the session,
            // version and start part keywords, not in the cases above.
            for (const char* e : elsewhere) seen = seen || keyword_rule_matches(view.rows[k], e);
            EXPECT_TRUE(seen) << view.rows[k].text;
        }
    }
}

// Words that the readers and the read-back also know reach the setting the
// CATIA V4 writer reads, and leave the others' settings as they were.
TEST_F(KvnTest, KeywordsOtherTablesShareReachTheWritersSettings)
{
    // The values are saved before the first parse. They belong to namesakes of this program's
    // settings: the global draft, for one, is not the writer's drafting_mode, and a keyword wired
    // to the wrong one would look right by its name.
    const int readback_draft = draft, readback_mprops = mprops, readback_density = density,
              readback_ditto = ditto, reader_facet_colour = facet_colour_option,
              reader_face_colours = catia4_solid_settings.face_colours;
    // Most cases come with a second spelling or an opposite keyword, so the pair shows both ends
    // of a setting. soltol, sol_tol and facet_tol share one tolerance, and a refused value such as
    // "x" brings it back to the unset mark. off_ditto must also leave remove_assembly at 0.
    const Case cases[] = {
        {{"draft"}, [] { return w.drafting_mode == 2; }},
        {{"DRAFT"}, [] { return w.drafting_mode == 2; }},
        {{"face_colours"}, [] { return w.face_colours; }},
        {{"FACE_COLOURS", "SOLID_COLOURS"}, [] { return !w.face_colours; }},
        {{"no_facet_colour"}, [] { return w.no_facet_colour; }},
        {{"NO_FACET_COLOUR"}, [] { return w.no_facet_colour; }},
        // The driver fills a negative tolerance from the unit: a given one is kept.
        {{"soltol", "0.7"}, [] { return surf_facet_tol == 0.7; }},
        {{"sol_tol", "0.6"}, [] { return surf_facet_tol == 0.6; }},
        {{"facet_tol", "0.4"}, [] { return surf_facet_tol == 0.4; }},
        {{"FACET_TOL", "x"}, [] { return surf_facet_tol == KVN_FACET_TOL_UNSET; }},
        {{"off_ditto"}, [] { return w.off_ditto && kvn_options.remove_assembly == 0; }},
        {{"mprops"}, [] { return kvn_options.mprops != 0; }},
        {{"density"}, [] { return kvn_options.density == 1; }},
        // The writer names detail models and structure items after the assembly option.
        {{"contained"}, [] { return w.concat_assy && kvn_options.concat_assy == 1; }},
        {{"concat_assy", "uncontained"}, [] { return !w.concat_assy; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        ASSERT_EQ(parse(c.words), 0);
        // First the writer's own setting must have changed; the comparisons after it then show
        // that nothing else did.
        EXPECT_TRUE(c.holds());
        // The saved values are compared after each case and not once at the end, so a failure is
        // reported with the keyword that caused it.
        EXPECT_EQ(draft, readback_draft);
        EXPECT_EQ(mprops, readback_mprops);
        EXPECT_EQ(density, readback_density);
        EXPECT_EQ(ditto, readback_ditto);
        EXPECT_EQ(facet_colour_option, reader_facet_colour);
        // face_colours exists both in the writer's settings and in these of the reader, and the
        // keyword may only reach the first.
        EXPECT_EQ(catia4_solid_settings.face_colours, reader_face_colours);
    }
}

// The setting comes from the environment alone, with no keyword, so both runs have an empty list
// of words.
TEST_F(KvnTest, DontFreeBlockReachesTheRunModelSetting)
{
    // The variable is read with the environment pass; the program's last free obeys it.
    setenv("KW_DONT_FREE_BLOCK", "1", 1);
    ASSERT_EQ(parse({}), 0);
    EXPECT_TRUE(keep_run_model);
    // The variable would stay set for the rest of the process, and the next parse would read it
    // again.
    unsetenv("KW_DONT_FREE_BLOCK");
    ASSERT_EQ(parse({}), 0);
    // The second parse has to clear the setting. If it only ever switched it on, the value of the
    // first run would still be there.
    EXPECT_FALSE(keep_run_model);
}
