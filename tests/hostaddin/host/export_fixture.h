// A fresh world for the add-in's menu actions: a temporary folder of the test's own with a
// temporary folder, a cache folder (APPDATA) and a test installation <inst> (bin/runvane.cmd and
// the export dialog library as links to the doubles), the variables the actions read saved and
// put back, the add-in's state as at library load, and an NX session of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "addin/config/cache_files.h"
#include "addin/options/addin_settings.h"
#include "hostaddin/host/addin_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "tests/hostaddin/host/saved_variables.h"
#include "tests/support/scratch_dir.h"

namespace export_test {

namespace fs = std::filesystem;

// Every variable the actions, the doubles and the temporary folder lookup read.
inline const std::vector<const char*>& watched_variables()
{
    static const std::vector<const char*> names = {"KWC_TEMP_DIR",
                                                   "KWC_TMP_DIR",
                                                   "KW_TEMP_DIR",
                                                   "KW_TMP_DIR",
                                                   "TEMP",
                                                   "TMP",
                                                   "APPDATA",
                                                   "KW_INST",
                                                   "KWC_LOAD_LIB",
                                                   "KW_OUT_DIR",
                                                   "KWC_PROG_FILE",
                                                   "NX_COMPATIBLE_BASE_RELEASE_VERSION",
                                                   "UGII_VERSION",
                                                   "QUILLON_TEST_PANEL_LOG",
                                                   "QUILLON_TEST_PANEL_RESULT",
                                                   "QUILLON_TEST_PANEL_ANSWER",
                                                   "QUILLON_TEST_PANEL_OUT_DIR",
                                                   "QUILLON_RUNVANE_CONFIGS",
                                                   "QUILLON_RUNVANE_ARGS_LOG",
                                                   "QUILLON_RUNVANE_EXIT",
                                                   "QUILLON_RUNVANE_LIST_EXIT",
                                                   "KW_CFILE",
                                                   "KWL_DEBUG",
                                                   "KWC_DEBUG",
                                                   "KW_DEBUG"};
    return names;
}

// The paths of the doubles, when the build names them.
inline const char* panel_double()
{
#ifdef QUILLON_TEST_PANEL_PATH
    return QUILLON_TEST_PANEL_PATH;
#else
    return "";
#endif
}
inline const char* runvane_double()
{
#ifdef QUILLON_RUNVANE_PATH
    return QUILLON_RUNVANE_PATH;
#else
    return "";
#endif
}

class Export_Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : watched_variables()) variables_.unset(name);
        char pattern[] = "/tmp/quillon_export_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        temp = root + "/temp/";
        appdata = root + "/appdata";
        inst = root + "/inst/";
        fs::create_directories(temp);
        fs::create_directories(appdata);
        fs::create_directories(inst + "bin");
        setenv("TEMP", temp.c_str(), 1);
        setenv("APPDATA", appdata.c_str(), 1);
        setenv("KW_INST", inst.c_str(), 1);
        setenv("NX_COMPATIBLE_BASE_RELEASE_VERSION", "2606", 1);
        reset_state();
        start_nx();
    }

    void TearDown() override
    {
        close_progress_log();
        nx_stop();
        reset_state();
        variables_.restore();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    static void reset_state()
    {
        reset_addin_session();
        reset_cache_dir();
        reset_addin_options();
        reset_run_settings();
        progress_log.progress_path[0] = '\0';
    }

    // The stand-in reads the NX variables once a session: a test that changes one starts anew.
    void start_nx(const char* faults = nullptr)
    {
        if (nx_started()) nx_stop();
        Nx_Start_Options options;
        options.ignore_environment = true;
        options.faults = faults;
        ASSERT_EQ(nx_start(&options), 0);
        nx_clear_message_boxes();
    }

    // bin/runvane.cmd and the export dialog library of <inst>, links to the doubles.
    void install_doubles()
    {
        ASSERT_STRNE(runvane_double(), "") << "the build names no run script double";
        ASSERT_STRNE(panel_double(), "") << "the build names no dialog library double";
        fs::create_symlink(runvane_double(), inst + "bin/runvane.cmd");
        fs::create_directories(library_folder());
        fs::create_symlink(panel_double(), library_folder() + "OutboundPanel.dll");
    }
    std::string library_folder() const
    {
        return inst + "ugmenus/v2606/ug_customisations/application/";
    }

    // A file of the test's tree with the text.
    std::string write(const std::string& relative, const std::string& text) const
    {
        const std::string path = root + "/" + relative;
        fs::create_directories(fs::path(path).parent_path());
        quillon_test::write_file(path, text.c_str());
        return path;
    }

    // The boxes shown so far, then forgotten.
    static std::vector<Nx_Message_Box> boxes()
    {
        std::vector<Nx_Message_Box> shown = nx_message_boxes();
        nx_clear_message_boxes();
        return shown;
    }

    std::string root, temp, appdata, inst;

private:
    Saved_Variables variables_;
};

// What a call writes on the message channels: a fresh progress file of its own, debug on.
inline std::string messages_of(const std::string& path, const std::function<void()>& call)
{
    reset_progress_log_switches();
    progress_log.debug_on = 1;
    FILE* file = std::fopen(path.c_str(), "w+");
    progress_log.progress_file = file;
    call();
    std::fflush(file);
    std::string text = quillon_test::read_from_start(file);
    std::fclose(file);
    progress_log.progress_file = nullptr;
    reset_progress_log_switches();
    return text;
}

// The texts of a box as one text, each followed by '|'.
inline std::string box_text(const Nx_Message_Box& box)
{
    std::string all;
    for (const std::string& text : box.texts) all += text + "|";
    return all;
}

} // namespace export_test
