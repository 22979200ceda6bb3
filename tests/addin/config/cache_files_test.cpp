// The cache store: the per-user folder under APPDATA, one value a file.
#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "addin/config/cache_files.h"
#include "tests/addin/options/addin_test_support.h"
#include "tests/support/progress_capture.h"
#include "tests/support/scratch_dir.h"

using namespace addin_test;
using quillon_test::read_all;
using quillon_test::write_file;

namespace {

// False covers both a missing path and one that is not a folder; stat follows symbolic links.
bool is_dir(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> entries(const std::string& dir)
{
    // Names come in the order the system lists them, unsorted, so comparing a whole list is only
    // reliable for a folder with one entry.
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    // A folder that cannot be opened looks the same as an empty one.
    if (d == nullptr) return names;
    while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.emplace_back(e->d_name);
    closedir(d);
    return names;
}

// A fresh APPDATA folder and a cache folder not yet looked up, before and after.
struct Cache_Fixture : testing::Test {
    // Has to stay the first member: env and cache are both built from its path, and members are
    // destroyed in reverse, so env goes before the folder it names.
    Temp_Dir appdata;
    Scoped_Env env{"APPDATA", appdata.path().c_str()};
    quillon_test::Progress_Capture progress;
    // Only the expected path; nothing is created here.
    std::string cache = appdata.file("quillon");

    // The folder once found is remembered for the whole process, so without this a test could
    // write into the folder of the test before it.
    Cache_Fixture() { reset_cache_dir(); }
    // Runs before the members are destroyed, so no later test inherits a folder that is about to
    // go.
    ~Cache_Fixture() override { reset_cache_dir(); }

    std::string cache_file(const std::string& name) const { return cache + "/" + name; }
};

// What one call prints: the progress file's lines and the screen's.
struct Printed {
    int result;
    std::string log;
    std::string screen;
};

template <class Call>
Printed printed(quillon_test::Progress_Capture& progress, Call call)
{
    Printed p{};
    // GoogleTest allows one stdout capture at a time, so call must not start its own.
    testing::internal::CaptureStdout();
    // The result is stored from inside the lambda because written hands back only the log text.
    p.log = progress.written([&] { p.result = call(); });
    p.screen = testing::internal::GetCapturedStdout();
    return p;
}

using CacheDir = Cache_Fixture;

TEST_F(CacheDir, MadeUnderAppdataAndKeptForTheProcess)
{
    // Overrides the fixture's APPDATA with one that ends in a slash; the folder must still turn up
    // at cache.
    Scoped_Env trailing("APPDATA", (appdata.path() + "/").c_str());
    EXPECT_EQ(find_cache_dir(), 0);
    EXPECT_TRUE(is_dir(cache));
    ASSERT_EQ(write_cache_file(CACHE_EXPORT_CONFIG, "3"), 0);
    EXPECT_EQ(read_all(cache_file(CACHE_EXPORT_CONFIG)), "3");

    // Found once: a later APPDATA is not looked at until the folder is forgotten.
    Temp_Dir other;
    Scoped_Env moved("APPDATA", other.path().c_str());
    EXPECT_EQ(write_cache_file(CACHE_IMPORT_CONFIG, "1"), 0);
    EXPECT_EQ(read_all(cache_file(CACHE_IMPORT_CONFIG)), "1");
    reset_cache_dir();
    EXPECT_EQ(write_cache_file(CACHE_IMPORT_CONFIG, "2"), 0);
    // The file name is spelled out here, so this also pins the name behind CACHE_IMPORT_CONFIG.
    EXPECT_EQ(read_all(other.file("quillon/nx_importConf.txt")), "2");
}

// The known folder removed meanwhile is made again by each lookup and read.
TEST_F(CacheDir, RemovedFolderIsMadeAgain)
{
    ASSERT_EQ(find_cache_dir(), 0);
    platform_remove_tree(cache.c_str());
    EXPECT_EQ(find_cache_dir(), 0);
    EXPECT_TRUE(is_dir(cache));
    // This file goes away with the folder on the next line, so the read below has to make the
    // folder again and still find no value in it.
    write_file(cache_file(CACHE_OUTPUT_DIR), "/parts/");
    platform_remove_tree(cache.c_str());
    std::string value = "kept";
    EXPECT_EQ(read_cache_file(CACHE_OUTPUT_DIR, &value), -1);
    EXPECT_TRUE(is_dir(cache));
    EXPECT_EQ(value, "kept");

    // A file where the folder was: it cannot be made again.
    platform_remove_tree(cache.c_str());
    write_file(cache, "x");
    const std::string failed =
        "INFO : failed to create dir '" + cache + "' - used for storing persistent user defaults\n";
    Printed p = printed(progress, [] { return find_cache_dir(); });
    EXPECT_EQ(p.result, -1);
    EXPECT_NE(p.log.find(failed), std::string::npos) << p.log;
    // The read looks the folder up itself, so it must report the same failure as the direct
    // lookup.
    p = printed(progress, [&] { return read_cache_file(CACHE_OUTPUT_DIR, &value); });
    EXPECT_EQ(p.result, -1);
    EXPECT_NE(p.log.find(failed), std::string::npos) << p.log;
}

struct No_Folder_Case {
    const char* what;
    bool unset; // APPDATA unset; else it names `appdata_value` under the test folder
    const char* appdata_value;
    bool file_in_the_way; // "quillon" is a file
    std::string screen;   // the screen line, with '@' for the test folder
    std::string log;      // the progress lines
};

TEST_F(CacheDir, NoFolderMeansNothingIsRemembered)
{
    const std::string not_set = "INFO : Cache dir not set\n";
    const No_Folder_Case cases[] = {
        {"unset", true, nullptr, false,
         "INFO : env APPDATA directory not specified (persistent defaults not retained)\n",
         "INFO : env APPDATA directory not specified (persistent defaults not retained)\n" +
             not_set},
        {"missing", false, "/missing/", false,
         "INFO : env APPDATA directory '@/missing' specified does not exist\n",
         "INFO : env APPDATA directory '@/missing' specified does not exist\n" + not_set},
        {"file in the way", false, "", true, "",
         "INFO : failed to create dir '@/quillon' - used for storing persistent user defaults\n" +
             not_set},
    };
    // Puts the test folder in for each '@'. The search starts again at the front every time, so
    // the folder's path must not contain an '@' itself.
    auto at = [&](std::string text) {
        for (size_t p = text.find('@'); p != std::string::npos; p = text.find('@'))
            text.replace(p, 1, appdata.path());
        return text;
    };
    for (const No_Folder_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forces a new lookup for each case; a folder remembered from before would hide the
        // changed APPDATA.
        reset_cache_dir();
        // The missing case ends in a slash here while its message shows none, so the lookup is
        // expected to strip it before reporting.
        const std::string value = appdata.path() + (c.appdata_value ? c.appdata_value : "");
        Scoped_Env env_case("APPDATA", c.unset ? nullptr : value.c_str());
        if (c.file_in_the_way) write_file(cache, "x");
        Printed p = printed(progress, [] { return find_cache_dir(); });
        EXPECT_EQ(p.result, -1);
        // Compared whole, so the empty text of the last case means that nothing may reach the
        // screen. The log is only searched for its lines.
        EXPECT_EQ(p.screen, at(c.screen));
        EXPECT_NE(p.log.find(at(c.log)), std::string::npos) << p.log;
        std::string kept = "kept";
        EXPECT_EQ(read_cache_file(CACHE_OUTPUT_DIR, &kept), -1);
        EXPECT_EQ(kept, "kept");
        EXPECT_EQ(write_cache_file(CACHE_OUTPUT_DIR, "/out/"), -1);
        if (c.file_in_the_way) {
            // The file in the way must be neither replaced nor written to.
            EXPECT_EQ(read_all(cache), "x");
        }
        // Takes the blocking file away again; in the other cases there is nothing to remove and
        // the result is ignored.
        std::remove(cache.c_str());
    }
}

using CacheRead = Cache_Fixture;

struct Read_Case {
    const char* what;
    std::string content; // "<none>": no file; "<folder>": a folder of that name
    int result;
    std::string value; // "kept" where the call leaves it
    std::string log;   // a line the call writes, '@' for the file's path
};

TEST_F(CacheRead, TheFirstLineWithoutItsEnd)
{
    // The line must come back whole, so a reader that stops at a shorter fixed buffer fails the
    // case.
    const std::string long_value(3000, 'd');
    // The two NUL cases give an explicit length because a plain literal would stop at the NUL: 5
    // counts the NUL, abc and the line end. Text after a NUL is not expected back, so the second
    // one yields ab.
    const Read_Case cases[] = {
        {"folder", "/work/out/", 0, "/work/out/", ""},
        {"line end only", "\n", 0, "", ""},
        {"first line", "7\nmore\n", 0, "7", ""},
        {"CR LF", "7\r\n", 0, "7", ""},
        {"blanks kept", " a b \n", 0, " a b ", ""},
        {"long", long_value + "\n", 0, long_value, ""},
        {"empty file", "", -1, "kept", "INFO : Error reading from cache file '@' \n"},
        {"NUL first", std::string("\0abc\n", 5), -1, "kept",
         "INFO : Error reading from cache file '@' {blank line]\n"},
        {"NUL inside", std::string("ab\0cd\n", 6), 0, "ab", ""},
        {"missing", "<none>", -1, "kept", "INFO : cache file '@' does not exist\n"},
        {"a folder", "<folder>", -1, "kept", "INFO : cache file '@' cannot be opened \n"},
    };
    // The loop writes its files directly, so the folder has to exist first; it also keeps folder
    // messages out of the logs compared below.
    ASSERT_EQ(find_cache_dir(), 0);
    const std::string path = cache_file(CACHE_OUTPUT_DIR);
    for (const Read_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left a file or a folder under this name; either would spoil the
        // missing case.
        platform_remove_tree(path.c_str());
        std::remove(path.c_str());
        if (c.content == "<folder>") {
            mkdir(path.c_str(), 0700);
        } else if (c.content != "<none>") {
            // Binary mode and an explicit size put the bytes down as given, NUL and CR included.
            FILE* f = fopen(path.c_str(), "wb");
            fwrite(c.content.data(), 1, c.content.size(), f);
            fclose(f);
        }
        std::string value = "kept";
        Printed p = printed(progress, [&] { return read_cache_file(CACHE_OUTPUT_DIR, &value); });
        EXPECT_EQ(p.result, c.result);
        EXPECT_EQ(value, c.value);
        std::string log = c.log;
        if (const size_t at = log.find('@'); at != std::string::npos) log.replace(at, 1, path);
        // An exact match: the cases with an empty log also prove that a successful read writes no
        // line.
        EXPECT_EQ(p.log, log);
    }
}

using CacheWrite = Cache_Fixture;

TEST_F(CacheWrite, OneValueWithoutLineEndReplacingTheOld)
{
    const std::string path = cache_file(CACHE_PIPELINE_PROJECT);
    ASSERT_EQ(write_cache_file(CACHE_PIPELINE_PROJECT, "a much longer project name"), 0);
    // Overwriting only the front of the old file would leave "shorth longer project name".
    ASSERT_EQ(write_cache_file(CACHE_PIPELINE_PROJECT, "short"), 0);
    EXPECT_EQ(read_all(path), "short");
    std::string value;
    ASSERT_EQ(read_cache_file(CACHE_PIPELINE_PROJECT, &value), 0);
    EXPECT_EQ(value, "short");

    const std::string long_value(3000, 'p');
    ASSERT_EQ(write_cache_file(CACHE_PIPELINE_PROJECT, long_value.c_str()), 0);
    ASSERT_EQ(read_cache_file(CACHE_PIPELINE_PROJECT, &value), 0);
    EXPECT_EQ(value, long_value);

    // An empty or missing value writes nothing: the old value stays.
    EXPECT_EQ(write_cache_file(CACHE_PIPELINE_PROJECT, ""), -1);
    EXPECT_EQ(write_cache_file(CACHE_PIPELINE_PROJECT, nullptr), -1);
    EXPECT_EQ(read_all(path), long_value);
    // One entry in the folder also shows that no helper file stays behind after these writes.
    EXPECT_EQ(entries(cache), std::vector<std::string>{CACHE_PIPELINE_PROJECT});
}

TEST_F(CacheWrite, AFileThatCannotBeMadeLeavesNothingBehind)
{
    ASSERT_EQ(find_cache_dir(), 0);
    const std::string path = cache_file(CACHE_PIPELINE_LOG_DIR);
    // A folder under the file's own name keeps the file from being made.
    mkdir(path.c_str(), 0700);
    Printed p = printed(progress, [] { return write_cache_file(CACHE_PIPELINE_LOG_DIR, "/logs"); });
    EXPECT_EQ(p.result, -1);
    EXPECT_EQ(p.log, "INFO : cache file '" + path + "' cannot be created\n");
    EXPECT_EQ(entries(cache), std::vector<std::string>{CACHE_PIPELINE_LOG_DIR});
    EXPECT_TRUE(is_dir(path));

    // The folder gone after it was found: nothing can be made in it.
    platform_remove_tree(cache.c_str());
    // Unlike a lookup or a read, a write does not make the removed folder again; it fails with the
    // message for the file.
    p = printed(progress, [] { return write_cache_file(CACHE_PIPELINE_LOG_DIR, "/logs"); });
    EXPECT_EQ(p.result, -1);
    EXPECT_EQ(p.log, "INFO : cache file '" + path + "' cannot be created\n");
}

// A write that fails part-way (a full disk) is no success and leaves the old value whole.
TEST_F(CacheWrite, AFailedWriteKeepsTheOldValue)
{
    ASSERT_EQ(write_cache_file(CACHE_EXPORT_CONFIG, "12"), 0);
    // Going past the size limit raises SIGXFSZ, which ends the process by default; once ignored,
    // the write returns an error instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    // Four bytes hold the old value but not the 14 of the new one. Only the soft limit is lowered,
    // so it can be raised again afterwards.
    limit.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &limit);
    // The limit holds for the whole process, test output included, so the result is kept and
    // checked only after the limit is restored.
    const int result = write_cache_file(CACHE_EXPORT_CONFIG, "a longer value");
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(read_all(cache_file(CACHE_EXPORT_CONFIG)), "12");
    // No partly written file may stay beside the old one.
    EXPECT_EQ(entries(cache), std::vector<std::string>{CACHE_EXPORT_CONFIG});
}

} // namespace
