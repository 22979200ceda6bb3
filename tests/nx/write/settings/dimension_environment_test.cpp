// The dimension writers' variables reach the writer's environment when it is read, each in its
// own field and in no other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "nx/write/settings/nx_write_environment.h"

namespace {

struct Row {
    const char* variable;
    const char* value;
    std::function<bool(const Nx_Write_Environment&)> reached;
};

bool text_is(const Nx_Env_Text& t, const char* value)
{
    return t.set && t.value == value;
}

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
    {"KW_UG_CREATE_NON_ASSOCIATIVE", "ON",
     [](const auto& e) { return text_is(e.create_non_assoc, "ON"); }},
};

class Dimension_Environment : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        for (const Row& r : rows) unsetenv(r.variable);
        read_nx_write_environment();
    }
};

TEST_F(Dimension_Environment, EachVariableReachesItsOwnFieldWhenTheEnvironmentIsRead)
{
    for (const Row& r : rows) {
        SCOPED_TRACE(r.variable);
        EXPECT_FALSE(r.reached(nx_write_environment)) << "unset";
        setenv(r.variable, r.value, 1);
        EXPECT_FALSE(r.reached(nx_write_environment)) << "not before the environment is read";
        read_nx_write_environment();
        EXPECT_TRUE(r.reached(nx_write_environment));
        for (const Row& other : rows) {
            if (&other == &r) continue;
            EXPECT_FALSE(other.reached(nx_write_environment)) << other.variable;
        }
        unsetenv(r.variable);
        read_nx_write_environment();
    }
}

// A switch is read by presence: an empty value sets it too.
TEST_F(Dimension_Environment, AnEmptyValueStillSetsASwitch)
{
    setenv("KWL_USE_FRAME_GRAPHICS", "", 1);
    read_nx_write_environment();
    EXPECT_TRUE(nx_write_environment.use_frame_graphics);
}

} // namespace
