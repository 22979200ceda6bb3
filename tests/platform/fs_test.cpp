/*
 * Runs the file helpers against the real file system and checks both what they return and what is
 * left on disk. The helpers hand back 0 or an errno value directly, so the tests compare results
 * instead of reading errno. Tests that need files work in fresh mkdtemp directories and clear them
 * with platform_remove_tree, which is thus both a subject and the clean-up for the others.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"

TEST(PlatformFs, UniqueFilesNeverCollide)
{
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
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
        // Closed on each round, since a thousand open descriptors could reach the process limit.
        close(fd);
        EXPECT_TRUE(names.insert(path).second) << path;
    }
    EXPECT_EQ(names.size(), 1000u);
    // Eight bytes cannot hold even the 25 characters of the directory's path.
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
    // The link inside the doomed tree points at a directory outside it. A removal that descended
    // through the link would delete the file that is checked below.
    ASSERT_EQ(symlink(keep.c_str(), (drop + "/link").c_str()), 0);
    EXPECT_EQ(platform_remove_tree(drop.c_str()), 0);
    EXPECT_EQ(access(kept_file.c_str(), F_OK), 0);
    platform_remove_tree(keep.c_str());
}

TEST(PlatformFs, ErrorsAreReported)
{
    EXPECT_EQ(platform_make_dir("/nonexistent/quillon/x"), ENOENT);
    EXPECT_EQ(platform_make_dir("/tmp"), EEXIST);
    EXPECT_EQ(platform_copy_file("/nonexistent/quillon", "/tmp/x"), ENOENT);
    EXPECT_EQ(platform_move("/nonexistent/quillon", "/tmp/x"), ENOENT);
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
    // Four bytes are the whole of "keep", so neither refused copy has truncated the file.
    EXPECT_EQ(info.st_size, 4);

    // A tree copied into itself would grow without end.
    EXPECT_EQ(platform_copy_tree(dir.c_str(), (dir + "/sub").c_str()), EINVAL);
    // The trailing slash spells the directory itself in another way, which has to count as the
    // same place.
    EXPECT_EQ(platform_copy_tree(dir.c_str(), (dir + "/").c_str()), EINVAL);
    // The refusal must come before the target is created, or an empty sub would be left behind.
    EXPECT_NE(access((dir + "/sub").c_str(), F_OK), 0);
    std::string sibling = dir + "_copy";
    EXPECT_EQ(platform_copy_tree(dir.c_str(), sibling.c_str()), 0); // a name that only starts alike
    EXPECT_EQ(access((sibling + "/f").c_str(), F_OK), 0);
    platform_remove_tree(sibling.c_str());
    platform_remove_tree(dir.c_str());
}
