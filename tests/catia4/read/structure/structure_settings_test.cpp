// The keywords of the session and assembly readers: the search path only
// (lower case only) and locate only.
#include "catia4/read/reader_settings.h"
#include "runtime/settings.h"
#include "tests/support/catia4/catia4_read_test_support.h"

// Feeds one keyword at a time to apply_settings_keyword and checks the match result and both
// flags: add_refassyname is taken in all lower or all upper case but not mixed.
TEST_F(Catia4ReadTest, SearchPathOnlyAndLocateOnlyKeywords)
{
    struct Case {
        const char* word;
        int matched;
        int only_search_path, locate_only;
    };
    const Case cases[] = {
        {"only_use_search_path", 1, 1, 0}, {"ONLY_USE_SEARCH_PATH", 0, 0, 0},
        {"add_refassyname", 1, 0, 1},      {"ADD_REFASSYNAME", 1, 0, 1},
        {"Add_Refassyname", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // A flag set by one row would otherwise still be 1 when the next, rejected spelling
        // expects 0.
        reset_catia4_read_settings();
        char* words[] = {const_cast<char*>(c.word)};
        int position = 0;
        EXPECT_EQ(apply_settings_keyword(1, words, &position), c.matched);
        EXPECT_EQ(only_use_search_path, c.only_search_path);
        EXPECT_EQ(add_refassyname, c.locate_only);
    }
    reset_catia4_read_settings();
}
