// neutraltov4 run as a child: the usage, a progress file that cannot be
// opened, a neutral file that cannot be read or holds nothing, a write that
// fails, quiet, and a run that writes the sample.
#include <filesystem>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "store_ops/neutral_file/neutral_reader.h"
#include "gco/store/gco_block.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/progress_test_support.h"

using program_test::exists;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_all;
using quillon_test::read_file;

namespace {

const std::string fixtures = std::string(QUILLON_FIXTURES) + "/programs/";

program_test::Run_Result kvn(const Scratch& s, std::vector<std::string> args,
                             const std::string& progress = "")
{
    // With an empty progress name the run's progress file turns up as prog.log in the scratch
    // folder, which is where the tests below look for it.
    return run_program(s, std::move(args), progress, NEUTRALTOV4_PATH);
}

// The sample's neutral file, made by v4toneutral.
std::string sample_kvn(const Scratch& s)
{
    const std::string path = s.path("sample.kvn");
    // No program path is given here, so run_program starts its default program. Its progress goes
    // to v4.log, which keeps prog.log for the neutraltov4 run alone.
    const auto r = run_program(
        s, {fixtures + "sample.model", path, "mask", fixtures + "sample.msk"}, s.path("v4.log"));
    // A failed conversion is recorded but does not stop the caller, which still gets the path and
    // goes on to its own checks.
    EXPECT_EQ(r.code, 0) << r.screen;
    return path;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A text neutral file of n points.
void write_point_file(const std::string& path, int n)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    // A fatal assertion leaves only this helper; the calling test carries on after it.
    ASSERT_NE(f, nullptr);
    // The header states the entity count, so n here has to agree with the number of entities the
    // loop writes.
    std::fprintf(f, "KWC ZID ,9,%d,1\n", n);
    // Each point takes two lines, and i makes it distinct: for i = 2 they begin "#2,2,0" and
    // "1,2,0,0".
    for (int i = 0; i < n; ++i)
        std::fprintf(f, "#%d,%d,0,2,1,0,109,0,121,121,110,10,0,1,0\n1,%d,0,0\n", i, i, i);
    std::fclose(f);
}

} // namespace

TEST(NeutraltoV4Run, TheUsageLineEndsTheRunWithCode3)
{
    Scratch s("kvn_usage");
    // Too few positional arguments, yet the confirm keyword is still honoured. The number after it
    // picks the file name, kw_confirm13; the 13 inside that file is the result code, as the next
    // test shows with kw_confirm2.
    auto r = kvn(s, {"confirm", "13"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.screen, "  Usage - neutraltov4 KVN_file_name CATDATA-filename CATIA-TITLE\n"
                        "  Keywords, an example run and what it does not do: doc/neutraltov4.md\n");
    EXPECT_TRUE(has(read_file(s.path("prog.log")), "KVN->CATIA returning completion code 3\n"));
    EXPECT_EQ(read_all(s.path("kw_confirm13")), "13\n");
    // The child inherits this process's environment, so the variable is cleared straight after the
    // run; left set, it would silence the screen text that later tests check.
    setenv("KW_SCREEN_PRINT", "OFF", 1);
    r = kvn(s, {"a.kvn"});
    unsetenv("KW_SCREEN_PRINT");
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.screen, "");
}

TEST(NeutraltoV4Run, AProgressFileThatCannotOpenGivesTheConfirmLineTwice)
{
    Scratch s("kvn_no_progress");
    const auto r = kvn(s, {"a.kvn", "b.model", "T", "confirm", "2"}, "/no/such/folder/p.log");
    EXPECT_EQ(r.code, 3);
    // Both lines are in the file, so the second confirm is added to the first and does not replace
    // it.
    EXPECT_EQ(read_all(s.path("kw_confirm2")), "13\n13\n");
    EXPECT_FALSE(exists("/no/such/folder/p.log"));
}

TEST(NeutraltoV4Run, ANeutralFileThatCannotBeReadIsAFailedRun)
{
    Scratch s("kvn_missing");
    const auto r = kvn(s, {s.path("none.kvn"), s.path("out.model"), "T", "confirm", "5"});
    EXPECT_EQ(r.code, 1);
    // An empty neutral file gives confirm code 14 as well; the exit status, 1 here and 0 there,
    // tells the two apart.
    EXPECT_EQ(read_all(s.path("kw_confirm5")), "14\n");
    EXPECT_FALSE(exists(s.path("out.model")));
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_TRUE(has(log, "KVN->CATIA returning completion code 1\n"));
    EXPECT_FALSE(has(log, "CATIA file"));
}

TEST(NeutraltoV4Run, AnEmptyNeutralFileIsNoFailure)
{
    Scratch s("kvn_empty");
    // A text neutral file's header line with no entity after it.
    const std::string empty = s.path("empty.kvn");
    std::FILE* f = std::fopen(empty.c_str(), "w");
    std::fputs("KWC ZID ,9,0,1\n", f);
    std::fclose(f);
    GCO_Block block{};
    // Reading the file in this process first shows that it is readable and yields zero entities,
    // so the run below meets the empty case and not a read failure.
    ASSERT_EQ(get_gco(empty.c_str(), &block), 0);
    free_gco_block(&block);
    const auto r = kvn(s, {empty, s.path("out.model"), "T", "confirm", "5"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(read_all(s.path("kw_confirm5")), "14\n");
    EXPECT_FALSE(exists(s.path("out.model")));
}

TEST(NeutraltoV4Run, AWriteFailureIsCode1)
{
    Scratch s("kvn_write_failure");
    const std::string input = sample_kvn(s);
    // The name alone is 86 characters, 80 plus ".model", so it passes the 80 character limit
    // whatever the scratch folder's length.
    const std::string too_long = s.path(std::string(80, 'w') + ".model");
    auto r = kvn(s, {input, too_long, "T", "confirm", "2"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(has(r.screen, "Error: file name exceeds CATIA 80 character limit"));
    EXPECT_TRUE(has(read_file(s.path("prog.log")), "KVN->CATIA returning completion code 1\n"));
    // The 2 inside the file is the code for the failed write and only happens to equal the number
    // in the file name.
    EXPECT_EQ(read_all(s.path("kw_confirm2")), "2\n");
    // After an option error the confirm code is 3.
    r = kvn(s, {input, too_long, "T", "confirm", "3", "from"});
    // The option error changes the confirm code only; the exit status stays 1.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(read_all(s.path("kw_confirm3")), "3\n");
}

TEST(NeutraltoV4Run, TheSampleIsWrittenWithItsHeader)
{
    Scratch s("kvn_sample");
    const std::string input = sample_kvn(s);
    const std::string out = s.path("sample.model");
    const auto r = kvn(s, {input, out, "SAMPLE", "confirm", "4"});
    EXPECT_EQ(r.code, 0) << r.screen;
    EXPECT_TRUE(exists(out));
    for (const char* text : {"ZID - CATIA Translator Version 29.2.001",
                             "ZID   File    : ", "CATIA Dsname  : ", "CATIA Title   : SAMPLE",
                             "CATIA file successfully created"})
        EXPECT_TRUE(has(r.screen, text)) << text << "\n" << r.screen;
    EXPECT_EQ(read_all(s.path("kw_confirm4")), "0\n");
    const std::string log = read_file(s.path("prog.log"));
    const size_t last = log.rfind("KVN->CATIA returning completion code 0\n");
    EXPECT_NE(last, std::string::npos);
    // The match's start plus its length equals the log's size only when nothing follows the line.
    EXPECT_EQ(last + std::string("KVN->CATIA returning completion code 0\n").size(), log.size())
        << "the completion line ends the plain progress file";
}

TEST(NeutraltoV4Run, QuietLeavesOutTheHeaderAndTheWriteLegOnly)
{
    Scratch s("kvn_quiet");
    const std::string input = sample_kvn(s);
    // progress_xml is needed because the checks below look for elements of the XML progress file.
    const auto r = kvn(s, {input, s.path("q.model"), "Q", "quiet", "progress_xml"});
    EXPECT_EQ(r.code, 0);
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_FALSE(has(log, "<kw_header"));
    EXPECT_FALSE(has(log, "<kw_write_leg"));
    EXPECT_TRUE(has(log, "<kw_read_leg Name=\"ZID\" Version=\"29.2.001\">"));
    // Quiet still leaves the entity report of the read leg in place.
    EXPECT_TRUE(has(log, "Points")) << log;
    // The same input without quiet, logged to a file of its own, shows that the write leg element
    // does appear normally.
    const auto loud = kvn(s, {input, s.path("l.model"), "L", "progress_xml"}, s.path("l.log"));
    EXPECT_TRUE(
        has(read_file(s.path("l.log")), "<kw_write_leg Name=\"CATIA V4\" Version=\"29.2.001\">"));
    (void)loud;
}

// Only the interrupt: under the sanitizers of the tests the other signals are
// the sanitizers' own.
TEST(NeutraltoV4Run, AnInterruptWhileReadingStopsTheRunWithItsConfirmLine)
{
    Scratch s("kvn_signal");
    // Points enough to keep the read going for a second or so (a pipe would
    // wait for ever, and is no input): the signal comes while it runs.
    const std::string input = s.path("many.kvn");
    write_point_file(input, 150000);
    auto interrupt_the_read = [&](pid_t pid) {
        // Polls for at most 400 times 25 ms, ten seconds, until the read leg has opened; an
        // earlier signal would leave no open element whose closing could be checked.
        for (int k = 0; k < 400; ++k) {
            if (has(read_file(s.path("prog.log")), "<kw_read_leg")) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        // The signal is sent even when the wait runs out.
        kill(pid, SIGINT);
    };
    const auto r = run_program(s, {input, s.path("out.model"), "T", "confirm", "6", "progress_xml"},
                               "", NEUTRALTOV4_PATH, interrupt_the_read);
    // An exit status keeps the low eight bits: -999 + 4 * 256 = 25.
    EXPECT_EQ(r.code, 25); // -999 as an exit status
    EXPECT_EQ(read_all(s.path("kw_confirm6")), "12\n") << "stopped, not crashed";
    EXPECT_FALSE(exists(s.path("out.model")));
    const std::string log = read_file(s.path("prog.log"));
    // The interrupted run must still close the element it had open, or the XML would not parse.
    EXPECT_TRUE(has(log, "</kw_read_leg>")) << log;
    EXPECT_TRUE(well_formed_xml_text(log)) << "the progress file still parses\n" << log;
}
