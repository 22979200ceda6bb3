// The body builders' keywords of the bridge's table, each reaching its setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/settings.h"
#include "tests/parasolid/bridge/bridge_fixture.h"

namespace {

// Runs command lines through setup_run_settings and compares the global settings that come out,
// one table row per command line. parse builds the argument vector, the pass writes the globals,
// and the loop reads them back. The fixture resets the settings only around the whole test, so the
// rows also show that each pass starts from the defaults: the second row leaves heal at 1 and the
// fourth expects 0.
class Body_Settings : public Bridge_Test {
protected:
    static void parse(const std::vector<std::string>& given)
    {
        std::vector<char*> words = {const_cast<char*>("prog")};
        // The pointers borrow the strings of given, which must outlive the call; the casts only
        // satisfy the char* element type.
        for (const std::string& w : given) words.push_back(const_cast<char*>(w.c_str()));
        setup_run_settings(static_cast<int>(words.size()), words.data(), 1);
    }
};

TEST_F(Body_Settings, KeywordsReachTheirSettings)
{
    // The first row gives the defaults, with -1 for heal_tolerance and isolate_face. Of two
    // opposing words the later wins, so validate_solid followed by no_validate_solid ends at 0.
    struct Case {
        std::vector<std::string> words;
        int heal;
        double heal_tol;
        int validate, pdegen, small, prep, isolate, simp, mass;
        const char* timing;
    } cases[] = {
        {{}, 0, -1, 0, 0, 0, 0, -1, 0, 0, ""},
        {{"heal"}, 1, -1, 0, 0, 0, 0, -1, 0, 0, ""},
        {{"HEAL", "0.01", "validate_solid"}, 1, 0.01, 1, 0, 0, 0, -1, 0, 0, ""},
        {{"validate_solid", "no_validate_solid", "fix_pdegen"}, 0, -1, 0, 1, 0, 0, -1, 0, 0, ""},
        {{"FIX_PDEGEN", "no_fix_pdegen", "ps_fix_small"}, 0, -1, 0, 0, 1, 0, -1, 0, 0, ""},
        {{"ps_fix_small", "NO_PS_FIX_SMALL", "no_brep_prep"}, 0, -1, 0, 0, 0, 1111, -1, 0, 0, ""},
        {{"no_brep_prep", "brep_prep", "isolate_face", "12"}, 0, -1, 0, 0, 0, 0, 12, 0, 0, ""},
        {{"pssimp", "mprops"}, 0, -1, 0, 0, 0, 0, -1, 140598, 11295, ""},
        {{"MPROPS", "mprops_off", "timing_file", "/tmp/t.csv"},
         0,
         -1,
         0,
         0,
         0,
         0,
         -1,
         0,
         0,
         "/tmp/t.csv"},
        // A keyword that takes a value leaves a word that is none for the next keyword.
        {{"isolate_face", "pssimp"}, 0, -1, 0, 0, 0, 0, -1, 140598, 0, ""},
        {{"heal", "mprops"}, 1, -1, 0, 0, 0, 0, -1, 0, 11295, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        parse(c.words);
        EXPECT_EQ(heal, c.heal);
        EXPECT_EQ(heal_tolerance, c.heal_tol);
        EXPECT_EQ(validate_solid, c.validate);
        EXPECT_EQ(fix_pdegen, c.pdegen);
        EXPECT_EQ(ps_fix_small, c.small);
        EXPECT_EQ(brep_prep, c.prep);
        EXPECT_EQ(isolate_face, c.isolate);
        EXPECT_EQ(pssimp, c.simp);
        EXPECT_EQ(mprops, c.mass);
        EXPECT_STREQ(timing_file, c.timing);
    }
}

} // namespace
