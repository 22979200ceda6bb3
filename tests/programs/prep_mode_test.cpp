// The second name of the program: when it applies and the surface-check file
// name it derives from the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/v4toneutral/neutral_run.h"

// The last ".model" after the last slash is replaced together with whatever follows it, so
// "a.model.old" gives "a.fcp". A match in a folder name alone does not count: "d/x.model/part"
// gives an empty name.
TEST(PrepMode, OutputNameReplacesTheFileNamesLastModel)
{
    struct Case {
        const char* input;
        const char* output;
    };
    const Case cases[] = {
        {"part.model", "part.fcp"},
        {"a.model.old", "a.fcp"},
        {"d/x.models/p.model", "d/x.models/p.fcp"},
        {"d/x.model/part", ""},
        {"plain", ""},
        {"a.model.b.model", "a.model.b.fcp"},
    };
    for (const Case& c : cases) EXPECT_EQ(prep_mode_output_name(c.input), c.output) << c.input;
}

TEST(PrepMode, OnlyANameEndingInTheSecondNameRewritesTheArguments)
{
    struct Case {
        std::vector<std::string> argv;
        // When prep is false, ok stays true and words is empty. With prep true, ok is false if the
        // input is absent or yields no output name, and words is empty again.
        bool prep, ok;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {{"/usr/bin/v4_prepmode", "p.model", "summary"},
         true,
         true,
         {"/usr/bin/v4_prepmode", "p.model", "p.fcp", "summary"}},
        {{"v4_prepmode", "p.model"}, true, true, {"v4_prepmode", "p.model", "p.fcp"}},
        {{"v4_prepmode.exe", "p.model", "out"}, false, true, {}},
        {{"prepmode", "p.model", "out"}, false, true, {}},
        {{"x_v4_prepmode", "nomodel"}, true, false, {}},
        {{"x_v4_prepmode"}, true, false, {}},
    };
    for (const Case& c : cases) {
        // The case is const and argv needs writable characters, so the pointers go into this copy,
        // which must outlive the call and stay unresized.
        std::vector<std::string> words = c.argv;
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        const Prep_Arguments a = prep_mode_arguments(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(a.prep, c.prep) << c.argv[0];
        EXPECT_EQ(a.ok, c.ok) << c.argv[0];
        EXPECT_EQ(a.words, c.words) << c.argv[0];
    }
}
