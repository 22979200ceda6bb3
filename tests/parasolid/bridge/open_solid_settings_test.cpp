// The open-solid drivers' keywords reach their settings, and their environment is read once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "parasolid/bridge/open_solid_settings.h"
#include "runtime/settings.h"

namespace {

// Runs command words through the shared settings pass and compares the global settings that come
// out. The program name goes in front, because the pass takes an argument list like that of main.
// The same pass copies the environment into a global record, so variables must be set before it.
// Both tests end with a reset, as the globals outlive them.
void parse(const std::vector<std::string>& given)
{
    std::vector<char*> words = {const_cast<char*>("prog")};
    for (const std::string& w : given) words.push_back(const_cast<char*>(w.c_str()));
    setup_run_settings(static_cast<int>(words.size()), words.data(), 1);
}

TEST(Open_Solid_Settings, KeywordsReachTheirSettings)
{
    struct Case {
        std::vector<std::string> words;
        int pssew;
        // -1 stands for no tolerance given. The increment also has -1 as its default, with 0 for
        // switched off and a positive number as given.
        double tolerance;
        int split, keep, increm, fix_osol, topol, csg;
    } cases[] = {
        {{}, PS_PSSEW_ON, -1, 0, 0, -1, 0, 0, 0},
        {{"nosew"}, 0, -1, 0, 0, -1, 0, 0, 0},
        {{"nosew", "PSSEW", "0.05"}, PS_PSSEW_ON, 0.05, 0, 0, -1, 0, 0, 0},
        {{"split_brep", "keep_bodies"}, PS_PSSEW_ON, -1, 1, 1, -1, 0, 0, 0},
        {{"keep_bodies", "no_keep_bodies", "sew_increm", "7"}, PS_PSSEW_ON, -1, 0, 0, 7, 0, 0, 0},
        {{"no_sew_increm"}, PS_PSSEW_ON, -1, 0, 0, 0, 0, 0, 0},
        {{"no_sew_increm", "sew_increm"}, PS_PSSEW_ON, -1, 0, 0, -1, 0, 0, 0},
        {{"ps_fix_osol", "create_osol_topol", "CSGFIX"},
         PS_PSSEW_ON,
         -1,
         0,
         0,
         -1,
         1,
         1,
         PS_CSGFIX_ON},
        {{"ps_fix_osol", "no_ps_fix_osol"}, PS_PSSEW_ON, -1, 0, 0, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? "defaults" : c.words[0]);
        // Each pass starts from the defaults: the split_brep row expects a tolerance of -1 right
        // after a row that set 0.05. Within a row the later word wins.
        parse(c.words);
        EXPECT_EQ(pssew, c.pssew);
        EXPECT_EQ(pssew_tolerance, c.tolerance);
        EXPECT_EQ(split_brep, c.split);
        EXPECT_EQ(keep_bodies, c.keep);
        EXPECT_EQ(sew_increm, c.increm);
        EXPECT_EQ(ps_fix_osol, c.fix_osol);
        EXPECT_EQ(create_osol_topol, c.topol);
        EXPECT_EQ(csgfix, c.csg);
    }
    reset_open_solid_settings();
}

TEST(Open_Solid_Settings, TheEnvironmentIsReadWithTheSettings)
{
    setenv("KW_SEW_CHOP", "3", 1);
    setenv("KW_OFFSET_BODY", "0.5", 1);
    setenv("DEBUG_FIX_SOLID", "", 1);
    parse({});
    // The variables go before the checks, so the values below can only come from the copy.
    unsetenv("KW_SEW_CHOP");
    unsetenv("KW_OFFSET_BODY");
    unsetenv("DEBUG_FIX_SOLID");
    const Open_Solid_Environment& e = open_solid_environment;
    EXPECT_TRUE(e.sew_chop_set);
    EXPECT_EQ(e.sew_chop, 3);
    EXPECT_TRUE(e.offset_body_set);
    EXPECT_EQ(e.offset_body, 0.5);
    EXPECT_TRUE(e.debug_fix_solid);
    EXPECT_FALSE(e.sew_delete_duplicates);
    EXPECT_FALSE(e.ps_mend);
    // Read once: a variable set later changes nothing until the next settings pass.
    setenv("KW_PS_MEND", "1", 1);
    EXPECT_FALSE(open_solid_environment.ps_mend);
    // The second pass picks up the variable that the first one came too early for.
    parse({});
    unsetenv("KW_PS_MEND");
    EXPECT_TRUE(open_solid_environment.ps_mend);
    reset_open_solid_settings();
}

} // namespace
