// The options-file readers side by side, the merge of a configuration's arguments, and the
// results of every failure.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "addin/config/cfile_options.h"
#include "addin/config/options_files.h"
#include "addin/config/options_lines.h"
#include "tests/addin/options/addin_test_support.h"
#include "tests/support/scratch_dir.h"

using namespace addin_test;
using quillon_test::read_all;
using quillon_test::write_file;
using Texts = std::vector<std::string>;

namespace {

// Gives the same lines to three options-file readers, merges argument files into options files,
// and checks the results when files, pipes, memory or writes fail. read_located and read_input
// call a reader with junk in its outputs, check that a failure clears them, and pass the list to
// take, which copies and frees it. Options_Fixture supplies fresh folders and ends any refusal of
// allocations. The tests that refuse allocations switch that on just before a read and off right
// after it, so that it does not reach later calls. The last tests work directly on the line reader
// and the growing list underneath.
void write_bytes(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    // The length comes from the string, so a zero byte inside it, as in the x\0y z case, reaches
    // the file.
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// The words are copied before the list is freed, so the result outlives it. After a failed read
// count is 0 and the loop copies nothing.
Texts take(int count, char** list)
{
    Texts words;
    for (int i = 0; i < count; ++i) words.emplace_back(list[i]);
    free_argument_list(count, list);
    return words;
}

struct Read {
    int result;
    Texts words;
};

using Located_Reader = int (*)(const char*, const char*, int, int*, char***);

Read read_located(Located_Reader reader, const char* path, const char* extension = "")
{
    // Neither value is one a reader may leave behind on failure, so the check below notices
    // outputs that were not cleared.
    int count = -1;
    char** list = reinterpret_cast<char**>(1);
    const int result = reader(path, extension, 5, &count, &list);
    if (result != 0) {
        // Checked here for each failing read, so a test that compares only the result also proves
        // that no list was handed out.
        EXPECT_TRUE(count == 0 && list == nullptr);
    }
    return {result, take(count, list)};
}

// argv holds pointers into args and no closing null, so the reader has to go by the count, and
// args must live until the call returns.
Read read_input(const Texts& args, int index = 3, int verbose = 1)
{
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    int count = -1;
    char** list = reinterpret_cast<char**>(1);
    const int result = read_input_options_file(static_cast<int>(argv.size()), argv.data(), index,
                                               verbose, &count, &list);
    if (result != 0) {
        EXPECT_TRUE(count == 0 && list == nullptr);
    }
    return {result, take(count, list)};
}

// No options file of the machine's is found: HOME and the current folder are fresh.
struct Options_Fixture : testing::Test {
    // The order of these members matters: home_env needs home's path and file needs cwd's. They
    // are undone in reverse, so HOME is restored before its folder is removed.
    Temp_Dir home;
    Temp_Dir cwd{true};
    Scoped_Env home_env{"HOME", home.path().c_str()};
    Scoped_Env cfile_env{"KW_CFILE", nullptr};
    // The full path of opts in the current folder, so a test can write through file and read by
    // the bare name opts.
    std::string file = cwd.file("opts");
    // -1 ends the refusal of allocations. Done here, it also happens when an ASSERT leaves a test
    // early, and the next test starts with allocations working.
    ~Options_Fixture() override { options_fail_allocations_after(-1); }
};

struct Three_Readers_Case {
    std::string line;
    Texts cfile; // read_cfile_options
    Texts lines; // read_options_file_lines
    Texts input; // read_input_options_file, after its leading ""
};

using OptionsReaders = Options_Fixture;

TEST_F(OptionsReaders, WhatOneLineGivesInEachReader)
{
    const std::string path = "C:\\my masks\\m1.msk";
    const std::string long_text(3000, 'L');
    // The first reader splits a line at its first run of blanks, the second keeps it as one text,
    // and the third keeps it whole but quotes it when it holds a blank. So "a *b" gives two words,
    // one plain text and one quoted text. A carriage return inside a line ends the text in the
    // third reader alone, where ab\rcd becomes ab; a zero byte ends it in all three.
    const Three_Readers_Case cases[] = {
        {"  mask   " + path,
         {"mask", "\"" + path + "\""},
         {"mask   " + path},
         {"\"mask   " + path + "\""}},
        {"* comment", {}, {}, {}},
        {"   *comment after blanks", {}, {}, {}},
        {"", {}, {}, {}},
        {"     ", {}, {}, {}},
        {"a *b", {"a", "*b"}, {"a *b"}, {"\"a *b\""}},
        {"\"quoted text\"", {"\"quoted", "text\""}, {"\"quoted text\""}, {"\"quoted text\""}},
        {"name \"half", {"name", "\"half"}, {"name \"half"}, {"\"name \"half\""}},
        {"quiet   \r", {"quiet"}, {"quiet"}, {"quiet"}},
        {"ab\rcd", {"ab\rcd"}, {"ab\rcd"}, {"ab"}},
        {std::string("x\0y z", 5), {"x"}, {"x"}, {"x"}},
        {"tab\tvalue", {"tab\tvalue"}, {"tab\tvalue"}, {"tab\tvalue"}},
        {long_text, {long_text}, {long_text}, {long_text}},
        {"search " + long_text,
         {"search", long_text},
         {"search " + long_text},
         {"\"search " + long_text + "\""}},
    };
    for (const Three_Readers_Case& c : cases) {
        // Cut to 40 characters, because two of the lines hold 3000 and would swamp a failure
        // message.
        SCOPED_TRACE(c.line.substr(0, 40));
        write_bytes(file, c.line + "\n");
        EXPECT_EQ(read_located(read_cfile_options, "opts", "5a").words, c.cfile);
        EXPECT_EQ(read_located(read_options_file_lines, "opts").words, c.lines);
        // The word before kw_ifile stays in the list. Here it is the empty program name, so even a
        // comment line leaves one word.
        Texts input = {""};
        input.insert(input.end(), c.input.begin(), c.input.end());
        EXPECT_EQ(read_input({"", "kw_ifile", file}).words, input);
    }
}

TEST_F(OptionsReaders, AFolderStandsForItsKwCfileOfTheExtension)
{
    Temp_Dir folder;
    write_file(folder.file("kw_cfile.5a"), "neutral\n");
    write_file(folder.file("kw_cfile."), "dialog options\n");
    Scoped_Env cfile("KW_CFILE", folder.path().c_str());
    // The folder holds both names and the extension alone chooses: "5a" takes kw_cfile.5a, and the
    // empty extension below takes the name that ends in the dot.
    EXPECT_EQ(read_located(read_cfile_options, nullptr, "5a").words, Texts{"neutral"});
    EXPECT_EQ(read_located(read_options_file_lines, nullptr, "").words, Texts{"dialog options"});
    // A file is read whatever its name; none found is an empty list, no error.
    write_file(file, "given\n");
    EXPECT_EQ(read_located(read_options_file_lines, file.c_str()).words, Texts{"given"});
    // Declared after cfile, so it is undone first and puts cfile's folder back before cfile
    // restores the state from before the test.
    Scoped_Env none("KW_CFILE", "/no/such/folder");
    const Read empty = read_located(read_options_file_lines, "missing");
    EXPECT_EQ(empty.result, 0);
    EXPECT_EQ(empty.words, Texts{});
}

TEST_F(OptionsReaders, TheListHasRoomForTheCallersWords)
{
    write_file(file, "one\ntwo\n");
    int count = 0;
    char** list = nullptr;
    // This reader gives one text a line, so two lines and 5 extra make 7 entries, and 2 to 6 are
    // the caller's to fill.
    ASSERT_EQ(read_options_file_lines("opts", "", 5, &count, &list), 0);
    ASSERT_EQ(count, 2);
    for (int i = count; i < count + 5; ++i) list[i] = nullptr; // inside the list
    free_argument_list(count, list);
}

using InputOptions = Options_Fixture;

TEST_F(InputOptions, TheFileTakesThePlaceOfItsArgument)
{
    // Holds a comment, an empty line and a last line without a line end, so five lines give three
    // words.
    write_file(file, "first\n* not this\nsecond one\n\nthird");
    const std::string three = cwd.file("three");
    write_file(three, "a\nb c\nd\n");
    struct Form_Case {
        Texts args;
        int index;
        Texts words;
    };
    // The option word and the file name both go, and the file's words stand in their place with
    // the order around them kept. In the kw_cfile case with index 3, seven words lose two and gain
    // three, which makes eight. kw_ifile is found at word 1 although index is 3, while kw_cfile is
    // found at word 4 with index 3 and at word 1 with index 0.
    const Form_Case cases[] = {
        {{"", "kw_ifile", three}, 3, {"", "a", "\"b c\"", "d"}},
        {{"", "kw_ifile", file}, 3, {"", "first", "\"second one\"", "third"}},
        {{"prog", "KW_IFILE", file, "t1", "t2"},
         3,
         {"prog", "first", "\"second one\"", "third", "t1", "t2"}},
        {{"p", "in", "out", "x", "kw_cfile", file, "after"},
         3,
         {"p", "in", "out", "x", "first", "\"second one\"", "third", "after"}},
        {{"p", "KW_CFILE", file}, 0, {"p", "first", "\"second one\"", "third"}},
    };
    for (const Form_Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Read r = read_input(c.args, c.index);
        EXPECT_EQ(r.result, INPUT_OPTIONS_OK);
        EXPECT_EQ(r.words, c.words);
    }
}

TEST_F(InputOptions, FailuresAndTheirMessages)
{
    mkdir(cwd.file("folder").c_str(), 0700);
    // A pipe can be opened but not rewound, so it has a result and a message of its own, while a
    // folder and an endless device count as files that cannot be opened.
    const std::string pipe = cwd.file("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    write_file(file, "x\n");
    struct Failure_Case {
        const char* what;
        Texts args;
        int index;
        int result;
        std::string screen;
    };
    // The first five cases find no usable file argument and print nothing even when verbose. Mixed
    // case such as Kw_Ifile is not accepted, and a negative index fails although kw_cfile and a
    // file are among the words. The other four name the file in their message.
    const Failure_Case cases[] = {
        {"no form", {"p", "x", "y"}, 3, INPUT_OPTIONS_NO_FILE_ARGUMENT, ""},
        {"other case", {"p", "Kw_Ifile", file}, 3, INPUT_OPTIONS_NO_FILE_ARGUMENT, ""},
        {"no file word", {"p", "kw_ifile"}, 3, INPUT_OPTIONS_NO_FILE_ARGUMENT, ""},
        {"cfile without file",
         {"p", "a", "b", "c", "kw_cfile"},
         3,
         INPUT_OPTIONS_NO_FILE_ARGUMENT,
         ""},
        {"negative index", {"kw_cfile", file, "x"}, -1, INPUT_OPTIONS_NO_FILE_ARGUMENT, ""},
        {"missing",
         {"", "kw_ifile", cwd.file("none")},
         3,
         INPUT_OPTIONS_UNOPENED,
         "File " + cwd.file("none") + " cannot be opened\n"},
        {"folder",
         {"", "kw_ifile", cwd.file("folder")},
         3,
         INPUT_OPTIONS_UNOPENED,
         "File " + cwd.file("folder") + " cannot be opened\n"},
        {"endless device",
         {"", "kw_ifile", "/dev/zero"},
         3,
         INPUT_OPTIONS_UNOPENED,
         "File /dev/zero cannot be opened\n"},
        {"pipe",
         {"", "kw_ifile", pipe},
         3,
         INPUT_OPTIONS_NO_REWIND,
         "File " + pipe + " cannot be processed\n"},
    };
    for (const Failure_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // verbose decides only what is printed; the result must be the same for 1 and 0.
        for (int verbose : {1, 0}) {
            testing::internal::CaptureStdout();
            const Read r = read_input(c.args, c.index, verbose);
            const std::string screen = testing::internal::GetCapturedStdout();
            EXPECT_EQ(r.result, c.result);
            EXPECT_EQ(screen, verbose == 1 ? c.screen : "");
        }
    }
    int count = -1;
    char** list = reinterpret_cast<char**>(1);
    // The count claims three words but there is no array, so the call must refuse before it looks
    // at a word, and still clear both outputs.
    EXPECT_EQ(read_input_options_file(3, nullptr, 0, 1, &count, &list),
              INPUT_OPTIONS_NO_FILE_ARGUMENT);
    EXPECT_TRUE(count == 0 && list == nullptr);
}

// A writer that keeps the pipe open without writing: the read stops, it does not wait.
TEST_F(InputOptions, APipeWithoutDataDoesNotHang)
{
    const std::string pipe = cwd.file("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Opened for reading and writing, the pipe does not wait for a partner. While this descriptor
    // is open a reader meets no end of file, so one that waited for the end would hang.
    const int writer = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "a\n", 2), 2);
    EXPECT_EQ(read_input({"", "kw_ifile", pipe}, 3, 0).result, INPUT_OPTIONS_NO_REWIND);
    EXPECT_EQ(read_located(read_cfile_options, pipe.c_str(), "5a").result, CFILE_READ_NO_REWIND);
    close(writer);
}

// Every allocation refused in turn: 102, nothing handed out, nothing left allocated (the leak
// check of the sanitized build sees the rest), until there are allocations enough.
TEST_F(InputOptions, EveryAllocationThatFailsGives102)
{
    write_file(file, "one\ntwo words\nthree\n");
    // n is how many allocations succeed before one is refused. n = 0 refuses the first, and the
    // first n that gives INPUT_OPTIONS_OK equals the number of allocations the call makes.
    long n = 0;
    for (;; ++n) {
        options_fail_allocations_after(n);
        testing::internal::CaptureStdout();
        const Read r = read_input({"", "kw_cfile", file, "t1", "t2"}, 0, 1);
        const std::string screen = testing::internal::GetCapturedStdout();
        // Switched off before the results are compared, so that the refusal covers the read and
        // not the checks.
        options_fail_allocations_after(-1);
        if (r.result == INPUT_OPTIONS_OK) {
            EXPECT_EQ(r.words, (Texts{"", "one", "\"two words\"", "three", "t1", "t2"}));
            break;
        }
        EXPECT_EQ(r.result, INPUT_OPTIONS_NO_MEMORY) << n;
        EXPECT_EQ(screen, "Error in memory management for options list\n");
    }
    EXPECT_EQ(n, 7); // the list and six texts
}

TEST_F(OptionsReaders, EveryAllocationThatFailsGives102)
{
    write_file(file, "mask my file\nquiet\n");
    // Both readers are held to the same result codes, so one loop serves them.
    for (Located_Reader reader : {read_cfile_options, read_options_file_lines}) {
        long n = 0;
        for (;; ++n) {
            options_fail_allocations_after(n);
            const Read r = read_located(reader, "opts", "5a");
            options_fail_allocations_after(-1);
            if (r.result == CFILE_READ_OK) break;
            EXPECT_EQ(r.result, CFILE_READ_NO_MEMORY) << n;
        }
        // The two lines give the first reader three texts, mask, "my file" and quiet, so with the
        // list it needs 4 allocations. The second keeps two texts and needs 3.
        EXPECT_EQ(n, reader == read_cfile_options ? 4 : 3); // the list and each text
    }
}

using MergeArguments = Options_Fixture;

// appended is the text expected after the options file's own lines, not the whole file.
struct Merge_Case {
    const char* what;
    std::string arguments;
    bool interactive;
    std::string appended;
};

TEST_F(MergeArguments, TheConfigurationsLinesAreAppended)
{
    const std::string long_line(3000, 'x');
    // Interactive drops a kw_cfile line together with the line after it; on demand copies
    // everything. The first eight letters decide, in any case: KW_CFILE_more matches, while
    // kw_cfil has seven and stays. Of two kw_cfile lines in a row the second goes as the first
    // one's next line, so mask is kept. A last line without a line end is copied as it is, like
    // the z.
    const Merge_Case cases[] = {
        {"interactive", "kw_cfile\nC:\\x.cf\nmask\n", true, "mask\n"},
        {"on demand", "kw_cfile\nC:\\x.cf\nmask\n", false, "kw_cfile\nC:\\x.cf\nmask\n"},
        {"any case, first eight", "KW_CFILE_more y\nnext\nkw_cfil\nz", true, "kw_cfil\nz"},
        {"the next is dropped, not read", "kw_cfile\nkw_cfile\nmask\n", true, "mask\n"},
        {"last line", "mask\nkw_cfile", true, "mask\n"},
        {"a long next line is one line", "kw_cfile\n" + long_line + "\nmask\n", true, "mask\n"},
        {"long lines whole", long_line + "\n" + long_line, false, long_line + "\n" + long_line},
        {"empty", "", true, ""},
    };
    const std::string arguments = cwd.file("args");
    for (const Merge_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, because the merge appends and would otherwise build on the
        // previous case's lines.
        write_file(file, "-i\nin.prt\n");
        write_bytes(arguments, c.arguments);
        EXPECT_EQ(merge_configuration_arguments(file.c_str(), arguments.c_str(), c.interactive),
                  MERGE_OK);
        EXPECT_EQ(read_all(file), "-i\nin.prt\n" + c.appended);
    }
}

// An options file whose last line is open gets its line end before the first appended line.
TEST_F(MergeArguments, AnOpenLastLineIsEndedFirst)
{
    const std::string arguments = cwd.file("args");
    write_file(arguments, "mask\n");
    write_file(file, "quiet");
    ASSERT_EQ(merge_configuration_arguments(file.c_str(), arguments.c_str(), false), MERGE_OK);
    EXPECT_EQ(read_all(file), "quiet\nmask\n");
    // An empty file has no open line, so no line end may be put before mask; one added without
    // looking would leave a blank first line.
    write_file(file, "");
    ASSERT_EQ(merge_configuration_arguments(file.c_str(), arguments.c_str(), false), MERGE_OK);
    EXPECT_EQ(read_all(file), "mask\n");
}

TEST_F(MergeArguments, Failures)
{
    const std::string arguments = cwd.file("args");
    write_file(arguments, "mask\n");
    write_file(file, "quiet\n");
    const std::string folder = cwd.file("folder");
    mkdir(folder.c_str(), 0700);
    const std::string missing = cwd.file("missing");
    struct Failure_Case {
        const char* what;
        const char* options;
        const char* arguments;
        int result;
    };
    // With both files missing the options file is the one reported. A null options name counts as
    // not appendable rather than missing, while a null arguments name counts as unreadable. The
    // pointers lead into the strings above, which must outlive the table.
    const Failure_Case cases[] = {
        {"options missing", missing.c_str(), arguments.c_str(), MERGE_NO_OPTIONS_FILE},
        {"both missing", missing.c_str(), missing.c_str(), MERGE_NO_OPTIONS_FILE},
        {"arguments missing", file.c_str(), missing.c_str(), MERGE_ARGUMENTS_UNREADABLE},
        {"arguments unnamed", file.c_str(), nullptr, MERGE_ARGUMENTS_UNREADABLE},
        {"arguments a folder", file.c_str(), folder.c_str(), MERGE_ARGUMENTS_UNREADABLE},
        {"options a folder", folder.c_str(), arguments.c_str(), MERGE_OPTIONS_NOT_APPENDABLE},
        {"options unnamed", nullptr, arguments.c_str(), MERGE_OPTIONS_NOT_APPENDABLE},
    };
    for (const Failure_Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(merge_configuration_arguments(c.options, c.arguments, true), c.result);
        // None of these failures may change the options file, even where it is a good file and
        // only the arguments are at fault.
        EXPECT_EQ(read_all(file), "quiet\n");
        // The missing options file must still be missing: opening it to append would have created
        // it.
        EXPECT_EQ(read_all(missing), "<missing>");
    }
}

TEST(ReadLineStripped, PiecesOfTheBuffersSizeWithoutLineEnds)
{
    FILE* f = tmpfile();
    fputs("abcdefghij\r\nxy\n\nlast", f);
    rewind(f);
    // Eight bytes hold seven characters and the closing zero, so abcdefghij comes as abcdefg and
    // then hij, without its \r\n. The rest of a long line waits for the next call.
    char buffer[8];
    const Texts expected = {"abcdefg", "hij", "xy", "", "last"};
    for (const std::string& text : expected) {
        // The empty line also gives LINE_READ_OK, with an empty text, so callers must tell the end
        // by LINE_READ_END and not by an empty buffer.
        ASSERT_EQ(read_line_stripped(f, buffer, sizeof buffer), LINE_READ_OK);
        EXPECT_EQ(std::string(buffer), text);
    }
    EXPECT_EQ(read_line_stripped(f, buffer, sizeof buffer), LINE_READ_END);
    // A size of 1 has room for the closing zero alone and could never move forward, so it is an
    // error and not an empty piece.
    EXPECT_EQ(read_line_stripped(f, buffer, 1), LINE_READ_ERROR);
    EXPECT_EQ(read_line_stripped(nullptr, buffer, sizeof buffer), LINE_READ_ERROR);
    EXPECT_EQ(read_line_stripped(f, nullptr, sizeof buffer), LINE_READ_ERROR);
    fclose(f);
}

TEST(ReadLineStripped, AFailedReadIsAnError)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFL, O_NONBLOCK); // nothing to read yet: the read fails
    // The stream takes over fds[0] and fclose closes it. fds[1] has to stay open until after the
    // read, or the read would meet the end of the file instead of failing.
    FILE* f = fdopen(fds[0], "r");
    char buffer[8];
    EXPECT_EQ(read_line_stripped(f, buffer, sizeof buffer), LINE_READ_ERROR);
    fclose(f);
    close(fds[1]);
}

} // namespace

namespace {

// A list that fills up (a file that grew after it was counted) grows and keeps its spare entries
// free; a growth that cannot be had leaves the list as it was.
TEST(ArgumentList, GrowsAndKeepsItsSpareEntries)
{
    Argument_List list;
    // Set before the first word, since each add must leave this many entries free behind count.
    list.spare = 2;
    for (int i = 0; i < 20; ++i) {
        const std::string word = "w" + std::to_string(i);
        // Odd numbers ask for quotes, which is why word 19 is expected as "w19" with them.
        ASSERT_TRUE(add_argument(&list, word.data(), word.size(), i % 2 == 1));
        ASSERT_GE(list.room - list.count, list.spare);
    }
    EXPECT_EQ(std::string(list.words[19]), "\"w19\"");
    while (list.count + list.spare < list.room) ASSERT_TRUE(add_argument(&list, "x", 1, false));
    // The loop above stops when count + spare equals room, so the next word cannot be taken
    // without a growth, and that growth is what gets refused.
    const int count = list.count;
    const int room = list.room;
    options_fail_allocations_after(0);
    EXPECT_FALSE(add_argument(&list, "y", 1, false));
    options_fail_allocations_after(-1);
    // Together with room below, this shows that a refused add is not counted, so the caller can go
    // on using the list or discard it.
    EXPECT_EQ(list.count, count);
    EXPECT_EQ(list.room, room);
    list.words[list.count] = list.words[list.count + 1] = nullptr; // the spare entries exist
    discard_argument_list(&list);
    EXPECT_TRUE(list.words == nullptr && list.count == 0);
}

} // namespace

namespace {

// A file size limit makes every write beyond it fail, as a full disk does.
class File_Size_Limit {
public:
    explicit File_Size_Limit(rlim_t bytes)
    {
        // Ignored before the limit is set: by default SIGXFSZ ends the process, and a write past
        // the limit would never come back with an error.
        old_signal_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard one stays as it was, so the destructor can
        // raise the soft limit again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~File_Size_Limit()
    {
        // The limit goes back before the signal, so no write can meet the low limit while the
        // signal's old action is in force.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, old_signal_);
    }
    File_Size_Limit(const File_Size_Limit&) = delete;
    File_Size_Limit& operator=(const File_Size_Limit&) = delete;

private:
    rlimit old_{};
    sighandler_t old_signal_ = SIG_DFL;
};

TEST_F(MergeArguments, AFailedWriteOrReadIsNoSuccess)
{
    const std::string arguments = cwd.file("args");
    write_file(arguments, "mask\nquiet\n");
    write_file(file, "-i\n");
    {
        // The file already has 3 bytes and the arguments would bring it to 14, past the limit of
        // 4. The block ends the limit before the test writes its next files.
        File_Size_Limit limit(4);
        EXPECT_EQ(merge_configuration_arguments(file.c_str(), arguments.c_str(), false),
                  MERGE_OPTIONS_NOT_APPENDABLE);
    }
    // An arguments pipe whose writer stays without writing more: what came is copied, and the
    // read that fails then is told.
    const std::string pipe = cwd.file("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int writer = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "mask\n", 5), 5);
    write_file(file, "-i\n");
    EXPECT_EQ(merge_configuration_arguments(file.c_str(), pipe.c_str(), false),
              MERGE_ARGUMENTS_UNREADABLE);
    // The line copied before the read failed stays in the options file, so
    // MERGE_ARGUMENTS_UNREADABLE does not promise an unchanged file.
    EXPECT_EQ(read_all(file), "-i\nmask\n");
    close(writer);
}

} // namespace
