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
#include "tests/programs/progress_test_support.h"
#include "tests/support/scratch_dir.h"

class KvnTest : public Progress_File_Test {
protected:
    char mask_name[MASK_NAME_SIZE] = "";

    void SetUp() override { name_log("kvn_test_"); }

    void TearDown() override
    {
        remove_log();
        unsetenv("KW_PROGRESS");
        unsetenv("KW_SCREEN_PRINT");
        parse({}); // every setting back to its default
        run_status = Run_Status{0, 0};
    }

    // Parses the program name, the three positional arguments and the keywords.
    int parse(std::vector<std::string> keywords)
    {
        testing::internal::CaptureStdout();
        const int r =
            parse_words(parse_gco_to_catia_options, {"neutraltov4", "in.kvn", "out.model", "TITLE"},
                        keywords, mask_name);
        screen_ = testing::internal::GetCapturedStdout();
        return r;
    }

    // What the last parse printed.
    const std::string& screen() const { return screen_; }

private:
    std::string screen_;
};
