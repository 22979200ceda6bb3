// Breakpoint tables from source lists, breakpoint tolerances and their
// environment cap, and the junction snapping. With D = 10000 and no lengths
// the base is t = 1e-4: a boundary between unit patches has tolerance
// max(1e-4, 1.1e-4) = 1.1e-4, the outer ones 1e-4.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/settings.h"
#include "tests/catia4/write/solids/patch_form/pcurve_fix_fixtures.h"

namespace {

using namespace pcurve_fix_test;

TEST(BreakpointTable, TakesTheEntryOfEachWholeIndex)
{
    const double values[] = {0, 0.3, 0.31, 1, 2.5}, index[] = {0, 1, 1.00005, 2, 3};
    Breakpoint_Table t;
    ASSERT_TRUE(build_breakpoint_table({5, values, index}, 'u', &t));
    EXPECT_EQ(t.patches, 3);
    EXPECT_EQ(t.param, (std::vector<double>{0, 0.3, 1, 2.5}));
    EXPECT_EQ(t.index, (std::vector<double>{0, 1, 2, 3}));
}

TEST(BreakpointTable, AMissingIndexTakesTheEntryItsSearchStartedAt)
{
    // index 2 is missing: breakpoint 2 takes the entry found for 1
    const double values[] = {0, 0.3, 2.5}, index[] = {0, 1, 3};
    Breakpoint_Table t;
    ASSERT_TRUE(build_breakpoint_table({3, values, index}, 'v', &t));
    EXPECT_EQ(t.param, (std::vector<double>{0, 0.3, 0.3, 2.5}));
    // for breakpoint 1 the search starts at entry 1 whatever entry 0 holds
    const double values2[] = {0, 5, 7}, index2[] = {0, 2, 2.5};
    ASSERT_TRUE(build_breakpoint_table({3, values2, index2}, 'v', &t));
    EXPECT_EQ(t.patches, 2);
    EXPECT_EQ(t.param, (std::vector<double>{0, 5, 7}));
}

TEST(BreakpointTable, RefusesListsItCannotIndex)
{
    struct Bad {
        const char* why;
        int count;
        std::vector<double> values, index;
    };
    const double nan = std::nan("");
    const Bad bad[] = {{"one entry", 1, {0}, {0}},
                       {"values falling", 3, {0, 2, 1}, {0, 1, 2}},
                       {"indices falling", 3, {0, 1, 2}, {0, 2, 1}},
                       {"no whole patch", 2, {0, 1}, {0, 0.5}},
                       {"not a number", 3, {0, nan, 2}, {0, 1, 2}},
                       {"absurd patch count", 2, {0, 1}, {0, 1e9}}};
    for (const Bad& b : bad) {
        Log_Capture log;
        Breakpoint_Table t;
        EXPECT_FALSE(build_breakpoint_table({b.count, b.values.data(), b.index.data()}, 'u', &t))
            << b.why;
        EXPECT_TRUE(log.has("Error: Invalid u breakpoint list for fix edge\n")) << b.why;
    }
}

struct Tolerance_Case {
    const char* name;
    double dimension, cap;
    std::vector<double> b;
    double length;
    bool known;
    std::vector<double> want;
};

const Tolerance_Case tolerance_cases[] = {
    // ends t x width, no floor; inside the 1.1 t floor
    {"floor inside", 1e4, 0, {0, 0.5, 2, 2.1}, 0, false, {5e-5, 1.1e-4, 1.1e-4, 1e-5}},
    // the same lists a hundred times wider: the base stays 1e-4 without lengths
    {"base without lengths", 1e4, 0, {0, 50, 200, 210}, 0, false, {5e-3, 5e-3, 1e-3, 1e-3}},
    // a known length scales the base: t = 1e-4 x 2.1 / 21 = 1e-5
    {"base from the length", 1e4, 0, {0, 0.5, 2, 2.1}, 21, true, {5e-6, 1.1e-5, 1.1e-5, 1e-6}},
    // a tiny patch caps its neighbours at a quarter of its width
    {"quarter of the width", 1e4, 0, {0, 1e-5, 1}, 0, false, {1e-9, 2.5e-6, 9.9999e-5}},
    // KWC_CAT_PTOL 0.001 lowers every larger tolerance (t = 0.01 here)
    {"cap", 1e6, 0.001, {0, 0.01, 1, 2}, 0, false, {1e-4, 0.001, 0.001, 0.001}},
};

class Breakpoint_Tolerances : public testing::TestWithParam<Tolerance_Case> {};

TEST_P(Breakpoint_Tolerances, AsTheRuleGives)
{
    const Tolerance_Case& c = GetParam();
    Pcurve_Fix_Settings s;
    s.model_dimension = c.dimension;
    s.ptol_cap = c.cap;
    const std::vector<double> got =
        breakpoint_tolerances(c.b, static_cast<int>(c.b.size()) - 1, c.length, c.known, s);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-15) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, Breakpoint_Tolerances, testing::ValuesIn(tolerance_cases),
                         Case_Name());

// KWC_CAT_PTOL reaches the cap through the settings pass, only inside (1.1e-4, 1).
TEST(BreakpointTolerances, EnvironmentCapOnlyInsideItsBounds)
{
    Settings_Scope scope;
    struct Env {
        const char* text;
        double cap;
    };
    const Env envs[] = {{"0.001", 0.001}, {"0.5", 0.5}, {"1", 0.0},    {"1.1e-4", 0.0},
                        {"abc", 0.0},     {"0", 0.0},   {"-0.01", 0.0}};
    for (const Env& e : envs) {
        setenv("KWC_CAT_PTOL", e.text, 1);
        apply_settings_table_environments();
        EXPECT_EQ(current_pcurve_fix_settings().ptol_cap, e.cap) << e.text;
    }
    unsetenv("KWC_CAT_PTOL");
    apply_settings_table_environments();
    EXPECT_EQ(current_pcurve_fix_settings().ptol_cap, 0.0);
    reset_run_settings();
    EXPECT_EQ(catia_write_run_environment.cat_ptol, 0.0);
}

TEST(BreakpointTolerances, SettingsComeFromTheirHomes)
{
    Settings_Scope scope(2540.0, 25.4);
    const Pcurve_Fix_Settings s = current_pcurve_fix_settings();
    EXPECT_EQ(s.model_dimension, 2540.0);
    EXPECT_EQ(s.units_factor, 25.4);
}

// The keyword "vantry_min" (or "VANTRY_MIN") with its value reaches the setting
// the small-segment removal reads; 0 or less turns it off.
TEST(BreakpointTolerances, VantryMinKeywordReachesTheSetting)
{
    Settings_Scope scope;
    struct Words {
        std::vector<std::string> words;
        double want;
        int end; // where the keyword leaves the position: a width not above 0 is left
    };
    const Words cases[] = {{{"vantry_min", "0.5"}, 0.5, 1},
                           {{"VANTRY_MIN", "2"}, 2.0, 1},
                           {{"vantry_min", "-1"}, 0.0, 0},
                           {{"vantry_min", "0"}, 0.0, 0}};
    for (const Words& c : cases) {
        catia_write_settings.vantry_min = 7.0;
        std::vector<char*> argv;
        for (const std::string& w : c.words) argv.push_back(const_cast<char*>(w.c_str()));
        int position = 0;
        EXPECT_EQ(apply_settings_keyword(static_cast<int>(argv.size()), argv.data(), &position), 1);
        EXPECT_EQ(position, c.end) << c.words[0] << c.words[1];
        EXPECT_EQ(current_pcurve_fix_settings().vantry_min, c.want) << c.words[0] << c.words[1];
    }
}

Pcurve_Fix_Settings plain_settings()
{
    Pcurve_Fix_Settings s;
    s.model_dimension = 1e4;
    return s;
}

// Cubic curves over u and v tables 0, 1, 2 (tolerances 1e-4, 1.1e-4, 1e-4).
void snap(std::vector<double>* uv)
{
    const Breakpoint_Table t = whole_table(2);
    snap_pcurve_junctions(uv->data(), static_cast<int>(uv->size() / 2), 3, t, t, 0, 0,
                          plain_settings());
}

TEST(SnapPcurveJunctions, AJunctionNearBothLinesSnapsInBoth)
{
    std::vector<double> uv = {0.3,      0.3, 0.5, 0.5, 0.7, 0.7, 1 + 5e-5,
                              1 - 5e-5, 1.2, 1.3, 1.5, 1.6, 1.7, 1.8};
    std::vector<double> want = uv;
    want[6] = want[7] = 1.0;
    snap(&uv);
    EXPECT_EQ(uv, want);
}

TEST(SnapPcurveJunctions, EndPointsSnapOntoTheOuterBreakpoints)
{
    std::vector<double> uv = {5e-5, 0.5, 0.4, 0.8, 0.6, 1.4, 0.9, 1.99995};
    snap(&uv);
    EXPECT_EQ(uv[0], 0.0);
    EXPECT_EQ(uv[7], 2.0);
    EXPECT_EQ(uv[1], 0.5);
    EXPECT_EQ(uv[6], 0.9);
    // just outside the outer tolerance nothing moves
    std::vector<double> out = {1.5e-4, 0.5, 0.4, 0.8, 0.6, 1.4, 0.9, 1.5};
    const std::vector<double> same = out;
    snap(&out);
    EXPECT_EQ(out, same);
}

TEST(SnapPcurveJunctions, NearerInnerPointsAcrossTheBoundaryAreRescaled)
{
    // junction at 1 + 8e-5; its inner point 1 + 4e-5 lies nearer the boundary on
    // the same side, and the previous junction (0.5) on the other side: the inner
    // points between keep their ratios towards the boundary.
    const double C = 1 + 8e-5, F = 0.5;
    std::vector<double> uv = {F, 0.5, 0.8, 0.5, 1 + 4e-5, 0.5, C, 0.5};
    snap(&uv);
    EXPECT_EQ(uv[6], 1.0);
    for (int i : {1, 2}) {
        const double before = i == 1 ? 0.8 : 1 + 4e-5;
        EXPECT_LT(uv[2 * i], 1.0) << i;
        EXPECT_NEAR((uv[2 * i] - F) / (1.0 - F), (before - F) / (C - F), 1e-12) << i;
    }
}

TEST(SnapPcurveJunctions, FartherNeighboursAreLeftAlone)
{
    std::vector<double> uv = {0.5, 0.5,  0.8, 0.5, 0.95, 0.5, 1 + 8e-5,
                              0.5, 1.05, 0.5, 1.2, 0.5,  1.5, 0.5};
    std::vector<double> want = uv;
    want[6] = 1.0;
    snap(&uv);
    EXPECT_EQ(uv, want);
}

TEST(SnapPcurveJunctions, ASegmentAlongTheBoundaryLiesOnIt)
{
    std::vector<double> uv = {1 + 2e-5, 0.2, 1 - 3e-5, 0.4, 1 + 1e-5, 0.6, 1 - 5e-5, 0.8};
    snap(&uv);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(uv[2 * i], 1.0) << i;
    // one inner point off the line: only the junctions move
    std::vector<double> off = {1 + 2e-5, 0.2, 1 - 3e-4, 0.4, 1 + 1e-5, 0.6, 1 - 5e-5, 0.8};
    snap(&off);
    EXPECT_EQ(off[0], 1.0);
    EXPECT_EQ(off[6], 1.0);
    EXPECT_EQ(off[2], 1 - 3e-4);
}

} // namespace
