// The neutral set names the assembly script file from its output word when assy_script is on.
#include <gtest/gtest.h>

#include <string>

#include "addin/options/addin_settings.h"
#include "tests/addin/options/addin_test_support.h"

using namespace addin_test;

namespace {

// Parses command lines and checks the script file name and form they leave in the shared
// addin_options.assembly. The checks read those settings and not what parse returns, so they
// describe the latest parse and must come before the next one. No_Cfile_Around has to exist before
// the first parse, so that HOME, KW_CFILE and the current folder bring in no options file.
struct No_Cfile_Around {
    Temp_Dir home;
    Temp_Dir cwd{true};
    Scoped_Env home_env{"HOME", home.path().c_str()};
    Scoped_Env cfile_env{"KW_CFILE", nullptr};
};

struct Script_File_Case {
    const char* output;
    const char* script_file;
};

TEST(AddinAssyScriptFile, OutputNameWithBatAddedUnlessItEndsInCmdOrBat)
{
    No_Cfile_Around env;
    // The ending is compared with its dot and in lower case: assy.BAT still gets .bat, and the
    // bare name bat becomes bat.bat.
    const Script_File_Case cases[] = {
        {"/out/assy", "/out/assy.bat"},         {"/out/assy.kvn", "/out/assy.kvn.bat"},
        {"/out/assy.bat", "/out/assy.bat"},     {"/out/assy.cmd", "/out/assy.cmd"},
        {"/out/assy.BAT", "/out/assy.BAT.bat"}, {"bat", "bat.bat"},
    };
    for (const Script_File_Case& c : cases) {
        parse(parse_nx_to_gco_options, Words({"hosttoneutral", "p.prt", c.output, "assy_script"}));
        EXPECT_EQ(addin_options.assembly.as_script_file, c.script_file) << c.output;
        EXPECT_EQ(addin_options.assembly.as_script_form, ASSY_SCRIPT_BATCH_FORM) << c.output;
    }
}

// Without assy_script (and in the other sets) no script file is named; a new parse forgets one.
TEST(AddinAssyScriptFile, NoneWithoutAssyScript)
{
    No_Cfile_Around env;
    parse(parse_nx_to_gco_options, Words({"hosttoneutral", "p.prt", "o.kvn", "assy_script"}));
    ASSERT_EQ(addin_options.assembly.as_script_file, "o.kvn.bat");
    parse(parse_nx_to_gco_options, Words({"hosttoneutral", "p.prt", "o.kvn"}));
    EXPECT_EQ(addin_options.assembly.as_script_file, "");
    EXPECT_EQ(addin_options.assembly.as_script_form, ASSY_SCRIPT_SHELL_FORM);
    // This form of parse puts hosttoX, part.prt and out.file before the option, so an output word
    // is there and assy_script is on, yet this set names no file.
    parse(parse_nx_to_catia5_options, {"assy_script"});
    EXPECT_EQ(addin_options.assembly.assy_script, 1);
    EXPECT_EQ(addin_options.assembly.as_script_file, "");
}

} // namespace
