// Every model fixture translated by v4toneutral in two runs (binary neutral file with the plain
// progress file; text neutral file with the drafting and the XML progress file), each with a
// confirm file: the bytes of the three files against the table recorded from the translator
// before its writers and store were reworked for speed. The outputs must not move by a byte.
//
// The table holds a size and a 64-bit FNV-1a hash per file, after the run's own folder and the
// fixture folder are replaced by fixed names and the clock time of the run (the only varying
// text; the model's modification time is fixed) blanked. The seed models of the model reader's fuzz target are models
// after an eight-byte plan: the plan is cut off. QUILLON_RECORD_GOLDEN=<folder> writes the table
// and the files into the folder instead of comparing, to record a new table where the outputs
// change on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

#include "tests/programs/program_runner.h"

using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_all;

namespace {

const std::string fixtures = QUILLON_FIXTURES;
const std::string table_path = fixtures + "/programs/golden_outputs.txt";

struct Golden_Run {
    const char* name;
    std::vector<std::string> keywords;
    const char* confirm; // its number
};

const Golden_Run runs[] = {
    {"binary", {"binary"}, "1"},
    {"text", {"ascii", "draft", "progress_xml", "mask", "all.msk"}, "2"},
};
constexpr size_t fuzz_plan_size = 8;
constexpr time_t model_time = 1000000000;

// The models: the sample of the program tests and the model reader's seed corpus.
std::vector<std::string> models()
{
    std::vector<std::string> paths = {fixtures + "/programs/sample.model"};
    // The seeds the builders make; inputs the fuzz target once failed on have no ".model" ending.
    for (const auto& e : std::filesystem::directory_iterator(fixtures + "/fuzz/catia4_model_fuzz"))
        if (e.path().extension() == ".model") paths.push_back(e.path().string());
    std::sort(paths.begin() + 1, paths.end());
    return paths;
}

uint64_t fnv1a(const std::string& bytes)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The clock time the header carries ("Fri Dec 18 10:04:49 2026"), wherever it stands.
void blank_times(std::string& text)
{
    static const std::regex clock(
        "(Mon|Tue|Wed|Thu|Fri|Sat|Sun) [A-Z][a-z][a-z] [ 0-9][0-9] [0-9:]{8} [0-9]{4}");
    text = std::regex_replace(text, clock, "<time>");
}

std::string normalised(std::string text, const Scratch& s)
{
    replace_all(text, s.dir(), "<run>");
    replace_all(text, fixtures, "<fixtures>");
    blank_times(text);
    return text;
}

// "<model> <run> <file> <size> <hash>" per line.
std::map<std::string, std::string> read_table()
{
    std::map<std::string, std::string> table;
    std::ifstream in(table_path);
    std::string model, run, file, rest;
    while (in >> model >> run >> file && std::getline(in, rest))
        table[model + " " + run + " " + file] = rest.substr(rest.find_first_not_of(' '));
    return table;
}

// The run folder's path reaches the outputs with its length (a box sized to the neutral file's
// name, a string's length byte in the binary file), so the runs take a folder whose path has the
// same length wherever the tree is checked out or built.
std::string fixed_length_folder()
{
    char path[] = "/tmp/quillon-golden-XXXXXX";
    return mkdtemp(path) != nullptr ? std::string(path) : std::string();
}

std::string entry(const std::string& bytes)
{
    std::ostringstream e;
    e << bytes.size() << " " << std::hex << fnv1a(bytes);
    return e.str();
}

} // namespace

TEST(GoldenOutputs, EveryFixtureTranslatesToTheRecordedBytes)
{
    const char* record = std::getenv("QUILLON_RECORD_GOLDEN");
    const std::map<std::string, std::string> table = read_table();
    std::ostringstream recorded;
    int compared = 0;
    const std::string base = fixed_length_folder();
    ASSERT_FALSE(base.empty());
    for (const std::string& model : models()) {
        const std::string name = std::filesystem::path(model).filename().string();
        for (const Golden_Run& run : runs) {
            SCOPED_TRACE(name + " " + run.name);
            Scratch s(Scratch::At_Path{}, base + "/run");
            const std::string input = s.path("in.model");
            std::string bytes = quillon_test::read_file(model);
            if (model.find("/fuzz/") != std::string::npos) bytes.erase(0, fuzz_plan_size);
            std::ofstream(input, std::ios::binary) << bytes;
            // The neutral file carries the model's modification time.
            const struct timeval fixed[2] = {{model_time, 0}, {model_time, 0}};
            utimes(input.c_str(), fixed);
            std::ofstream(s.path("all.msk")) << "ON NCURVE\nON NSURFACE\n";
            std::vector<std::string> args = {input, s.path("out.kvn")};
            for (const std::string& k : run.keywords)
                args.push_back(k == "all.msk" ? s.path(k) : k);
            args.insert(args.end(), {"confirm", run.confirm});
            run_program(s, args);
            const std::pair<const char*, std::string> files[] = {
                {"kvn", normalised(read_all(s.path("out.kvn")), s)},
                {"progress", normalised(read_all(s.path("prog.log")), s)},
                {"confirm", read_all(s.path(std::string("kw_confirm") + run.confirm))},
            };
            for (const auto& [kind, bytes] : files) {
                const std::string key = name + " " + run.name + " " + kind;
                if (record != nullptr) {
                    recorded << key << " " << entry(bytes) << "\n";
                    std::ofstream(std::string(record) + "/" + name + "." + run.name + "." + kind,
                                  std::ios::binary)
                        << bytes;
                    continue;
                }
                auto it = table.find(key);
                ASSERT_NE(it, table.end()) << key << " is not in " << table_path
                                           << " (record it with QUILLON_RECORD_GOLDEN)";
                EXPECT_EQ(entry(bytes), it->second) << key;
                ++compared;
            }
        }
    }
    std::filesystem::remove_all(base);
    if (record != nullptr) {
        std::ofstream(std::string(record) + "/golden_outputs.txt") << recorded.str();
        return;
    }
    EXPECT_EQ(compared, static_cast<int>(table.size())) << "the table names files no run made";
}
