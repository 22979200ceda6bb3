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

namespace {

const std::string page_path = std::string(QUILLON_FIXTURES) + "/../../doc/v4toneutral.md";
const std::string begin_mark = "<!-- keywords: generated from the keyword tables -->\n";
const std::string end_mark = "<!-- end of keywords -->\n";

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
    std::ifstream in(page_path);
    ASSERT_TRUE(in.good()) << page_path;
    std::stringstream whole;
    whole << in.rdbuf();
    std::string page = whole.str();
    const size_t from = page.find(begin_mark);
    const size_t to = page.find(end_mark);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    const size_t start = from + begin_mark.size();
    const std::string generated = keyword_page_section();
    if (std::getenv("QUILLON_UPDATE_DOC") != nullptr) {
        page.replace(start, to - start, generated);
        std::ofstream(page_path) << page;
        return;
    }
    EXPECT_EQ(page.substr(start, to - start), generated)
        << "run QUILLON_UPDATE_DOC=1 tests_programs --gtest_filter=OptionPage.* to regenerate";
}
