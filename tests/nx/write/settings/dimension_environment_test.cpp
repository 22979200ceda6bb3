// The dimension and drafting text writers' variables reach the writer's environment when it is read, each in its
// own field and in no other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "nx/write/settings/nx_write_environment.h"

namespace {

// Checks a table of environment variables one at a time against nx_write_environment, the global
// that read_nx_write_environment() fills. Each row pairs a variable and a test value with a
// predicate on the field it should land in, so one loop serves switches and text settings alike.
// The loop sets a variable, reads the environment, checks that row's predicate and then those of
// the other rows, and undoes the change before it moves on. The process environment and the global
// outlive a single test, so the fixture clears the listed variables and reads again before and
// after each one.
struct Row {
    // Unique in the table: a second row with the same variable and value would be reached together
    // with the first and fail the check on the other rows.
    const char* variable;
    const char* value;
    // A predicate on a text field repeats its row's value as a literal, so the two have to be
    // changed together. It must be false while the variable is unset, which the test checks before
    // setting it.
    std::function<bool(const Nx_Write_Environment&)> reached;
};

// Needs both the flag and the text: a variable that was found but stored with other text fails,
// and so does matching text whose flag is not set.
bool text_is(const Nx_Env_Text& t, const char* value)
{
    return t.set && t.value == value;
}

// A switch row tests the field itself, a text row the stored words: KW_NON_ASSOC_IDS must hold "12
// 14" whole and KWL_MAX_NUM_LABEL_LEADERS "2.9" unrounded. Rows that share a text, such as those
// with "2.5", also show a variable stored in another of their fields, since that other row's
// predicate would then be true.
const Row rows[] = {
    {"KW_CREATE_ABC_FONT_FILE", "ON",
     [](const auto& e) { return text_is(e.create_abc_font_file, "ON"); }},
    {"KWL_USE_FRAME_GRAPHICS", "1", [](const auto& e) { return e.use_frame_graphics; }},
    {"KWL_IGNORE_FAKE", "1", [](const auto& e) { return e.ignore_fake; }},
    {"KWL_SET_INSPECTION_DIMS", "1", [](const auto& e) { return e.set_inspection_dims; }},
    {"KWL_NO_POINT_ASSOC_DIMS", "1", [](const auto& e) { return e.no_point_assoc_dims; }},
    {"KW_REAPPLY_LABEL_PREFS", "1", [](const auto& e) { return e.reapply_label_prefs; }},
    {"KW_ADJUST_STEP_CHAR_WIDTH", "1", [](const auto& e) { return e.adjust_step_char_width; }},
    {"KW_UG_STEP_GAP_FIX", "STEP", [](const auto& e) { return text_is(e.step_gap_fix, "STEP"); }},
    {"KW_PLOT_DIM_COG_PT", "1", [](const auto& e) { return e.plot_dim_cog_pt; }},
    {"KW_PLOT_DIM_EXTENT_PTS", "1", [](const auto& e) { return e.plot_dim_extent_pts; }},
    {"KWL_DEBUG", "1", [](const auto& e) { return e.debug; }},
    {"KW_CREATE_DISPLAY_INSTANCE", "1", [](const auto& e) { return e.create_display_instance; }},
    {"KW_UG_CREATE_NON_ASSOCIATIVE", "ON",
     [](const auto& e) { return text_is(e.create_non_assoc, "ON"); }},
    {"KW_NON_ASSOC_IDS", "12 14", [](const auto& e) { return text_is(e.non_assoc_ids, "12 14"); }},
    {"KWL_NO_SUFFIX_PROCESS", "1", [](const auto& e) { return e.no_suffix_process; }},
    {"KWL_NO_APPTEXT_PROCESS", "1", [](const auto& e) { return e.no_apptext_process; }},
    {"KWL_USE_TOL_ORIGIN", "1", [](const auto& e) { return e.use_tol_origin; }},
    {"KWL_REAPPLY_DIM_PREFS", "1", [](const auto& e) { return e.reapply_dim_prefs; }},
    {"KW_USE_DIM_VIEW_FOR_DATUM", "1", [](const auto& e) { return e.use_dim_view_for_datum; }},
    {"KWL_NO_DOGLEG_RDIM", "1", [](const auto& e) { return e.no_dogleg_rdim; }},
    {"KWL_MIN_RAD_TEXT_ANGLE", "20",
     [](const auto& e) { return text_is(e.min_rad_text_angle, "20"); }},
    {"KWL_MAX_NUM_DIM_LINE", "2", [](const auto& e) { return text_is(e.max_num_dim_line, "2"); }},
    {"KW_ALLOW_ALL_DATUM_VIEWS", "1", [](const auto& e) { return e.allow_all_datum_views; }},
    {"KWL_IGNORE_VALUE_FACTOR", "1", [](const auto& e) { return e.ignore_value_factor; }},
    {"KWL_ADJUST_PREFIX_ORIGIN", "0.5",
     [](const auto& e) { return text_is(e.adjust_prefix_origin, "0.5"); }},
    {"KWL_SUFFIX_1LINE_TOL_HGT", "0.7",
     [](const auto& e) { return text_is(e.suffix_1line_tol_hgt, "0.7"); }},
    {"KWL_SUFFIX_2LINE_TOL_HGT", "0.6",
     [](const auto& e) { return text_is(e.suffix_2line_tol_hgt, "0.6"); }},
    {"KW_ALLOW_ANY_HGT_SUFFIX", "1", [](const auto& e) { return e.allow_any_hgt_suffix; }},
    {"KWL_SIMPLIFY_TOL", "0.1", [](const auto& e) { return text_is(e.simplify_tol, "0.1"); }},
    {"KWL_IGNORE_ANGDIM_TOL", "1", [](const auto& e) { return e.ignore_angdim_tol; }},
    {"KWL_ANGULAR_DIM_TOL", "3", [](const auto& e) { return text_is(e.angular_dim_tol, "3"); }},
    {"KWL_ANGULAR_DIM_ARROW_TOL", "0.5",
     [](const auto& e) { return text_is(e.angular_dim_arrow_tol, "0.5"); }},
    {"KWL_CHECK_ARROW_POS", "1", [](const auto& e) { return e.check_arrow_pos; }},
    {"KWL_ORD_OFFSET_FAC", "2", [](const auto& e) { return text_is(e.ord_offset_fac, "2"); }},
    {"KWL_TEXT_ORIGIN", "1", [](const auto& e) { return e.text_origin; }},
    {"KWL_ORD_NODISP_ORIGIN", "1", [](const auto& e) { return e.ord_nodisp_origin; }},
    {"KWL_CREATE_NEW_ORD", "1", [](const auto& e) { return e.create_new_ord; }},
    {"KWL_TOL_ADJUST_FAC", "1.5", [](const auto& e) { return text_is(e.tol_adjust_fac, "1.5"); }},
    {"KWL_TOL_TEXT_SIZE_FAC", "0.8",
     [](const auto& e) { return text_is(e.tol_text_size_fac, "0.8"); }},
    {"KWL_LINE_SPACE_FAC", "2.5", [](const auto& e) { return text_is(e.line_space_fac, "2.5"); }},
    {"KWL_APP_LINE_SPACE_FAC", "2.5",
     [](const auto& e) { return text_is(e.app_line_space_fac, "2.5"); }},
    {"KWL_TOL_LINE_SPACE", "2.5", [](const auto& e) { return text_is(e.tol_line_space, "2.5"); }},
    {"KWL_MIN_TEXT0_ASPECT", "2.5",
     [](const auto& e) { return text_is(e.min_text0_aspect, "2.5"); }},
    {"KWL_1LINE_APPTEXT_SIZE_FAC", "2.5",
     [](const auto& e) { return text_is(e.one_line_apptext_size_fac, "2.5"); }},
    {"KWL_NO_TXT_GAP_ADJUST", "1", [](const auto& e) { return e.no_txt_gap_adjust; }},
    {"KWL_TXT_GAP_ASPECT_FAC", "2.5",
     [](const auto& e) { return text_is(e.txt_gap_aspect_fac, "2.5"); }},
    {"KWL_TXT_ASPECT_FAC", "2.5", [](const auto& e) { return text_is(e.txt_aspect_fac, "2.5"); }},
    {"KW_DEFAULT_FONT_ID", "2.5", [](const auto& e) { return text_is(e.default_font_id, "2.5"); }},
    {"KWL_ALIGN_DIM_TEXT", "1", [](const auto& e) { return e.align_dim_text; }},
    {"KWL_TXT_TO_DIMLIME_FAC", "2.5",
     [](const auto& e) { return text_is(e.txt_to_dimline_fac, "2.5"); }},
    {"KWL_USE_DIM_ANGLE", "1", [](const auto& e) { return e.use_dim_angle; }},
    {"KW_BOX_BASIC_DIMS", "1", [](const auto& e) { return e.box_basic_dims; }},
    {"KW_TFONT_DIR", "2.5", [](const auto& e) { return text_is(e.tfont_dir, "2.5"); }},
    {"KW_DEFAULT_FONT", "2.5", [](const auto& e) { return text_is(e.default_font, "2.5"); }},
    {"KWL_TFONT_DEBUG", "1", [](const auto& e) { return e.tfont_debug; }},
    {"KWL_NEWLINE_CHK_USE_FONT_HT", "1", [](const auto& e) { return e.newline_chk_use_font_ht; }},
    {"KW_USE_FONT", "2.5", [](const auto& e) { return text_is(e.use_font, "2.5"); }},
    {"KW_LINE_DEPTH_INCR", "2.5", [](const auto& e) { return text_is(e.line_depth_incr, "2.5"); }},
    {"KW_SET_FRAME_FONT_TO_DEF", "1", [](const auto& e) { return e.set_frame_font_to_def; }},
    {"KWL_ATTACH_LABEL_TO_DWG_POS", "1", [](const auto& e) { return e.attach_label_to_dwg_pos; }},
    {"KW_TEXT_LEADER", "2.5", [](const auto& e) { return text_is(e.text_leader, "2.5"); }},
    {"KWL_PRINT_DIM2_LABEL", "1", [](const auto& e) { return e.print_dim2_label; }},
    {"KWL_MAX_NUM_LABEL_LEADERS", "2.9",
     [](const auto& e) { return text_is(e.max_num_label_leaders, "2.9"); }},
    {"KWL_MAX_NUM_FRAMES", "4", [](const auto& e) { return text_is(e.max_num_frames, "4"); }},
    {"KWL_NOPREPROCESS_LABEL", "1", [](const auto& e) { return e.nopreprocess_label; }},
    {"KWL_NO_VERT_LABEL_LEADERS", "1", [](const auto& e) { return e.no_vert_label_leaders; }},
    {"KW_DEFAULT_FRAME_FONT_ID", "17",
     [](const auto& e) { return text_is(e.default_frame_font_id, "17"); }},
    {"KWL_NO_XHAT_ON_NBND_CHANGE", "1", [](const auto& e) { return e.no_xhat_on_nbnd_change; }},
    {"KWL_IGNORE_XHAT_TOL", "1", [](const auto& e) { return e.ignore_xhat_tol; }},
    {"KWL_XHAT_MIN_LINE_LEN", "0.02",
     [](const auto& e) { return text_is(e.xhat_min_line_len, "0.02"); }},
    {"KWL_XHAT_MIN_LINES", "7", [](const auto& e) { return text_is(e.xhat_min_lines, "7"); }},
    {"KWL_NO_XHAT_IF_MIN_LINE", "1", [](const auto& e) { return e.no_xhat_if_min_line; }},
    {"KWL_XHAT_OFFSET_TOL", "0.25",
     [](const auto& e) { return text_is(e.xhat_offset_tol, "0.25"); }},
    {"KWL_XHAT_BOX_LENGTH", "0.3",
     [](const auto& e) { return text_is(e.xhat_box_length, "0.3"); }},
    {"KW_XHAT_NLINE_DIFF_FAC", "0.1",
     [](const auto& e) { return text_is(e.xhat_nline_diff_fac, "0.1"); }},
};

class Dimension_Environment : public ::testing::Test {
protected:
    // A variable inherited from the shell that starts the tests would otherwise count as reached
    // before its row sets it.
    void SetUp() override { clear(); }
    // Runs after a failed assertion too, so a variable that a test leaves set, as the second test
    // does with KWL_USE_FRAME_GRAPHICS, does not carry over into the next.
    void TearDown() override { clear(); }
    static void clear()
    {
        // A name that is not set is no error for unsetenv, so the whole table can be cleared
        // whatever was set.
        for (const Row& r : rows) unsetenv(r.variable);
        // The fields keep what the last read gave them, so without this read they would still show
        // variables that are already unset.
        read_nx_write_environment();
    }
};

// For KWL_XHAT_MIN_LINES the predicate goes from false when unset, to false after setenv has put
// "7" in the process environment, to true once the read has stored "7" in xhat_min_lines. The
// other rows must then all be false, because theirs are not set.
TEST_F(Dimension_Environment, EachVariableReachesItsOwnFieldWhenTheEnvironmentIsRead)
{
    for (const Row& r : rows) {
        // Adds the variable's name to each failure of this turn; the expectations themselves would
        // not tell which row they were on.
        SCOPED_TRACE(r.variable);
        EXPECT_FALSE(r.reached(nx_write_environment)) << "unset";
        setenv(r.variable, r.value, 1);
        // Fails if a field follows the process environment directly instead of keeping the value
        // from the last read.
        EXPECT_FALSE(r.reached(nx_write_environment)) << "not before the environment is read";
        read_nx_write_environment();
        EXPECT_TRUE(r.reached(nx_write_environment));
        for (const Row& other : rows) {
            // Compares addresses, which works because both loops take references into the same
            // array; a copied row would never equal itself.
            if (&other == &r) continue;
            EXPECT_FALSE(other.reached(nx_write_environment)) << other.variable;
        }
        // The unset has to come before the read. If this field stayed set, the next turn would
        // find this row still reached when it checks the others.
        unsetenv(r.variable);
        read_nx_write_environment();
    }
}

// A switch is read by presence: an empty value sets it too.
TEST_F(Dimension_Environment, AnEmptyValueStillSetsASwitch)
{
    // An empty value still leaves the variable defined, so getenv gives a pointer to an empty
    // string and not null. SetUp has cleared the switch, so a true field can come from this call
    // alone.
    setenv("KWL_USE_FRAME_GRAPHICS", "", 1);
    read_nx_write_environment();
    EXPECT_TRUE(nx_write_environment.use_frame_graphics);
}

} // namespace
