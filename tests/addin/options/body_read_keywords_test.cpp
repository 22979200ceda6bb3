// The words of the NX reader's body settings (rebuild, heal, CGR normals, unique occurrences),
// each after the opposite word so that it is the word that sets the value.
#include <gtest/gtest.h>

#include <string>

#include "addin/options/addin_settings.h"
#include "tests/addin/options/addin_test_support.h"

using namespace addin_test;

namespace {

// Runs the NX to CATIA V5 option parser and reads the flags it leaves in the global addin_options,
// to which o is a reference. Each table row is parsed twice, once with the opposite word alone and
// once with both words, so the later word must win. A second test parses no option words and pins
// the defaults.
const Addin_Options& o = addin_options;

struct Word_Case {
    const char* before; // sets the opposite value
    const char* word;
    // Points into the global settings, so a read after a parse sees the result of that parse.
    const int* setting;
    int expected;
};

TEST(AddinBodyReadKeywords, EachWordReachesItsSetting)
{
    const Word_Case cases[] = {
        {"no_regen_brep", "regen_brep", &o.body.regen_brep, 1},
        {"no_regen_brep", "REGEN_BREP_ON", &o.body.regen_brep, 1},
        {"regen_brep", "no_regen_brep", &o.body.regen_brep, 0},
        {"regen_brep", "regen_brep_off", &o.body.regen_brep, 0},
        {"no_heal_nx_read", "heal_ug_read", &o.body.heal_nx_read, 1},
        {"no_heal_nx_read", "heal_ug_read_on", &o.body.heal_nx_read, 1},
        {"no_heal_ug_read", "heal_nx_read", &o.body.heal_nx_read, 1},
        {"no_heal_ug_read", "heal_nx_read_on", &o.body.heal_nx_read, 1},
        {"heal_nx_read", "no_heal_ug_read", &o.body.heal_nx_read, 0},
        {"heal_nx_read", "heal_ug_read_off", &o.body.heal_nx_read, 0},
        {"heal_ug_read", "no_heal_nx_read", &o.body.heal_nx_read, 0},
        {"heal_ug_read", "heal_nx_read_off", &o.body.heal_nx_read, 0},
        {"fsol_cgr", "no_fsol_cgr", &o.body.fsol_cgr, 0},
        {"fsol_cgr", "fsol_cgr_off", &o.body.fsol_cgr, 0},
        {"no_fsol_cgr", "fsol_cgr", &o.body.fsol_cgr, 1},
        {"no_fsol_cgr", "fsol_cgr_on", &o.body.fsol_cgr, 1},
        {"no_unique_occ", "unique_occ", &o.assembly.unique_occ, 1},
        {"unique_occ", "unique_occ_off", &o.assembly.unique_occ, 0},
    };
    for (const Word_Case& c : cases) {
        SCOPED_TRACE(c.word);
        parse(parse_nx_to_catia5_options, {c.before});
        // The flags hold 0 or 1, so a row that expects 1 must read 0 here, which shows that the
        // first word took effect.
        EXPECT_EQ(*c.setting, 1 - c.expected);
        // The settings start from their defaults at each parse, so the opposite word is given
        // again. Without it no_regen_brep would pass on the default 0 even if the parser ignored
        // the word.
        parse(parse_nx_to_catia5_options, {c.before, c.word});
        EXPECT_EQ(*c.setting, c.expected);
    }
}

TEST(AddinBodyReadKeywords, DefaultsKeepCgrNormalsAndNeitherRebuildNorHeal)
{
    parse(parse_nx_to_catia5_options, {});
    EXPECT_EQ(o.body.fsol_cgr, 1);
    EXPECT_EQ(o.body.regen_brep, 0);
    EXPECT_EQ(o.body.heal_nx_read, 0);
    EXPECT_EQ(o.assembly.unique_occ, 0);
}

} // namespace
