// The environment file: which lines assign, what reaches the environment, and its failures.
#include <gtest/gtest.h>

#include <cstring>

#include "host_fixture.h"

#include "hostaddin/host/env_file.h"
#include "runtime/files.h"

namespace {

// Feeds small text files to apply_env_file and looks at what comes out in three places: the
// returned status, the list of NAME=value assignments and the process environment itself. The
// file's name travels through the env_file setting, so name_file has to be called before
// apply_env_file. The tests share four variable names, which are unset before each one, so a value
// found afterwards comes from the test.
class Env_File : public Host_Test {
protected:
    void SetUp() override
    {
        Host_Test::SetUp();
        for (const char* name : {"KW_ENV_A", "KW_ENV_B", "KW_ENV_C", "KW_ENV_D"})
            unset_variable(name);
    }
    // Names the file in the env_file setting.
    void name_file(const std::string& file)
    {
        // A name longer than the setting is cut to fit, so test paths have to stay shorter than
        // that.
        std::snprintf(addin_options.run.env_file, sizeof(addin_options.run.env_file), "%s",
                      file.c_str());
    }
    std::string value(const char* name) const
    {
        const char* v = std::getenv(name);
        return v != nullptr ? v : "(unset)";
    }
};

TEST_F(Env_File, SetenvAndSetLinesAssignCommentsAndEmptyLinesDoNot)
{
    write_file(path("env.txt"), "setenv KW_ENV_A 1\n"
                                "set KW_ENV_B=2\n"
                                "# setenv KW_ENV_C 3\n"
                                "rem set KW_ENV_C=3\n"
                                "\n"
                                "setenv KW_ENV_C\n" // two words only
                                "set KW_ENV_D\n"    // no '='
                                "export KW_ENV_D=4\n");
    name_file(path("env.txt"));
    // Starts with an old entry to show that the list is replaced and not added to.
    std::vector<std::string> assignments{"stale"};
    EXPECT_EQ(apply_env_file(&assignments), ENV_FILE_OK);
    EXPECT_EQ(assignments, (std::vector<std::string>{"KW_ENV_A=1", "KW_ENV_B=2"}));
    EXPECT_EQ(value("KW_ENV_A"), "1");
    EXPECT_EQ(value("KW_ENV_B"), "2");
    EXPECT_EQ(value("KW_ENV_C"), "(unset)");
    EXPECT_EQ(value("KW_ENV_D"), "(unset)");
}

// The file's line ends must not reach the values (KW_INST would end in a line feed).
TEST_F(Env_File, LineEndsAreNotPartOfTheValue)
{
    write_file(path("env.txt"),
               "set KW_ENV_A=/opt/quillon/\r\nsetenv KW_ENV_B two\r\nset KW_ENV_C=3");
    name_file(path("env.txt"));
    std::vector<std::string> assignments;
    EXPECT_EQ(apply_env_file(&assignments), ENV_FILE_OK);
    EXPECT_EQ(value("KW_ENV_A"), "/opt/quillon/");
    EXPECT_EQ(value("KW_ENV_B"), "two");
    EXPECT_EQ(value("KW_ENV_C"), "3"); // a last line without an end
}

// A set line takes everything after the "=" with its blanks, while a setenv line is split into
// words and the rest is dropped: "x y" gives just "x".
TEST_F(Env_File, ASetLineKeepsItsTextAsWritten)
{
    write_file(path("env.txt"), "set KW_ENV_A=a b  c\nsetenv KW_ENV_B x y\n");
    name_file(path("env.txt"));
    std::vector<std::string> assignments;
    EXPECT_EQ(apply_env_file(&assignments), ENV_FILE_OK);
    EXPECT_EQ(value("KW_ENV_A"), "a b  c");
    EXPECT_EQ(value("KW_ENV_B"), "x"); // the third word
}

// Lines longer than any fixed room are read whole.
TEST_F(Env_File, LongLinesAndWordsAreWhole)
{
    const std::string long_value(4000, 'v');
    write_file(path("env.txt"),
               "setenv KW_ENV_A " + long_value + "\nset KW_ENV_B=" + long_value + "\n");
    name_file(path("env.txt"));
    std::vector<std::string> assignments;
    EXPECT_EQ(apply_env_file(&assignments), ENV_FILE_OK);
    EXPECT_EQ(value("KW_ENV_A"), long_value);
    EXPECT_EQ(value("KW_ENV_B"), long_value);
}

// The line is dropped whole rather than cut, so no shortened value reaches the environment, and
// the status is still ENV_FILE_OK.
TEST_F(Env_File, ALineBeyondTheReadersBoundIsSkippedAndTheRestApplied)
{
    write_file(path("env.txt"),
               "setenv KW_ENV_A " + std::string(READ_LINE_LIMIT + 10, 'x') + "\nset KW_ENV_B=2\n");
    name_file(path("env.txt"));
    std::vector<std::string> assignments;
    EXPECT_EQ(apply_env_file(&assignments), ENV_FILE_OK);
    EXPECT_EQ(assignments, (std::vector<std::string>{"KW_ENV_B=2"}));
    EXPECT_EQ(value("KW_ENV_A"), "(unset)");
}

TEST_F(Env_File, NoFileNamedIsNothingToDo)
{
    std::vector<std::string> assignments{"stale"};
    EXPECT_EQ(apply_env_file(&assignments), ENV_FILE_OK);
    EXPECT_TRUE(assignments.empty());
}

// A folder has a valid path but no lines to read, and is refused like a missing file. The setting
// is emptied in both cases, so later code does not find a name that was of no use.
TEST_F(Env_File, AMissingOrUnreadableFileIsRefusedAndForgotten)
{
    platform_make_dir(path("folder").c_str());
    for (const std::string& file : {path("missing.txt"), path("folder")}) {
        name_file(file);
        std::vector<std::string> assignments;
        EXPECT_EQ(apply_env_file(&assignments), ENV_FILE_UNUSABLE) << file;
        EXPECT_STREQ(addin_options.run.env_file, "") << file;
    }
}

TEST_F(Env_File, AFailedAssignmentIsReportedAndTheNextLinesStillApply)
{
    // A "set" line with no name before its '=' cannot be put into the environment.
    write_file(path("env.txt"), "set =1\nsetenv KW_ENV_A 1\n");
    name_file(path("env.txt"));
    std::vector<std::string> assignments;
    EXPECT_EQ(apply_env_file(&assignments), ENV_FILE_OK); // the last one's result
    EXPECT_EQ(value("KW_ENV_A"), "1");

    // The same two kinds of line in the other order: now the failing one is last and decides the
    // status. KW_ENV_B is set all the same, so an empty list does not mean that nothing was
    // changed.
    write_file(path("env2.txt"), "setenv KW_ENV_B 2\nset =1\n");
    name_file(path("env2.txt"));
    EXPECT_NE(apply_env_file(&assignments), ENV_FILE_OK);
    EXPECT_EQ(value("KW_ENV_B"), "2");
    EXPECT_TRUE(assignments.empty()); // handed out only when the last one succeeded
}

// Nothing after the "=" takes the variable out of the environment instead of leaving it there
// empty, and this counts as success.
TEST_F(Env_File, AnEmptyValueRemovesTheVariable)
{
    set_variable("KW_ENV_A", "old");
    write_file(path("env.txt"), "set KW_ENV_A=\n");
    name_file(path("env.txt"));
    std::vector<std::string> assignments;
    EXPECT_EQ(apply_env_file(&assignments), ENV_FILE_OK);
    EXPECT_EQ(value("KW_ENV_A"), "(unset)");
}

} // namespace
