// The writer's keyword table: each keyword reaches the setting the writer
// reads; the flavour and the debug level reach their one home in the run
// settings; the defaults the write works out from them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/catia4/write/model/catia4_write_test_support.h"

namespace {

// Runs words through the full run setup and then checks the global settings they changed. Since
// those settings and the environment belong to the whole process, TearDown has to undo both.
class WriteKeywords : public ::testing::Test {
protected:
    void TearDown() override
    {
        // PUTCATDEBUG is cleared here rather than in the tests that set it, so it is gone even
        // when one of them stops early.
        unsetenv("PUTCATDEBUG");
        reset_run_settings();
        // Many tests compare messages on standard output, so the next test must start with screen
        // printing on.
        progress_log.screen_on = 1;
    }

    // The settings pass over the words; what it printed on standard output.
    std::string parse(std::vector<std::string> words)
    {
        // The pointers lead into the strings of words, which is taken by value: the parser gets
        // writable text, and the pointers hold until parse returns.
        std::vector<char*> argv;
        // The loop variable must be a reference; a copy would leave argv pointing at strings that
        // are already gone.
        for (std::string& w : words) argv.push_back(w.data());
        ::testing::internal::CaptureStdout();
        // There is no program name in argv, so the words start at 0. The setup also puts the
        // settings back to their defaults, which lets the loops below call parse again and again,
        // and an empty list tests the defaults and the environment alone.
        setup_run_settings(static_cast<int>(argv.size()), argv.data(), 0);
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(WriteKeywords, EachKeywordSetsItsSetting)
{
    struct Case {
        std::vector<std::string> words;
        // A lambda without captures converts to this plain function pointer, so each check can
        // read only globals and statics.
        bool (*holds)();
    };
    // Thickness is kept in whole tenths, cut off and not rounded: 0.5 becomes 5 and 6.09 becomes
    // 60. A value outside the range, such as 7, falls back to 2, and so do 1e19 and nan. Where two
    // opposite words are given, the later one wins: no_routed followed by routed ends at 2.
    const Case cases[] = {
        {{"solide"}, [] { return catia_write_settings.solid_mode == -3; }},
        {{"SOLIDV"}, [] { return catia_write_settings.solid_mode == -2; }},
        {{"no_use_tag"}, [] { return !catia_write_settings.use_tag; }},
        {{"no_use_tag", "use_tag"}, [] { return catia_write_settings.use_tag; }},
        {{"point_ids"}, [] { return catia_write_settings.display_settings.point_ids; }},
        {{"point_type", "star"},
         [] { return catia_write_settings.display_settings.point_type == 3; }},
        {{"POINT_TYPE", "x"}, [] { return catia_write_settings.display_settings.point_type == 2; }},
        {{"line_type", "dot-dash"},
         [] { return catia_write_settings.display_settings.line_type == 3; }},
        {{"curve_type", "PHANTOM"},
         [] { return catia_write_settings.display_settings.curve_type == 4; }},
        {{"thickness", "0.5"}, [] { return catia_write_settings.display_settings.thickness == 5; }},
        {{"thickness", "7"}, [] { return catia_write_settings.display_settings.thickness == 2; }},
        // Values no int holds, and no number, are outside the range as well.
        {{"thickness", "1e19"},
         [] { return catia_write_settings.display_settings.thickness == 2; }},
        {{"thickness", "-1e19"},
         [] { return catia_write_settings.display_settings.thickness == 2; }},
        {{"thickness", "nan"}, [] { return catia_write_settings.display_settings.thickness == 2; }},
        {{"thickness", "6.09"},
         [] { return catia_write_settings.display_settings.thickness == 60; }},
        {{"draw_thickness", "1e19"},
         [] { return catia_write_settings.display_settings.draw_thickness == 2; }},
        {{"draw_thickness", "3.2"},
         [] { return catia_write_settings.display_settings.draw_thickness == 32; }},
        {{"surfopt", "0.01"},
         [] {
             return catia_write_settings.surface_opt &&
                    catia_write_settings.surface_opt_tolerance == 0.01;
         }},
        {{"surfopt", "-3"},
         [] {
             // A negative tolerance still turns the option on, but -3 is stored as -1, the mark
             // for no tolerance of its own; catia_surfopt_tolerance later replaces it by a
             // default.
             return catia_write_settings.surface_opt &&
                    catia_write_settings.surface_opt_tolerance == -1;
         }},
        {{"mvs"}, [] { return mainframe_model == 1; }},
        {{"debug_level", "4"}, [] { return debug_level == 4; }},
        {{},
         [] { return catia_write_settings.max_nerr == 50 && catia_write_settings.routed == 2; }},
        {{"max_nerr", "0"}, [] { return catia_write_settings.max_nerr == 0; }},
        {{"MAX_NERR"}, [] { return catia_write_settings.max_nerr == 50; }},
        {{"no_routed"}, [] { return catia_write_settings.routed == 0; }},
        {{"no_routed_inner_radius"}, [] { return catia_write_settings.routed == 1; }},
        {{"no_routed", "routed"}, [] { return catia_write_settings.routed == 2; }},
        {{"ignore_model_text"}, [] { return catia_write_settings.ignore_model_text; }},
        {{"draw_lines"}, [] { return catia_write_settings.draw_lines == 1; }},
        {{"DRAW_2D_LINES"}, [] { return catia_write_settings.draw_lines == 2; }},
        {{"catia_v3"}, [] { return catia_write_settings.catia_v3_model == 3697; }},
        {{"plane_ids"}, [] { return catia_write_settings.plane_ids; }},
        {{"plane_boundary", "off"}, [] { return catia_write_settings.plane_boundary == 0; }},
        {{"plane_boundary", "dashed"},
         [] {
             // Giving a line type also means the boundary is shown, so two settings change; dashed
             // is type 2 here as it is for the surface boundary.
             return catia_write_settings.plane_boundary == 1 &&
                    catia_write_settings.plane_boundary_type == 2;
         }},
        // View visibility needs all four: lines, drawings, the mask's drawing entry, no V3.
        {{"draw_lines"}, [] { return !catia_view_visibility_on(); }},
    };
    for (const Case& c : cases) {
        parse(c.words);
        EXPECT_TRUE(c.holds()) << c.words[0];
    }
}

// Words the reader's tables also know (and take first in a run that links
// both): the writer's own table sets them.
TEST_F(WriteKeywords, TheWritersTableTakesTheWordsTheReaderSharesToo)
{
    struct Case {
        std::vector<std::string> words;
        bool (*holds)();
    };
    const Case cases[] = {
        {{"no_facet_colour"}, [] { return catia_write_settings.no_facet_colour; }},
        {{"VALIDATE"}, [] { return catia_write_settings.validate; }},
        {{"draft"}, [] { return catia_write_settings.drafting_mode == 2; }},
        // View visibility needs all four: lines, drawings, the mask's drawing entry, no V3.
        {{"draw_lines", "draft"}, [] { return catia_view_visibility_on(); }},
        {{"draw_lines", "draft", "catia_v3"}, [] { return !catia_view_visibility_on(); }},
    };
    for (const Case& c : cases) {
        // This loop calls the keyword table directly and skips the run setup, so nothing else
        // would clear what the previous case set.
        reset_catia_write_settings();
        std::vector<std::string> words = c.words;
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        ::testing::internal::CaptureStdout();
        // The position goes in by pointer so that a keyword can step over its value words; the
        // loop's own increment then moves on to the next keyword.
        for (int p = 0; p < static_cast<int>(argv.size()); ++p)
            EXPECT_EQ(apply_catia_write_keyword(static_cast<int>(argv.size()), argv.data(), &p), 1);
        ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(c.holds()) << c.words[0];
    }
    catia_write_settings.masks.entity[CATIA_MASK_DRAW] = 0;
    EXPECT_FALSE(catia_view_visibility_on()) << "the mask's drawing entry off";
    reset_catia_write_settings();
}

// The B-rep preparation's options: each reaches the setting its pass reads.
TEST_F(WriteKeywords, PreparationKeywordsSetTheirSettings)
{
    struct Case {
        std::vector<std::string> words;
        bool (*holds)();
        // The exact text expected on standard output; an empty string means the keyword must stay
        // silent.
        const char* printed;
    };
    // Missing, zero and negative values are told apart. For pcurve_to_arc, no value and 0 each
    // print their own message, while -3 is passed over silently; in all three cases the tolerance
    // stays 1e-4.
    const Case cases[] = {
        {{},
         [] {
             // Nsmooth and plane_create start switched on, which is why their keywords have a
             // "no_" form. The maximum facet tolerance starts at -1.0, meaning none was given.
             const Catia_Write_Settings& w = catia_write_settings;
             return !w.simplify && !w.sew_check && w.nsmooth && w.plane_create && !w.order_domain &&
                    w.max_facet_tolerance == -1.0 && w.pcurve_to_arc_tolerance == 1e-4 &&
                    w.masks.entity[CATIA_MASK_BREP] == 1;
         },
         ""},
        {{"simplify", "0.5"},
         [] {
             return catia_write_settings.simplify && catia_write_settings.simplify_tolerance == 0.5;
         },
         ""},
        // A word that is no positive number is left for the next keyword.
        {{"SIMPLIFY", "solidm"},
         [] {
             // Three things are checked at once: simplify is on, its tolerance stays at the -1.0
             // mark, and solidm took effect, which proves that the word was not swallowed as a
             // value.
             return catia_write_settings.simplify &&
                    catia_write_settings.simplify_tolerance == -1.0 &&
                    catia_write_settings.solidm;
         },
         ""},
        {{"sew_check", "0.002"},
         [] {
             return catia_write_settings.sew_check &&
                    catia_write_settings.sew_check_tolerance == 0.002;
         },
         ""},
        {{"SEW_CHECK", "-1"},
         [] {
             // Unlike "solidm" above, "-1" is a number, yet it too leaves the option on with the
             // mark -1.0, and nothing is printed.
             return catia_write_settings.sew_check &&
                    catia_write_settings.sew_check_tolerance == -1.0;
         },
         ""},
        {{"no_nsmooth"}, [] { return !catia_write_settings.nsmooth; }, ""},
        {{"NO_NSMOOTH", "NSMOOTH"}, [] { return catia_write_settings.nsmooth; }, ""},
        {{"no_plane_create"}, [] { return !catia_write_settings.plane_create; }, ""},
        {{"ORDER_DOMAINS"}, [] { return catia_write_settings.order_domain; }, ""},
        {{"orderdomain"}, [] { return catia_write_settings.order_domain; }, ""},
        {{"maxtol", "2"}, [] { return catia_write_settings.max_facet_tolerance == 2.0; }, ""},
        {{"MAX_TOL", "0"},
         [] { return catia_write_settings.max_facet_tolerance == -1.0; },
         "Invalid MAXTOL tolerance value supplied\n"},
        {{"maxtol"},
         [] { return catia_write_settings.max_facet_tolerance == -1.0; },
         "MAXTOL option specified with no tolerance value\n"},
        {{"pcurve_to_arc", "0.01"},
         [] { return catia_write_settings.pcurve_to_arc_tolerance == 0.01; },
         ""},
        {{"PCURVE_TO_ARC", "-3"},
         [] { return catia_write_settings.pcurve_to_arc_tolerance == 1e-4; },
         ""},
        {{"pcurve_to_arc", "0"},
         [] { return catia_write_settings.pcurve_to_arc_tolerance == 1e-4; },
         "Invalid PCURVE_TO_ARC tolerance supplied\n"},
        {{"pcurve_to_arc"},
         [] { return catia_write_settings.pcurve_to_arc_tolerance == 1e-4; },
         "PCURVE_TO_ARC option specified with no tolerance ************************\n"
         "A tolerance must be given with this option ************************\n"},
    };
    for (const Case& c : cases) {
        // The defaults case has no words, so words[0] may not be read for it.
        SCOPED_TRACE(c.words.empty() ? std::string("defaults") : c.words[0]);
        EXPECT_EQ(parse(c.words), c.printed);
        EXPECT_TRUE(c.holds());
    }
}

// The facetting switches take the first of their variables that is set, and only "ON".
TEST_F(WriteKeywords, TheFacettingSwitchesTakeTheFirstVariableSet)
{
    // The variables of one case with the two switches they should give; the order in which a case
    // lists them has no effect on the result.
    struct Case {
        std::vector<std::pair<const char*, const char*>> variables;
        bool solid_faces, planar_fix;
    };
    // The first variable that is set decides even when it says no: with KWC_SOLID_FACES at "OFF",
    // an "ON" in KW_SOLID_FACE is not looked at. The comparison is exact, so "on" in lower case
    // leaves the switch off.
    const Case cases[] = {
        {{}, false, false},
        {{{"KW_SOLID_FACES", "ON"}, {"KWC_PLANAR_SOLID_FIX", "ON"}}, true, true},
        {{{"KWC_SOLID_FACE", "on"}}, false, false},
        {{{"KWC_SOLID_FACES", "OFF"}, {"KW_SOLID_FACE", "ON"}}, false, false},
        {{{"KWC_PLANAR_SOLID_FIX", "OFF"}, {"KW_PLANAR_SOLID_FIX", "ON"}}, false, false},
        {{{"KW_FIX_PLANAR_SOLID", "ON"}}, false, true},
    };
    // Every spelling of both switches must be here, since a name left out could keep a value from
    // an earlier case or from the shell that started the tests.
    const char* names[] = {"KWC_SOLID_FACE",      "KWC_SOLID_FACES",      "KW_SOLID_FACE",
                           "KW_SOLID_FACES",      "KWC_PLANAR_SOLID_FIX", "KWC_FIX_PLANAR_SOLID",
                           "KW_PLANAR_SOLID_FIX", "KW_FIX_PLANAR_SOLID"};
    for (const Case& c : cases) {
        for (const char* n : names) unsetenv(n);
        // The environment is read inside the setup, so the variables have to be in place before
        // parse runs.
        for (const auto& [name, value] : c.variables) setenv(name, value, 1);
        parse({});
        EXPECT_EQ(catia_write_run_environment.solid_faces, c.solid_faces);
        EXPECT_EQ(catia_write_run_environment.planar_solid_fix, c.planar_fix);
    }
    for (const char* n : names) unsetenv(n);
    // For these two, being set is what counts: an empty value and even "0" turn them on, unlike
    // the switches above that want "ON".
    setenv("QOV_MAKE_FACE_CURVELIST", "", 1);
    setenv("KW_DONT_CONVERT_PCURVES_TO_ARCS", "0", 1);
    parse({});
    EXPECT_TRUE(catia_write_run_environment.make_face_curvelist);
    EXPECT_TRUE(catia_write_run_environment.dont_convert_pcurves_to_arcs);
    unsetenv("QOV_MAKE_FACE_CURVELIST");
    unsetenv("KW_DONT_CONVERT_PCURVES_TO_ARCS");
}

// The drafting options and the output kind: each reaches the setting the
// drafting writers read; a word a keyword does not take is read as a keyword.
TEST_F(WriteKeywords, DraftingKeywordsSetTheDraftingSettings)
{
    // The dreva_options keyword takes the next word as its font file only when that word names a
    // file, so a real one has to exist while the cases run. It can be empty.
    const std::string font_file = ::testing::TempDir() + "dreva_fonts.txt";
    std::FILE* f = std::fopen(font_file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    struct Case {
        std::vector<std::string> words;
        bool (*holds)();
    };
    // The check for the font file is a lambda without captures, which can read a static but not
    // the local font_file. The value is assigned on its own line because a static's initialiser
    // runs once, while the test may be repeated in one process.
    static std::string font_path;
    font_path = font_file;
    // The draw_layer keyword has three outcomes: -1 when it is absent, the number when one
    // follows, and 9 when none does. A following word that is no number is then read as a keyword,
    // so "draw_layer draw_nfigs" gives layer 9 and also turns draw_nfigs on.
    const Case cases[] = {
        {{},
         [] {
             const Catia_Write_Settings& s = catia_write_settings;
             return s.draw_symbols == 0 && !s.draw_nfigs && !s.draw_model_text &&
                    s.text_direction_mode == 2 && s.draw_layer == -1 && !s.dreva_options &&
                    s.catia_file_type == CATIA_FILE_MODEL;
         }},
        {{"draw_symbols"}, [] { return catia_write_settings.draw_symbols == 1; }},
        {{"DRAW_SYMBOL_TEXTS"}, [] { return catia_write_settings.draw_symbols == 2; }},
        {{"draw_symbols", "NO_DRAW_SYMBOLS"},
         [] { return catia_write_settings.draw_symbols == 0; }},
        {{"draw_nfigs"}, [] { return catia_write_settings.draw_nfigs; }},
        {{"DRAW_MODEL_TEXT"}, [] { return catia_write_settings.draw_model_text; }},
        {{"draw_model_text", "dont_draw_model_text"},
         [] { return !catia_write_settings.draw_model_text; }},
        {{"draw_wr_0_360"}, [] { return catia_write_settings.text_direction_mode == 1; }},
        {{"draw_wr_geo", "DRAW_WR_90_90"},
         [] { return catia_write_settings.text_direction_mode == 2; }},
        {{"DRAW_WR_geo"}, [] { return catia_write_settings.text_direction_mode == 3; }},
        {{"draw_layer", "0"}, [] { return catia_write_settings.draw_layer == 0; }},
        {{"draw_layer", "17"}, [] { return catia_write_settings.draw_layer == 17; }},
        // "x" is no number: layer 9, and "x" is read as a keyword (none).
        {{"draw_layer", "x"}, [] { return catia_write_settings.draw_layer == 9; }},
        {{"draw_layer", "draw_nfigs"},
         [] { return catia_write_settings.draw_layer == 9 && catia_write_settings.draw_nfigs; }},
        {{"draw_layer"}, [] { return catia_write_settings.draw_layer == 9; }},
        {{"export"},
         [] {
             // Plain export chooses the output kind and leaves the header text empty;
             // export_header below does the same and stores its word as the text.
             return catia_write_settings.catia_file_type == CATIA_FILE_EXPORT &&
                    catia_write_settings.export_header_text.empty();
         }},
        {{"mvs", "EXPORT_HEADER", "hdr.txt"},
         [] {
             // The mainframe flavour given first is dropped again: mvs sets mainframe_model to 1,
             // and EXPORT_HEADER puts it back to 0.
             return catia_write_settings.catia_file_type == CATIA_FILE_EXPORT &&
                    catia_write_settings.export_header_text == "hdr.txt" && mainframe_model == 0;
         }},
        {{"dreva_options"},
         [] {
             // This one keyword stands for a group of drafting options, so the values that single
             // keywords set in the other cases appear here together, among them layer 9 and text
             // direction 3.
             const Catia_Write_Settings& s = catia_write_settings;
             return s.dreva_options && s.draw_model_text && s.draw_nfigs &&
                    s.text_direction_mode == 3 && s.draw_lines == 2 && s.draw_layer == 9 &&
                    s.draw_symbols == 1 && s.override_colours && s.drafting_mode == 2 &&
                    s.font_file.empty();
         }},
        {{"DREVA_OPTIONS", font_file}, [] { return catia_write_settings.font_file == font_path; }},
        // A word that names no file stays: here it is read as the next keyword.
        {{"dreva_options", "draw_wr_0_360"},
         [] {
             // The keyword itself sets text direction 3; ending at 1 shows that draw_wr_0_360 was
             // applied after it and was not taken as a file name.
             return catia_write_settings.font_file.empty() &&
                    catia_write_settings.text_direction_mode == 1;
         }},
    };
    for (const Case& c : cases) {
        parse(c.words);
        EXPECT_TRUE(c.holds()) << (c.words.empty() ? "defaults" : c.words[0]) << " "
                               << c.words.size();
    }
    // The file may go only after the loop, since the keyword looks for it each time a case names
    // it.
    std::remove(font_file.c_str());
}

TEST_F(WriteKeywords, TheSymbolTextVariablesAreReadOnceWithTheSettings)
{
    // An empty value and "0" are used to show that these variables count as on whenever they
    // exist.
    setenv("KW_DONT_CONCAT_STXT", "", 1);
    setenv("KW_NO_CUM_WIDTH_CALC", "0", 1);
    parse({});
    // Removed before the checks, so the flags can hold only because the setup stored them.
    unsetenv("KW_DONT_CONCAT_STXT");
    unsetenv("KW_NO_CUM_WIDTH_CALC");
    EXPECT_TRUE(catia_write_run_environment.dont_concat_stxt);
    EXPECT_TRUE(catia_write_run_environment.no_cum_width_calc);
    // A further setup reads the environment again, and with both variables gone it turns the flags
    // off.
    parse({});
    EXPECT_FALSE(catia_write_run_environment.dont_concat_stxt);
    EXPECT_FALSE(catia_write_run_environment.no_cum_width_calc);
}

TEST_F(WriteKeywords, TheTextAngleVariableIsReadWhateverItsValue)
{
    setenv("KW_CATIAV4_USE_TEXT_ANGLE", "", 1);
    parse({});
    // The function answers from what the setup stored and not from the environment. That is why it
    // still says true after unsetenv and changes only with the next parse.
    EXPECT_TRUE(catia_use_text_angle());
    unsetenv("KW_CATIAV4_USE_TEXT_ANGLE");
    EXPECT_TRUE(catia_use_text_angle()) << "read once, with the settings";
    parse({});
    EXPECT_FALSE(catia_use_text_angle());
}

TEST_F(WriteKeywords, SurfaceDisplayKeywordsSetTheSurfaceRowOfTheVisualisationTable)
{
    // Taken once, before any parse, so the test relies on the table keeping its address while the
    // setup refills it.
    const int* cells = catia_write_settings.visu_settings_table[CATIA_VISU_STDSURF].options;
    struct Case {
        std::vector<std::string> words;
        std::vector<std::pair<int, int>> cells; // column, value
        // Several cases end with nurbs, or look for its absence, to show whether a word refused as
        // a value was still read as a keyword.
        bool nurbs;
        const char* screen;
    };
    // Iso-line counts run from 0 to 99; 100 and -1 are refused silently and leave the default 1.
    // Shade_surf is a toggle, so giving it twice ends at 0 again. A repeated surface_boundary
    // starts over: dotted followed by off leaves type 0, not 1. Phantom is a curve type but no
    // iso-line type, so the default 2 stays.
    const Case cases[] = {
        // The defaults: boundaries shown solid, not pickable; iso-lines shown,
        // pickable, dashed, one each way; no shading.
        {{},
         {{CATIA_VISU_BOUNDSHO, 1},
          {CATIA_VISU_BOUNDPK, 0},
          {CATIA_VISU_BOUNDTYP, 0},
          {CATIA_VISU_ISOSHO, 1},
          {CATIA_VISU_ISOPK, 1},
          {CATIA_VISU_ISOTYP, 2},
          {CATIA_VISU_NU, 1},
          {CATIA_VISU_NV, 1},
          {CATIA_VISU_DISPMODE, 0}},
         false,
         ""},
        {{"nurbs"}, {}, true, ""},
        {{"surface_boundary", "DASHED"},
         {{CATIA_VISU_BOUNDSHO, 1}, {CATIA_VISU_BOUNDTYP, 2}},
         false,
         ""},
        // "off" hides and is left; a word that is no type is left too.
        {{"surface_boundary", "dotted", "surface_boundary", "off"},
         {{CATIA_VISU_BOUNDSHO, 0}, {CATIA_VISU_BOUNDTYP, 0}},
         false,
         ""},
        {{"surface_boundary", "nurbs"}, {{CATIA_VISU_BOUNDSHO, 1}}, true, ""},
        {{"SURFACE_BOUNDARY_PICK"}, {{CATIA_VISU_BOUNDPK, 1}}, false, ""},
        {{"surface_isoparms", "dot-dash"}, {{CATIA_VISU_ISOTYP, 3}}, false, ""},
        {{"surface_isoparms", "phantom"}, {{CATIA_VISU_ISOTYP, 2}}, false, ""},
        {{"surface_isoparms"},
         {{CATIA_VISU_ISOTYP, 2}},
         false,
         "SURFACE ISOPARM DISPLAY TYPE option specified with no value\n"},
        {{"surface_isoparms_nopick"}, {{CATIA_VISU_ISOPK, 0}}, false, ""},
        {{"surface_isoparms_nu", "0", "surface_isoparms_nv", "99"},
         {{CATIA_VISU_NU, 0}, {CATIA_VISU_NV, 99}},
         false,
         ""},
        {{"SURFACE_ISOPARMS_NU", "100", "surface_isoparms_nv", "-1"},
         {{CATIA_VISU_NU, 1}, {CATIA_VISU_NV, 1}},
         false,
         ""},
        {{"surface_isoparms_nv"},
         {{CATIA_VISU_NV, 1}},
         false,
         "SURFACE ISOPARM NV option specified with no value\n"},
        {{"surface_isoparms_nu"}, {}, false, "SURFACE ISOPARM NU option specified with no value\n"},
        {{"shade_surf"}, {{CATIA_VISU_DISPMODE, 1}}, false, ""},
        {{"shade_surf", "SHADESURF"}, {{CATIA_VISU_DISPMODE, 0}}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? std::string("defaults") : c.words[0]);
        // The expected messages reach standard output only with screen printing on, so it is set
        // again before each case.
        progress_log.screen_on = 1;
        EXPECT_EQ(parse(c.words), c.screen);
        for (const auto& [column, value] : c.cells) EXPECT_EQ(cells[column], value) << column;
        EXPECT_EQ(catia_write_settings.nurbs_output, c.nurbs);
    }
}

TEST_F(WriteKeywords, TheVisualisationLengthsBecomeModelUnitsOnce)
{
    reset_catia_write_settings();
    Catia_Visu_Settings* table = catia_write_settings.visu_settings_table;
    // Every row gets the same length, so the rows that are converted stand out from those that are
    // not.
    for (int row = 0; row < CATIA_VISU_ROWS; ++row) table[row].reals[CATIA_VISU_SAG] = 2.54;
    units_factor = 25.4;
    catia_visual_lengths_to_model_units();
    // For these four rows the length is divided by units_factor: 2.54 / 25.4 = 0.1.
    for (int row : {CATIA_VISU_STDFACE, CATIA_VISU_STDSKIN, CATIA_VISU_STDSURF, CATIA_VISU_STDVOL})
        EXPECT_DOUBLE_EQ(table[row].reals[CATIA_VISU_SAG], 0.1) << row;
    // These rows must keep their value, hence the exact comparison: no arithmetic may have touched
    // them.
    for (int row : {CATIA_VISU_STDCPT, CATIA_VISU_STDSOL})
        EXPECT_EQ(table[row].reals[CATIA_VISU_SAG], 2.54) << row;
    // The test did not set these two columns, so the defaults 0.2 and 100000 are what gets
    // divided.
    EXPECT_DOUBLE_EQ(table[CATIA_VISU_STDSURF].reals[CATIA_VISU_HSAG], 0.2 / 25.4);
    EXPECT_DOUBLE_EQ(table[CATIA_VISU_STDSURF].reals[CATIA_VISU_HSTEP], 100000 / 25.4);
    // The factor is a global that other length calculations read, so it goes back to 1.0.
    units_factor = 1.0;
}

TEST_F(WriteKeywords, ModelDimensionTakesItsUnitAndLeavesWhatIsNotOne)
{
    struct Case {
        std::vector<std::string> words;
        double value;
        int unit, marker;
        // True where point_ids follows the dimension: the keyword must stop before a word that is
        // not a unit.
        bool point_ids; // a following keyword still applied
        const char* printed;
    };
    // The unit may be a word of its own ("100 inch") or be joined to the number ("100mm"); without
    // one the value is in part units. A refused or missing value leaves the marker at not given,
    // so the write still works out its own dimension.
    const Case cases[] = {
        {{"mdim", "100", "inch", "point_ids"},
         100,
         CATIA_DIMENSION_INCH,
         CATIA_DIMENSION_FROM_OPTION,
         true,
         ""},
        {{"MODEL_DIMENSION", "250", "point_ids"},
         250,
         CATIA_DIMENSION_PART_UNITS,
         CATIA_DIMENSION_FROM_OPTION,
         true,
         ""},
        {{"modeldimension", "100mm"},
         100,
         CATIA_DIMENSION_MM,
         CATIA_DIMENSION_FROM_OPTION,
         false,
         ""},
        {{"model_dimension", "0"},
         0,
         CATIA_DIMENSION_PART_UNITS,
         CATIA_DIMENSION_NOT_GIVEN,
         false,
         "Invalid MODEL_DIMENSION value supplied\n"},
        {{"mdim"},
         0,
         CATIA_DIMENSION_PART_UNITS,
         CATIA_DIMENSION_NOT_GIVEN,
         false,
         "MODEL_DIMENSION option specified with no dimension value\n"},
    };
    for (const Case& c : cases) {
        const std::string printed = parse(c.words);
        const Catia_Model_Dimension& d = catia_write_settings.model_dimension;
        EXPECT_EQ(d.value, c.value) << c.words[0];
        EXPECT_EQ(d.unit, c.unit) << c.words[0];
        EXPECT_EQ(d.marker, c.marker) << c.words[0];
        EXPECT_EQ(catia_write_settings.display_settings.point_ids, c.point_ids) << c.words[0];
        EXPECT_EQ(printed, c.printed) << c.words[0];
    }
}

TEST_F(WriteKeywords, RefusedValuesSayWhyAndChangeNothing)
{
    struct Case {
        std::vector<std::string> words;
        const char* printed;
    };
    // An unknown type name such as "bogus" is passed over without a message, while a missing one
    // is reported. Zero is refused for surfopt, unlike the negative value that turns it on with a
    // default tolerance.
    const Case cases[] = {
        {{"surfopt", "0"}, "Invalid SURFOPT tolerance supplied\n"},
        {{"surfopt"},
         "SURFOPT option specified with no tolerance ************************\n"
         "A tolerance must be given with this option ************************\n"},
        {{"point_type"}, "POINT DISPLAY TYPE option specified with no value\n"},
        {{"line_type"}, "LINE DISPLAY TYPE option specified with no value\n"},
        {{"curve_type"}, "CURVE DISPLAY TYPE option specified with no value\n"},
        {{"point_type", "bogus"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.words), c.printed) << c.words[0];
        // Both checks hold for every case, because the surfopt cases must leave the option off and
        // the point type cases must leave type 0.
        EXPECT_FALSE(catia_write_settings.surface_opt);
        EXPECT_EQ(catia_write_settings.display_settings.point_type, 0);
    }
}

TEST_F(WriteKeywords, CatiaFilletTakesAnOptionalTolerance)
{
    struct Case {
        std::vector<std::string> words;
        double tolerance;
        const char* printed;
    };
    // The keyword turns the option on whatever follows it, even a refused 0 that prints a message.
    // The tolerance -1.0 means on with no value of its own, while 0.0 is what remains when the
    // keyword is not given at all.
    const Case cases[] = {
        {{"CATIA_FILLET", "0.01"}, 0.01, ""},
        {{"cat_fillet"}, -1.0, ""},
        {{"CAT_FILLET", "-2"}, -1.0, ""},
        {{"catia_fillet", "0"}, -1.0, "Invalid CATIA_FILLET tolerance supplied\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.words), c.printed) << c.words[0];
        EXPECT_TRUE(catia_write_settings.catia_fillet) << c.words[0];
        EXPECT_EQ(catia_write_settings.catia_fillet_tolerance, c.tolerance) << c.words[0];
    }
    // Any other keyword will do here; the point is that a new setup clears the option and its
    // tolerance.
    parse({"nurbs"});
    EXPECT_FALSE(catia_write_settings.catia_fillet);
    EXPECT_EQ(catia_write_settings.catia_fillet_tolerance, 0.0);
}

TEST_F(WriteKeywords, VantryMinAndItsOptionRow)
{
    for (const char* word : {"vantry_min", "VANTRY_MIN"}) {
        parse({word, "5"});
        EXPECT_EQ(catia_write_settings.vantry_min, 5.0) << word;
    }
    // The option row goes to the progress file and not to standard output, so a temporary file
    // takes its place while the old stream and flag are kept for later.
    FILE* file = std::tmpfile();
    FILE* saved = progress_log.progress_file;
    const int options_on = progress_log.options_on;
    progress_log.progress_file = file;
    progress_log.options_on = 1;
    print_vantry_option_row();
    // A negative width is stored as 0.0, which switches the option off, so the second print below
    // must add no row.
    parse({"vantry_min", "-1"});
    EXPECT_EQ(catia_write_settings.vantry_min, 0.0);
    print_vantry_option_row(); // off: nothing
    // The same stream was just written to, so it has to be flushed and rewound before it can be
    // read.
    std::fflush(file);
    std::rewind(file);
    char text[256] = {};
    // The buffer has room for a second row of the same length, so an unwanted one would be read
    // too and break the comparison.
    const size_t got = std::fread(text, 1, sizeof text - 1, file);
    // The log gets its old stream back before the temporary one is closed, so it does not keep a
    // pointer to a closed file.
    progress_log.progress_file = saved;
    progress_log.options_on = options_on;
    std::fclose(file);
    EXPECT_EQ(std::string(text, got),
              "| vantry_opt    | MIN-PATCH 5.0000   | Refit with minimum patch width   |\n");
}

TEST_F(WriteKeywords, SolidModesAreRefusedForVersionThreeModels)
{
    reset_run_settings();
    // Version three is set by hand and the words go to parse_settings_keywords, because the full
    // setup in parse would first put this setting back to its default.
    catia_write_settings.catia_v3_model = CATIA_V3_MODEL_ON;
    // The parser takes char*, so the word needs a writable array and not a string literal.
    char word[] = "solide";
    char* words[] = {word};
    ::testing::internal::CaptureStdout();
    parse_settings_keywords(1, words, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Incompatable arguments SOLIDE and V3 used.\nSolide will not be created.\n");
    EXPECT_EQ(catia_write_settings.solid_mode, 0);
    // The version three option after a solid mode clears it.
    progress_log.screen_on = 1;
    // The order of the two words matters for the message but not for the result. Here the solid
    // mode is already set when v3 arrives and clears it, with the text on one line; when v3 comes
    // first, the solid keyword is refused with two lines.
    EXPECT_EQ(parse({"solidv", "v3"}),
              "Incompatable arguments SOLIDE and V3 used. Solide will not be created.\n");
    EXPECT_EQ(catia_write_settings.solid_mode, 0);
    // Without version three the same keyword is silent and keeps its mode, which shows that the
    // refusals come from the combination.
    EXPECT_EQ(parse({"SOLIDV", "point_ids"}), "");
    EXPECT_EQ(catia_write_settings.solid_mode, CATIA_SOLID_MODE_SOLIDV);
    EXPECT_EQ(parse({"v3", "solidv"}),
              "Incompatable arguments SOLIDV and V3 used.\nSolide will not be created.\n");
}

TEST_F(WriteKeywords, PutcatdebugGivesTheLevelWhenNoKeywordDid)
{
    struct Case {
        const char* value;
        std::vector<std::string> words;
        int level;
        const char* debug_line;
    };
    // A value of 25 is taken as it is. From 20025 the level is again 25, and the full number goes
    // to the log as a debug line. When the debug_level keyword gave 4, the variable changes
    // nothing and nothing is logged.
    const Case cases[] = {
        {"25", {}, 25, ""},
        {"20025", {}, 25, "DEBUG put catia debug level 20025\n"},
        {"25", {"debug_level", "4"}, 4, ""},
    };
    for (const Case& c : cases) {
        setenv("PUTCATDEBUG", c.value, 1);
        parse(c.words);
        FILE* log = std::tmpfile();
        progress_log.progress_file = log;
        // The debug line is written only if the log accepts debug output, so the flags are set
        // here and not left to what an earlier test chose.
        progress_log.debug_on = 1;
        progress_log.xml_mode = progress_log.classify_mode = 0;
        // The setup only stores the variable's value; this call turns it into the level, so it
        // must come after parse and after the log is in place.
        take_catia_write_debug_level();
        EXPECT_EQ(debug_level, c.level) << c.value;
        EXPECT_EQ(quillon_test::read_from_start(log), c.debug_line) << c.value;
        // Detached before the close, since the next parse may log and would otherwise write to a
        // closed stream.
        progress_log.progress_file = nullptr;
        std::fclose(log);
    }
}

TEST_F(WriteKeywords, TheWriteWorksOutModelDimensionAndSurfoptTolerance)
{
    struct Case {
        double units;
        double value;
        int unit;
        double dimension;
    };
    // Without an option the dimension is 10000 / units, so 2.0 gives 5000. Around an inch the
    // result is the round 400 instead: 10000 / 25.4 would be 393.7, and 25.2 gets 400 as well. A
    // given value is converted from its unit, 100 inch at 1.0 being 2540 and 254 mm at 25.4 being
    // 10, while part units stay as they are.
    const Case cases[] = {
        {25.4, 0, CATIA_DIMENSION_PART_UNITS, 400.0},  {25.2, 0, CATIA_DIMENSION_PART_UNITS, 400.0},
        {1.0, 0, CATIA_DIMENSION_PART_UNITS, 10000.0}, {2.0, 0, CATIA_DIMENSION_PART_UNITS, 5000.0},
        {1.0, 100, CATIA_DIMENSION_INCH, 2540.0},      {25.4, 100, CATIA_DIMENSION_INCH, 100.0},
        {25.4, 254, CATIA_DIMENSION_MM, 10.0},         {1.0, 254, CATIA_DIMENSION_MM, 254.0},
        {3.0, 50, CATIA_DIMENSION_PART_UNITS, 50.0},
    };
    for (const Case& c : cases) {
        // The reset must come before units_factor is set and also removes the dimension of the
        // previous case, so cases with value 0 really run without the option.
        reset_run_settings();
        units_factor = c.units;
        if (c.value > 0)
            catia_write_settings.model_dimension = {c.value, c.unit, CATIA_DIMENSION_FROM_OPTION};
        EXPECT_NEAR(catia_model_dimension_setting(), c.dimension, 1e-12)
            << c.units << " " << c.value;
    }
    reset_run_settings();
    units_factor = 25.4;
    // The mark -1 gives the default of 0.001 divided by the units factor, whereas a tolerance
    // given by the user, 0.02 below, is returned unscaled.
    catia_write_settings.surface_opt_tolerance = -1;
    EXPECT_DOUBLE_EQ(catia_surfopt_tolerance(), 0.001 / 25.4);
    catia_write_settings.surface_opt_tolerance = 0.02;
    EXPECT_EQ(catia_surfopt_tolerance(), 0.02);
}

// The flavour keyword reaches the model the writer opens.
class WriteKeywordsModel : public catia4_write_test::CatiaWriteTest {};

TEST_F(WriteKeywordsModel, MvsMakesTheModelAMainframeOne)
{
    char word[] = "mvs";
    char* words[] = {word};
    // Only the keyword pass is needed here; what is under test is that open_model carries
    // mainframe_model over into the output model.
    parse_settings_keywords(1, words, 0);
    ASSERT_EQ(open_model(), 0);
    EXPECT_TRUE(catia_output_model.mainframe);
}

TEST_F(WriteKeywordsModel, TheModelOpenTakesPutcatdebug)
{
    setenv("PUTCATDEBUG", "20020", 1);
    // The environment is stored by this call, and the variable is removed before the model is
    // opened, so the level of 20 can come only from the stored value.
    apply_catia_write_environment();
    unsetenv("PUTCATDEBUG");
    ASSERT_EQ(open_model(), 0);
    EXPECT_EQ(debug_level, 20);
    // The stored environment is a global, and assigning a fresh value keeps the debug level of
    // this test out of later ones.
    catia_write_run_environment = Catia_Write_Run_Environment{};
}

} // namespace

TEST_F(WriteKeywords, FaceWriterKeywords)
{
    struct Case {
        std::vector<std::string> words;
        bool edge_curves, no_conics;
        int centres;
    };
    // The count is -1 without the keyword and 254 when the keyword has no usable number. The range
    // is 0 to 254, and a value outside it is replaced, not moved to the nearest end: -3 gives 254,
    // not 0.
    const Case cases[] = {
        {{}, false, false, -1},
        {{"CREATE_EDGE_CURVES"}, true, false, -1},
        {{"no_conic_edges"}, false, true, -1},
        {{"conic_centers"}, false, false, 254},
        {{"CONIC_CENTERS", "12"}, false, false, 12},
        {{"conic_centers", "0"}, false, false, 0},
        {{"conic_centers", "255"}, false, false, 254},
        {{"conic_centers", "-3"}, false, false, 254},
        // A word that is no number is the next keyword.
        {{"conic_centers", "create_edge_curves"}, true, false, 254},
    };
    for (const Case& c : cases) {
        parse(c.words);
        const std::string what = c.words.empty() ? "defaults" : c.words.back();
        EXPECT_EQ(catia_write_settings.create_edge_curves, c.edge_curves) << what;
        EXPECT_EQ(catia_write_settings.no_conic_edges, c.no_conics) << what;
        EXPECT_EQ(catia_write_settings.conic_centers, c.centres) << what;
    }
}

namespace {

// The words through the writer's own table alone (some of them the reader's
// tables know too); each must be taken, a value word with its keyword.
std::string apply_writer_words(std::vector<std::string> words)
{
    // The table changes only what its words name, so without this reset the settings of the
    // previous call would remain.
    reset_catia_write_settings();
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    ::testing::internal::CaptureStdout();
    // Each step must return 1, so a word that a keyword leaves behind has to be a keyword itself.
    // That is why the tables below use words such as split_brep as the refused value.
    for (int p = 0; p < static_cast<int>(argv.size()); ++p)
        EXPECT_EQ(apply_catia_write_keyword(static_cast<int>(argv.size()), argv.data(), &p), 1)
            << argv[p];
    return ::testing::internal::GetCapturedStdout();
}

TEST_F(WriteKeywords, SolidWriterSwitchesReachTheirSettings)
{
    struct Case {
        std::vector<std::string> words;
        bool split, skins, face_colours;
    };
    // Skins and face colours start switched on, so both need a word that turns them off; in a pair
    // of opposites the later word wins. Each row checks all three switches, so a keyword that also
    // moved another one would fail.
    const Case cases[] = {
        {{}, false, true, true},
        {{"split_brep"}, true, true, true},
        {{"SPLIT_BREP"}, true, true, true},
        {{"noskins"}, false, false, true},
        {{"NO_SKINS"}, false, false, true},
        {{"noskin"}, false, false, true},
        {{"no_skin"}, false, false, true},
        {{"no_skin", "skins"}, false, true, true},
        {{"noskins", "SKIN"}, false, true, true},
        {{"solid_colours"}, false, true, false},
        {{"SOLID_COLOUR"}, false, true, false},
        {{"solid_colours", "face_colours"}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? std::string("defaults") : c.words[0]);
        apply_writer_words(c.words);
        EXPECT_EQ(catia_write_settings.split_brep, c.split);
        EXPECT_EQ(catia_write_settings.skins, c.skins);
        EXPECT_EQ(catia_write_settings.face_colours, c.face_colours);
    }
    reset_catia_write_settings();
}

TEST_F(WriteKeywords, VolumeAndSkinDisplayKeywordsSetTheirRows)
{
    struct Cell {
        int row, column, value;
    };
    // Short names for the two rows, to keep the table below readable.
    constexpr int V = CATIA_VISU_STDVOL, S = CATIA_VISU_STDSKIN;
    struct Case {
        std::vector<std::string> words;
        std::vector<Cell> cells;
        const char* screen;
    };
    // Shade_vol, shade_skin and skin_ids are toggles whose settings start at 1, so one word gives
    // 0 and two give 1 again. Naming vol_isoparms shows the iso-lines even when its type is
    // missing and a message is printed. A count of 100 is outside the range and leaves 1.
    const Case cases[] = {
        // Volumes: no identifier, shaded, edges shown solid and pickable, iso-lines
        // hidden; skins: identifier shown, shaded, boundaries shown solid, edges
        // hidden, iso-lines shown, pickable and solid; both masked.
        {{},
         {{V, CATIA_VISU_AUTOID, 0},
          {V, CATIA_VISU_DISPMODE, 1},
          {V, CATIA_VISU_EDGESHO, 1},
          {V, CATIA_VISU_EDGEPK, 1},
          {V, CATIA_VISU_EDGETYP, 0},
          {V, CATIA_VISU_ISOSHO, 0},
          {V, CATIA_VISU_ISOPK, 0},
          {V, CATIA_VISU_MASK, 1},
          {S, CATIA_VISU_AUTOID, 1},
          {S, CATIA_VISU_DISPMODE, 1},
          {S, CATIA_VISU_BOUNDSHO, 1},
          {S, CATIA_VISU_BOUNDPK, 0},
          {S, CATIA_VISU_BOUNDTYP, 0},
          {S, CATIA_VISU_EDGESHO, 0},
          {S, CATIA_VISU_EDGEPK, 0},
          {S, CATIA_VISU_ISOSHO, 1},
          {S, CATIA_VISU_ISOPK, 1},
          {S, CATIA_VISU_ISOTYP, 0},
          {S, CATIA_VISU_MASK, 1}},
         ""},
        {{"vol_ids"}, {{V, CATIA_VISU_AUTOID, 1}}, ""},
        {{"shade_vol"}, {{V, CATIA_VISU_DISPMODE, 0}}, ""},
        {{"shade_vol", "SHADEVOL"}, {{V, CATIA_VISU_DISPMODE, 1}}, ""},
        {{"vol_edge", "off"}, {{V, CATIA_VISU_EDGESHO, 0}}, ""},
        {{"VOL_EDGE", "dashed"}, {{V, CATIA_VISU_EDGESHO, 1}, {V, CATIA_VISU_EDGETYP, 2}}, ""},
        {{"vol_edge_nopick"}, {{V, CATIA_VISU_EDGEPK, 0}}, ""},
        {{"vol_isoparms", "dotted"}, {{V, CATIA_VISU_ISOSHO, 1}, {V, CATIA_VISU_ISOTYP, 1}}, ""},
        {{"vol_isoparms"},
         {{V, CATIA_VISU_ISOSHO, 1}, {V, CATIA_VISU_ISOTYP, 0}},
         "VOL ISOPARM DISPLAY TYPE option specified with no value\n"},
        {{"vol_isoparms_pick"}, {{V, CATIA_VISU_ISOPK, 1}}, ""},
        {{"vol_isoparms_nu", "7", "vol_isoparms_nv", "100"},
         {{V, CATIA_VISU_NU, 7}, {V, CATIA_VISU_NV, 1}},
         ""},
        {{"skin_ids"}, {{S, CATIA_VISU_AUTOID, 0}}, ""},
        {{"skin_ids", "SKIN_IDS"}, {{S, CATIA_VISU_AUTOID, 1}}, ""},
        {{"shade_skin"}, {{S, CATIA_VISU_DISPMODE, 0}}, ""},
        {{"shade_skin", "shadeskin"}, {{S, CATIA_VISU_DISPMODE, 1}}, ""},
        {{"skin_boundary", "OFF"}, {{S, CATIA_VISU_BOUNDSHO, 0}}, ""},
        {{"skin_boundary", "dot-dash"},
         {{S, CATIA_VISU_BOUNDSHO, 1}, {S, CATIA_VISU_BOUNDTYP, 3}},
         ""},
        // A word that is no value is left for the next keyword: shown, solid.
        {{"skin_boundary", "dashed", "skin_boundary", "split_brep"},
         {{S, CATIA_VISU_BOUNDSHO, 1}, {S, CATIA_VISU_BOUNDTYP, 0}},
         ""},
        {{"skin_boundary_pick"}, {{S, CATIA_VISU_BOUNDPK, 1}}, ""},
        {{"skin_edge"}, {{S, CATIA_VISU_EDGESHO, 1}, {S, CATIA_VISU_EDGETYP, 0}}, ""},
        {{"skin_edge", "dotted"}, {{S, CATIA_VISU_EDGESHO, 1}, {S, CATIA_VISU_EDGETYP, 1}}, ""},
        {{"skin_edge_pick"}, {{S, CATIA_VISU_EDGEPK, 1}}, ""},
        {{"skin_isoparms", "DASHED"}, {{S, CATIA_VISU_ISOTYP, 2}}, ""},
        {{"skin_isoparms"},
         {{S, CATIA_VISU_ISOTYP, 0}},
         "SKIN ISOPARM DISPLAY TYPE option specified with no value\n"},
        // The iso-lines stop being pickable; the boundary keeps its pick.
        {{"skin_boundary_pick", "skin_isoparms_nopick"},
         {{S, CATIA_VISU_ISOPK, 0}, {S, CATIA_VISU_BOUNDPK, 1}},
         ""},
        {{"skin_isoparms_nu", "0", "skin_isoparms_nv", "99"},
         {{S, CATIA_VISU_NU, 0}, {S, CATIA_VISU_NV, 99}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? std::string("defaults") : c.words[0]);
        progress_log.screen_on = 1;
        EXPECT_EQ(apply_writer_words(c.words), c.screen);
        const Catia_Visu_Settings* table = catia_write_settings.visu_settings_table;
        // Only the cells a case names are compared; the first case, with no words, covers the
        // defaults of both rows.
        for (const Cell& cell : c.cells)
            EXPECT_EQ(table[cell.row].options[cell.column], cell.value)
                << cell.row << " " << cell.column;
    }
    // These two complete the four count keywords: the messages differ in the row's name and in the
    // direction.
    EXPECT_EQ(apply_writer_words({"skin_isoparms_nu"}),
              "SKIN ISOPARM NU option specified with no value\n");
    EXPECT_EQ(apply_writer_words({"vol_isoparms_nv"}),
              "VOL ISOPARM NV option specified with no value\n");
    reset_catia_write_settings();
}

TEST_F(WriteKeywords, C4xOpensItsDataFileOnceAndTheResetClosesIt)
{
    // The process id is part of the folder's name, so test runs going on at the same time do not
    // share a file.
    const std::string dir =
        std::filesystem::temp_directory_path() / ("quillon_c4x_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path cwd = std::filesystem::current_path();
    // The data file is opened by its bare name in the current folder, so the test moves into its
    // own one and remembers where it was.
    std::filesystem::current_path(dir);
    apply_writer_words({"c4x"});
    FILE* first = catia_write_settings.c4x_data;
    // The pointer is written through below, so a failed open has to end the test here.
    ASSERT_NE(first, nullptr);
    char word[] = "C4X";
    char* words[] = {word};
    int p = 0;
    // Called directly and not through apply_writer_words, whose reset would close the file and
    // hide whether the second keyword reuses it.
    EXPECT_EQ(apply_catia_write_keyword(1, words, &p), 1);
    EXPECT_EQ(catia_write_settings.c4x_data, first) << "opened once";
    std::fputs("listed\n", first);
    // The line written above may still be in the stream's buffer; finding it in the file
    // afterwards shows that the reset closed the stream and did not merely clear the pointer.
    reset_catia_write_settings();
    EXPECT_EQ(catia_write_settings.c4x_data, nullptr);
    EXPECT_EQ(quillon_test::read_all(dir + "/c4x_data"), "listed\n");
    // A folder that cannot take the file: the keyword says so, nothing is open.
    std::filesystem::create_directories(dir + "/c4x_data_dir/c4x_data");
    // In this folder c4x_data is itself a directory, so opening it as a file to write fails
    // whatever rights the user has.
    std::filesystem::current_path(dir + "/c4x_data_dir");
    progress_log.screen_on = 1;
    EXPECT_EQ(apply_writer_words({"c4x"}), "Error - unable to open data file c4x_data\n");
    EXPECT_EQ(catia_write_settings.c4x_data, nullptr);
    // The process has to leave the folder before it is deleted, and later tests expect the old
    // current folder.
    std::filesystem::current_path(cwd);
    std::filesystem::remove_all(dir);
}

} // namespace
