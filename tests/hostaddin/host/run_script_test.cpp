// The direction code and the progress path, the run script's folder and path, the configuration
// manager's arguments and the normalisation of the dialog's options file.
#include "hostaddin/host/run_script.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "hostaddin/host/routing.h"
#include "runtime/files.h"
#include "tests/hostaddin/host/export_fixture.h"

namespace {

namespace fs = std::filesystem;
using export_test::box_text;
using export_test::Export_Fixture;
using export_test::messages_of;
using quillon_test::read_all;

// Checks the steps that prepare a launch of the run script. append_direction_code sets
// progress_log.progress_path, which is global, so tests that loop over cases empty it first.
// locate_run_script joins two steps that are also tested alone: GetExecDir picks the folder from
// the environment, then CheckGui_ug looks for the script in it. The last tests cover the
// configuration arguments and the rewriting of the dialog's options file in place. Files are made
// under the fixture's root, and messages_of collects what a call logs.
class RunScript : public Export_Fixture {
protected:
    std::string log() const { return root + "/messages.log"; }
};

// The code has two characters, input system first and then output system. Small numbers appear as
// digits and letter codes as themselves, so NX (5) to neutral ('a') reads "5a".
struct Direction_Case {
    int input;
    int output;
    const char* code;
};

TEST_F(RunScript, AcceptedPairsNameTheProgressFileWithTheLetterIBehind)
{
    // The output system is checked when the input is NX. For any other accepted input the second
    // character is 5 whatever was passed: 9, 'z' and SYSTEM_CATIA4 all end up as "5" in "15", "05"
    // and "y5".
    const Direction_Case cases[] = {
        {SYSTEM_NX, SYSTEM_CATIA4, "51"},    {SYSTEM_NX, SYSTEM_CADDS, "50"},
        {SYSTEM_NX, SYSTEM_OTHER_6, "56"},   {SYSTEM_NX, SYSTEM_NEUTRAL, "5a"},
        {SYSTEM_NX, SYSTEM_CATIA5I, "5b"},   {SYSTEM_NX, SYSTEM_CATIA5, "5y"},
        {SYSTEM_NX, SYSTEM_3DPDF, "5A"},     {SYSTEM_CATIA4, 9, "15"},
        {SYSTEM_CADDS, 'z', "05"},           {SYSTEM_OTHER_6, SYSTEM_CADDS, "65"},
        {SYSTEM_NEUTRAL, SYSTEM_NX, "a5"},   {SYSTEM_CATIA5I, SYSTEM_NX, "b5"},
        {SYSTEM_CATIA5, SYSTEM_CATIA4, "y5"}};
    for (const Direction_Case& c : cases) {
        // Emptied so that the path compared below was set by this case's call.
        progress_log.progress_path[0] = '\0';
        EXPECT_EQ(append_direction_code(c.input, c.output), 1) << c.code;
        // For NX to CATIA4 the file is "kwcprogress51.log" with the extra "i" behind it.
        EXPECT_EQ(std::string(progress_log.progress_path), temp + "kwcprogress" + c.code + ".logi");
    }
}

TEST_F(RunScript, RefusedPairsSayWhichCodeAndSetNoPath)
{
    // NX is accepted as input but not as output, so NX to NX is refused on the output side. 3DPDF
    // is the reverse, accepted as output and refused as input; its letter 'A' appears in the
    // message as the number 65.
    struct Refused {
        int input, output;
        const char* message;
    } cases[] = {{SYSTEM_NX, 7, "Unexpected (unsupported) output CAD system '7'\n"},
                 {SYSTEM_NX, SYSTEM_NX, "Unexpected (unsupported) output CAD system '5'\n"},
                 {7, SYSTEM_NX, "Unexpected (unsupported) input CAD system '7'\n"},
                 {SYSTEM_3DPDF, SYSTEM_NX, "Unexpected (unsupported) input CAD system '65'\n"}};
    for (const Refused& c : cases) {
        progress_log.progress_path[0] = '\0';
        // Starts at -1 because 0 is the refusal expected here; a result that was never assigned
        // would otherwise pass.
        int result = -1;
        std::string text =
            messages_of(log(), [&] { result = append_direction_code(c.input, c.output); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(text, c.message);
        EXPECT_STREQ(progress_log.progress_path, "");
    }
}

TEST_F(RunScript, ProgressFileVariableGetsTheLetterToo)
{
    const std::string named = root + "/mine.log";
    setenv("KWC_PROG_FILE", named.c_str(), 1);
    ASSERT_EQ(append_direction_code(SYSTEM_NX, SYSTEM_NEUTRAL), 1);
    // A file named by the variable replaces both the folder and the usual name. The direction code
    // is not worked into it; the "i" is all that is added.
    EXPECT_EQ(std::string(progress_log.progress_path), named + "i");
}

TEST_F(RunScript, ExecutableFolderComesFromLoadLibBeforeTheInstallation)
{
    const std::string load_lib = root + "/loadlib";
    fs::create_directories(load_lib);
    setenv("KWC_LOAD_LIB", load_lib.c_str(), 1);
    std::string folder;
    int result = -1;
    std::string text = messages_of(log(), [&] { result = GetExecDir(&folder); });
    EXPECT_EQ(result, 0);
    // KWC_LOAD_LIB is taken as the executable folder itself, with no "bin" added, and it wins
    // although the fixture has set KW_INST too.
    EXPECT_EQ(folder, load_lib);
    EXPECT_NE(
        text.find("Setting  executable location to : " + load_lib + " (from KWC_LOAD_LIB) \n"),
        std::string::npos)
        << text;

    unsetenv("KWC_LOAD_LIB");
    setenv("KW_INST", (root + "/inst").c_str(), 1); // no separator at its end
    text = messages_of(log(), [&] { result = GetExecDir(&folder); });
    EXPECT_EQ(result, 0);
    // KW_INST names the installation, so "bin" is added, and the separator missing from the value
    // is supplied.
    EXPECT_EQ(folder, inst + "bin");
    EXPECT_NE(text.find("(from KW_INST) \n"), std::string::npos) << text;
}

TEST_F(RunScript, NoVariableAndNoDefaultFolderGiveTheWarningsAndTheErrors)
{
    // Where the default folder exists the lookup could succeed, and none of the failures checked
    // below would occur.
    if (dir_exists(ADDIN_DEFAULT_EXEC_DIR)) GTEST_SKIP() << "this host has the default folder";
    unsetenv("KW_INST");
    std::string folder;
    int result = 0;
    testing::internal::CaptureStdout();
    std::string text = messages_of(log(), [&] { result = GetExecDir(&folder); });
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, -1);
    // The default folder is handed back even though the call fails, so the return value has to be
    // checked before the folder is used.
    EXPECT_EQ(folder, ADDIN_DEFAULT_EXEC_DIR);
    EXPECT_NE(out.find("ERROR : Converter Executable Directory (/opt/quillon/bin) not found \n"),
              std::string::npos)
        << out;
    for (const char* line :
         {"WARNING : Neither KWC_LOAD_LIB nor KW_INST is set \n",
          "WARNING : Setting  executable location to : /opt/quillon/bin \n",
          "ERROR : Please set KW_INST or KWC_LOAD_LIB \n",
          "  e.g. set KW_INST=C:\\quillon or set KWC_LOAD_LIB=C:\\quillon\\bin \n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
}

TEST_F(RunScript, ScriptPathHasOneSeparatorAndTwoBlanksBehind)
{
    // An empty file will do: the lookup asks whether the script exists and does not run it.
    write("inst/bin/runvane.cmd", "");
    std::string path;
    EXPECT_EQ(CheckGui_ug((inst + "bin/").c_str(), RUN_SCRIPT_NAME, &path), 0);
    // The two blanks are part of the returned string, so it can't be used unchanged as a file
    // name.
    EXPECT_EQ(path, inst + "bin/runvane.cmd  ");
    EXPECT_EQ(CheckGui_ug((inst + "bin").c_str(), RUN_SCRIPT_NAME, &path), 0);
    EXPECT_EQ(path, inst + "bin/runvane.cmd  ");
    EXPECT_EQ(locate_run_script(&path), 0);
    EXPECT_EQ(path, inst + "bin/runvane.cmd  ");

    // A folder longer than the 256 characters once kept for it.
    const std::string deep = root + "/" + std::string(200, 'd') + "/" + std::string(200, 'e');
    fs::create_directories(deep);
    // write() takes a path relative to root, so root and the separator after it are cut off first.
    // Each folder name has 200 characters, within the usual limit for one name, while the whole
    // path goes beyond 400.
    write(deep.substr(root.size() + 1) + "/runvane.cmd", "");
    setenv("KWC_LOAD_LIB", deep.c_str(), 1);
    EXPECT_EQ(locate_run_script(&path), 0);
    EXPECT_EQ(path, deep + "/runvane.cmd  ");
}

TEST_F(RunScript, MissingScriptIsReportedOnEveryChannel)
{
    std::string path;
    int result = 0;
    testing::internal::CaptureStdout();
    std::string text = messages_of(log(), [&] { result = locate_run_script(&path); });
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, -1);
    const std::string script = inst + "bin/runvane.cmd";
    // The screen and the log word this error differently, so each is searched for its own text;
    // the "launch gui" line is the same on both.
    EXPECT_NE(out.find("ERROR : GUI Executable (" + script + ") not found \n"), std::string::npos);
    const std::string where =
        "*** launch gui - couldn't find exe [runvane.cmd] in directory [" + inst + "bin]\n";
    EXPECT_NE(out.find(where), std::string::npos) << out;
    EXPECT_NE(text.find("ERROR : GUI Exutable (" + script + ") not found \n"), std::string::npos)
        << text;
    EXPECT_NE(text.find(where), std::string::npos) << text;
}

TEST_F(RunScript, MissingExecutableFolderIsSaidBeforeAnyScript)
{
    // A KWC_LOAD_LIB that names a missing folder is an error in itself: the lookup does not fall
    // back to KW_INST, whose bin folder exists.
    setenv("KWC_LOAD_LIB", (root + "/none").c_str(), 1);
    std::string path;
    int result = 0;
    testing::internal::CaptureStdout();
    std::string text = messages_of(log(), [&] { result = locate_run_script(&path); });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, -1);
    EXPECT_NE(text.find("*** launch gui - couldn't find exe directory\n"), std::string::npos)
        << text;
    // The search stops at the folder, so no message about the script may follow.
    EXPECT_EQ(text.find("GUI Exutable"), std::string::npos) << text;
}

TEST_F(RunScript, DefaultOrEmptyConfigurationRunsNoManager)
{
    // A run script that is not there: any run would fail and empty the name.
    for (const char* configuration : {"", "default", "Default", "DEFAULT"}) {
        std::string file = root + "/arguments.txt";
        fetch_configuration_arguments((root + "/none.cmd").c_str(), configuration, &file);
        EXPECT_EQ(file, root + "/arguments.txt") << configuration;
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(RunScript, ConfigurationThatCannotBeFetchedIsForgottenWithAWarning)
{
    std::string file = root + "/arguments.txt";
    fetch_configuration_arguments((root + "/none.cmd").c_str(), "X", &file);
    // The name is emptied so that no arguments file is passed on; the user is told in a box, and
    // the function itself reports nothing to its caller.
    EXPECT_EQ(file, "");
    auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Translation Error");
    EXPECT_EQ(shown[0].type, 0);
    EXPECT_EQ(box_text(shown[0]),
              "Warning - config 'X' not processed - default translator args used|");
}

TEST_F(RunScript, OptionsFileLosesTrailingControlsOnly)
{
    // Blanks, tabs and carriage returns go from the end of each line, while leading blanks stay. A
    // line left with nothing remains as an empty line, so later lines keep their position. The two
    // bytes of "é" are negative where char is signed, and must not be taken for control
    // characters. "last" gains the newline it lacked.
    const std::string path = write("options.txt", "Translator\r\n"
                                                  "/parts/a b.prt  \t\r\n"
                                                  "\r\n"
                                                  "   \n"
                                                  "  lead kept\n"
                                                  "caf\xC3\xA9\n"
                                                  "last");
    ASSERT_EQ(convert_dialog_options_to_input_file(path.c_str()), 0);
    EXPECT_EQ(read_all(path), "Translator\n/parts/a b.prt\n\n\n  lead kept\ncaf\xC3\xA9\nlast\n");
}

TEST_F(RunScript, OptionsFileOfAnyLengthStaysWhole)
{
    std::string text;
    const std::string wide(700, 'w');
    for (int i = 0; i < 300; ++i) text += std::to_string(i) + (i == 150 ? wide : "") + " \n";
    const std::string path = write("options.txt", text);
    ASSERT_EQ(convert_dialog_options_to_input_file(path.c_str()), 0);
    std::string expected;
    for (int i = 0; i < 300; ++i) expected += std::to_string(i) + (i == 150 ? wide : "") + "\n";
    EXPECT_EQ(read_all(path), expected);
}

TEST_F(RunScript, OptionsFileThatCannotBeReadOrRewrittenFails)
{
    EXPECT_EQ(convert_dialog_options_to_input_file((root + "/none.txt").c_str()), -1);
    EXPECT_EQ(convert_dialog_options_to_input_file(root.c_str()), -1); // a folder
    // A name so long that nothing can be written beside it: the file stays as it was.
    const std::string path = write(std::string(250, 'n'), "a \n");
    // The 250-character name is itself allowed where names may have 255 bytes, but it leaves
    // little room for a longer name beside it.
    EXPECT_EQ(convert_dialog_options_to_input_file(path.c_str()), -1);
    // The blank is still there: a failed rewrite leaves the original whole and not half converted.
    EXPECT_EQ(read_all(path), "a \n");
}

} // namespace
