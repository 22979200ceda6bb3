/*
 * Exercises the platform file functions on real files, checking both the returned errno value and
 * what is left on disk. Tests that need files work in a fresh folder made by mkdtemp, which
 * several of them copy or move from, and clear it with platform_remove_tree at the end. That
 * function is therefore both under test and the shared clean-up. The functions return 0 on success
 * and an errno value on failure, so results are compared directly with constants such as ENOENT.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/windows/fs.h"

TEST(PlatformFs, UniqueFilesNeverCollide)
{
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable array
    // and not a string literal.
    char pattern[] = "/tmp/quillon_uniqueXXXXXX";
    std::string dir = mkdtemp(pattern);
    std::set<std::string> names;
    for (int i = 0; i < 1000; ++i) {
        char path[256];
        int fd = -1;
        ASSERT_EQ(platform_create_unique_file(dir.c_str(), "kw_", path, sizeof path, &fd), 0);
        struct stat info;
        fstat(fd, &info);
        EXPECT_EQ(info.st_mode & 0777, 0600u); // only the user can read it
        close(fd);
        // insert reports false for a name already in the set, so a repeat fails at once and prints
        // the path.
        EXPECT_TRUE(names.insert(path).second) << path;
    }
    EXPECT_EQ(names.size(), 1000u);
    // The folder's path alone has 25 characters, so 8 bytes cannot hold any file name in it.
    char small[8];
    int fd = -1;
    EXPECT_EQ(platform_create_unique_file(dir.c_str(), "kw_", small, sizeof small, &fd),
              ENAMETOOLONG);
    EXPECT_EQ(platform_remove_tree(dir.c_str()), 0);
    EXPECT_NE(access(dir.c_str(), F_OK), 0);
}

TEST(PlatformFs, RemoveTreeDoesNotFollowLinks)
{
    char a[] = "/tmp/quillon_keepXXXXXX";
    char b[] = "/tmp/quillon_dropXXXXXX";
    std::string keep = mkdtemp(a);
    std::string drop = mkdtemp(b);
    std::string kept_file = keep + "/precious";
    FILE* f = fopen(kept_file.c_str(), "w");
    fclose(f);
    // The link points at a whole folder: a removal that descended through it would delete
    // "precious", while removing just the link leaves it.
    ASSERT_EQ(symlink(keep.c_str(), (drop + "/link").c_str()), 0);
    EXPECT_EQ(platform_remove_tree(drop.c_str()), 0);
    EXPECT_EQ(access(kept_file.c_str(), F_OK), 0);
    platform_remove_tree(keep.c_str());
}

TEST(PlatformFs, ErrorsAreReported)
{
    // The parent folder is missing too, and it is not created along the way.
    EXPECT_EQ(platform_make_dir("/nonexistent/quillon/x"), ENOENT);
    EXPECT_EQ(platform_make_dir("/tmp"), EEXIST);
    EXPECT_EQ(platform_copy_file("/nonexistent/quillon", "/tmp/x"), ENOENT);
    EXPECT_EQ(platform_move("/nonexistent/quillon", "/tmp/x"), ENOENT);
    // Code 0 must give an empty text, not null: EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(platform_error_text(0), "");
    EXPECT_GT(std::string(platform_error_text(ENOENT)).size(), 0u);
}

TEST(PlatformFs, CopiesNeverDestroyTheirSource)
{
    char pattern[] = "/tmp/quillon_selfXXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string file = dir + "/f";
    FILE* f = fopen(file.c_str(), "w");
    fputs("keep", f);
    fclose(f);
    // The same file, by its own name and through a link: truncating the
    // target would empty the source.
    ASSERT_EQ(symlink(file.c_str(), (dir + "/link").c_str()), 0);
    EXPECT_EQ(platform_copy_file(file.c_str(), file.c_str()), EINVAL);
    EXPECT_EQ(platform_copy_file(file.c_str(), (dir + "/link").c_str()), EINVAL);
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The four bytes of "keep" are still there; a target opened for truncation before the check
    // would leave 0.
    EXPECT_EQ(info.st_size, 4);

    // A tree copied into itself would grow without end.
    EXPECT_EQ(platform_copy_tree(dir.c_str(), (dir + "/sub").c_str()), EINVAL);
    // The trailing slash makes a different string for the same folder, so comparing the texts as
    // given would miss it.
    EXPECT_EQ(platform_copy_tree(dir.c_str(), (dir + "/").c_str()), EINVAL);
    EXPECT_NE(access((dir + "/sub").c_str(), F_OK), 0);
    // For a folder /tmp/d this is /tmp/d_copy: a bare prefix test would take it for a path inside
    // the source and refuse it.
    std::string sibling = dir + "_copy";
    EXPECT_EQ(platform_copy_tree(dir.c_str(), sibling.c_str()), 0); // a name that only starts alike
    EXPECT_EQ(access((sibling + "/f").c_str(), F_OK), 0);
    platform_remove_tree(sibling.c_str());
    platform_remove_tree(dir.c_str());
}

TEST(PlatformFs, FilesAndFoldersOfTheWrongKindAreRefused)
{
    char pattern[] = "/tmp/quillon_kindXXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string file = dir + "/f";
    std::string outside = dir + "_plain"; // a file beside the folder, not in it
    for (const std::string& name : {file, outside}) {
        FILE* f = fopen(name.c_str(), "w");
        fputs("x", f);
        fclose(f);
    }
    // The calls run in order while the array is initialised; the loop below only compares the
    // stored results.
    struct Case {
        const char* what;
        int result;
        int expected;
    } cases[] = {
        {"a folder copied as a file", platform_copy_file(dir.c_str(), (dir + "_f").c_str()),
         EISDIR},
        {"a tree copied onto a file", platform_copy_tree(dir.c_str(), outside.c_str()), ENOTDIR},
        {"a file copied as a tree", platform_copy_tree(file.c_str(), (dir + "_t").c_str()),
         ENOTDIR},
        {"no source", platform_copy_file("", file.c_str()), ENOENT},
        {"no tree target", platform_copy_tree(dir.c_str(), nullptr), ENOENT},
        {"no move target", platform_move(file.c_str(), ""), ENOENT},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    // The refused copies must not leave a target behind.
    EXPECT_NE(access((dir + "_f").c_str(), F_OK), 0);
    EXPECT_NE(access((dir + "_t").c_str(), F_OK), 0);
    unlink(outside.c_str());
    platform_remove_tree(dir.c_str());
}

// rename() cannot cross file systems: the file is copied, then its source removed.
TEST(PlatformFs, MoveAcrossFileSystems)
{
    // Differing st_dev values show that the two folders lie on separate file systems; without
    // that, a plain rename would do and the copy would go untested.
    struct stat tmp_info, shm_info;
    if (stat("/tmp", &tmp_info) != 0 || stat("/dev/shm", &shm_info) != 0 ||
        tmp_info.st_dev == shm_info.st_dev || access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system to move to";
    char pattern[] = "/tmp/quillon_moveXXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string source = dir + "/f";
    FILE* f = fopen(source.c_str(), "w");
    fputs("moved", f);
    fclose(f);
    // The process id keeps test runs going on at the same time from sharing a target.
    std::string target = "/dev/shm/quillon_moved_" + std::to_string(getpid());
    EXPECT_EQ(platform_move(source.c_str(), target.c_str()), 0);
    EXPECT_NE(access(source.c_str(), F_OK), 0);
    // Zero-filled and read one byte short of its size, so the text stays terminated.
    char text[16] = {};
    FILE* g = fopen(target.c_str(), "r");
    ASSERT_NE(g, nullptr);
    fread(text, 1, sizeof text - 1, g);
    fclose(g);
    EXPECT_STREQ(text, "moved");
    unlink(target.c_str());
    platform_remove_tree(dir.c_str());
}
