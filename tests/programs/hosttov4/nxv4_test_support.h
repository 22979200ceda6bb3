// In-process tests of hosttov4's parser: "hosttov4 in.prt out.model TITLE" and the keywords,
// standard output captured, every setting back at its default afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/hosttov4/nxv4_keywords.h"
#include "programs/hosttov4/nxv4_options.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/programs/progress_test_support.h"

class Nxv4Test : public Progress_File_Test {
protected:
    char mask_name[NXV4_MASK_NAME_SIZE] = "";
    std::string screen;

    void SetUp() override { name_log("nxv4_test_"); }
    void TearDown() override
    {
        remove_log();
        progress_log.progress_path[0] = '\0';
        parse({}); // every setting back to its default
        run_status = Run_Status{0, 0};
    }
    // The parse of the three positional arguments and the keywords; standard output kept.
    int parse(const std::vector<std::string>& keywords, const Nxv4_Parse_Options& options = {},
              const char* part = "in.prt")
    {
        testing::internal::CaptureStdout();
        parse_options_ = options;
        const int r = parse_words(parse_with_options, {"hosttov4", part, "out.model", "TITLE"},
                                  keywords, mask_name);
        screen = testing::internal::GetCapturedStdout();
        return r;
    }

private:
    static inline Nxv4_Parse_Options parse_options_{};
    static int parse_with_options(int argc, char** argv, char* mask)
    {
        return parse_nx_to_catia_options(argc, argv, mask, parse_options_);
    }
};
