// In-process tests of neutraltov4's routines: a progress file of the test's
// own, the screen captured, and every setting back to its default afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "programs/neutraltov4/kvn_options.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "tests/support/scratch_dir.h"

class KvnTest : public testing::Test {
protected:
    std::string log_path;
    char mask_name[MASK_NAME_SIZE] = "";

    void SetUp() override
    {
        log_path = std::string(QUILLON_BINARY_DIR) + "/kvn_test_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    }

    void TearDown() override
    {
        close_progress_log();
        std::remove(log_path.c_str());
        unsetenv("KW_PROGRESS");
        unsetenv("KW_SCREEN_PRINT");
        parse({}); // every setting back to its default
        run_status = Run_Status{0, 0};
    }

    // Parses the program name, the three positional arguments and the keywords.
    int parse(std::vector<std::string> keywords)
    {
        std::vector<std::string> all = {"neutraltov4", "in.kvn", "out.model", "TITLE"};
        all.insert(all.end(), keywords.begin(), keywords.end());
        words_.assign(all.begin(), all.end());
        std::vector<char*> argv;
        for (std::string& w : words_) argv.push_back(w.data());
        testing::internal::CaptureStdout();
        const int r =
            parse_gco_to_catia_options(static_cast<int>(argv.size()), argv.data(), mask_name);
        screen_ = testing::internal::GetCapturedStdout();
        return r;
    }

    // What the last parse printed.
    const std::string& screen() const { return screen_; }

    void open_log()
    {
        std::snprintf(progress_log.progress_path, sizeof progress_log.progress_path, "%s",
                      log_path.c_str());
        progress_log.append_progress = 0;
        ASSERT_EQ(open_progress_log(), 0);
    }

    std::string log_text()
    {
        if (progress_log.progress_file != nullptr) std::fflush(progress_log.progress_file);
        return quillon_test::read_file(log_path);
    }

private:
    std::vector<std::string> words_;
    std::string screen_;
};
