#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/windows/fs.h"
#include "runtime/containers.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "tests/support/scratch_dir.h"

namespace {

struct Scratch {
    std::string dir;
    Scratch()
    {
        char pattern[] = "/tmp/quillon_filesXXXXXX";
        dir = mkdtemp(pattern);
    }
    ~Scratch() { platform_remove_tree(dir.c_str()); }
    std::string path(const char* name) const { return dir + "/" + name; }
    std::string write(const char* name, const std::string& content) const
    {
        std::string p = path(name);
        FILE* f = fopen(p.c_str(), "wb");
        fwrite(content.data(), 1, content.size(), f);
        fclose(f);
        return p;
    }
    static std::string read(const std::string& p) { return quillon_test::read_all(p); }
};

const char* const TEMP_VARIABLES[] = {"KWC_TEMP_DIR", "KWC_TMP_DIR", "KW_TEMP_DIR",
                                      "KW_TMP_DIR",   "TEMP",        "TMP"};

struct Temp_Env {
    Temp_Env()
    {
        for (const char* v : TEMP_VARIABLES) unsetenv(v);
    }
    ~Temp_Env()
    {
        for (const char* v : TEMP_VARIABLES) unsetenv(v);
    }
};

} // namespace

TEST(TempDirs, FindTempDirSkipsMissingFolderWithDebugLine)
{
    Temp_Env env;
    Scratch scratch;
    std::string log_path = scratch.path("log");
    reset_progress_log_switches();
    progress_log.debug_on = 1;
    progress_log.progress_file = fopen(log_path.c_str(), "w");

    setenv("KWC_TEMP_DIR", "/nonexistent/quillon/", 1);
    setenv("KWC_TMP_DIR", "x", 1); // one character: skipped silently
    setenv("TEMP", scratch.dir.c_str(), 1);
    char buffer[TEMP_DIR_BUFFER_SIZE];
    EXPECT_EQ(find_temp_dir(buffer), 0);
    EXPECT_EQ(std::string(buffer), scratch.dir + "/");

    fclose(progress_log.progress_file);
    progress_log.progress_file = nullptr;
    reset_progress_log_switches();
    EXPECT_EQ(Scratch::read(log_path),
              "Error - tmp dir '/nonexistent/quillon' set via env 'KWC_TEMP_DIR' does not exist\n");

    unsetenv("TEMP");
    unsetenv("KWC_TEMP_DIR");
    find_temp_dir(buffer);
    EXPECT_STREQ(buffer, "/tmp/");
}

TEST(TempDirs, GetTempDirAndAlloc)
{
    Temp_Env env;
    char buffer[TEMP_DIR_BUFFER_SIZE];
    get_temp_dir(buffer);
    EXPECT_STREQ(buffer, "/tmp/"); // the host's stand-in for c:\temp, separator appended
    setenv("TMP", "/var/tmp", 1);
    get_temp_dir(buffer);
    EXPECT_STREQ(buffer, "/var/tmp/");
    setenv("KW_TEMP_DIR", "/k", 1);
    char* alloc = get_temp_dir_alloc();
    EXPECT_STREQ(alloc, "/k");
    free(alloc);
}

TEST(TempNames, ProcessNamesAndFreshFolder)
{
    const char* base = temp_dir_cached();
    ASSERT_NE(base, nullptr);
    std::string pid = std::to_string(getpid());
    char* name = process_temp_file_path("answer", "xml");
    EXPECT_EQ(std::string(name), std::string(base) + "/" + pid + "_answer.xml");
    free(name);
    name = temp_file_path("plain", nullptr);
    EXPECT_EQ(std::string(name), std::string(base) + "/plain");
    free(name);

    char* fresh = fresh_process_temp_dir("qtest_fresh");
    ASSERT_NE(fresh, nullptr);
    std::string inside = std::string(fresh) + "/old.txt";
    FILE* f = fopen(inside.c_str(), "w");
    fclose(f);
    char* again = fresh_process_temp_dir("qtest_fresh");
    EXPECT_STREQ(again, fresh);
    EXPECT_EQ(file_exists(inside.c_str()), 0); // emptied
    EXPECT_EQ(remove_dir_tree(again), 1);
    free(fresh);
    free(again);
}

TEST(FileTests, SizesAgesAndLines)
{
    Scratch s;
    std::string small = s.write("small", std::string(1000, 'a'));
    std::string big = s.write("big.prt", std::string(2500, 'b'));
    s.write("other.txt", std::string(5000, 'c'));
    mkdir(s.path("sub").c_str(), 0777);
    s.write("sub/deep.prt", std::string(3000, 'd'));
    EXPECT_EQ(file_size_kb(small.c_str()), 0);
    EXPECT_EQ(file_size_kb(big.c_str()), 2);
    EXPECT_EQ(dir_size_kb(s.dir.c_str(), ".prt", 0), 2);
    EXPECT_EQ(dir_size_kb(s.dir.c_str(), ".prt", 1), 5);
    EXPECT_EQ(dir_size_kb(s.dir.c_str(), nullptr, 0), 7);
    EXPECT_EQ(dir_size_kb(s.path("missing").c_str(), nullptr, 1), 0);
    EXPECT_EQ(file_age_seconds(s.path("missing").c_str()), -1);
    EXPECT_GE(file_age_seconds(small.c_str()), 0);
    // A stamp ahead of the clock (a coarser time() or a skewed server) is age 0, never the -1
    // of a file that cannot be examined.
    const struct timeval ahead[2] = {{time(nullptr) + 100, 0}, {time(nullptr) + 100, 0}};
    ASSERT_EQ(utimes(big.c_str(), ahead), 0);
    EXPECT_EQ(file_age_seconds(big.c_str()), 0);
    EXPECT_NE(dir_exists((s.dir + "//").c_str()), 0);
    EXPECT_EQ(dir_exists(small.c_str()), 0);
    EXPECT_EQ(is_drive_spec("c:"), 1);
    EXPECT_EQ(is_drive_spec("c:\\"), 0);

    std::string lines = s.write("lines", "one\r\n" + std::string(1500, 'x') + "\nlast");
    EXPECT_EQ(count_file_lines(lines.c_str()), 4); // the long line counts twice
    Generic_Char_Big_Buffer buffer;
    EXPECT_EQ(read_lines(lines.c_str(), &buffer), 4);
    EXPECT_STREQ(buffer.getAt(0), "one\r\n");
    EXPECT_STREQ(buffer.getAt(3), "last");
    EXPECT_EQ(read_lines_limited(lines.c_str(), &buffer, 1), 1);
    EXPECT_EQ(buffer.getCount(), 1u);

    char* first = nullptr;
    EXPECT_EQ(read_first_line(lines.c_str(), &first), 1);
    EXPECT_STREQ(first, "one");
    free(first);
    std::string blank_first = s.write("blank", "\nsecond");
    EXPECT_EQ(read_first_line(blank_first.c_str(), &first), 1);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(read_first_line(s.path("missing").c_str(), &first), 0);

    char* text = read_text_file(lines.c_str());
    EXPECT_EQ(strlen(text), 5u + 1501u + 4u);
    free(text);
    std::string empty = s.write("empty", "");
    EXPECT_EQ(read_text_file(empty.c_str()), nullptr);
    EXPECT_EQ(read_whole_text_file(empty.c_str()), nullptr);

    EXPECT_STREQ(existing_file_dir(small.c_str()), s.dir.c_str());
    EXPECT_EQ(existing_file_dir(s.path("missing").c_str()), nullptr);

    Generic_Char_Linked_List names;
    EXPECT_EQ(list_directory(s.dir.c_str(), &names), 1);
    EXPECT_NE(names.indexOf("."), GENERIC_NOT_FOUND);
    EXPECT_NE(names.indexOf(".."), GENERIC_NOT_FOUND);
    EXPECT_NE(names.indexOf("big.prt"), GENERIC_NOT_FOUND);
    EXPECT_EQ(list_directory(s.path("missing").c_str(), &names), 0);
}

TEST(FileTests, WholeFileReadsKeepEveryByte)
{
    Scratch s;
    const std::string binary("a\0b\r\n\xff", 6);
    std::string path = s.write("binary", binary);
    char* bytes = read_file_bytes(path.c_str());
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, binary.size()), binary);
    free(bytes);
    bytes = read_file_bytes(s.write("empty", "").c_str()); // an allocation of its size
    EXPECT_NE(bytes, nullptr);
    free(bytes);
    EXPECT_EQ(read_file_bytes(s.path("missing").c_str()), nullptr);
    EXPECT_EQ(read_file_bytes(nullptr), nullptr);

    char* text = read_whole_text_file(s.write("text", "one\r\ntwo").c_str());
    EXPECT_STREQ(text, "one\r\ntwo");
    free(text);
    EXPECT_EQ(read_whole_text_file(s.path("missing").c_str()), nullptr);
    EXPECT_EQ(read_whole_text_file(nullptr), nullptr);
}

// The line buffer starts at 256 bytes and doubles: a first line of 600
// characters comes back whole, cut at its CR.
TEST(FileTests, LongFirstLineIsReadWhole)
{
    Scratch s;
    std::string line(600, 'q');
    char* first = nullptr;
    EXPECT_EQ(read_first_line(s.write("long", line + "\r\nnext").c_str(), &first), 1);
    EXPECT_EQ(std::string(first), line);
    free(first);
    EXPECT_EQ(read_first_line(nullptr, &first), 0);
}

// A device never ends: the line readers take regular files only, and a line
// with no end is kept up to the bound.
TEST(FileTests, LineReadersStopAtDevicesAndBoundALine)
{
    char* first = nullptr;
    EXPECT_EQ(read_first_line("/dev/zero", &first), 0);
    EXPECT_EQ(count_file_lines("/dev/zero"), 0);
    Generic_Char_Big_Buffer lines;
    EXPECT_EQ(read_lines("/dev/zero", &lines), 0);
    Scratch s;
    const std::string endless(READ_LINE_LIMIT + 100, 'z');
    ASSERT_EQ(read_first_line(s.write("endless", endless).c_str(), &first), 1);
    EXPECT_EQ(std::strlen(first), READ_LINE_LIMIT);
    free(first);
}

// Lines of any length cost at most the bound: a longer one is passed over whole
// and said to be too long, and the next line follows as it stands.
TEST(FileTests, ABoundedLineReaderPassesOverALineLongerThanTheBound)
{
    Scratch s;
    const std::string text =
        "ON BREP\r\n" + std::string(17, 'x') + "\n\n" + std::string(16, 'y') + "\nlast without end";
    FILE* f = fopen(s.write("lines", text).c_str(), "r");
    ASSERT_NE(f, nullptr);
    struct Expected {
        std::string line;
        bool too_long;
    };
    const Expected expected[] = {{"ON BREP\r", false},
                                 {"", true},
                                 {"", false},
                                 {std::string(16, 'y'), false},
                                 {"last without end", false}};
    std::string line = "stale";
    bool too_long = true;
    for (const Expected& e : expected) {
        ASSERT_TRUE(read_bounded_line(f, 16, &line, &too_long)) << e.line;
        EXPECT_EQ(line, e.line);
        EXPECT_EQ(too_long, e.too_long) << e.line;
    }
    EXPECT_FALSE(read_bounded_line(f, 16, &line, &too_long)) << "the file has ended";
    EXPECT_EQ(line, "");
    fclose(f);
}

// A pipe without a writer exists, and is found so without waiting for one.
TEST(FileTests, APipeExistsWithoutWaitingForAWriter)
{
    Scratch s;
    const std::string fifo = s.path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(file_exists(fifo.c_str()), 1);
    EXPECT_EQ(open_regular_file(fifo.c_str(), "r"), nullptr);
    EXPECT_EQ(file_exists(s.path("none").c_str()), 0);
}

TEST(FileTests, InstallAndCurrentFolders)
{
    Scratch s;
    setenv("KW_INST", s.dir.c_str(), 1);
    char* inst = install_dir();
    EXPECT_STREQ(inst, s.dir.c_str());
    free(inst);
    setenv("KW_INST", s.path("missing").c_str(), 1);
    EXPECT_EQ(install_dir(), nullptr);
    unsetenv("KW_INST");
    EXPECT_EQ(install_dir(), nullptr);

    char cwd[1024];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    Generic_String current("");
    current_dir_with_separator(&current);
    EXPECT_EQ(std::string(current.c_str()), std::string(cwd) + "/");
}

TEST(TempNames, SubfolderNamesCreateTheSubfolder)
{
    const char* base = temp_dir_cached();
    ASSERT_NE(base, nullptr);
    std::string sub = "quillon_sub_" + std::to_string(getpid());
    std::string folder = std::string(base) + "/" + sub;
    char* name = temp_subdir_file_path(sub.c_str(), "n", "x");
    EXPECT_EQ(std::string(name), folder + "/n.x");
    EXPECT_NE(dir_exists(folder.c_str()), 0);
    free(name);
    name = process_temp_subdir_file_path(sub.c_str(), "n", nullptr);
    EXPECT_EQ(std::string(name), folder + "/" + std::to_string(getpid()) + "_n");
    free(name);
    EXPECT_EQ(temp_subdir_file_path(nullptr, "n", "x"), nullptr);
    EXPECT_EQ(process_temp_subdir_file_path(nullptr, "n", "x"), nullptr);
    // A subfolder that cannot be made gives no name.
    EXPECT_EQ(temp_subdir_file_path("no/such/nested", "n", "x"), nullptr);
    EXPECT_EQ(remove_dir_tree(folder.c_str()), 1);
}

TEST(FileChanges, PrependKeepsOriginalUntilComplete)
{
    Scratch s;
    std::string target = s.write("notes.txt", "body\n");
    chmod(target.c_str(), 0640);
    EXPECT_EQ(prepend_text_to_file(target.c_str(), "head\n"), 1);
    EXPECT_EQ(Scratch::read(target), "head\nbody\n");
    struct stat info;
    stat(target.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u); // the original's permissions are kept

    const char bytes[] = {'\0', '\x01'};
    EXPECT_EQ(prepend_bytes_to_file(target.c_str(), bytes, 2), 1);
    EXPECT_EQ(Scratch::read(target), std::string("\0\x01head\nbody\n", 12));

    // A missing file: 0 and nothing created.
    std::string missing = s.path("missing.txt");
    EXPECT_EQ(prepend_text_to_file(missing.c_str(), "x"), 0);
    EXPECT_EQ(file_exists(missing.c_str()), 0);

    // No temporary file is left beside the original.
    Generic_Char_Linked_List names;
    list_directory(s.dir.c_str(), &names);
    EXPECT_EQ(names.getCount(), 3); // ".", "..", notes.txt
}

TEST(FileChanges, CopyReportsShortWrites)
{
    Scratch s;
    std::string source = s.write("source", std::string(20000, 'z'));
    std::string target = s.path("target");
    EXPECT_EQ(copy_file(source.c_str(), target.c_str()), 1);
    EXPECT_EQ(Scratch::read(target), std::string(20000, 'z'));
    EXPECT_EQ(copy_file(s.path("missing").c_str(), target.c_str()), 0);
    if (access("/dev/full", W_OK) == 0) {
        EXPECT_EQ(copy_file(source.c_str(), "/dev/full"), 0); // every write fails: no space
    }
    EXPECT_EQ(copy_file(source.c_str(), s.path("no/such/dir").c_str()), 0);
}

TEST(FileChanges, TreesMovesAndFolders)
{
    Scratch s;
    std::string tree = s.path("tree");
    EXPECT_EQ(make_dir(tree.c_str()), 1);
    EXPECT_EQ(make_dir(tree.c_str()), 0); // already there
    mkdir((tree + "/inner").c_str(), 0777);
    s.write("tree/a.txt", "A");
    s.write("tree/inner/b.txt", "B");
    std::string copy = s.path("copy");
    EXPECT_EQ(copyDirTree(tree.c_str(), copy.c_str()), 1);
    EXPECT_EQ(Scratch::read(copy + "/inner/b.txt"), "B");
    EXPECT_EQ(copyDirTree(s.path("absent").c_str(), copy.c_str()), 0);
    EXPECT_EQ(copyDirTree(tree.c_str(), (s.dir + "/q\"uote").c_str()), 0);

    std::string moved = s.path("moved.txt");
    s.write("moved.txt", "old target");
    EXPECT_EQ(move_file((tree + "/a.txt").c_str(), moved.c_str()), 1);
    EXPECT_EQ(Scratch::read(moved), "A");
    // The target already exists but the source does not: nothing moved.
    EXPECT_EQ(move_file((tree + "/a.txt").c_str(), moved.c_str()), 0);
    // A target that cannot be written: the pre-existing file must not count as success.
    EXPECT_EQ(move_file(moved.c_str(), (copy + "/inner").c_str()), 0);
    EXPECT_EQ(Scratch::read(moved), "A");

    EXPECT_EQ(remove_dir_tree(tree.c_str()), 1);
    EXPECT_EQ(dir_exists(tree.c_str()), 0);
    EXPECT_EQ(remove_dir_tree(tree.c_str()), 0);
}

TEST(FileChanges, AppendAndOwner)
{
    Scratch s;
    std::string p = s.path("log.txt");
    EXPECT_EQ(append_text_to_file(p.c_str(), "a"), 1);
    EXPECT_EQ(append_text_to_file(p.c_str(), "b"), 1);
    EXPECT_EQ(Scratch::read(p), "ab");
    EXPECT_EQ(append_text_to_file(s.path("no/dir").c_str(), "a"), 0);

    char owner[256];
    EXPECT_EQ(file_owner(p.c_str(), owner, sizeof owner), 1);
    EXPECT_GT(strlen(owner), 0u);
    EXPECT_EQ(file_owner(p.c_str(), owner, 1), 0); // does not fit
    EXPECT_EQ(file_owner(s.path("missing").c_str(), owner, sizeof owner), 0);
}

TEST(FileTests, FoldersAreNotFilesAndLinksAreNotFollowed)
{
    Scratch s;
    EXPECT_EQ(file_exists(s.dir.c_str()), 0);
    std::string inner = s.path("inner");
    mkdir(inner.c_str(), 0777);
    s.write("inner/a.prt", std::string(3000, 'a'));
    // A link back up the tree: summed once, never followed round.
    ASSERT_EQ(symlink(s.dir.c_str(), (inner + "/up").c_str()), 0);
    EXPECT_EQ(dir_size_kb(s.dir.c_str(), nullptr, 1), 3);
    std::string file = s.write("inner/b.txt", "b");
    EXPECT_STREQ(existing_file_dir((inner + "//b.txt").c_str()), inner.c_str());
}

TEST(FileChanges, PrependLeavesOtherRunsTemporaryFilesAlone)
{
    Scratch s;
    std::string target = s.write("notes.txt", "body\n");
    // The name another run would use for its temporary copy of the same file.
    std::string other = s.write("notes.txt_kw_tmp_copyfile.tmp", "another run's copy");
    setenv("KW_TEMP_DIR", s.dir.c_str(), 1);
    EXPECT_EQ(prepend_text_to_file(target.c_str(), "head\n"), 1);
    unsetenv("KW_TEMP_DIR");
    EXPECT_EQ(Scratch::read(target), "head\nbody\n");
    EXPECT_EQ(Scratch::read(other), "another run's copy");
}

TEST(FileChanges, CopyOntoItselfKeepsTheFile)
{
    Scratch s;
    std::string file = s.write("self.txt", "content");
    EXPECT_EQ(copy_file(file.c_str(), file.c_str()), 0);
    EXPECT_EQ(Scratch::read(file), "content");
    mkdir(s.path("tree").c_str(), 0777);
    s.write("tree/x.txt", "x");
    EXPECT_EQ(copyDirTree(s.path("tree").c_str(), s.path("tree/inside").c_str()), 0); // into itself
    EXPECT_EQ(dir_exists(s.path("tree/inside").c_str()), 0);
}
