// The reader's base: the packed RGB form of NX's colour components, the part-wide state's reset,
// and the run environment read once at the start of a read.
#include <gtest/gtest.h>

#include "addin/options/addin_settings.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "runtime/progress.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using namespace reader_base_test;

// One row of the packing test: components in the nominal range 0 to 1, and the integer expected,
// which is red * 65536 + green * 256 + blue.
struct Rgb_Case {
    double rgb[3];
    int packed;
};

TEST(NxReaderBase, ComponentsAreCutNotRoundedAndPackedRedFirst)
{
    // Each component is scaled by 255 and its fraction dropped: 0.5 gives 127.5 and so 127, where
    // rounding would give 128, and 0.999 gives 254.745 and so 254. In the last row 1.5 counts as 1
    // and -0.5 as 0, which leaves pure red.
    const Rgb_Case cases[] = {
        {{0.5, 0.5, 0.5}, 127 * 65536 + 127 * 256 + 127},
        {{1, 0, 0}, 0xFF0000},
        {{0, 1, 0}, 0x00FF00},
        {{0, 0, 1}, 0x0000FF},
        {{0.2, 0.4, 0.6}, 51 * 65536 + 102 * 256 + 153},
        {{0.999, 0, 0}, 254 * 65536},
        {{0, 0, 0}, 0},
        // Out of 0..1 a component is held to it: no byte spills into its neighbour's.
        {{1.5, -0.5, 0}, 0xFF0000},
    };
    for (const Rgb_Case& c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_EQ(nx_packed_rgb(c.rgb), c.packed);
    }
}

TEST(NxReaderBase, ResetKeepsOnlyTheViewFittingSetting)
{
    // Every field checked below first gets a value other than its reset one, so that a field the
    // reset passes over shows up.
    nx_reader_state.view_fitting = 1;
    nx_reader_state.valid_refsets.push_back(Valid_Refset{"MODEL", "a.prt", 5, 0});
    nx_reader_state.colours.num_colours = 3;
    nx_reader_state.default_view_name = "TOP";
    nx_reader_state.num_section_views = 2;
    nx_reader_state.extents_min[0] = 1;
    // The factor is a global outside nx_reader_state, yet the same reset has to clear it.
    part_units_factor = 25.4;
    reset_nx_reader_state();
    EXPECT_EQ(nx_reader_state.view_fitting, 1);
    EXPECT_TRUE(nx_reader_state.valid_refsets.empty());
    EXPECT_EQ(nx_reader_state.colours.num_colours, 0);
    EXPECT_TRUE(nx_reader_state.default_view_name.empty());
    EXPECT_EQ(nx_reader_state.num_section_views, 0);
    // The extents restart crossed, with the minimum above the maximum, as an empty box: a first
    // coordinate of 1 lies below 100000 and above -100000, so it can replace both limits.
    EXPECT_EQ(nx_reader_state.extents_min[0], 100000);
    EXPECT_EQ(nx_reader_state.extents_max[0], -100000);
    EXPECT_EQ(part_units_factor, 0.0);
    // A second reset in a row must not lose the setting either.
    reset_nx_reader_state();
    EXPECT_EQ(nx_reader_state.view_fitting, 1);
    // Assigning a fresh object also clears view_fitting, which the reset would carry into the next
    // test; these tests have no fixture to do it.
    nx_reader_state = Nx_Reader_State{};
}

// One variable, the value to give it, and the test of the result. The check is a plain function
// pointer, so its lambda can capture nothing and has to spell out the expected value. It must be
// false for the defaults, because the loop also runs it with the variable unset.
struct Environment_Case {
    const char* name;
    const char* value;
    bool (*check)(const Nx_Reader_Environment&);
};

TEST(NxReaderBase, EachVariableReachesItsFieldAndAnUnsetOneItsDefault)
{
    // A switch goes by the variable being present, so an empty KWL_DEBUG still turns debugging on.
    // For the section factor, the matrix tolerance and the arrow factor, text that is no number
    // reads as 0 and not as the default, and the arrow factor takes a negative number as it
    // stands.
    const Environment_Case cases[] = {
        {"KWL_DEBUG", "1",
         [](const Nx_Reader_Environment& e) { return e.debug && !e.routine_tracing; }},
        {"KWL_DEBUG", "",
         [](const Nx_Reader_Environment& e) { return e.debug && !e.routine_tracing; }},
        {"KWL_DEBUG", "2",
         [](const Nx_Reader_Environment& e) { return e.debug && e.routine_tracing; }},
        {"KWL_CODE_DEBUG", "x", [](const Nx_Reader_Environment& e) { return e.code_debug; }},
        {"KWL_LIST_ALL_TYPES", "1",
         [](const Nx_Reader_Environment& e) { return e.list_all_types; }},
        {"KW_UG_NO_REF_SET_TRANS", "1",
         [](const Nx_Reader_Environment& e) { return e.no_ref_set_trans; }},
        {"KW_NO_MODEL_VIEW_ENTS", "1",
         [](const Nx_Reader_Environment& e) { return e.no_model_view_ents; }},
        {"KW_ONLY_WORK_VIEW_ENTS", "1",
         [](const Nx_Reader_Environment& e) { return e.only_work_view_ents; }},
        {"KW_XSEC_GCO_FAC", "3",
         [](const Nx_Reader_Environment& e) { return e.xsec_gco_fac_set && e.xsec_gco_fac == 3; }},
        {"KW_XSEC_GCO_FAC", "many",
         [](const Nx_Reader_Environment& e) { return e.xsec_gco_fac_set && e.xsec_gco_fac == 0; }},
        {"UGII_LOAD_OPTIONS", "/x/lo.def",
         [](const Nx_Reader_Environment& e) {
             return e.load_options_set && e.load_options == "/x/lo.def";
         }},
        {"UGII_LOAD_OPTIONS", "",
         [](const Nx_Reader_Environment& e) {
             // An empty value still counts as set; only the flag tells it from a variable that is
             // missing.
             return e.load_options_set && e.load_options.empty();
         }},
        {"KWL_PARENT_TYPE_FILE", "/x/p.txt",
         [](const Nx_Reader_Environment& e) {
             return e.parent_type_file_set && e.parent_type_file == "/x/p.txt";
         }},
        {"KWL_NO_EXTRA_LOGIC", "1",
         [](const Nx_Reader_Environment& e) { return e.no_extra_logic; }},
        {"KWL_DEBUG", "3", [](const Nx_Reader_Environment& e) { return e.debug_level == 3; }},
        {"KWL_OFF_EXTRACT_BODY", "",
         [](const Nx_Reader_Environment& e) { return e.off_extract_body; }},
        {"KW_UG_VAR_BLEND", "1", [](const Nx_Reader_Environment& e) { return e.ug_var_blend; }},
        {"KW_UG_STEP_GAP_FIX", "", [](const Nx_Reader_Environment& e) { return e.step_gap_fix; }},
        {"KW_TEXT_SIZE_DEBUG", "",
         [](const Nx_Reader_Environment& e) { return e.text_size_debug; }},
        {"KW_BODY_TRY_TRIM", "", [](const Nx_Reader_Environment& e) { return e.body_try_trim; }},
        {"KW_PMI_CUTTING_PLANE_X_FAC", "12.5",
         [](const Nx_Reader_Environment& e) {
             // The other factor is checked too: setting one must leave its neighbour at 5.
             return e.cutting_plane_x_fac_set && e.cutting_plane_x_fac == 12.5 &&
                    e.cutting_plane_y_fac == 5;
         }},
        {"KW_PMI_CUTTING_PLANE_Y_FAC", "0",
         [](const Nx_Reader_Environment& e) {
             // Zero is an accepted factor, the lowest one, and is not taken for a missing value.
             return e.cutting_plane_y_fac_set && e.cutting_plane_y_fac == 0 &&
                    e.cutting_plane_x_fac == 5;
         }},
        {"KW_VIEW_MATRIX_TOL", "0.3",
         [](const Nx_Reader_Environment& e) { return e.view_matrix_tol == 0.3; }},
        {"KW_VIEW_MATRIX_TOL", "x",
         [](const Nx_Reader_Environment& e) { return e.view_matrix_tol == 0; }},
        {"KWL_ARROW_FILL_FAC", "2",
         [](const Nx_Reader_Environment& e) { return e.arrow_fill_fac == 2; }},
        {"KWL_ARROW_FILL_FAC", "none",
         [](const Nx_Reader_Environment& e) { return e.arrow_fill_fac == 0; }},
        {"KWL_ARROW_FILL_FAC", "-3",
         [](const Nx_Reader_Environment& e) { return e.arrow_fill_fac == -3; }},
    };
    reset_reader_base();
    read_nx_reader_environment();
    const Nx_Reader_Environment& e = nx_reader_environment;
    EXPECT_FALSE(e.debug || e.routine_tracing || e.code_debug || e.list_all_types ||
                 e.no_ref_set_trans || e.no_model_view_ents || e.only_work_view_ents ||
                 e.xsec_gco_fac_set || e.load_options_set || e.parent_type_file_set ||
                 e.no_extra_logic || e.ug_var_blend || e.text_size_debug || e.body_try_trim);
    // These defaults are not 0, so a missing variable can be told from one whose text reads as 0.
    EXPECT_EQ(e.xsec_gco_fac, 1);
    EXPECT_EQ(e.view_matrix_tol, 0.5);
    EXPECT_EQ(e.arrow_fill_fac, 10);
    for (const Environment_Case& c : cases) {
        // The value belongs in the trace because a name can occur in several rows, as KWL_DEBUG
        // does with "1", "", "2" and "3".
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // Some variables of the table, such as KW_VIEW_MATRIX_TOL, are not in reader_variables();
        // the unset at the end of each round is what keeps them out of the next one.
        setenv(c.name, c.value, 1);
        read_nx_reader_environment();
        EXPECT_TRUE(c.check(nx_reader_environment));
        // Read again once unset: nothing of the earlier read stays.
        unsetenv(c.name);
        read_nx_reader_environment();
        EXPECT_FALSE(c.check(nx_reader_environment));
    }
    reset_reader_base();
}

TEST(NxReaderBase, ACuttingPlaneFactorThatIsNoNumberOfZeroOrMoreKeepsItsDefault)
{
    // The whole text has to be a finite number of zero or more: "5x" fails although it starts with
    // 5, and "inf" fails although it is above zero. Here a bad value leaves the flag off and the
    // factor at 5, unlike KW_XSEC_GCO_FAC, where it sets the flag and gives 0.
    for (const char* text : {"abc", "-1", "", "5x", "nan", "inf"}) {
        SCOPED_TRACE(text);
        setenv("KW_PMI_CUTTING_PLANE_X_FAC", text, 1);
        setenv("KW_PMI_CUTTING_PLANE_Y_FAC", text, 1);
        read_nx_reader_environment();
        EXPECT_FALSE(nx_reader_environment.cutting_plane_x_fac_set);
        EXPECT_FALSE(nx_reader_environment.cutting_plane_y_fac_set);
        EXPECT_EQ(nx_reader_environment.cutting_plane_x_fac, 5);
        EXPECT_EQ(nx_reader_environment.cutting_plane_y_fac, 5);
    }
    // reset_reader_base() does not clear these two, so they are unset by hand, and the read after
    // it brings the global back to its defaults.
    unsetenv("KW_PMI_CUTTING_PLANE_X_FAC");
    unsetenv("KW_PMI_CUTTING_PLANE_Y_FAC");
    read_nx_reader_environment();
}

TEST(NxReaderBase, TracingComesFromTheOptionOrTheSecondDebugLevel)
{
    reset_reader_base();
    EXPECT_FALSE(nx_read_tracing());
    addin_options.run.print_routine = 1;
    EXPECT_TRUE(nx_read_tracing());
    // With the option off again, the next expectation rests on the debug level alone.
    addin_options.run.print_routine = 0;
    setenv("KWL_DEBUG", "2", 1);
    read_nx_reader_environment();
    EXPECT_TRUE(nx_read_tracing());
    // Debugging is the debug channel, whatever switched it on.
    const int was = progress_log.debug_on;
    // KWL_DEBUG is still 2 here and was read as such, so a false answer shows that the environment
    // does not count, only the channel.
    progress_log.debug_on = 0;
    EXPECT_FALSE(nx_read_debugging());
    progress_log.debug_on = 1;
    EXPECT_TRUE(nx_read_debugging());
    // The log's switch is not among the things reset_reader_base() restores.
    progress_log.debug_on = was;
    reset_reader_base();
}

} // namespace
