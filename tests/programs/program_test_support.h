// In-process tests of the program's routines: a progress file of the test's
// own, the screen captured, and every setting back to its default afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "programs/v4toneutral/neutral_options.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "tests/programs/progress_test_support.h"
#include "tests/support/scratch_dir.h"

class ProgramTest : public Progress_File_Test {
protected:
    char mask_name[MASK_NAME_SIZE] = "";

    void SetUp() override { name_log("program_test_"); }

    void TearDown() override
    {
        remove_log();
        char prog[] = "v4toneutral", in[] = "in", out[] = "out";
        char* words[] = {prog, in, out};
        parse_catia_to_gco_options(3, words, mask_name); // every setting back to its default
        run_status = Run_Status{0, 0};
    }

    // Parses the program name, "in.model", "out.kvn" and the keywords.
    int parse(std::vector<std::string> keywords)
    {
        return parse_words(parse_catia_to_gco_options, {"v4toneutral", "in.model", "out.kvn"},
                           keywords, mask_name);
    }
};
