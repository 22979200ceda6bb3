// The scratch folder of the CATIA V4 writer's benchmarks: a folder of the
// process under the temporary folder, made the writer's temporary folder
// (KWC_TEMP_DIR), with the message channels quiet; removed at exit. Also a
// model opened there and closed, as the write driver would.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "catia4/write/model/model_close.h"
#include "catia4/write/model/output_model.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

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

// A model of the flavour at path (unit factor 1, model dimension 10000).
inline void open_scratch_model(const std::string& path, bool mainframe)
{
    mainframe_model = mainframe ? 1 : 0;
    Catia_Output_Model& m = catia_output_model;
    m.model_file = std::fopen(path.c_str(), "wb");
    if (init_model_catia(1.0, 10000.0) != 0 || open_model_streams_catia() != 0) std::abort();
}

// The model closed with a blank title.
inline void close_scratch_model()
{
    char title[81];
    std::memset(title, ' ', 80);
    title[80] = 0;
    if (close_model_catia(title) != 0) std::abort();
}
