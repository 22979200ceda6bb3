// Options files: where they are looked for, and the two arguments a line gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/config/cfile_options.h"
#include "tests/addin/options/addin_test_support.h"
#include "tests/support/scratch_dir.h"

using namespace addin_test;

namespace {

// Runs read_cfile_options and locate_cfile on files written into temporary folders and compares
// the words and paths they hand back. read_words copies the reader's list into strings and frees
// it before it returns, so its callers hold no pointers into that list. Nowhere_Else points HOME
// at a fresh folder, enters another and unsets KW_CFILE, so the machine's own settings do not
// decide a result. It must exist before a test reads a relative name, because that name depends on
// the current folder.
std::vector<std::string> read_words(const char* path, int extra = 0, int* result = nullptr)
{
    // Both outputs start with values an empty list does not have, so a reader that left one unset
    // is not mistaken for one that returned 0 and null.
    int count = -1;
    char** list = reinterpret_cast<char**>(1);
    const int r = read_cfile_options(path, "5a", extra, &count, &list);
    if (result != nullptr) *result = r;
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) words.emplace_back(list[i]);
    free_argument_list(count, list);
    return words;
}

// home comes before home_env, whose initializer takes its path. Destruction runs backwards: the
// variables are restored first, then the old current folder, and the trees go last.
struct Nowhere_Else {
    Temp_Dir home;
    Temp_Dir cwd{true};
    Scoped_Env home_env{"HOME", home.path().c_str()};
    Scoped_Env cfile_env{"KW_CFILE", nullptr};
};

struct Line_Case {
    const char* line;
    std::vector<std::string> words;
};

TEST(CfileOptions, EachLineGivesItsKeywordAndTheRestOfTheLine)
{
    Nowhere_Else env;
    // The rest of a line gets quotes when it holds a blank. A pair already there is kept, but a
    // lone opening quote is not enough, so "half quoted gets a further pair around it. A star
    // makes a comment only as the first character after the blanks, and a tab does not split.
    const Line_Case cases[] = {
        {"  mask   C:\\my masks\\m1.msk", {"mask", "\"C:\\my masks\\m1.msk\""}},
        {"units inches   ", {"units", "inches"}},
        {"quiet", {"quiet"}},
        {"   ", {}},
        {"", {}},
        {"* units feet", {}},
        {"   *comment", {}},
        {"a *b", {"a", "*b"}},
        {"name \"already quoted\"", {"name", "\"already quoted\""}},
        {"name \"half quoted", {"name", "\"\"half quoted\""}},
        {"tab\tword next", {"tab\tword", "next"}},
        {"crlf value\r", {"crlf", "value"}},
    };
    for (const Line_Case& c : cases) {
        SCOPED_TRACE(c.line);
        quillon_test::write_file(env.cwd.file("opts"), (std::string(c.line) + "\n").c_str());
        EXPECT_EQ(read_words("opts"), c.words);
    }
}

// A long line is one line: a read in pieces of 511 made its tail a line of its own.
TEST(CfileOptions, LongLinesAreReadWhole)
{
    Nowhere_Else env;
    // 1200 characters need more than two pieces of 511, and the quiet line after them has no line
    // end yet must still be read.
    const std::string value(1200, 'v');
    quillon_test::write_file(env.cwd.file("opts"), ("search_path " + value + "\nquiet").c_str());
    EXPECT_EQ(read_words("opts"), (std::vector<std::string>{"search_path", value, "quiet"}));
}

TEST(CfileOptions, SearchOrderAndFolders)
{
    Nowhere_Else env;
    EXPECT_EQ(read_words(nullptr), std::vector<std::string>{});
    quillon_test::write_file(env.home.file("kw_cfile.5a"), "from_home\n");
    EXPECT_EQ(read_words(nullptr), std::vector<std::string>{"from_home"});
    quillon_test::write_file(env.cwd.file("kw_cfile.5a"), "from_cwd\n");
    // A given name that does not exist lets the search go on. The file in HOME is still there, so
    // from_cwd also shows that the current folder comes first.
    EXPECT_EQ(read_words("missing_file"), std::vector<std::string>{"from_cwd"});
    Temp_Dir folder;
    quillon_test::write_file(folder.file("kw_cfile.5a"), "from_env\n");
    // The slash and the two blanks at the end must not spoil the folder's name.
    Scoped_Env cfile("KW_CFILE", (folder.path() + "/  ").c_str());
    EXPECT_EQ(read_words(nullptr), std::vector<std::string>{"from_env"});
    quillon_test::write_file(env.cwd.file("given"), "given\n");
    EXPECT_EQ(read_words("given"), std::vector<std::string>{"given"});
}

TEST(CfileOptions, LocateAFileOrAFolder)
{
    Temp_Dir dir;
    // An empty extension still leaves the dot, so this file is found with "" and not with "5a".
    quillon_test::write_file(dir.file("kw_cfile."), "x\n");
    quillon_test::write_file(dir.file("named.cf"), "x\n");
    EXPECT_EQ(locate_cfile(nullptr, "5a"), "");
    EXPECT_EQ(locate_cfile(dir.path().c_str(), "5a"), "");
    EXPECT_EQ(locate_cfile(dir.path().c_str(), ""), dir.file("kw_cfile."));
    EXPECT_EQ(locate_cfile((dir.path() + "\\").c_str(), ""), dir.file("kw_cfile."));
    EXPECT_EQ(locate_cfile((dir.file("named.cf") + "   ").c_str(), "5a"), dir.file("named.cf"));
    EXPECT_EQ(locate_cfile(dir.file("none").c_str(), "5a"), "");
    EXPECT_EQ(locate_cfile("/dev/zero", "5a"), ""); // would never end
}

TEST(CfileOptions, TheListHasRoomForTheCallersWords)
{
    Nowhere_Else env;
    quillon_test::write_file(env.cwd.file("opts"), "a b\nc\n");
    int count = 0;
    char** list = nullptr;
    ASSERT_EQ(read_cfile_options("opts", "5a", 3, &count, &list), CFILE_READ_OK);
    // Two lines give three words, but the room is 2 * 2 + 3 = 7 entries, so entries 3 to 6 are
    // free to write.
    ASSERT_EQ(count, 3);
    // Two entries a line and three more: writing them must stay inside the list.
    for (int i = count; i < 3 + 2 * 2; ++i) list[i] = nullptr;
    free_argument_list(count, list);
}

} // namespace
