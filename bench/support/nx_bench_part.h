// What the NX benchmarks share: one scratch folder per process, the progress log kept quiet, a
// new metric work part in a fresh stand-in session, and the session stopped.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

namespace nx_bench {

// A folder of its own under /tmp, made once; /tmp itself when it cannot be made.
inline const std::string& scratch()
{
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/quillon_nx_bench_XXXXXX";
        dir = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    }
    return dir;
}

// Nothing on the screen, the progress file thrown away: a benchmark times the work, not the log.
inline void quiet_log()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    if (progress_log.progress_file == nullptr)
        progress_log.progress_file = std::fopen("/dev/null", "w");
}

// A session started (the caller's environment ignored) with a new metric part named name in the
// scratch folder as its work part.
inline void start_part(const char* name, bool journal_in_memory = false)
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = journal_in_memory;
    nx_start(&options);
    const std::string path = scratch() + "/" + name;
    std::remove(path.c_str());
    tag_t part = NULL_TAG;
    UF_PART_new(path.c_str(), UF_PART_METRIC, &part);
}

// Every part closed, the session stopped, and the kernel with it when it was started.
inline void stop_session()
{
    UF_PART_close_all();
    nx_stop();
    if (kernel_started()) kernel_stop();
}

} // namespace nx_bench
