// The message log redirected into nested trace files: lines kept in the order written, a discarded
// trace losing only its own lines, and a trace that could not be opened leaving the log alone
// through every later call.
#include "parasolid/prep/trace_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <string>

#include "runtime/messages.h"
#include "tests/support/progress_capture.h"

namespace {

// The temporary folder of the traces, set for one test and restored after.
class Temp_Dir {
public:
    explicit Temp_Dir(const char* dir)
    {
        const char* old = getenv("KWC_TEMP_DIR");
        had_ = old != nullptr;
        // The value is copied before setenv runs, because the pointer from getenv may no longer be
        // valid once the environment changes.
        if (had_) old_ = old;
        setenv("KWC_TEMP_DIR", dir, 1);
    }
    ~Temp_Dir()
    {
        // A variable that was unset before has to be removed again; restoring it as an empty
        // string would leave it set for later tests.
        if (had_)
            setenv("KWC_TEMP_DIR", old_.c_str(), 1);
        else
            unsetenv("KWC_TEMP_DIR");
    }

private:
    bool had_ = false;
    std::string old_;
};

// Number of "kwtmp" files in the folder.
int trace_files_in(const std::string& dir)
{
    int n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        // rfind with start position 0 can match at the beginning of the name alone, so this is a
        // prefix test. A folder that cannot be opened counts as 0 files.
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind("kwtmp", 0) == 0) ++n;
        closedir(d);
    }
    return n;
}

struct Scratch {
    std::string dir;
    Scratch()
    {
        // mkdtemp writes the chosen name over the X characters, so the template must be a writable
        // array and not a string literal.
        char name[] = "/tmp/h50_trace_XXXXXX";
        dir = mkdtemp(name);
    }
    // rmdir removes an empty folder only, so the traces must be gone by then. The tests declare
    // Temp_Dir after Scratch, which puts the environment back before the folder goes.
    ~Scratch() { rmdir(dir.c_str()); }
};

TEST(Trace_Files, NestedTracesCommittedInReverseOrderKeepEveryLineInOrder)
{
    Scratch scratch;
    Temp_Dir temp((scratch.dir + "/").c_str());
    quillon_test::Progress_Capture capture;
    const std::string out = capture.written([&] {
        print_error_message("before\n");
        Trace_File a, b;
        ASSERT_EQ(open_trace_file(&a), 0);
        print_error_message("in A 1\n");
        ASSERT_EQ(open_trace_file(&b), 0);
        EXPECT_EQ(trace_files_in(scratch.dir), 2);
        print_error_message("in B\n");
        // Traces close innermost first. Committing b adds its line to a, which becomes the current
        // log again; committing a then carries all three lines to the real log in the order
        // written.
        EXPECT_EQ(commit_trace_file(&b), 0);
        print_error_message("in A 2\n");
        EXPECT_EQ(commit_trace_file(&a), 0);
        print_error_message("after\n");
    });
    EXPECT_EQ(out, "before\nin A 1\nin B\nin A 2\nafter\n");
    EXPECT_EQ(trace_files_in(scratch.dir), 0);
}

TEST(Trace_Files, DiscardingTheInnerTraceDropsOnlyItsLines)
{
    Scratch scratch;
    Temp_Dir temp((scratch.dir + "/").c_str());
    quillon_test::Progress_Capture capture;
    const std::string out = capture.written([&] {
        Trace_File a, b;
        ASSERT_EQ(open_trace_file(&a), 0);
        print_error_message("kept\n");
        ASSERT_EQ(open_trace_file(&b), 0);
        print_error_message("dropped\n");
        // The discard makes a current again, so the commit that follows still finds "kept" and
        // nothing of b.
        EXPECT_EQ(discard_trace_file(&b), 0);
        EXPECT_EQ(commit_trace_file(&a), 0);
    });
    EXPECT_EQ(out, "kept\n");
    EXPECT_EQ(trace_files_in(scratch.dir), 0);
}

TEST(Trace_Files, RestartEmptiesTheTraceAndKeepsWritingIntoIt)
{
    Scratch scratch;
    Temp_Dir temp((scratch.dir + "/").c_str());
    quillon_test::Progress_Capture capture;
    const std::string out = capture.written([&] {
        Trace_File a;
        ASSERT_EQ(open_trace_file(&a), 0);
        print_error_message("first attempt\n");
        // The restart drops what was written so far but leaves the trace open, so it still needs
        // its commit.
        EXPECT_EQ(restart_trace_file(&a), 0);
        print_error_message("second attempt\n");
        EXPECT_EQ(commit_trace_file(&a), 0);
    });
    EXPECT_EQ(out, "second attempt\n");
}

TEST(Trace_Files, ATraceThatCouldNotBeOpenedLeavesTheLogOpenAndCurrent)
{
    Temp_Dir temp("/nonexistent_h50_folder/");
    quillon_test::Progress_Capture capture;
    // Kept to compare stream identity: the lines arriving would not by itself prove that the
    // stream was neither swapped nor reopened.
    FILE* log = progress_log.progress_file;
    // Each later call on the failed trace: the log's own stream stays open and current.
    int (*const calls[])(Trace_File*) = {commit_trace_file, discard_trace_file, restart_trace_file};
    for (auto call : calls) {
        Trace_File t;
        const std::string out = capture.written([&] {
            EXPECT_EQ(open_trace_file(&t), -1);
            EXPECT_EQ(progress_log.progress_file, log);
            // Both pointers stay null when opening fails, so there is no file to remove and no
            // earlier stream to go back to.
            EXPECT_EQ(t.path, nullptr);
            EXPECT_EQ(t.saved, nullptr);
            print_error_message("still logged\n");
            // The call reports success and changes nothing, so a caller may go through its usual
            // closing steps even when the open failed.
            EXPECT_EQ(call(&t), 0);
            EXPECT_EQ(progress_log.progress_file, log);
            print_error_message("and after\n");
        });
        EXPECT_EQ(out, "still logged\nand after\n");
    }
}

} // namespace
