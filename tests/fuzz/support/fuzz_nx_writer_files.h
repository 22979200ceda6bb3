// The set-up the NX writer's mapping-file fuzz targets share: standard output to /dev/null and
// the writer's environment read once with KWL_DEBUG on; then, per input, every message channel
// on into a sink, so each debug listing is formatted too.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

inline void fuzz_nx_writer_files_initialize()
{
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    setenv("KWL_DEBUG", "1", 1);
    read_nx_write_environment();
}

inline void fuzz_nx_writer_all_channels_on()
{
    static FILE* sink = std::fopen("/dev/null", "w");
    progress_log.progress_file = sink;
    progress_log.screen_on = 1;
    progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 1;
    progress_log.debug_on = 1;
}
