// What the store's operations write on the message channels, for the tests of tests/gco: a fresh
// plain progress file with the default switches (screen, error, warning and info channels on).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

#include "runtime/messages.h"
#include "runtime/progress.h"
#include "tests/support/scratch_dir.h"

namespace quillon_test {

class Progress_Capture {
public:
    Progress_Capture()
    {
        reset_progress_log_switches();
        char name[] = "/tmp/quillon_progress_XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path_ = name;
        progress_log.progress_file = fopen(path_.c_str(), "w");
    }
    ~Progress_Capture()
    {
        close_progress_log();
        unlink(path_.c_str());
        reset_progress_log_switches();
    }
    Progress_Capture(const Progress_Capture&) = delete;
    Progress_Capture& operator=(const Progress_Capture&) = delete;

    // What the call adds to the progress file.
    std::string written(const std::function<void()>& call)
    {
        fflush(progress_log.progress_file);
        size_t before = read_file(path_).size();
        call();
        fflush(progress_log.progress_file);
        return read_file(path_).substr(before);
    }

private:
    std::string path_;
};

// What the call writes on the standard output (the store's error codes).
inline std::string stdout_of(const std::function<void()>& call)
{
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

// The report of a store error as it appears on the standard output.
inline std::string gco_err(int code, const char* routine, const char* text)
{
    return std::string("\n%GCO_ERR% ") + std::to_string(code) + " in Function [" + routine +
           "]\n [" + text + "]\n";
}

// Whether the output holds the store's error for a free of nothing (or of a record of another
// kind): a caller that frees only what it holds writes none.
inline bool has_free_error(const std::string& out)
{
    return out.find("%GCO_ERR% 1 in Function [free_") != std::string::npos;
}

} // namespace quillon_test
