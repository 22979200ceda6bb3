// The scratch folder of the CATIA V4 writer's benchmarks: a folder of the
// process under the temporary folder, made the writer's temporary folder
// (KWC_TEMP_DIR), with the message channels quiet; removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "runtime/messages.h"

struct Catia4_Write_Scratch {
    std::string dir;
    explicit Catia4_Write_Scratch(const std::string& prefix)
    {
        dir =
            (std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        setenv("KWC_TEMP_DIR", dir.c_str(), 1);
        progress_log.info_on = 0;
        progress_log.errors_on = 0;
        progress_log.warnings_on = 0;
        progress_log.write_ents_on = 0;
        progress_log.screen_on = 0;
    }
    ~Catia4_Write_Scratch() { std::filesystem::remove_all(dir); }
};
