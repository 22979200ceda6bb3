// hosttov4's CATIA V4 output rows (passes D and E) through the keyword frame: each keyword reaching
// the setting the writer, its driver or the read-back reads, the values taken or left, the order
// rules, and the add-in's variant.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "catia4/write/driver/write_driver.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/hosttov4/nxv4_keywords.h"
#include "programs/hosttov4/nxv4_mask_file.h"
#include "programs/hosttov4/nxv4_output_keywords.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"
#include "tests/programs/hosttov4/nxv4_test_support.h"

namespace {

// A namespace-scope reference, so the captureless lambdas of the case tables can name it. They
// read the live settings when they are called, after the parse, not when the table is built.
const Catia_Write_Settings& w = catia_write_settings;

// Row is the kind of element (volume, face, surface, skin) and column the display option; neither
// index is range-checked, so pass the CATIA_VISU_ names.
int visu(int row, int column)
{
    return catia_write_settings.visu_settings_table[row].options[column];
}

// Words, what holds after them, and what the rows print (exactly).
struct Case {
    // The whole line as the rows see it: there is no program name and there are no positional
    // arguments in front, since this fixture's cursor starts at position 0.
    std::vector<std::string> words;
    std::function<bool()> holds;
    // The empty default is itself a check: a case that gives no text fails if its words print
    // anything.
    const char* printed = "";
};

// Drives the output rows directly, without the parser around them, so a failure here lies in those
// rows or their finish and not in the reading or run rows. The settings are globals that outlive a
// test, hence the reset on both sides of each one.
class OutputRowsTest : public testing::Test {
protected:
    void SetUp() override { reset(); }
    // An accepted startpart keyword leaves the part open in the write driver, which resetting the
    // settings is not relied on to close. With nothing open the call just returns
    // START_PART_NOTHING_OPEN, so it can run after every test.
    void TearDown() override
    {
        close_start_part();
        reset();
    }
    static void reset()
    {
        // The variant is a global that the full parser sets from its options on each parse. This
        // fixture bypasses that parser, so the flag has to be cleared by hand or an add-in test
        // would change the tests after it.
        nxv4_addin_variant = false;
        reset_run_settings();
        reset_nxv4_output_settings();
    }

    // Passes D and E over the words, as the parser offers them, then the unit's finish. What the
    // rows printed is kept.
    void parse(std::vector<std::string> words)
    {
        // The strings go into the member before any pointer to them is taken: argv_ points into
        // their buffers, so words_ must not be changed while the cursor is in use.
        words_ = std::move(words);
        argv_.clear();
        for (std::string& s : words_) argv_.push_back(s.data());
        Option_Cursor c{static_cast<int>(argv_.size()), argv_.data(), 0, mask_, nullptr};
        testing::internal::CaptureStdout();
        // Both passes look at the same position, but a row that takes values moves the cursor on
        // to the last one taken. For "mdim 100 inch", pass D goes from 0 to 2, pass E is then
        // offered "inch", and the loop's own step ends the line at 3.
        for (; c.position < c.argc; ++c.position) {
            apply_keyword_view(nxv4_output_rows(NXV4_PASS_D), c);
            apply_keyword_view(nxv4_output_rows(NXV4_PASS_E), c);
        }
        // Runs even for an empty word list, where the loop does nothing; the drafting test relies
        // on this to see the finish alone. It stays inside the capture so that anything it prints
        // is compared too.
        finish_nxv4_output_settings();
        screen_ = testing::internal::GetCapturedStdout();
    }

    // The position the cursor ends on after the first word's row: 1 when it took a value.
    int taken(std::vector<std::string> words, Nxv4_Pass pass = NXV4_PASS_E)
    {
        // Nothing is reset here, so the settings of earlier calls in the same test carry over; a
        // test that needs defaults calls reset() first.
        words_ = std::move(words);
        argv_.clear();
        for (std::string& s : words_) argv_.push_back(s.data());
        Option_Cursor c{static_cast<int>(argv_.size()), argv_.data(), 0, mask_, nullptr};
        testing::internal::CaptureStdout();
        // Applies one pass at one position, with no finish afterwards: what a test sees next is
        // the row's own doing. A result of 0 can mean that the value was left or that no row of
        // this pass matched, so the pass must be the keyword's own.
        apply_keyword_view(nxv4_output_rows(pass), c);
        screen_ = testing::internal::GetCapturedStdout();
        return c.position;
    }

    // Holds the output of the latest parse() or taken() only; each call replaces it.
    const std::string& screen() const { return screen_; }

    void run(const std::vector<Case>& cases)
    {
        for (const Case& k : cases) {
            // The reset is here and not in parse(), because some tests set a global such as draft
            // first and then parse with it in place.
            reset();
            parse(k.words);
            // The joined words label a failure, since the case's lambda cannot be printed.
            std::string line;
            for (const std::string& word : k.words) line += word + " ";
            EXPECT_TRUE(k.holds()) << line;
            EXPECT_EQ(screen(), k.printed) << line;
        }
    }

private:
    std::vector<std::string> words_;
    std::vector<char*> argv_;
    // The cursor carries a bare pointer with no size beside it, so the buffer has the full size
    // that the mask rule expects.
    char mask_[NXV4_MASK_NAME_SIZE] = "";
    std::string screen_;
};

// A scratch folder of the test's own, removed with it.
struct Scratch {
    // Declared as a local in a test, it is destroyed when the test body ends, before TearDown
    // runs; a start part opened from this folder should therefore be closed within the body.
    std::filesystem::path dir;
    Scratch()
    {
        // A writable array, not a pointer to a literal: mkdtemp replaces the X's in place with a
        // unique suffix and returns the same buffer.
        char pattern[] = "/tmp/nxv4_output_XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
};

// A workstation CATIA V4 model of one point, written by the write driver with its defaults.
void write_point_model(const std::string& path)
{
    GCO_Block block{};
    // Room for four entities is more than the single point needs; the block has to be expanded
    // before a slot of gco_data is used.
    expand_gco_block(&block, 4);
    const double p[3] = {1, 2, 3};
    // Takes slot 0 and raises num_ents to 1 in one step, so the count agrees with the slots
    // filled.
    GCO_Data& slot = block.gco_data[block.num_ents++];
    slot.he_id = 1;
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_POINT, 0, 'm', 0, 'y', 'n');
    slot.entity = create_point(GCO_POINT_ARRAY, p);
    // The driver is handed a plain char*, so the path is copied into a writable buffer, which
    // needs its terminating zero added by hand.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    // The driver's output is captured and dropped. Googletest allows one stdout capture at a time,
    // so this one must end before parse() or taken() starts another.
    testing::internal::CaptureStdout();
    EXPECT_EQ(write_catia_v4(name.data(), "START", &block), 0);
    testing::internal::GetCapturedStdout();
    free_gco_block(&block);
}

} // namespace

// Keywords whose effect depends on their order or on the value word that follows.
TEST_F(OutputRowsTest, OrderAndValueRulesOfTheOutputKeywords)
{
    // Cases ending in "return true" pin only the printed text. Thickness is held in tenths: 0.5
    // gives 5 and 6 gives 60, while 7 is refused and leaves 2. A refused value can also undo an
    // earlier one: version 4.2 followed by version 1.5 ends empty, and vantry_min 2 followed by -1
    // ends at 0.
    const std::vector<Case> cases = {
        // tidy and leaf_nodes count only once the output is a session or a structure.
        {{"tidy", "session"}, [] { return !w.tidy && w.catia_file_type == CATIA_FILE_SESSION; }},
        {{"session", "tidy"}, [] { return w.tidy; }},
        {{"leaf_nodes", "ps_assy"}, [] { return !w.leaf_nodes; }},
        {{"ps_assy", "leaf_nodes", "tidy"},
         [] { return w.leaf_nodes && w.tidy && w.catia_file_type == CATIA_FILE_PS_ASSY; }},
        // A name that does not exist and has no separator is no session folder.
        {{"session", "no_such_session_name"},
         [] { return w.catia_file_type == 2 && w.session_directory.empty(); }},
        {{"mvs", "session"}, [] { return mainframe_model == 0; }},
        {{"session", "mvs"}, [] { return mainframe_model == 1 && w.catia_file_type == 0; }},
        {{"export_header", "noprogress"},
         [] { return w.catia_file_type == 4 && w.export_header_text == "noprogress"; }},
        {{"mvs", "export"}, [] { return w.catia_file_type == 4 && mainframe_model == 0; }},
        // The model dimension and its unit.
        {{"model_dimension", "100", "inch"},
         [] {
             // The unit may be a word of its own or the tail of the number, but a word that
             // follows the number is the one that decides. "100mm" at the end of the line gives
             // unit 1, while "100mm quiet" gives -1 because quiet is no unit.
             return w.model_dimension.value == 100 && w.model_dimension.unit == 2 &&
                    w.model_dimension.marker == CATIA_DIMENSION_FROM_OPTION;
         }},
        {{"MDIM", "100mm"}, [] { return w.model_dimension.unit == 1; }},
        {{"modeldimension", "25", "MM"}, [] { return w.model_dimension.unit == 1; }},
        {{"mdim", "100mm", "quiet"}, [] { return w.model_dimension.unit == -1; }},
        {{"mdim", "0"},
         [] { return w.model_dimension.marker == CATIA_DIMENSION_NOT_GIVEN; },
         "Invalid MODEL_DIMENSION value supplied\n"},
        {{"mdim"},
         [] { return w.model_dimension.value == 0; },
         "MODEL_DIMENSION option specified with no dimension value\n"},
        // Numbers after a keyword: taken when in range.
        {{"conic_centers"}, [] { return w.conic_centers == 254; }},
        {{"conic_centers", "0"}, [] { return w.conic_centers == 0; }},
        {{"conic_centers", "17"}, [] { return w.conic_centers == 17; }},
        {{"conic_centers", "255"}, [] { return w.conic_centers == 254; }},
        {{"thickness", "7"}, [] { return w.display_settings.thickness == 2; }},
        {{"thickness", "0.5"}, [] { return w.display_settings.thickness == 5; }},
        {{"thickness", "6"}, [] { return w.display_settings.thickness == 60; }},
        {{"draw_thickness", "3.2"}, [] { return w.display_settings.draw_thickness == 32; }},
        {{"draw_thickness", "3.3"}, [] { return w.display_settings.draw_thickness == 2; }},
        {{"draw_layer", "0"}, [] { return w.draw_layer == 0; }},
        {{"draw_layer"}, [] { return w.draw_layer == 9; }},
        {{"draw_layer", "12"}, [] { return w.draw_layer == 12; }},
        {{"skin_ids"}, [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_AUTOID) == 0; }},
        {{"skin_ids", "SKIN_IDS"}, [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_AUTOID) == 1; }},
        {{"shade_vol", "shadevol"},
         [] { return visu(CATIA_VISU_STDVOL, CATIA_VISU_DISPMODE) == 1; }},
        {{"version", "4.2"}, [] { return w.version == "4.2"; }},
        {{"version", "4.2", "version", "1.5"}, [] { return w.version.empty(); }},
        {{"version", "10.1"}, [] { return w.version.empty(); }},
        {{"surfopt", "-2"}, [] { return w.surface_opt && w.surface_opt_tolerance == -1; }},
        {{"surfopt", "0.01"}, [] { return w.surface_opt_tolerance == 0.01; }},
        {{"surfopt", "0"}, [] { return !w.surface_opt; }, "Invalid SURFOPT tolerance supplied\n"},
        {{"surfopt"},
         [] { return !w.surface_opt; },
         "SURFOPT option specified with no tolerance ************************\n"
         "A tolerance must be given with this option ************************\n"},
        {{"maxtol", "-1"},
         [] { return w.max_facet_tolerance == -1; },
         "Invalid MAXTOL tolerance value supplied\n"},
        {{"max_tol", "0.5"}, [] { return w.max_facet_tolerance == 0.5; }},
        {{"maxtol"}, [] { return true; }, "MAXTOL option specified with no tolerance value\n"},
        {{"pcurve_to_arc", "-1"}, [] { return w.pcurve_to_arc_tolerance == 1e-4; }},
        {{"pcurve_to_arc", "0.002"}, [] { return w.pcurve_to_arc_tolerance == 0.002; }},
        {{"pcurve_to_arc", "0"}, [] { return true; }, "Invalid PCURVE_TO_ARC tolerance supplied\n"},
        {{"ident_curve_tol", "-3"}, [] { return w.ident_curve_tolerance == -1; }},
        {{"ident_curve_tol", "0.1"}, [] { return w.ident_curve_tolerance == 0.1; }},
        {{"ident_curve_tol", "0"},
         [] { return true; },
         "Invalid IDENT_CURVE_TOL tolerance supplied\n"},
        {{"catia_fillet", "0.3"}, [] { return w.catia_fillet && w.catia_fillet_tolerance == 0.3; }},
        {{"cat_fillet", "-0.3"}, [] { return w.catia_fillet && w.catia_fillet_tolerance == -1; }},
        {{"cat_fillet", "0"},
         [] { return w.catia_fillet; },
         "Invalid CATIA_FILLET tolerance supplied\n"},
        {{"simplify", "0.2"}, [] { return w.simplify && w.simplify_tolerance == 0.2; }},
        {{"simplify"}, [] { return w.simplify && w.simplify_tolerance == -1; }},
        {{"sew_check", "0.01"}, [] { return w.sew_check && w.sew_check_tolerance == 0.01; }},
        {{"sew_check", "x"}, [] { return w.sew_check && w.sew_check_tolerance == -1; }},
        {{"vantry_min", "2"}, [] { return w.vantry_min == 2; }},
        {{"vantry_min", "2", "vantry_min", "-1"}, [] { return w.vantry_min == 0; }},
        // Display values: a line type, or off, taken; another word left.
        {{"plane_boundary", "off"}, [] { return w.plane_boundary == 0; }},
        {{"plane_boundary", "DOTTED"}, [] { return w.plane_boundary_type == 1; }},
        {{"surface_boundary", "off"},
         [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_BOUNDSHO) == 0; }},
        {{"surface_boundary", "dot-dash"},
         [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_BOUNDTYP) == 3; }},
        {{"face_boundary", "off"},
         [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_BOUNDSHO) == 0; }},
        {{"vol_edge", "dashed"}, [] { return visu(CATIA_VISU_STDVOL, CATIA_VISU_EDGETYP) == 2; }},
        {{"skin_edge"}, [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_EDGESHO) == 1; }},
        {{"skin_boundary", "OFF"},
         [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_BOUNDSHO) == 0; }},
        {{"face_isoparms", "dashed"},
         [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_ISOTYP) == 2; }},
        {{"vol_isoparms", "x"},
         [] {
             // The keyword alone switches the isoparms on. Since x is no line type, the type stays
             // 0, and no message appears because a word was there; the "no value" text is for a
             // keyword that ends the line.
             return visu(CATIA_VISU_STDVOL, CATIA_VISU_ISOSHO) == 1 &&
                    visu(CATIA_VISU_STDVOL, CATIA_VISU_ISOTYP) == 0;
         }},
        {{"surface_isoparms"},
         [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_ISOTYP) == 2; },
         "SURFACE ISOPARM DISPLAY TYPE option specified with no value\n"},
        {{"skin_isoparms"},
         [] { return true; },
         "SKIN ISOPARM DISPLAY TYPE option specified with no value\n"},
        {{"surface_isoparms_nu", "7"}, [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_NU) == 7; }},
        {{"face_isoparms_nv", "100"}, [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_NV) == 1; }},
        {{"face_isoparms_nu"},
         [] { return true; },
         "FACE ISOPARM NU option specified with no value\n"},
        {{"point_type", "*"}, [] { return w.display_settings.point_type == 3; }},
        {{"point_type"},
         [] { return true; },
         "POINT DISPLAY TYPE option specified with no value\n"},
        {{"line_type", "phantom"}, [] { return w.display_settings.line_type == 4; }},
        {{"curve_type", "break"}, [] { return w.display_settings.curve_type == 0; }},
        {{"draw_line_type", "break"}, [] { return w.display_settings.draw_line_type == 5; }},
        {{"draw_curve_type", "BREAK"}, [] { return w.display_settings.draw_curve_type == 5; }},
        {{"draw_point_type", "+"}, [] { return w.display_settings.draw_point_type == 1; }},
        {{"draw_line_type"},
         [] { return true; },
         "DRAW LINE DISPLAY TYPE option specified with no value\n"},
        {{"catia_fonts"}, [] { return w.font_file.empty(); }, "  No font file given\n"},
        {{"catia_fonts", "my.fonts"}, [] { return w.font_file == "my.fonts"; }},
        // draw_wr_geo has no all-upper-case spelling.
        {{"DRAW_WR_GEO"}, [] { return w.text_direction_mode == CATIA_TEXT_WR_90_90; }},
        {{"DRAW_WR_geo"}, [] { return w.text_direction_mode == CATIA_TEXT_WR_GEO; }},
        {{"draw_wr_geo", "draw_wr_0_360"},
         [] { return w.text_direction_mode == CATIA_TEXT_WR_0_360; }},
        // Mixed case is no spelling of these keywords.
        {{"Session", "Export", "Mdim", "5"},
         [] { return w.catia_file_type == 0 && w.model_dimension.value == 0; }},
    };
    run(cases);
}

// A value word is taken only when it passes its test; a word left is offered again as a keyword.
TEST_F(OutputRowsTest, AValueIsTakenOnlyWhenItPassesItsTest)
{
    // Left because the name neither exists nor contains a separator; the word is then offered as a
    // keyword, so "session tidy" can work without a folder name.
    EXPECT_EQ(taken({"session", "no_such_session_name"}), 0);
    EXPECT_EQ(taken({"session", "/tmp"}), 1);
    EXPECT_EQ(w.session_directory, "/tmp");
    // Two words go with the keyword, the number and its unit. With "feet" below, the number is
    // still taken and only the unknown unit is left. Both calls name pass D, since the default
    // pass E has no row for this keyword.
    EXPECT_EQ(taken({"model_dimension", "100", "inch"}, NXV4_PASS_D), 2);
    EXPECT_EQ(taken({"model_dimension", "100", "feet"}, NXV4_PASS_D), 1);
    EXPECT_EQ(taken({"surface_boundary", "off"}), 1) << "off is taken, as for every boundary";
    // The counterpart of "off" above: quiet is neither off nor a line type, so it stays available
    // as a keyword.
    EXPECT_EQ(taken({"surface_boundary", "quiet"}), 0);
    EXPECT_EQ(taken({"plane_boundary", "solid"}), 1);
    // For model lines "break" is not a type and is left, although draw_line_type accepts it as
    // type 5.
    EXPECT_EQ(taken({"line_type", "break"}), 0);
    // 254 is the largest count accepted, so 255 stays on the line and the setting is the 254 that
    // the bare keyword gives.
    EXPECT_EQ(taken({"conic_centers", "255"}), 0);
    // Zero is a real layer number here, not a sign of a missing value.
    EXPECT_EQ(taken({"draw_layer", "0"}), 1);
    // Unlike the tested values, this word is consumed whatever it is, so pass E does not go on to
    // read quiet as a keyword.
    EXPECT_EQ(taken({"thickness", "quiet"}), 1) << "a plain value";
    EXPECT_EQ(taken({"export_header", "x"}), 1);
    EXPECT_EQ(taken({"vantry_min", "-1"}), 0);
    // The refusal concerns the word, not the switch: the keyword still turns the fillet on, with
    // tolerance -1, as the cat_fillet -0.3 case shows.
    EXPECT_EQ(taken({"catia_fillet", "-1"}), 0);
}

// Each keyword belongs to its pass: the model form to D, the rest to E.
TEST_F(OutputRowsTest, ModelFormKeywordsAreInPassDAndTheRestInPassE)
{
    // Several spellings of one keyword are listed on purpose, because lower case, upper case and
    // underscore forms are matched as separate texts and one could be missing from a row.
    const char* pass_d[] = {"mvs",     "MVS",     "catia_v3",        "v3",
                            "CATIAV3", "surfopt", "maxtol",          "MAX_TOL",
                            "mdim",    "MDIM",    "model_dimension", "MODELDIMENSION"};
    const char* pass_e[] = {"session",     "startpart",       "thickness",   "dreva_options",
                            "draw_wr_geo", "trim_face_surfs", "noshow_ents", "skin_isoparms_nv"};
    // Both directions are checked: a keyword present in both passes would be applied twice at one
    // position, and one present in neither would be silently ignored.
    for (const char* word : pass_d) {
        EXPECT_NE(matching_rule(nxv4_output_rows(NXV4_PASS_D), word), nullptr) << word;
        EXPECT_EQ(matching_rule(nxv4_output_rows(NXV4_PASS_E), word), nullptr) << word;
    }
    for (const char* word : pass_e) {
        EXPECT_EQ(matching_rule(nxv4_output_rows(NXV4_PASS_D), word), nullptr) << word;
        EXPECT_NE(matching_rule(nxv4_output_rows(NXV4_PASS_E), word), nullptr) << word;
    }
    // The earlier passes must give an empty view, not an error, because callers ask for the output
    // rows of any pass in a plain loop.
    for (Nxv4_Pass pass : {NXV4_PASS_A, NXV4_PASS_B, NXV4_PASS_C})
        EXPECT_EQ(nxv4_output_rows(pass).count, 0u);
}

// Every switch reaches the field its writer, driver or read-back reads.
TEST_F(OutputRowsTest, EachSwitchReachesItsSetting)
{
    // Where a switch only restores the default, its opposite comes first in the case. use_tag is
    // already on after a reset, so "use_tag" alone would pass even if its row did nothing;
    // "no_use_tag USE_TAG" shows that it acts and that the later word wins.
    const std::vector<Case> cases = {
        {{"solide"}, [] { return w.solid_mode == CATIA_SOLID_MODE_SOLIDE; }},
        {{"SOLIDV"}, [] { return w.solid_mode == CATIA_SOLID_MODE_SOLIDV; }},
        {{"solidm"}, [] { return w.solidm; }},
        {{"noskin"}, [] { return !w.skins; }},
        {{"no_skins", "SKIN"}, [] { return w.skins; }},
        {{"split_brep"}, [] { return w.split_brep; }},
        {{"nurbs"}, [] { return w.nurbs_output; }},
        {{"create_edge_curves"}, [] { return w.create_edge_curves; }},
        {{"no_plane_create"}, [] { return !w.plane_create; }},
        {{"no_trim_face_surfs"}, [] { return face_surf_trim_mode == FACE_SURF_TRIM_SURFACE_BOX; }},
        {{"no_trim_face_surfs", "trim_face_surfs"},
         [] { return face_surf_trim_mode == FACE_SURF_TRIM_FIT_FACE; }},
        {{"no_use_tag"}, [] { return !w.use_tag; }},
        {{"no_use_tag", "USE_TAG"}, [] { return w.use_tag; }},
        {{"no_nsmooth"}, [] { return !w.nsmooth; }},
        {{"no_routed"}, [] { return w.routed == CATIA_ROUTED_OFF; }},
        {{"no_routed_inner_radius"}, [] { return w.routed == CATIA_ROUTED_NO_INNER_RADIUS; }},
        {{"no_conic_edges"}, [] { return w.no_conic_edges; }},
        {{"no_facet_colour"}, [] { return w.no_facet_colour; }},
        {{"gvp"}, [] { return w.gvp; }},
        {{"tmp_files"}, [] { return w.tmp_files; }},
        {{"no_sigtrp"}, [] { return w.no_sigtrp; }},
        {{"overide_colours"}, [] { return w.override_colours; }},
        {{"use_default_colour"}, [] { return w.use_default_colours == CATIA_DEFAULT_COLOURS; }},
        {{"use_default_ditto_colours"},
         [] { return w.use_default_colours == CATIA_DEFAULT_DITTO_COLOURS; }},
        {{"solid_colour"}, [] { return !w.face_colours; }},
        {{"vol_ids"}, [] { return visu(CATIA_VISU_STDVOL, CATIA_VISU_AUTOID) == 1; }},
        {{"plane_ids"}, [] { return w.plane_ids; }},
        {{"point_ids"}, [] { return w.display_settings.point_ids; }},
        {{"face_ids"}, [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_AUTOID) == 1; }},
        {{"shadefaces"}, [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_DISPMODE) == 1; }},
        {{"shade_surf"}, [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_DISPMODE) == 1; }},
        {{"dont_mask_face_surfaces"},
         [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_MASK) == 0; }},
        {{"surface_boundary_pick"},
         [] { return visu(CATIA_VISU_STDSURF, CATIA_VISU_BOUNDPK) == 1; }},
        {{"skin_edge_pick"}, [] { return visu(CATIA_VISU_STDSKIN, CATIA_VISU_EDGEPK) == 1; }},
        {{"vol_edge_nopick"}, [] { return visu(CATIA_VISU_STDVOL, CATIA_VISU_EDGEPK) == 0; }},
        {{"face_isoparms_nopick"}, [] { return visu(CATIA_VISU_STDFACE, CATIA_VISU_ISOPK) == 0; }},
        {{"vol_isoparms_pick"}, [] { return visu(CATIA_VISU_STDVOL, CATIA_VISU_ISOPK) == 1; }},
        {{"skin_boundary_pick", "skin_isoparms_nopick"},
         [] {
             // Two cells of the same row, set by two keywords: the second must not disturb the
             // column that the first one wrote.
             return visu(CATIA_VISU_STDSKIN, CATIA_VISU_ISOPK) == 0 &&
                    visu(CATIA_VISU_STDSKIN, CATIA_VISU_BOUNDPK) == 1;
         }},
        {{"draw_symbol_texts"}, [] { return w.draw_symbols == CATIA_DRAW_SYMBOL_TEXTS; }},
        {{"draw_symbols", "no_draw_symbols"},
         [] { return w.draw_symbols == CATIA_NO_DRAW_SYMBOLS; }},
        {{"draw_2d_lines"}, [] { return w.draw_lines == CATIA_DRAW_2D_LINES; }},
        {{"draw_nfigs"}, [] { return w.draw_nfigs; }},
        {{"draw_model_text"}, [] { return w.draw_model_text; }},
        {{"draw_model_text", "dont_draw_model_text"}, [] { return !w.draw_model_text; }},
        {{"ignore_model_text"}, [] { return w.ignore_model_text; }},
        {{"noshow_ents", "prefixes.txt"}, [] { return w.noshow_element_file == "prefixes.txt"; }},
        {{"start_part_prefix", "/parts/std"}, [] { return w.start_part_prefix == "/parts/std"; }},
        {{"startpartprefix"},
         [] { return w.start_part_prefix.empty(); },
         "STARTPART option specified with no filename\n"},
    };
    run(cases);
}

// The V3 flavour refuses drawings whichever leg's keyword turned them on, and a solide mode.
TEST_F(OutputRowsTest, CatiaV3AfterDraftingOrSolideWarns)
{
    // The baseline: with no drafting or solid mode set before it, the V3 keyword switches the
    // flavour on and prints nothing.
    parse({"catia_v3"});
    EXPECT_EQ(w.catia_v3_model, CATIA_V3_MODEL_ON);
    EXPECT_EQ(screen(), "");
    reset();
    // Set directly because this fixture offers no reading rows, and after reset() so that it
    // survives until the parse. The V3 row must look at this global, since the writer's own copy
    // is not brought into line until the finish.
    draft = DRAFT_ALL; // the read leg's draft keyword
    parse({"v3"});
    EXPECT_EQ(screen(),
              "Incompatable arguments DRAFT and V3 used. Drawings will not be translated.\n");
    // The warning does not clear the mode: the finish still carries DRAFT_ALL over to the writer's
    // settings.
    EXPECT_EQ(w.drafting_mode, DRAFT_ALL) << "one mode for both legs";
    reset();
    // Covers both orders in one line. catiav3 finds solide already set and prints the first line;
    // solidv then finds V3 already on and prints the other two. Whichever word comes second
    // notices the clash.
    parse({"solide", "catiav3", "solidv"});
    EXPECT_EQ(screen(), "Incompatable arguments SOLIDE and V3 used. Solide will not be created.\n"
                        "Incompatable arguments SOLIDV and V3 used.\n"
                        "Solide will not be created.\n");
    // Off whichever side noticed: V3 cancels the solide set before it, and the solidv after it is
    // not stored.
    EXPECT_EQ(w.solid_mode, CATIA_SOLID_MODE_OFF);
}

// The drafting set turns drawings on for the read leg too, and takes a readable font file.
TEST_F(OutputRowsTest, DrevaOptionsTurnDrawingsOnForBothLegs)
{
    Scratch s;
    const std::string fonts = (s.dir / "fonts.txt").string();
    std::FILE* f = std::fopen(fonts.c_str(), "w");
    std::fputs("font\n", f);
    // Closed before the keyword is tried, so the buffered text is on disk when the row tests the
    // file.
    std::fclose(f);
    EXPECT_EQ(taken({"dreva_options", fonts}), 1);
    EXPECT_EQ(w.font_file, fonts);
    EXPECT_EQ(w.drafting_mode, 2);
    // taken() runs no finish, so the row itself must have set the read leg's mode along with the
    // writer's.
    EXPECT_EQ(draft, 2);
    EXPECT_TRUE(w.dreva_options && w.draw_nfigs && w.draw_model_text && w.override_colours);
    EXPECT_EQ(w.draw_layer, 9);
    EXPECT_EQ(w.draw_lines, CATIA_DRAW_2D_LINES);
    EXPECT_EQ(w.text_direction_mode, CATIA_TEXT_WR_GEO);
    // The path exists, so a test for existence alone would take it; the row has to tell a file
    // from a folder.
    EXPECT_EQ(taken({"dreva_options", s.dir.string()}), 0) << "a folder is no font file";
    // Set by one leg's keyword, the mode reaches the other after the parse.
    reset();
    // With no words there are no rows to run, so only the finish can carry the mode of 1 from the
    // read leg to the writer.
    draft = 1;
    parse({});
    EXPECT_EQ(w.drafting_mode, 1);
    reset();
    // The same in the other direction: a mode changed on the writer's side alone must end up in
    // draft.
    catia_write_settings.drafting_mode = 0;
    parse({});
    EXPECT_EQ(draft, 0);
}

// The start part: refused with the driver's messages and never stored unless read.
TEST_F(OutputRowsTest, StartPartIsTakenOnlyWhenTheDriverAcceptsIt)
{
    Scratch s;
    const std::string sample = (s.dir / "start.model").string();
    write_point_model(sample);
    // The write has just run on the shared settings, so the keyword is tried from the defaults
    // again.
    reset();
    EXPECT_EQ(taken({"startpart", sample}), 1);
    EXPECT_EQ(w.start_part_path, sample);
    EXPECT_EQ(screen(), "");
    // The accepted part is still open in the driver. Closing it here keeps it from being mistaken
    // for the one in the next step, which checks that nothing is left open.
    close_start_part();
    // After mvs a workstation start part is of the wrong flavour: closed, not stored, left.
    reset();
    // Needs parse() and not taken(): mvs belongs to pass D and the start part to pass E. mvs has
    // to come first, because the flavour is compared at the moment the start part is read.
    parse({"mvs", "START-PART", sample});
    EXPECT_EQ(screen(), "\nError STARTPART not valid format\n");
    EXPECT_EQ(w.start_part_path, "");
    // The return value is the check: the row must close the part it refuses, or this call would
    // find one open.
    EXPECT_EQ(close_start_part(), START_PART_NOTHING_OPEN) << "closed already";
    reset();
    EXPECT_EQ(taken({"start_part", "/no/such/start.model"}), 0);
    EXPECT_EQ(screen(), "Error STARTPART /no/such/start.model doesn't exist\n");
    EXPECT_EQ(taken({"startpart"}), 0);
    EXPECT_EQ(screen(), "STARTPART option specified with no filename\n");
    // Paths longer than any fixed field are held whole or refused, never cut or overrun.
    const std::string long_path = "/" + std::string(40000, 'p');
    // 40001 characters is far beyond the path length Linux will open, so the lookup fails, and the
    // message must still show the whole name.
    EXPECT_EQ(taken({"startpart", long_path}), 0);
    EXPECT_EQ(screen(), "Error STARTPART " + long_path + " doesn't exist\n");
    EXPECT_EQ(w.start_part_path, "");
    // The prefix is only text and is not looked up on disk, so the same path that was refused
    // above is taken and kept in full.
    EXPECT_EQ(taken({"startpartprefix", long_path}), 1);
    EXPECT_EQ(w.start_part_prefix, long_path);
}

// The add-in's variant leaves five words out and takes the unit only as its own word.
TEST_F(OutputRowsTest, TheAddinVariantLeavesItsWordsOut)
{
    const auto addin = [this](std::vector<std::string> words) {
        reset();
        // Set after reset(), which clears it; the other way round the words would be parsed as the
        // program's own variant.
        nxv4_addin_variant = true;
        parse(std::move(words));
    };
    // Three spellings, because dropping just one of them would let the others through. The empty
    // screen shows that the words are passed over as unknown, not refused with a message.
    addin({"startpartprefix", "p", "start-part-prefix", "q", "START_PART_PREFIX", "r"});
    EXPECT_EQ(w.start_part_prefix, "");
    EXPECT_EQ(screen(), "");
    addin({"draw_symbols", "no_draw_symbols", "draw_model_text", "ignore_model_text"});
    // draw_symbols still works in the add-in but no_draw_symbols does not, so the first word's
    // setting stands; the program's own parse of the same two words ends at CATIA_NO_DRAW_SYMBOLS.
    EXPECT_EQ(w.draw_symbols, CATIA_DRAW_SYMBOLS);
    EXPECT_FALSE(w.draw_model_text);
    EXPECT_FALSE(w.ignore_model_text);
    // The number is still read from the front of the word, giving 100, but the "mm" tail is not
    // looked at, so the part's own units apply.
    addin({"mdim", "100mm"});
    EXPECT_EQ(w.model_dimension.value, 100);
    EXPECT_EQ(w.model_dimension.unit, CATIA_DIMENSION_PART_UNITS);
    addin({"mdim", "100", "MM"});
    EXPECT_EQ(w.model_dimension.unit, CATIA_DIMENSION_MM);
    // Neither the tail nor the next word gives a unit: "inch" is attached to the number, and
    // noprogress is not a unit.
    addin({"mdim", "4inch", "noprogress"});
    EXPECT_EQ(w.model_dimension.unit, CATIA_DIMENSION_PART_UNITS);
    // The program's own parse keeps them all.
    reset();
    parse({"dont_draw_model_text", "draw_model_text", "mdim", "2inch"});
    EXPECT_TRUE(w.draw_model_text);
    EXPECT_EQ(w.model_dimension.unit, CATIA_DIMENSION_INCH);
}

// Through the whole parser: a word taken as a value in one pass is still a keyword of the later
// ones, and the drafting mode the reading rows give reaches the V3 check of pass D.
TEST_F(Nxv4Test, OutputKeywordsInTheWholeParse)
{
    // The draft keyword is a reading row and catia_v3 an output row, so this order works only if
    // the reading row has set the mode by the time the cursor reaches the second word.
    ASSERT_EQ(parse({"draft", "catia_v3"}), 0);
    EXPECT_EQ(screen,
              "Incompatable arguments DRAFT and V3 used. Drawings will not be translated.\n");
    EXPECT_EQ(w.drafting_mode, 2);
    EXPECT_EQ(draft, 2);
    // The reverse order is silent: the clash is tested when the V3 word is read, and drafting set
    // after it is not noticed.
    ASSERT_EQ(parse({"catia_v3", "draft"}), 0);
    EXPECT_EQ(screen, "");
    EXPECT_EQ(w.catia_v3_model, CATIA_V3_MODEL_ON);
    // Every setting back at its default on the next parse.
    ASSERT_EQ(parse({"session", "tidy", "mdim", "5inch"}), 0);
    EXPECT_TRUE(w.tidy);
    EXPECT_EQ(w.model_dimension.unit, CATIA_DIMENSION_INCH);
    // Checks two things at once: tidy before session does not count, and neither tidy nor the 5
    // inch dimension of the previous parse has survived.
    ASSERT_EQ(parse({"tidy", "session"}), 0);
    EXPECT_FALSE(w.tidy);
    EXPECT_EQ(w.model_dimension.marker, CATIA_DIMENSION_NOT_GIVEN);
    // mask takes "export" as its file name, and pass E still sees the keyword.
    ASSERT_EQ(parse({"mask", "export"}), 0);
    EXPECT_EQ(std::string(mask_name), "export");
    EXPECT_EQ(w.catia_file_type, CATIA_FILE_EXPORT);
    // no_read_name turns the tag names off after the loop, whatever use_tag said.
    ASSERT_EQ(parse({"use_tag", "no_read_name"}), 0);
    EXPECT_FALSE(w.use_tag);
    ASSERT_EQ(parse({"mdim", "100mm"}, Nxv4_Parse_Options{true}), 0);
    EXPECT_EQ(w.model_dimension.unit, CATIA_DIMENSION_PART_UNITS) << "the add-in's variant";
    // The same words without the option: the variant must be set afresh by each parse, or the
    // add-in's rule would still hold and the unit would be the part's own.
    ASSERT_EQ(parse({"mdim", "100mm"}), 0);
    EXPECT_EQ(w.model_dimension.unit, CATIA_DIMENSION_MM);
}
