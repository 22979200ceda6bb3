// In-process tests of v4tohost's routines: a progress file of the test's own, the screen
// captured, and every setting back to its default afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catia4/read/masks/mask_file.h"
#include "programs/v4tohost/host_options.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/programs/progress_test_support.h"

class HostTest : public Progress_File_Test {
protected:
    char mask_name[MASK_NAME_SIZE] = "";
    std::string screen;

    void SetUp() override { name_log("host_test_"); }
    void TearDown() override
    {
        remove_log();
        progress_log.progress_path[0] = '\0';
        parse({}); // every setting back to its default
        run_status = Run_Status{0, 0};
    }
    // Parses "v4tohost in.model out.prt" and the keywords; the screen output is kept.
    int parse(std::vector<std::string> keywords, const char* input = "in.model")
    {
        testing::internal::CaptureStdout();
        const int r = parse_words(parse_catia_to_nx_options, {"v4tohost", input, "out.prt"},
                                  keywords, mask_name);
        screen = testing::internal::GetCapturedStdout();
        return r;
    }
};
