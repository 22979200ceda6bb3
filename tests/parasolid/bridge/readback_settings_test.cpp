// The read-back's keyword table: every keyword reaching its setting, values taken or refused,
// the environment read once with the settings, and the keywords it shares with other tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/write/write_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "tests/parasolid/bridge/bridge_fixture.h"

namespace {

// Feeds keywords to the read-back's own table or to the shared settings pass, and checks the
// globals they change. The parse helper starts from the defaults and calls the table directly, so
// it tests that table alone. The environment is copied into its own record, by a direct call or as
// part of the shared pass. The last test goes through the shared pass with keywords that other
// subsystems also own.
class Readback_Settings : public Bridge_Test {
protected:
    void TearDown() override
    {
        // Variables and settings belong to the whole process, so one left behind would reach the
        // tests that run later.
        for (const char* v : {"KW_UG_MASS_PROP_ACC", "KWL_SURF_FACET_TOL", "KWL_MAX_FACETS"})
            unsetenv(v);
        reset_readback_settings();
        Bridge_Test::TearDown();
    }
    // The words given to the read-back's own table, from its defaults; each must be taken.
    static void parse(std::vector<std::string> words)
    {
        reset_readback_settings();
        std::vector<char*> argv;
        // The words are taken by value because the table wants writable character pointers; they
        // stay valid while this copy lives.
        for (std::string& w : words) argv.push_back(w.data());
        const int n = static_cast<int>(argv.size());
        // A keyword that takes a value moves p onto it, and ++p then steps past it. For facet_tol
        // 0.2, p goes from 0 to 1 and the loop ends after one call. With a refused value p stays,
        // and the next word is read as a keyword.
        for (int p = 0; p < n; ++p) EXPECT_EQ(apply_readback_keyword(n, argv.data(), &p), 1);
    }
};

// What each setting holds after the words, against its default.
struct Snapshot {
    // The initial values are the expected defaults. Settings that start at 1 can only be tested by
    // a word that turns them off.
    int checksol = 0, mergen = 1, ditto = 1, draft = DRAFT_UNSET, prepsol = PREPSOL_FULL;
    int mprops = 0, density = 0, read_nurbs = 1, rd_native_edge = 0, read_diags = 0;
    int jt_read_diags = 0;
    double facet_tol = READBACK_FACET_TOL_UNSET;
};

Snapshot now()
{
    // Filled by position, so the order must follow the members of Snapshot; nearly all are
    // integers, and two swapped ones would still compile.
    return {checksol, mergen,     ditto,          draft,      prepsol,       mprops,
            density,  read_nurbs, rd_native_edge, read_diags, jt_read_diags, readback_facet_tol};
}

TEST_F(Readback_Settings, EveryKeywordReachesItsSetting)
{
    struct Case {
        std::vector<std::string> words;
        Snapshot want;
    };
    // Starts from the defaults and changes what the row names, so each row also checks that the
    // other settings are left alone.
    auto with = [](auto change) {
        Snapshot s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {{}, Snapshot{}},
        {{"checksol"}, with([](Snapshot& s) { s.checksol = 1; })},
        {{"CHECKSOL", "NOCHECKSOL"}, Snapshot{}},
        {{"no_mergen"}, with([](Snapshot& s) { s.mergen = 0; })},
        {{"noditto"}, with([](Snapshot& s) { s.ditto = 0; })},
        {{"NODITTO", "DITTO"}, Snapshot{}},
        {{"draft"}, with([](Snapshot& s) { s.draft = DRAFT_ALL; })},
        {{"liteprep"}, with([](Snapshot& s) { s.prepsol = PREPSOL_LITE; })},
        {{"noprep"}, with([](Snapshot& s) { s.prepsol = PREPSOL_NONE; })},
        {{"NOPREP", "PREPSOL"}, Snapshot{}},
        {{"mprops"}, with([](Snapshot& s) { s.mprops = MPROPS_ON; })},
        {{"MPROPS", "mprops_off"}, Snapshot{}},
        {{"density"}, with([](Snapshot& s) { s.density = 1; })},
        {{"no_read_nurbs"}, with([](Snapshot& s) { s.read_nurbs = 0; })},
        {{"read_native_surfaces", "read_nurbs", "rd_native_edge"},
         with([](Snapshot& s) { s.rd_native_edge = 1; })},
        {{"read_diags", "jt_read_diags"},
         with([](Snapshot& s) { s.read_diags = s.jt_read_diags = 1; })},
        {{"facet_tol", "0.2"}, with([](Snapshot& s) { s.facet_tol = 0.2; })},
        {{"SOLTOL", "0.3"}, with([](Snapshot& s) { s.facet_tol = 0.3; })},
        {{"sol_tol", "0.4"}, with([](Snapshot& s) { s.facet_tol = 0.4; })},
        // a value not above 0 is not taken: the next word is a keyword of its own
        {{"facet_tol", "checksol"}, with([](Snapshot& s) { s.checksol = 1; })},
    };
    for (const Case& c : cases) {
        // The helper resets first, so no row depends on the one before it.
        parse(c.words);
        const Snapshot got = now();
        const std::string at = c.words.empty() ? "defaults" : c.words[0];
        EXPECT_EQ(got.checksol, c.want.checksol) << at;
        EXPECT_EQ(got.mergen, c.want.mergen) << at;
        EXPECT_EQ(got.ditto, c.want.ditto) << at;
        EXPECT_EQ(got.draft, c.want.draft) << at;
        EXPECT_EQ(got.prepsol, c.want.prepsol) << at;
        EXPECT_EQ(got.mprops, c.want.mprops) << at;
        EXPECT_EQ(got.density, c.want.density) << at;
        EXPECT_EQ(got.read_nurbs, c.want.read_nurbs) << at;
        EXPECT_EQ(got.rd_native_edge, c.want.rd_native_edge) << at;
        EXPECT_EQ(got.read_diags, c.want.read_diags) << at;
        EXPECT_EQ(got.jt_read_diags, c.want.jt_read_diags) << at;
        EXPECT_EQ(got.facet_tol, c.want.facet_tol) << at;
    }
    // the values a word does not take are left to the caller's next word
    std::vector<std::string> words = {"facet_tol", "-1"};
    // Called without the parse helper, which expects every word it reaches to be taken, while -1
    // is no keyword.
    std::vector<char*> argv = {words[0].data(), words[1].data()};
    int p = 0;
    reset_readback_settings();
    EXPECT_EQ(apply_readback_keyword(2, argv.data(), &p), 1);
    // The keyword itself is accepted, but the index stays on it, which tells the caller that -1
    // was not used.
    EXPECT_EQ(p, 0);
    EXPECT_EQ(readback_facet_tol, READBACK_FACET_TOL_UNSET);
}

TEST_F(Readback_Settings, TheMassAccuracyIsReadOnceAndKeptBetweenZeroAndOne)
{
    struct Case {
        const char* value;
        // 0 and 1 are both allowed. A value outside is replaced by the default and not cut to the
        // nearest end: 2 gives 0.99, not 1.
        double accuracy;
    } cases[] = {{nullptr, 0.99}, {"2", 0.99}, {"0.5", 0.5},
                 {"-0.1", 0.99},  {"0", 0.0},  {"1", 1.0}};
    for (const Case& c : cases) {
        if (c.value)
            setenv("KW_UG_MASS_PROP_ACC", c.value, 1);
        else
            unsetenv("KW_UG_MASS_PROP_ACC");
        // Clears the accuracy of the previous row, which could otherwise pass for the result of
        // this one.
        reset_readback_settings();
        apply_readback_environment();
        EXPECT_DOUBLE_EQ(readback_environment.mass_accuracy, c.accuracy)
            << (c.value ? c.value : "unset");
    }
    setenv("KW_UG_MASS_PROP_ACC", "0.25", 1);
    // The 1.0 comes from the last row of the table, so a row added after it changes what is
    // expected here.
    EXPECT_DOUBLE_EQ(readback_environment.mass_accuracy, 1.0) << "kept until the next pass";
}

TEST_F(Readback_Settings, TheSurfaceCheckVariablesComeWithTheSettingsPass)
{
    setenv("KWL_SURF_FACET_TOL", "0.05", 1);
    setenv("KWL_MAX_FACETS", "100", 1);
    std::vector<char*> words = {const_cast<char*>("prog")};
    // No direct call for the environment here: the shared pass has to read it by itself.
    setup_run_settings(1, words.data(), 1);
    EXPECT_TRUE(readback_environment.facet_tol_set);
    EXPECT_DOUBLE_EQ(readback_environment.facet_tol, 0.05);
    EXPECT_EQ(readback_environment.max_facets, 100);
    unsetenv("KWL_SURF_FACET_TOL");
    reset_readback_settings();
    EXPECT_FALSE(readback_environment.facet_tol_set);
    // KWL_MAX_FACETS is still set at this point, so the 0 shows that a reset goes back to the
    // defaults without reading the environment again.
    EXPECT_EQ(readback_environment.max_facets, 0);
}

} // namespace

namespace {

// A keyword that several subsystems own reaches each of them in the shared settings pass, and
// the words after it are read from past the value any of them took.
TEST_F(Readback_Settings, AKeywordSeveralTablesOwnReachesEveryOne)
{
    struct Case {
        std::vector<std::string> words; // after the program name, then "model 3"
        // Called after the settings pass, so it compares the globals as the pass left them.
        std::function<bool()> taken;
    };
    const Case cases[] = {
        {{"facet_tol", "0.05"},
         [] { return readback_facet_tol == 0.05 && facet_tol_option == 0.05; }},
        {{"soltol", "0.05"}, [] { return readback_facet_tol == 0.05 && facet_tol_option == 0.05; }},
        {{"sol_tol", "0.05"},
         [] { return readback_facet_tol == 0.05 && facet_tol_option == 0.05; }},
        {{"draft"},
         [] {
             // Three owners with a setting each, and the driver's is compared with a constant of
             // its own, so all three are checked separately.
             return draft == DRAFT_ALL && catia_write_settings.drafting_mode == DRAFT_ALL &&
                    catia4_driver_settings.drafting_level == SET_DRAFT_ALL;
         }},
        {{"mprops"}, [] { return mprops == MPROPS_ON && catia4_solid_settings.mprops == 1; }},
        {{"mprops", "mprops_off"}, [] { return mprops == 0 && catia4_solid_settings.mprops == 0; }},
        {{"split_brep"}, [] { return split_brep == 1 && catia_write_settings.split_brep; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        std::vector<std::string> args = {"prog"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        // A trailing keyword with a value shows where reading went on: if draft swallowed a word,
        // or the 0.05 of facet_tol threw the index off, the model number would not become 3.
        args.insert(args.end(), {"model", "3"});
        std::vector<char*> argv;
        // The pointers are taken once all words are in, as a later insert could move the strings.
        for (std::string& a : args) argv.push_back(a.data());
        setup_run_settings(static_cast<int>(argv.size()), argv.data(), 1);
        EXPECT_TRUE(c.taken());
        EXPECT_EQ(catia_model_number, 3) << "the next keyword is read as one";
        // Resets every run setting touched here, while the fixture's own clean-up covers the
        // read-back's settings only.
        reset_run_settings();
    }
}

} // namespace
