// A fresh add-in for each test: its own temporary folder (which KWC_TEMP_DIR names), the
// variables the add-in reads saved and put back, an NX session with its journal in memory, and
// the add-in's session, options and boxes as at library load.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "addin/options/addin_settings.h"
#include "hostaddin/host/addin_session.h"
#include "hostaddin/host/ufusr.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/windows/fs.h"
#include "runtime/progress.h"
#include "tests/hostaddin/host/saved_variables.h"
#include "tests/support/scratch_dir.h"

class Host_Test : public ::testing::Test {
protected:
    // Cleared before every test (a test sets what it needs with set_variable).
    static constexpr const char* CLEARED_VARIABLES[] = {"KW_INST",
                                                        "KWL_DEBUG",
                                                        "KWC_DEBUG",
                                                        "KW_DEBUG",
                                                        "QUILLON_ENV",
                                                        "UGII_CUSTOM_DIRECTORY_FILE",
                                                        "QUILLON_CUSTOM_DIRECTORY_FILE",
                                                        "KWC_TEMP_DIR",
                                                        "KWC_TMP_DIR",
                                                        "KW_TEMP_DIR",
                                                        "KW_TMP_DIR",
                                                        "TEMP",
                                                        "TMP",
                                                        "KW_USE_CLI_NAME",
                                                        "KW_USE_UGM_NAME",
                                                        "KW_USE_UGM_NUM",
                                                        "CATIAV5R28_INST",
                                                        "CATIAV5R2864_INST",
                                                        "CATIAV5RXY_INST",
                                                        "CATIAV5RXY64_INST",
                                                        "KWC_PROG_FILE"};

    void SetUp() override
    {
        char pattern[] = "/tmp/quillon_host_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        for (const char* name : CLEARED_VARIABLES) unset_variable(name);
        set_variable("KWC_TEMP_DIR", dir_.c_str());
        Nx_Start_Options options;
        options.ignore_environment = true;
        options.journal_in_memory = true;
        ASSERT_EQ(nx_start(&options), 0);
        reset_addin_session();
        reset_addin_options();
        nx_clear_message_boxes();
    }

    void TearDown() override
    {
        close_progress_log();
        reset_addin_session();
        reset_addin_options();
        nx_clear_message_boxes();
        nx_ugmgr_clear();
        if (nx_started()) {
            UF_PART_close_all();
            nx_stop();
        }
        variables_.restore();
        platform_remove_tree(dir_.c_str());
    }

    void set_variable(const char* name, const char* value) { variables_.set(name, value); }
    void unset_variable(const char* name) { variables_.unset(name); }
    // What the entry needs to get past its checks.
    void set_installation()
    {
        set_variable("KW_INST", (dir_ + "/").c_str());
        set_variable("UGII_CUSTOM_DIRECTORY_FILE", path("custom_dirs.dat").c_str());
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string temp_dir() const { return dir_ + "/"; }

    void write_file(const std::string& file, const std::string& text) const
    {
        quillon_test::write_file(file, text.c_str());
    }
    std::string read_file(const std::string& file) const { return quillon_test::read_file(file); }

    // A part displayed in the session; saved to its file when asked.
    tag_t displayed_part(const std::string& name, bool saved)
    {
        tag_t part = NULL_TAG;
        EXPECT_EQ(UF_PART_new(path(name).c_str(), UF_PART_METRIC, &part), 0);
        if (saved) {
            EXPECT_EQ(UF_PART_save(), 0);
        }
        return part;
    }

    // One menu command through the entry; the return code must stay as the caller left it and the
    // diagnostics log must be closed.
    void call(const char* action)
    {
        std::string text = action;
        int retcod = RETCOD_UNTOUCHED;
        ufusr(text.data(), &retcod, static_cast<int>(text.size()));
        EXPECT_EQ(retcod, RETCOD_UNTOUCHED);
        // Closed on every way out of the call.
        EXPECT_EQ(addin_session.diagnostics_log, nullptr);
    }

    std::vector<Nx_Message_Box> boxes() const { return nx_message_boxes(); }
    // The boxes of a title.
    std::vector<Nx_Message_Box> boxes_titled(const std::string& title) const
    {
        std::vector<Nx_Message_Box> found;
        for (const Nx_Message_Box& box : nx_message_boxes())
            if (box.title == title) found.push_back(box);
        return found;
    }

    static constexpr int RETCOD_UNTOUCHED = 4711;
    std::string dir_;

private:
    Saved_Variables variables_;
};
