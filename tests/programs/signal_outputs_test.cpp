// What the two programs leave when a signal ends their write, and the outputs
// they refuse: every signal they handle (the interrupt, SIGTERM, SIGHUP,
// SIGQUIT) removes the temporary files, leaves an earlier output as it was and
// closes the XML progress file so it parses; a file the run would write that
// is its input is refused before anything is written.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/programs/program_runner.h"
#include "tests/programs/progress_test_support.h"
#include "tests/support/catia4/catia4_model_builder.h"

using program_test::exists;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_all;
using quillon_test::read_file;

namespace {

// The bytes as the file's whole content.
void write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

const std::string fixtures = std::string(QUILLON_FIXTURES) + "/programs/";
const std::string earlier = "an earlier output\n";

// A model of many points: its write takes a while.
Bytes many_points_model(int count)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry p = catia4_typed_entry(1);
    p.flags = 0x84;
    for (int k = 0; k < count; ++k)
        catia4_add_element(b, p, {{2, model_doubles({double(k), 0, 0}, b.flavour)}});
    return catia4_file_bytes({catia4_structure(b)});
}

// The names in the folder that begin with one of the prefixes.
std::vector<std::string> names_beginning(const std::string& dir,
                                         const std::vector<std::string>& prefixes)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        for (const std::string& p : prefixes)
            if (name.compare(0, p.size(), p) == 0) names.push_back(name);
    }
    closedir(d);
    return names;
}

// Every name in the folder but . and ..
std::vector<std::string> names_in(const std::string& dir)
{
    std::vector<std::string> names;
    for (const std::string& n : names_beginning(dir, {""}))
        if (n != "." && n != "..") names.push_back(n);
    return names;
}

// Sends the signal once a file of the write (its unfinished output, or a
// record stream) exists: the write is under way.
std::function<void(pid_t)> signal_during_write(const std::string& dir, const std::string& prefix,
                                               int signal_number)
{
    return [=](pid_t pid) {
        for (int k = 0; k < 120000 && names_beginning(dir, {prefix}).empty(); ++k)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        kill(pid, signal_number);
    };
}

struct Stop_Signal {
    const char* name;
    int number;
};
const Stop_Signal stop_signals[] = {
    {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT}, {"SIGINT", SIGINT}};

// What a stopped run must leave: no file of its own beside the output or in
// the temporary folder, the earlier output, a progress file that parses.
void expect_orderly_end(const Scratch& s, const std::string& output,
                        const std::vector<std::string>& temporary)
{
    EXPECT_EQ(read_all(output), earlier) << "the earlier output is as it was";
    EXPECT_TRUE(names_beginning(s.dir(), temporary).empty()) << "temporary files are removed";
    const size_t slash = output.find_last_of('/');
    EXPECT_EQ(names_in(s.path("out")), std::vector<std::string>{output.substr(slash + 1)})
        << "no unfinished file beside the output";
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_TRUE(well_formed_xml_text(log)) << "the progress file parses\n" << log;
}

} // namespace

TEST(SignalOutputs, AStopDuringTheNeutralWriteLeavesNoPartAndTheEarlierFile)
{
    Scratch s("signal_neutral_write");
    catia4_write_file(s.path("many.model"), many_points_model(200000));
    for (const Stop_Signal& sig : stop_signals) {
        SCOPED_TRACE(sig.name);
        ASSERT_EQ(std::system(
                      ("rm -rf '" + s.path("out") + "' && mkdir '" + s.path("out") + "'").c_str()),
                  0);
        const std::string output = s.path("out/many.kvn");
        write_bytes(output, earlier);
        const auto r =
            run_program(s, {s.path("many.model"), output, "progress_xml"}, "", V4TONEUTRAL_PATH,
                        signal_during_write(s.path("out"), "many.kvn.part_", sig.number));
        EXPECT_EQ(r.code, 25) << "-999 as an exit status\n" << r.screen;
        EXPECT_NE(read_file(s.path("prog.log")).find("<kw_write_leg"), std::string::npos)
            << "the signal came in the write";
        expect_orderly_end(s, output, {});
    }
}

TEST(SignalOutputs, AStopDuringTheCatiaWriteLeavesNoTemporaryFileAndTheEarlierModel)
{
    Scratch s("signal_catia_write");
    catia4_write_file(s.path("many.model"), many_points_model(200000));
    const std::string kvn = s.path("many.kvn");
    ASSERT_EQ(run_program(s, {s.path("many.model"), kvn}, s.path("v4.log")).code, 0);
    for (const Stop_Signal& sig : stop_signals) {
        SCOPED_TRACE(sig.name);
        ASSERT_EQ(std::system(
                      ("rm -rf '" + s.path("out") + "' && mkdir '" + s.path("out") + "'").c_str()),
                  0);
        const std::string output = s.path("out/many.model");
        write_bytes(output, earlier);
        const auto r = run_program(s, {kvn, output, "MANY", "progress_xml"}, "", NEUTRALTOV4_PATH,
                                   signal_during_write(s.dir(), "T3", sig.number));
        // The driver ends the write in order: a failed write, its memory given back.
        EXPECT_EQ(r.code, 1) << r.screen;
        EXPECT_NE(r.screen.find("Error Occured - EXITING"), std::string::npos) << r.screen;
        EXPECT_EQ(r.screen.find("successfully"), std::string::npos) << r.screen;
        expect_orderly_end(s, output, {"T1", "T2", "T3", "T4", "T5"});
    }
}

TEST(SignalOutputs, AFileTheRunWouldWriteThatIsItsInputIsRefused)
{
    Scratch s("input_as_output");
    const std::string model = s.path("part.model");
    write_bytes(model, read_file(fixtures + "sample.model"));
    const std::string kvn = s.path("part.kvn");
    ASSERT_EQ(run_program(s, {model, kvn}, s.path("v4.log")).code, 0);
    const std::string model_bytes = read_file(model), kvn_bytes = read_file(kvn);
    struct Case {
        const char* name;
        std::string program;
        std::vector<std::string> args;
        std::string progress; // the progress file ("" the scratch's)
        const char* refused;
    };
    // Another path to the same file counts as well.
    const std::string same_kvn = s.dir() + "/./part.kvn";
    const Case cases[] = {
        {"neutral file", V4TONEUTRAL_PATH, {model, model}, "", "the neutral file"},
        {"progress file", V4TONEUTRAL_PATH, {model, s.path("o.kvn")}, model, "the progress file"},
        {"CATIA file", NEUTRALTOV4_PATH, {kvn, same_kvn, "T"}, "", "the CATIA file"},
        {"progress file",
         NEUTRALTOV4_PATH,
         {kvn, s.path("o.model"), "T"},
         kvn,
         "the progress file"},
        {"side file",
         NEUTRALTOV4_PATH,
         {s.path("part.props"), s.path("part.model"), "T", "gvp"},
         "",
         "the properties file"},
    };
    write_bytes(s.path("part.props"), kvn_bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + c.program);
        const auto r = run_program(s, c.args, c.progress, c.program);
        EXPECT_EQ(r.code, 3) << r.screen;
        EXPECT_NE(r.screen.find(std::string("Error - ") + c.refused), std::string::npos)
            << r.screen;
        EXPECT_NE(r.screen.find("is the input file - nothing is written"), std::string::npos);
        EXPECT_EQ(read_file(model), model_bytes);
        EXPECT_EQ(read_file(kvn), kvn_bytes);
        EXPECT_EQ(read_file(s.path("part.props")), kvn_bytes);
    }
    EXPECT_FALSE(exists(s.path("o.kvn")));
    EXPECT_FALSE(exists(s.path("o.model")));
}
