#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/windows/fs.h"
#include "platform/windows/process.h"
#include "tests/support/scratch_dir.h"

namespace {

using quillon_test::read_all;

} // namespace

TEST(PlatformProcess, ArgumentsArriveOneByOneAndStdinIsFed)
{
    char pattern[] = "/tmp/quillon_spawnXXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string record = dir + "/args";
    std::string script = dir + "/record.sh";
    FILE* f = fopen(script.c_str(), "w");
    fprintf(f,
            "#!/bin/sh\nfor a in \"$@\"; do printf '[%%s]\\n' \"$a\" >> '%s'; done\n"
            "read line; printf '<%%s>\\n' \"$line\" >> '%s'\nexit 7\n",
            record.c_str(), record.c_str());
    fclose(f);
    chmod(script.c_str(), 0755);

    const char* argv[] = {script.c_str(), "a", "b c", "d;$(touch x)", nullptr};
    Platform_Spawn_Options options{.standard_input = "secret"};
    pid_t pid = 0;
    ASSERT_EQ(platform_spawn(argv, &options, &pid), 0);
    int code = -1;
    ASSERT_EQ(platform_wait(pid, &code), 0);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(read_all(record), "[a]\n[b c]\n[d;$(touch x)]\n<secret>\n");
    platform_remove_tree(dir.c_str());
}

TEST(PlatformProcess, ExitStatusAsTheShellSeesIt)
{
    struct Case {
        const char* command;
        int expected;
    } cases[] = {
        {"exit 0", 0},
        {"exit 155", 155}, // -101 of a Windows tool arrives as 155
        {"kill -TERM $$", 128 + 15},
    };
    for (const Case& c : cases) {
        const char* argv[] = {"sh", "-c", c.command, nullptr}; // a bare name: found on PATH
        pid_t pid = 0;
        ASSERT_EQ(platform_spawn(argv, nullptr, &pid), 0);
        int code = -1;
        ASSERT_EQ(platform_wait(pid, &code), 0);
        EXPECT_EQ(code, c.expected) << c.command;
    }
    const char* missing[] = {"/nonexistent/quillon/tool", nullptr};
    pid_t pid = 0;
    int err = platform_spawn(missing, nullptr, &pid);
    EXPECT_EQ(err, ENOENT);
    const char* missing_on_path[] = {"quillon-no-such-program", nullptr};
    EXPECT_EQ(platform_spawn(missing_on_path, nullptr, &pid), ENOENT);
    EXPECT_EQ(platform_start_failure_status(err), 127);
    EXPECT_EQ(platform_start_failure_status(EACCES), 126);
    EXPECT_EQ(platform_wait(getpid(), nullptr), ECHILD); // not a child of ours
}

// The input is written to the pipe before the child exists: a text the pipe
// cannot hold fails the start instead of blocking the caller.
TEST(PlatformProcess, InputLargerThanThePipeIsRefused)
{
    std::string input(4 << 20, 'x');
    const char* argv[] = {"cat", nullptr};
    Platform_Spawn_Options options{.standard_input = input.c_str()};
    pid_t pid = 0;
    EXPECT_EQ(platform_spawn(argv, &options, &pid), EMSGSIZE);
    EXPECT_EQ(pid, 0);
}

// No program, an empty name or nowhere to put the id: nothing is started.
TEST(PlatformProcess, NothingToStartIsRefused)
{
    const char* none[] = {nullptr};
    const char* empty[] = {"", nullptr};
    const char* blanks[] = {"  \t ", nullptr};
    const char* program[] = {"true", nullptr};
    pid_t pid = 0;
    EXPECT_EQ(platform_spawn(nullptr, nullptr, &pid), ENOENT);
    EXPECT_EQ(platform_spawn(none, nullptr, &pid), ENOENT);
    EXPECT_EQ(platform_spawn(empty, nullptr, &pid), ENOENT);
    EXPECT_EQ(platform_spawn(blanks, nullptr, &pid), ENOENT);
    EXPECT_EQ(platform_spawn(program, nullptr, nullptr), ENOENT);
    EXPECT_EQ(pid, 0);
}

// A program path followed by blanks, as the add-in locates its run script: the blanks end the
// name, so the program runs and sees its own path without them; blanks inside an argument stay.
TEST(PlatformProcess, TrailingBlanksOfTheProgramNameAreDropped)
{
    char pattern[] = "/tmp/quillon_spawnXXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string record = dir + "/args";
    std::string script = dir + "/run me.sh";
    FILE* f = fopen(script.c_str(), "w");
    fprintf(f, "#!/bin/sh\nprintf '[%%s]\\n' \"$0\" \"$@\" > '%s'\n", record.c_str());
    fclose(f);
    chmod(script.c_str(), 0755);

    struct Case {
        std::string program;
    } cases[] = {{script + "  "}, {script + " \t"}, {script}};
    for (const Case& c : cases) {
        const char* argv[] = {c.program.c_str(), "x  ", nullptr};
        pid_t pid = 0;
        ASSERT_EQ(platform_spawn(argv, nullptr, &pid), 0) << '[' << c.program << ']';
        int code = -1;
        ASSERT_EQ(platform_wait(pid, &code), 0);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(read_all(record), "[" + script + "]\n[x  ]\n") << '[' << c.program << ']';
    }
    platform_remove_tree(dir.c_str());
}
