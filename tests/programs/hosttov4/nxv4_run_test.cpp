// hosttov4 run as a child on parts v4tohost wrote: the usage, a progress file that cannot be
// opened, a part that cannot be opened or holds nothing, a write the driver refuses, quiet, and
// a run that writes the CATIA V4 model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/programs/program_runner.h"

using program_test::exists;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_all;
using quillon_test::read_file;

namespace {

const std::string fixtures = std::string(QUILLON_FIXTURES) + "/programs/";

program_test::Run_Result hosttov4(const Scratch& s, std::vector<std::string> args,
                                  const std::string& progress = "")
{
    return run_program(s, std::move(args), progress, HOSTTOV4_PATH);
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The variable set for the children of one stretch.
struct Scoped_Variable {
    const char* name;
    Scoped_Variable(const char* n, const char* value) : name(n) { setenv(n, value, 1); }
    ~Scoped_Variable() { unsetenv(name); }
};

// The sample model written as an NX part by v4tohost, once for the whole suite.
class Nxv4Run : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Each test runs in a process of its own, side by side: each its own parts.
        parts_ = new Scratch("nxv4_parts_" + std::to_string(getpid()));
        const auto r = run_program(*parts_, {fixtures + "sample.model", sample_part()},
                                   parts_->path("v4tohost.log"), V4TOHOST_PATH);
        ASSERT_EQ(r.code, 0) << r.screen;
        ASSERT_TRUE(exists(sample_part()));
        write_empty_part();
    }
    static void TearDownTestSuite()
    {
        delete parts_;
        parts_ = nullptr;
    }
    static std::string sample_part() { return parts_->path("sample.prt"); }
    static std::string empty_part() { return parts_->path("empty.prt"); }

private:
    // A part of no object, saved by the stand-in in this process.
    static void write_empty_part()
    {
        Nx_Start_Options options;
        options.ignore_environment = true;
        ASSERT_EQ(nx_start(&options), 0);
        tag_t part = NULL_TAG;
        ASSERT_EQ(UF_PART_new(empty_part().c_str(), UF_PART_METRIC, &part), 0);
        ASSERT_EQ(UF_PART_save(), 0);
        ASSERT_EQ(UF_PART_close_all(), 0);
        nx_stop();
        if (kernel_started()) kernel_stop();
    }
    static inline Scratch* parts_ = nullptr;
};

TEST_F(Nxv4Run, TwoPositionalArgumentsGiveTheUsageAndCode3)
{
    Scratch s("nxv4_usage");
    const auto r = hosttov4(s, {sample_part(), s.path("out.model")});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.screen, "  Usage - hosttov4 NX-FILE catia_file_name CATIA_TITLE \n");
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_TRUE(has(log, "Program code 6b776b51t2 version 29.2.001\n")) << log;
    EXPECT_TRUE(has(log, "UG->CATIA returning completion code 3\n")) << log;
    EXPECT_FALSE(exists(s.path("out.model")));
}

TEST_F(Nxv4Run, UnopenableProgressFileGivesCode3AndTheConfirmLineTwice)
{
    Scratch s("nxv4_no_progress");
    const std::string catia = s.path("out.model");
    const auto r = hosttov4(s, {sample_part(), catia, "TITLE", "confirm", "4"},
                            s.path("no/such/dir/prog.log"));
    EXPECT_EQ(r.code, 3);
    // The read status -998 is confirm code 13.
    EXPECT_EQ(read_all(s.path("kw_confirm4")), "13," + catia + "\n13," + catia + "\n");
    EXPECT_FALSE(has(r.screen, "returning completion code")) << r.screen;
    EXPECT_FALSE(exists(catia));
}

TEST_F(Nxv4Run, ThePartIsWrittenAsACatiaModel)
{
    Scratch s("nxv4_sample");
    const std::string catia = s.path("out.model");
    const auto r = hosttov4(s, {sample_part(), catia, "SAMPLE", "confirm", "2"});
    EXPECT_EQ(r.code, 0) << r.screen;
    EXPECT_TRUE(exists(catia));
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_TRUE(has(log, "List of entities")) << log;
    EXPECT_TRUE(has(log, "NX Part")) << log;
    EXPECT_TRUE(has(log, "UG->CATIA returning completion code 0\n")) << log;
    EXPECT_EQ(read_all(s.path("kw_confirm2")), "0," + catia + "\n");
}

TEST_F(Nxv4Run, APartOfNoEntitiesWritesNoModelAndEndsWith0)
{
    Scratch s("nxv4_empty");
    const std::string catia = s.path("out.model");
    const auto r = hosttov4(s, {empty_part(), catia, "EMPTY"});
    EXPECT_EQ(r.code, 0) << r.screen;
    EXPECT_FALSE(exists(catia));
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_TRUE(has(log, "List of entities")) << log;
    EXPECT_TRUE(has(log, "UG->CATIA returning completion code 0\n")) << log;
}

// A part that cannot be opened is a failed run (code 1), whether the file is not there or its
// open fails; nothing is written.
TEST_F(Nxv4Run, APartThatCannotBeOpenedEndsWith1)
{
    Scratch s("nxv4_unopenable");
    const std::string catia = s.path("out.model");
    {
        const auto r = hosttov4(s, {s.path("nothere.prt"), catia, "T", "confirm", "3"});
        EXPECT_EQ(r.code, 1) << r.screen;
        EXPECT_TRUE(has(read_file(s.path("prog.log")), "UG->CATIA returning completion code 1\n"));
        EXPECT_FALSE(exists(catia));
        EXPECT_TRUE(has(read_all(s.path("kw_confirm3")), "," + catia + "\n"));
    }
    {
        Scoped_Variable faults("QUILLON_NX_FAULTS", "UF_PART_open=ifail:1@1+");
        const auto r = hosttov4(s, {sample_part(), catia, "T"});
        EXPECT_EQ(r.code, 1) << r.screen;
        const std::string log = read_file(s.path("prog.log"));
        EXPECT_TRUE(has(log, "Error [1] in opening NX part\n")) << log;
        EXPECT_TRUE(has(log, "UG->CATIA returning completion code 1\n"));
        EXPECT_FALSE(exists(catia));
    }
}

// The driver refuses a file name of 80 characters or more before the extension: its result is
// the write status, so the run fails and the confirm line says the write failed (2).
TEST_F(Nxv4Run, ANameTheDriverRefusesEndsWith1)
{
    Scratch s("nxv4_name_limit");
    const std::string fits = s.path(std::string(79, 'n') + ".model");
    const std::string too_long = s.path(std::string(80, 'n') + ".model");
    auto r = hosttov4(s, {sample_part(), fits, "T", "confirm", "5"});
    EXPECT_EQ(r.code, 0) << r.screen;
    EXPECT_TRUE(exists(fits));
    r = hosttov4(s, {sample_part(), too_long, "T", "confirm", "6"});
    EXPECT_EQ(r.code, 1) << r.screen;
    EXPECT_TRUE(has(r.screen, "Error: file name exceeds CATIA 80 character limit")) << r.screen;
    EXPECT_TRUE(has(read_file(s.path("prog.log")), "UG->CATIA returning completion code 1\n"));
    EXPECT_EQ(read_all(s.path("kw_confirm6")), "2," + too_long + "\n");
    EXPECT_FALSE(exists(too_long));
}

TEST_F(Nxv4Run, QuietLeavesTheWriteLegOutOfTheXmlProgressFile)
{
    Scratch s("nxv4_quiet");
    struct Case {
        bool quiet;
        bool write_leg;
    };
    for (const Case k : {Case{false, true}, Case{true, false}}) {
        std::vector<std::string> args = {sample_part(), s.path("out.model"), "T", "progress_xml"};
        if (k.quiet) args.push_back("quiet");
        const auto r = hosttov4(s, args);
        EXPECT_EQ(r.code, 0) << r.screen;
        const std::string log = read_file(s.path("prog.log"));
        EXPECT_TRUE(has(log, "<kw_read_leg")) << log;
        EXPECT_EQ(has(log, "<kw_write_leg"), k.write_leg) << log;
    }
}

// No file the run writes may be the part itself: the CATIA file, or a side file the options ask
// for, named after the CATIA file.
TEST_F(Nxv4Run, AnOutputNamingThePartIsRefused)
{
    Scratch s("nxv4_own_input");
    struct Case {
        const char* part;
        const char* catia;
        const char* option;
    };
    const Case cases[] = {
        {"copy.prt", "copy.prt", "verbose"},
        {"a.props", "a.model", "gvp"},
        {"b.fcp", "b.model", "surf_check"},
    };
    for (const Case& k : cases) {
        const std::string part = s.path(k.part);
        ASSERT_EQ(std::system(("cp '" + sample_part() + "' '" + part + "'").c_str()), 0);
        const std::string before = read_all(part);
        const auto r = hosttov4(s, {part, s.path(k.catia), "T", k.option});
        EXPECT_EQ(r.code, 3) << k.part;
        EXPECT_TRUE(has(r.screen, "is the input file - nothing is written")) << r.screen;
        EXPECT_EQ(read_all(part), before) << k.part;
    }
}

} // namespace
