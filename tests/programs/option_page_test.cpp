// The user page of v4toneutral (doc/v4toneutral.md) lists every keyword of
// the parser's tables with its texts: the section between the markers is the
// one the tables give. QUILLON_UPDATE_DOC=1 rewrites it instead of failing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "programs/v4toneutral/option_help.h"
#include "programs/v4toneutral/option_keywords.h"
#include "tests/programs/progress_test_support.h"

namespace {

const std::string page_path = std::string(QUILLON_FIXTURES) + "/../../doc/v4toneutral.md";

} // namespace

TEST(OptionPage, EveryKeywordRowHasItsTexts)
{
    for (auto table : {stage_one_keyword_table, stage_two_keyword_table})
        for (int n = 0; table(n).title != nullptr; ++n) {
            const Keyword_Table_View view = table(n);
            for (size_t k = 0; k < view.count; ++k)
                EXPECT_NE(keyword_help(view.rows[k].text), nullptr) << view.rows[k].text;
        }
}

TEST(OptionPage, ThePageListsTheKeywordsOfTheTables)
{
    expect_generated_page_section(page_path, keyword_page_section(), "OptionPage.*");
}
