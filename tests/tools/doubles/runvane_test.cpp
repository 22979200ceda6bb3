// runvane.cmd, the run script's double: the listing of the configurations folder as name"text
// lines, one configuration's arguments, and a translation: the call recorded, the progress file
// begun, a forced exit, or hosttov4 beside the script started with the translator's words.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/tools/doubles/doubles_fixture.h"

namespace {

using quillon_test::read_all;
using quillon_test::write_file;

// What the shell sees of the script's negative codes (modulo 256).
constexpr int SEEN_BAD_ARGUMENTS = 256 - 102;
constexpr int SEEN_NO_TRANSLATOR = 256 - 103;
constexpr int SEEN_BAD_CONFIG = 256 - 107;

class Runvane : public doubles_test::Doubles_Test {
protected:
    void SetUp() override
    {
        Doubles_Test::SetUp();
        ASSERT_EQ(mkdir(path("configs").c_str(), 0700), 0);
        write_file(path("configs/fine.cfg"), "Fine tolerances\ncatia_tol\n0.001\r\n");
        write_file(path("configs/basic.cfg"), "Basic \"quoted\" text\n");
        write_file(path("configs/notes.txt"), "not a configuration\n");
        set_env(RUNVANE_CONFIGS_VAR, path("configs"));
        set_env(RUNVANE_ARGS_LOG_VAR, path("calls.log"));
    }
    // An installation's bin folder: the script linked into it and, when given, a hosttov4 shell
    // script that records its arguments and exits with the code given.
    std::string install_bin(const char* translator_exit)
    {
        const std::string bin = path("inst/bin");
        EXPECT_EQ(std::system(("mkdir -p '" + bin + "'").c_str()), 0);
        const std::string script = bin + "/" + RUNVANE_PROGRAM_NAME;
        EXPECT_EQ(symlink(doubles_test::double_path(RUNVANE_PROGRAM_NAME).c_str(), script.c_str()),
                  0);
        if (translator_exit != nullptr) {
            const std::string body = "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" +
                                     path("translator.log") + "'\nexit " + translator_exit + "\n";
            write_file(bin + "/hosttov4", body.c_str());
            EXPECT_EQ(chmod((bin + "/hosttov4").c_str(), 0700), 0);
        }
        return script;
    }
    static int run_script(const std::string& script, const std::vector<std::string>& args)
    {
        std::vector<const char*> argv = {script.c_str()};
        for (const std::string& a : args) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        return run_process(argv.data());
    }
};

TEST_F(Runvane, TheListingWritesOneNameAndDescriptionLineAConfigurationSorted)
{
    EXPECT_EQ(run(RUNVANE_PROGRAM_NAME, {"NX2606_CATIA", "-l", path("list.txt")}), 0);
    EXPECT_EQ(read_all(path("list.txt")), "basic\"Basic \"quoted\" text\nfine\"Fine tolerances\n");
    // Every call is logged, a separator after each.
    EXPECT_EQ(read_all(path("calls.log")), doubles_test::double_path(RUNVANE_PROGRAM_NAME) +
                                               "\nNX2606_CATIA\n-l\n" + path("list.txt") +
                                               "\n----\n");
}

TEST_F(Runvane, AListingWithoutConfigurationsOrForcedToFail)
{
    unsetenv(RUNVANE_CONFIGS_VAR);
    EXPECT_EQ(run(RUNVANE_PROGRAM_NAME, {"NX2606_CATIA", "-l", path("empty.txt")}), 0);
    EXPECT_EQ(read_all(path("empty.txt")), "");
    set_env(RUNVANE_CONFIGS_VAR, path("no_such_folder"));
    EXPECT_EQ(run(RUNVANE_PROGRAM_NAME, {"NX2606_CATIA", "-l", path("none.txt")}), SEEN_BAD_CONFIG);
    EXPECT_FALSE(doubles_test::exists(path("none.txt")));
    set_env(RUNVANE_CONFIGS_VAR, path("configs"));
    set_env(RUNVANE_LIST_EXIT_VAR, "3");
    EXPECT_EQ(run(RUNVANE_PROGRAM_NAME, {"NX2606_CATIA", "-l", path("forced.txt")}), 3);
    EXPECT_FALSE(doubles_test::exists(path("forced.txt")));
}

TEST_F(Runvane, AConfigurationsArgumentsOneALineAndAnUnknownOneFails)
{
    struct Case {
        const char* configuration;
        int code;
        const char* written; // null: no file
    };
    const Case cases[] = {
        {"fine", 0, "catia_tol\n0.001\n"},     {"basic", 0, ""},
        {"missing", SEEN_BAD_CONFIG, nullptr}, {"../configs/fine", SEEN_BAD_CONFIG, nullptr},
        {"", SEEN_BAD_CONFIG, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configuration);
        std::remove(path("args.txt").c_str());
        EXPECT_EQ(run(RUNVANE_PROGRAM_NAME, {"-a", c.configuration, "-o", path("args.txt")}),
                  c.code);
        EXPECT_EQ(read_all(path("args.txt")), c.written == nullptr ? "<missing>" : c.written);
    }
}

TEST_F(Runvane, ATranslationIsRecordedBeginsItsProgressFileAndExitsAsAsked)
{
    const std::vector<std::string> args = {
        "NX2606_KVN",    "-i",          path("in.prt"), "-o", path("out.kvn"),
        "progress_file", path("p.log"), "default",      "0",  "interACTIVE"};
    EXPECT_EQ(run(RUNVANE_PROGRAM_NAME, args), 0);
    EXPECT_EQ(read_all(path("p.log")), "INFO : runvane NX2606_KVN started\n");
    std::string expected = doubles_test::double_path(RUNVANE_PROGRAM_NAME) + "\n";
    for (const std::string& a : args) expected += a + "\n";
    EXPECT_EQ(read_all(path("calls.log")), expected + "----\n");
    set_env(RUNVANE_EXIT_VAR, "3");
    EXPECT_EQ(run(RUNVANE_PROGRAM_NAME, args), 3);
    EXPECT_EQ(read_all(path("calls.log")), expected + "----\n" + expected + "----\n");
    set_env(RUNVANE_EXIT_VAR, "-101");
    EXPECT_EQ(run(RUNVANE_PROGRAM_NAME, args), 256 - 101);
}

TEST_F(Runvane, TheCatiaRunStartsHosttov4BesideTheScriptWithTheTranslatorWords)
{
    const std::string script = install_bin("7");
    struct Case {
        const char* name;
        std::vector<std::string> further;
        std::string words; // after input, output and title
    };
    const Case cases[] = {
        {"dialog lines and configuration",
         {"progress_file", path("p.log"), "fine", "1", "catia_tol", "0.001", "interACTIVE"},
         "progress_file\n" + path("p.log") + "\ncatia_tol\n0.001\n"},
        {"no progress word first", {"catia_tol", "0.001"}, "catia_tol\n0.001\n"},
        {"progress only",
         {"progress_file", path("p.log")},
         "progress_file\n" + path("p.log") + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"NX2606_CATIA", "-i", path("a part.prt"), "-o",
                                         path("out/wing.model")};
        args.insert(args.end(), c.further.begin(), c.further.end());
        EXPECT_EQ(run_script(script, args), 7);
        EXPECT_EQ(read_all(path("translator.log")),
                  path("a part.prt") + "\n" + path("out/wing.model") + "\nwing\n" + c.words);
    }
}

TEST_F(Runvane, AMissingTranslatorOrABadVectorFails)
{
    const std::string script = install_bin(nullptr);
    EXPECT_EQ(run_script(script, {"NX2606_CATIA", "-i", "in.prt", "-o", "out.model"}),
              SEEN_NO_TRANSLATOR);
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"NX2606_CATIA", "-l"},
        {"NX2606_CATIA", "-x", "in.prt", "-o", "out.model"},
        {"NX2606_CATIA", "-i", "in.prt", "-x", "out.model"},
        {"-a", "fine", "-x", "file"},
    };
    for (const std::vector<std::string>& args : bad) {
        SCOPED_TRACE(args.size());
        EXPECT_EQ(run_script(script, args), SEEN_BAD_ARGUMENTS);
    }
}

} // namespace
