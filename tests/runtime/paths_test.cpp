#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "runtime/containers.h"
#include "runtime/messages.h"
#include "runtime/paths.h"
#include "runtime/settings.h"
#include "tests/support/scratch_dir.h"

namespace {

std::string show(const char* p)
{
    return p == nullptr ? "<null>" : p;
}

// Captures what the channels write into a scratch progress file.
struct Log_Capture {
    char path[64] = "/tmp/quillon_paths_logXXXXXX";
    Log_Capture()
    {
        int fd = mkstemp(path);
        close(fd);
        reset_progress_log_switches();
        progress_log.progress_file = fopen(path, "w+");
    }
    ~Log_Capture()
    {
        fclose(progress_log.progress_file);
        progress_log.progress_file = nullptr;
        unlink(path);
    }
    std::string text()
    {
        fflush(progress_log.progress_file);
        return quillon_test::read_file(path);
    }
};

void free_list(Search_Path* list)
{
    for (int i = 0; i < list->count; ++i) free(list->entries[i]);
    free(list->entries);
}

struct Search_Env {
    Search_Env()
    {
        unsetenv("KW_SEARCH_PATH");
        unsetenv("VOZ_PATH");
        unsetenv("QTEST_SEARCH");
        set_search_path_option(nullptr);
    }
    ~Search_Env()
    {
        unsetenv("KW_SEARCH_PATH");
        unsetenv("VOZ_PATH");
        unsetenv("QTEST_SEARCH");
        free(search_path_option);
        search_path_option = nullptr;
    }
};

} // namespace

TEST(SplitPath, DirectoryNameExtension)
{
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"models/part.model", "models", "part", "model"}, {"dir/.hidden", "dir", "", "hidden"},
        {"c:\\d\\part.model", "c:\\d", "part", "model"},  {"a.b\\file", "a.b", "file", nullptr},
        {"plain.txt", nullptr, "plain", "txt"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        strcpy(buffer, c.path);
        char *dir, *name, *ext;
        ASSERT_EQ(split_path(buffer, &dir, &name, &ext), 0);
        EXPECT_EQ(show(dir), show(c.dir)) << c.path;
        EXPECT_EQ(show(name), show(c.name)) << c.path;
        EXPECT_EQ(show(ext), show(c.ext)) << c.path;
    }
    char empty[] = "";
    char *dir, *name, *ext;
    EXPECT_EQ(split_path(empty, &dir, &name, &ext), -1);
}

TEST(PathParts, DirFileAndEscapes)
{
    EXPECT_STREQ(path_dir_part("a/b\\c/d"), "a/b"); // the last '\' wins over a later '/'
    EXPECT_STREQ(path_dir_part("plain"), "plain");
    EXPECT_STREQ(path_file_part("x/y/z.prt"), "z.prt");
    EXPECT_EQ(path_file_part("x/"), nullptr);
    EXPECT_EQ(path_file_part("nosep"), nullptr);

    char* escaped = path_to_escaped_backslashes("a/b\\c");
    EXPECT_STREQ(escaped, "a\\b\\\\c");
    free(escaped);

    char text[] = "one.two.three";
    char tail[32];
    EXPECT_EQ(split_at_last_char(text, tail, '.'), 1);
    EXPECT_STREQ(text, "one.two");
    EXPECT_STREQ(tail, "three");
    char whole[] = "none";
    split_at_last_char(whole, tail, '.');
    EXPECT_STREQ(whole, "");
    EXPECT_STREQ(tail, "none");

    Generic_Char_Linked_List parts;
    split_path_components("\\\\srv\\share//x", &parts);
    ASSERT_EQ(parts.getCount(), 3);
    EXPECT_STREQ(parts.getAt(2), "x");
}

TEST(SearchPath, PrecedenceOfSources)
{
    Search_Env env;
    Log_Capture log;
    setenv("VOZ_PATH", "voz", 1);
    setenv("KW_SEARCH_PATH", "kw", 1);
    setenv("QTEST_SEARCH", "named", 1);
    set_search_path_option("option");

    struct Step {
        void (*remove)();
        const char* expected;
    } steps[] = {
        {[] {}, "option"},
        {[] { set_search_path_option(nullptr); }, "named"},
        {[] { unsetenv("QTEST_SEARCH"); }, "kw"},
        {[] { unsetenv("KW_SEARCH_PATH"); }, "voz"},
    };
    for (const Step& s : steps) {
        s.remove();
        Search_Path list = {0, 0, nullptr};
        ASSERT_EQ(init_search_path("QTEST_SEARCH", &list), 1);
        EXPECT_STREQ(list.entries[0], s.expected);
        free_list(&list);
    }
    EXPECT_NE(log.text().find("\nSearch paths are (in order):\n    voz\n\n"), std::string::npos);
}

// The caller chose the value from what it read once: nothing else is looked at (neither the
// option nor a variable); null or empty is no search path.
TEST(SearchPath, AValueChosenByTheCallerIsTakenAsItIs)
{
    Search_Env env;
    Log_Capture log;
    setenv("VOZ_PATH", "voz", 1);
    set_search_path_option("option");
    Search_Path list = {0, 0, nullptr};
    ASSERT_EQ(init_search_path_from("given;second", &list), 2);
    EXPECT_STREQ(list.entries[0], "given");
    EXPECT_STREQ(list.entries[1], "second");
    free_list(&list);
    for (const char* none : {"", static_cast<const char*>(nullptr)}) {
        Search_Path empty = {0, 0, nullptr};
        EXPECT_EQ(init_search_path_from(none, &empty), 0);
        EXPECT_EQ(empty.count, 0);
        free_list(&empty);
    }
    EXPECT_NE(log.text().find("No search path defined\n"), std::string::npos);
    set_search_path_option(nullptr);
}

TEST(SearchPath, SeparatorsFileAndNone)
{
    Search_Env env;
    Log_Capture log;

    setenv("KW_SEARCH_PATH", ";;a;;b;", 1);
    Search_Path list = {0, 0, nullptr};
    ASSERT_EQ(init_search_path(nullptr, &list), 2);
    EXPECT_STREQ(list.entries[0], "a");
    EXPECT_STREQ(list.entries[1], "b");
    free_list(&list);

    // More than ten folders: the list grows by ten.
    setenv("KW_SEARCH_PATH", "1;2;3;4;5;6;7;8;9;10;11;12", 1);
    ASSERT_EQ(init_search_path(nullptr, &list), 12);
    EXPECT_EQ(list.capacity, 20);
    EXPECT_STREQ(list.entries[11], "12");
    free_list(&list);

    char file[] = "/tmp/quillon_searchXXXXXX";
    int fd = mkstemp(file);
    const char content[] = "/parts/one\r\n/parts/two two\n";
    ASSERT_EQ(write(fd, content, sizeof content - 1), static_cast<ssize_t>(sizeof content - 1));
    close(fd);
    setenv("KW_SEARCH_PATH", file, 1);
    ASSERT_EQ(init_search_path(nullptr, &list), 2);
    EXPECT_STREQ(list.entries[0], "/parts/one");
    EXPECT_STREQ(list.entries[1], "/parts/two two");
    free_list(&list);
    unlink(file);

    unsetenv("KW_SEARCH_PATH");
    std::string before = log.text();
    EXPECT_EQ(init_search_path("QTEST_SEARCH", &list), 0);
    free_list(&list);
    EXPECT_EQ(log.text().substr(before.size()),
              "No search path defined\n"
              "          Will attempt to find Parts in current directory\n\n"
              "          Refer to Vextorian documentation on setting search path\n");
}
