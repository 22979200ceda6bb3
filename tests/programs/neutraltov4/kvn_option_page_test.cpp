// The user page of neutraltov4 (doc/neutraltov4.md) lists every keyword of
// the parser's chains with its texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "programs/neutraltov4/kvn_keywords.h"
#include "programs/neutraltov4/kvn_option_help.h"
#include "tests/programs/progress_test_support.h"

namespace {

// The page is found from the fixture directory, two levels up and then into doc.
const std::string page_path = std::string(QUILLON_FIXTURES) + "/../../doc/neutraltov4.md";

} // namespace

TEST(KvnOptionPage, EveryKeywordRowHasItsTexts)
{
    // Each chain hands out its tables by index until one has a null title, so a chain without that
    // end entry would be walked past its last table.
    for (Keyword_Stage chain : {kvn_chain_one_table, kvn_chain_two_table, kvn_chain_three_table})
        for (int n = 0; chain(n).title != nullptr; ++n) {
            const Keyword_Table_View view = chain(n);
            for (size_t k = 0; k < view.count; ++k)
                EXPECT_NE(kvn_keyword_help(view.rows[k].text), nullptr) << view.rows[k].text;
        }
}

TEST(KvnOptionPage, ThePageListsTheKeywordsOfTheChains)
{
    // The last argument is a gtest filter that selects this suite.
    expect_generated_page_section(page_path, kvn_keyword_page_section(), "KvnOptionPage.*");
}
