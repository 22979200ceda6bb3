// The scratch world of the solid writer's and the JT output's tests: a stand-in session, a
// folder for temporary files (KWC_TEMP_DIR) and one for the programs (KWC_LOAD_LIB), the run's
// progress file named run.log there, every setting the converters read at its default, and
// converters of the test's own: shell scripts that log their arguments, write a given progress
// file and transmit files, and exit with a given code.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "gco/attributes/transform_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "nx/write/bodies/converter/converter_environment.h"
#include "nx/write/bodies/solid_writer.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/solid_summary.h"
#include "tests/nx/write/driver/driver_test_support.h"

namespace converter_test {

inline const std::vector<std::string>& converter_variables()
{
    static const std::vector<std::string> names = {"KWC_TEMP_DIR",
                                                   "KWC_LOAD_LIB",
                                                   "KW_INST",
                                                   "P_SCHEMA",
                                                   "KWC_PROG_FILE",
                                                   "KWC_GE_PROC",
                                                   "KWC_NO_DEL_PS_FILES",
                                                   "KWC_RETAIN_GCO",
                                                   "DEBUG_FIX_SOLID",
                                                   "QUILLON_HEXMEND_EXIT",
                                                   "QUILLON_HEXMEND_NO_OUTPUT",
                                                   "QUILLON_HEXMEND_SPLIT",
                                                   "QUILLON_HEXMEND_NO_SUMMARY",
                                                   "QUILLON_HEXMEND_SHORT_SUMMARY",
                                                   "QUILLON_HEXMEND_FAILED_FACES",
                                                   "QUILLON_HEXMEND_ARGS_LOG",
                                                   "QUILLON_GE_PROC_EXIT",
                                                   "QUILLON_GE_PROC_ARGS_LOG",
                                                   "QUILLON_KVN_JT_EXIT",
                                                   "QUILLON_KVN_JT_ARGS_LOG"};
    return names;
}

inline void reset_converter_settings()
{
    for (const std::string& n : converter_variables()) unsetenv(n.c_str());
    reset_bridge_settings();
    reset_open_solid_settings();
    reset_readback_settings();
    open_solid_environment = Open_Solid_Environment{};
    surf_check = 0;
    surf_facet_tol = KVN_FACET_TOL_UNSET;
    solid_outcomes = Solid_Outcomes{};
    forget_solid_temp_files();
}

inline std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_text(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
}

// The names in the folder, "." and ".." left out; empty for a folder that is not there.
inline std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) return names;
    while (dirent* e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.push_back(e->d_name);
    closedir(d);
    return names;
}

// What a converter of the test's own does.
struct Fake_Run {
    int exit_code = 0;
    std::string progress;              // copied into the progress file it is handed
    std::vector<std::string> transmit; // files copied to base.xmt_txt, or base-NN.xmt_txt
    bool split = false;
};

inline Fake_Run run_of(int exit_code, const std::string& progress,
                       const std::vector<std::string>& transmit = {}, bool split = false)
{
    Fake_Run r;
    r.exit_code = exit_code;
    r.progress = progress;
    r.transmit = transmit;
    r.split = split;
    return r;
}

class Converter_Test : public driver_test::Driver_Test {
protected:
    void SetUp() override
    {
        driver_test::Driver_Test::SetUp();
        reset_converter_settings();
        temp_ = path("tmp");
        bin_ = path("bin");
        ASSERT_EQ(mkdir(temp_.c_str(), 0700), 0);
        ASSERT_EQ(mkdir(bin_.c_str(), 0700), 0);
        setenv("KWC_TEMP_DIR", temp_.c_str(), 1);
        setenv("KWC_LOAD_LIB", bin_.c_str(), 1);
        setenv("P_SCHEMA", dir_.c_str(), 1);
        std::snprintf(progress_log.progress_path, sizeof progress_log.progress_path, "%s",
                      path("run.log").c_str());
        read_converter_environment();
    }

    void TearDown() override
    {
        reset_converter_settings();
        progress_log.progress_path[0] = '\0';
        driver_test::Driver_Test::TearDown();
    }

    // An executable shell script of that body.
    void script(const std::string& file, const std::string& body)
    {
        write_text(file, "#!/bin/sh\n" + body);
        ASSERT_EQ(chmod(file.c_str(), 0755), 0);
    }

    std::string converter_path() const { return bin_ + "/hexmend381.exe"; }

    // The converter: its arguments into args.log, one per line ($0 first), then the run.
    void fake_converter(const Fake_Run& run)
    {
        write_text(path("progress.fixture"), run.progress);
        std::string body = "printf '%s\\n' \"$0\" \"$@\" > '" + path("args.log") + "'\n";
        body += "cat '" + path("progress.fixture") + "' > \"$4\"\n";
        for (size_t i = 0; i < run.transmit.size(); ++i) {
            char ending[32];
            std::snprintf(ending, sizeof ending, "-%02zu.xmt_txt", i + 1);
            body +=
                "cp '" + run.transmit[i] + "' \"$2" + (run.split ? ending : ".xmt_txt") + "\"\n";
        }
        body += "exit " + std::to_string(run.exit_code) + "\n";
        script(converter_path(), body);
    }

    std::vector<std::string> logged_arguments() { return lines_of(read_text(path("args.log"))); }

    std::string temp_;
    std::string bin_;
};

} // namespace converter_test
