#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/windows/fs.h"
#include "runtime/messages.h"
#include "runtime/processes.h"
#include "tests/support/scratch_dir.h"

namespace {

using quillon_test::read_all;

// A scratch folder with a progress file the channels write into, and a script
// that records its arguments one per line and exits with the code it is given.
struct Process_Fixture : ::testing::Test {
    std::string dir, log, record, script;
    void SetUp() override
    {
        char pattern[] = "/tmp/quillon_procXXXXXX";
        dir = mkdtemp(pattern);
        log = dir + "/progress.log";
        record = dir + "/args";
        script = dir + "/tool";
        FILE* f = fopen(script.c_str(), "w");
        fprintf(f,
                "#!/bin/sh\ncode=$1\nshift\nfor a in \"$@\"; do printf '[%%s]\\n' \"$a\" >> '%s'; "
                "done\nexit $code\n",
                record.c_str());
        fclose(f);
        chmod(script.c_str(), 0755);
        reset_progress_log_switches();
        progress_log.screen_on = 0;
        progress_log.progress_file = fopen(log.c_str(), "w");
    }
    void TearDown() override
    {
        if (progress_log.progress_file) fclose(progress_log.progress_file);
        progress_log.progress_file = nullptr;
        reset_progress_log_switches();
        platform_remove_tree(dir.c_str());
    }
    std::string logged()
    {
        fflush(progress_log.progress_file);
        return read_all(log);
    }
};

} // namespace

TEST_F(Process_Fixture, EachEntryIsOneArgumentAndTheLineIsOnlyLogged)
{
    progress_log.debug_on = 1;
    std::string quoted_script = "\"" + script + "\"";
    const char* args[] = {quoted_script.c_str(), "0", "a", "\"b c\"", "d", nullptr};
    EXPECT_EQ(run_process(args), 0);
    EXPECT_EQ(read_all(record), "[a]\n[b c]\n[d]\n");
    EXPECT_EQ(logged(), "Command: " + quoted_script +
                            " 0 a \"b c\" d Vextorian process returned exit code 0\n");

    // Unquoted, a value with a blank (or a shell character) is still one argument.
    unlink(record.c_str());
    const char* plain[] = {script.c_str(), "0", "a", "b c", "d;$(x)", nullptr};
    EXPECT_EQ(run_process(plain), 0);
    EXPECT_EQ(read_all(record), "[a]\n[b c]\n[d;$(x)]\n");
}

TEST_F(Process_Fixture, ExitCodesAndMissingPrograms)
{
    const char* fails[] = {script.c_str(), "3", nullptr};
    EXPECT_EQ(run_process(fails), 3);
    const char* missing[] = {"/nonexistent/quillon/tool", nullptr};
    int code = run_process(missing);
    EXPECT_EQ(code, 127);
    report_run_script_exit_code(code);
    std::string text = logged();
    EXPECT_NE(text.find("Vextorian process returned exit code 3\n"), std::string::npos);
    EXPECT_NE(text.find("ERROR: 2 invoking CreateProcess\n"), std::string::npos);
    EXPECT_NE(text.find("ERROR: Executable not found\n"), std::string::npos);
    const char* empty[] = {nullptr};
    EXPECT_EQ(run_process(empty), 127);
}

// A bare program name is looked up on PATH, as a Windows command line does,
// by every way of starting a child.
TEST_F(Process_Fixture, BareProgramNamesAreFoundOnPath)
{
    const char* old_path = getenv("PATH");
    std::string saved = old_path != nullptr ? old_path : "";
    setenv("PATH", (dir + ":" + saved).c_str(), 1);

    struct Case {
        std::vector<const char*> arguments;
        int expected;
    } cases[] = {
        {{"true", nullptr}, 0},
        {{"false", nullptr}, 1},
        {{"tool", "5", "a", nullptr}, 5}, // the fixture's script, found in the scratch folder
        {{"quillon-no-such-program", nullptr}, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        EXPECT_EQ(run_process(c.arguments.data()), c.expected);
    }
    const char* converter[] = {"\"tool\"", "0", "c", nullptr};
    EXPECT_EQ(run_converter(converter), 0);
    const char* background[] = {"tool", "0", "bg", nullptr};
    EXPECT_EQ(run_process_async(background), 1);
    for (int i = 0; i < 1000 && read_all(record).find("[bg]") == std::string::npos; ++i)
        usleep(10000);
    EXPECT_EQ(read_all(record), "[a]\n[c]\n[bg]\n");
    const char* missing[] = {"quillon-no-such-program", nullptr};
    EXPECT_EQ(run_process_async(missing), 127);

    setenv("PATH", saved.c_str(), 1);
}

// The caller may close the progress file while the child writes into it: the
// file is opened again for appending, after the child's lines.
TEST_F(Process_Fixture, ClosedProgressFileIsReopenedAfterTheChild)
{
    std::string child = dir + "/child";
    FILE* f = fopen(child.c_str(), "w");
    fprintf(f, "#!/bin/sh\nprintf 'child line\\n' >> '%s'\nexit 4\n", log.c_str());
    fclose(f);
    chmod(child.c_str(), 0755);
    strcpy(progress_log.progress_path, log.c_str());
    fputs("before\n", progress_log.progress_file);
    fclose(progress_log.progress_file);
    progress_log.progress_file = nullptr;

    const char* args[] = {child.c_str(), nullptr};
    EXPECT_EQ(run_process(args), 4);
    ASSERT_NE(progress_log.progress_file, nullptr);
    EXPECT_EQ(progress_log.append_progress, 1);
    EXPECT_EQ(logged(), "before\nchild line\nVextorian process returned exit code 4\n");

    fclose(progress_log.progress_file);
    progress_log.progress_file = nullptr;
    const char* missing[] = {"/nonexistent/quillon/tool", nullptr};
    EXPECT_EQ(run_process(missing), 127);
    ASSERT_NE(progress_log.progress_file, nullptr);
    EXPECT_EQ(logged(), "before\nchild line\nVextorian process returned exit code 4\n"
                        "ERROR: 2 invoking CreateProcess\n");
}

TEST_F(Process_Fixture, ExitCodeMessages)
{
    struct Case {
        int code;
        const char* expected;
    } cases[] = {
        {0, ""},
        {6, "ERROR: Executable not found\n"},
        {9009, "ERROR: Executable not found\n"},
        {-101, "ERROR: Env KW_INST not set\n"},
        {155, "ERROR: Env KW_INST not set\n"}, // -101 as a POSIX child returns it
        {-102,
         "ERROR: Input arguments not correct format\nERROR: Incorrect/no Vextorian specified\n"},
        {-103, "ERROR: Incorrect/no Vextorian specified\n"},
        {-104, "ERROR: Unable to read Input file\n"},
        {-105, "ERROR: Unable to access Output file\n"},
        {-107, "ERROR: Config file missing or not of the correct Quillon format\n"},
        {-109, "ERROR: Unable to read Input file\n"},
        {-106, "ERROR: Unable to access QuillonProps file\n"},
        {-108, "ERROR: Unable to find translator in the registry\n"},
        {42, "ERROR: Unrecognised error code 42\n"},
        {126, "ERROR: Executable not found\n"}, // found but could not be started
        {127, "ERROR: Executable not found\n"},
        {137, "ERROR: Unrecognised error code 137\n"}, // ended by a signal: the code as seen
        {-110, "ERROR: Unrecognised error code -110\n"},
    };
    for (const Case& c : cases) {
        std::string before = logged();
        EXPECT_EQ(report_run_script_exit_code(c.code), 0);
        EXPECT_EQ(logged().substr(before.size()), c.expected) << c.code;
    }
}

TEST_F(Process_Fixture, ConverterReportsFailingCodes)
{
    std::string quoted_script = "\"" + script + "\"";
    const char* args[] = {quoted_script.c_str(), "1", "\"p q\"", nullptr};
    EXPECT_EQ(run_converter(args), 1);
    EXPECT_EQ(read_all(record), "[p q]\n");
    EXPECT_EQ(logged(), "Error 1 converter '" + script + "'\n");

    const char* all_bits[] = {script.c_str(), "255", nullptr};
    std::string before = logged();
    EXPECT_EQ(run_converter(all_bits), 255);
    EXPECT_EQ(logged().substr(before.size()), "Error converter '" + script +
                                                  "' cannot be invoked - system error\n"
                                                  "This is usually caused by lack of processes - "
                                                  "try closing some processes and resubmit job.\n");
    const char* missing[] = {"/nonexistent/quillon/conv", nullptr};
    EXPECT_EQ(run_converter(missing), 127);
}

TEST_F(Process_Fixture, BackgroundRunGetsInputOutsideItsArguments)
{
    std::string reader = dir + "/reader";
    std::string got = dir + "/got";
    FILE* f = fopen(reader.c_str(), "w");
    fprintf(f,
            "#!/bin/sh\nread secret\nprintf '%%s|%%s' \"$#\" \"$secret\" > '%s.tmp'\nmv '%s.tmp' "
            "'%s'\n",
            got.c_str(), got.c_str(), got.c_str());
    fclose(f);
    chmod(reader.c_str(), 0755);
    const char* args[] = {reader.c_str(), "x", nullptr};
    EXPECT_EQ(run_process_async(args, "pa ss\n"), 1);
    for (int i = 0; i < 1000 && access(got.c_str(), F_OK) != 0; ++i) usleep(10000);
    EXPECT_EQ(read_all(got), "1|pa ss");
    const char* missing[] = {"/nonexistent/quillon/bg", nullptr};
    EXPECT_EQ(run_process_async(missing), 127);
}

TEST_F(Process_Fixture, CreateDirAndCopyReportRealOutcome)
{
    std::string made = dir + "/made";
    EXPECT_EQ(kw_create_dir(made.c_str()), 0);
    EXPECT_EQ(kw_create_dir(made.c_str()), 1); // exists: failure with the system text
    EXPECT_NE(logged().find(platform_error_text(EEXIST)), std::string::npos);

    std::string source = dir + "/src";
    FILE* f = fopen(source.c_str(), "w");
    fputs("payload", f);
    fclose(f);
    EXPECT_EQ(kw_copy_file(source.c_str(), (made + "/copy").c_str()), 0);
    EXPECT_EQ(read_all(made + "/copy"), "payload");
    EXPECT_EQ(kw_copy_file((dir + "/none").c_str(), (made + "/copy").c_str()), 1);
    if (access("/dev/full", W_OK) == 0) {
        EXPECT_EQ(kw_copy_file(source.c_str(), "/dev/full"), 1); // the write fails
    }
    std::string long_path(1100, 'x');
    EXPECT_EQ(kw_create_dir(long_path.c_str()), 1);
}

// Per-entity lines wait in the progress file's buffer; a child that writes into the same file
// must find them there first, whichever way it is started.
TEST_F(Process_Fixture, BufferedEntityLinesReachTheFileBeforeAChildWrites)
{
    // Appended to, as a progress file a child also writes is (each write lands at its end).
    fclose(progress_log.progress_file);
    progress_log.progress_file = fopen(log.c_str(), "a");
    progress_log.read_ents_on = 1;
    const std::string command = "echo child >> '" + log + "'";
    const char* args[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    print_read_message("point catia id 1 layer 0 processed\n");
    EXPECT_EQ(run_process(args), 0);
    print_read_message("point catia id 2 layer 0 processed\n");
    EXPECT_EQ(run_converter(args), 0);
    EXPECT_EQ(logged(), "point catia id 1 layer 0 processed\nchild\n"
                        "Vextorian process returned exit code 0\n"
                        "point catia id 2 layer 0 processed\nchild\n");
}
