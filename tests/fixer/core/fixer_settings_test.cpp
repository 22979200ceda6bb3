// The facet tolerance of the fixer's keyword table: the options, the
// environment variable and the default from the model units; the debug lines of its switch.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixer/core/fixer_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Runs the whole settings pass over the words after the program name.
void run_settings(std::vector<std::string> words)
{
    words.insert(words.begin(), "prog");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    setup_run_settings(static_cast<int>(argv.size()), argv.data(), 1);
}

struct Units_Guard {
    double saved = units_factor;
    ~Units_Guard()
    {
        units_factor = saved;
        unsetenv("KWL_SURF_FACET_TOL");
        run_settings({});
    }
};

} // namespace

TEST(FacetTol, EveryOptionSpellingTakesAPositiveValue)
{
    Units_Guard guard;
    unsetenv("KWL_SURF_FACET_TOL");
    for (const char* word : {"soltol", "SOLTOL", "sol_tol", "SOL_TOL", "facet_tol", "FACET_TOL"}) {
        run_settings({word, "0.25"});
        EXPECT_DOUBLE_EQ(facet_tol(), 0.25) << word;
    }
    // Mixed case is no spelling of the keyword.
    int pos = 0;
    char w0[] = "Facet_Tol", w1[] = "0.5";
    char* w[] = {w0, w1};
    EXPECT_EQ(apply_fixer_keyword(2, w, &pos), 0);
}

TEST(FacetTol, ValueNotPositiveIsNotTakenNorConsumed)
{
    Units_Guard guard;
    unsetenv("KWL_SURF_FACET_TOL");
    units_factor = 1.0;
    for (const char* value : {"0", "-2", "abc", "0.5mm"}) {
        char w0[] = "facet_tol";
        std::string v = value;
        char* w[] = {w0, v.data()};
        int pos = 0;
        reset_fixer_settings();
        EXPECT_EQ(apply_fixer_keyword(2, w, &pos), 1) << value;
        EXPECT_EQ(pos, 0) << value;
        EXPECT_DOUBLE_EQ(facet_tol(), 0.01) << value;
    }
    // The keyword as the last word.
    char w0[] = "soltol";
    char* w[] = {w0};
    int pos = 0;
    EXPECT_EQ(apply_fixer_keyword(1, w, &pos), 1);
    EXPECT_EQ(pos, 0);
}

TEST(FacetTol, OptionThenEnvironmentThenUnitsDefault)
{
    Units_Guard guard;
    units_factor = 25.4;
    setenv("KWL_SURF_FACET_TOL", "0.003", 1);
    run_settings({"facet_tol", "0.5"});
    EXPECT_DOUBLE_EQ(facet_tol(), 0.5);
    run_settings({});
    EXPECT_DOUBLE_EQ(facet_tol(), 0.003);
    setenv("KWL_SURF_FACET_TOL", "-1", 1);
    run_settings({});
    units_factor = 25.4; // the pass resets the units
    EXPECT_DOUBLE_EQ(facet_tol(), 0.01 / 25.4);
    units_factor = 0.0;
    EXPECT_DOUBLE_EQ(facet_tol(), 0.01);
}

// The fixer's debug lines: written on the debug channel only while the switch is on, the text
// as it is (a '%' in it read as no format) or the format with its one number.
TEST(FixerTrace, DebugLinesOnlyWhileTheSwitchIsOn)
{
    struct Case {
        int on;
        const char* expected;
    } cases[] = {{0, ""}, {1, "at 100% done\nPsurface 7 defined as srev\n"}};
    for (const Case& c : cases) {
        reset_progress_log_switches();
        progress_log.debug_on = 1;
        FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        progress_log.progress_file = file;
        fix_solid_debug = c.on;
        fixer_trace("at 100% done\n");
        fixer_trace_value("Psurface %d defined as srev\n", 7);
        fix_solid_debug = 0;
        std::fflush(file);
        std::rewind(file);
        std::string text;
        for (int ch; (ch = std::fgetc(file)) != EOF;) text += static_cast<char>(ch);
        progress_log.progress_file = nullptr;
        std::fclose(file);
        EXPECT_EQ(text, c.expected) << c.on;
    }
    reset_progress_log_switches();
}
