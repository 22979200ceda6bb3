// The scratch folder of the CATIA V4 writer benchmarks: made once per run,
// named in KWC_TEMP_DIR for the writer's temporary streams, removed at exit;
// the message channels the writer would fill are turned off.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "runtime/messages.h"

struct Catia4_Write_Scratch {
    std::string dir;
    Catia4_Write_Scratch()
    {
        dir = (std::filesystem::temp_directory_path() /
               ("quillon_c4w_bench_" + std::to_string(getpid())))
                  .string();
        std::filesystem::create_directories(dir);
        setenv("KWC_TEMP_DIR", dir.c_str(), 1);
        progress_log.info_on = 0;
        progress_log.write_ents_on = 0;
        progress_log.screen_on = 0;
    }
    ~Catia4_Write_Scratch() { std::filesystem::remove_all(dir); }
};

inline const Catia4_Write_Scratch& catia4_write_scratch()
{
    static Catia4_Write_Scratch s;
    return s;
}
