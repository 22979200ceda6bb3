// Every model fixture translated by v4toneutral into a neutral file (binary; text with the
// drafting) and that file by neutraltov4 back into a CATIA V4 model: the model's bytes against
// the table recorded from the model writer before its record streams were held in memory (the
// brep models' rows again once a straight three-point edge string became the two-point line it
// is). The models must not move by a byte.
//
// The table holds a size and a 64-bit FNV-1a hash per model, after the date stamps the writer
// puts in (the only varying bytes: "yy.dddhh.mm.ss", its "yy.ddd" head and the solids'
// "yyyy.dddhh.mm.ss", in ASCII and in EBCDIC) have their digits made zero.
// QUILLON_RECORD_GOLDEN=<folder> writes the table and the models into the folder instead of
// comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/programs/program_runner.h"

using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_all;

namespace {

const std::string fixtures = QUILLON_FIXTURES;
const std::string table_path = fixtures + "/programs/golden_models.txt";
constexpr size_t fuzz_plan_size = 8;

struct Golden_Trip {
    const char* name;
    std::vector<std::string> neutral_keywords; // of v4toneutral
    std::vector<std::string> model_keywords;   // of neutraltov4
};

const Golden_Trip trips[] = {
    {"binary", {"binary", "noprogress"}, {"noprogress"}},
    {"text", {"ascii", "draft", "noprogress"}, {"draft"}},
};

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

// Digits and the point in ASCII and in EBCDIC.
struct Encoding {
    unsigned char zero, point;
};
constexpr Encoding encodings[] = {{'0', '.'}, {0xF0, 0x4B}};

bool digit(unsigned char c, const Encoding& e)
{
    return c >= e.zero && c <= e.zero + 9;
}

// Every "dd.ddd" and the digits and points that run on from it (a whole stamp) made zeros.
void blank_stamps(std::string& bytes)
{
    for (const Encoding& e : encodings)
        for (size_t i = 0; i + 6 <= bytes.size(); ++i) {
            auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
            if (!digit(at(0), e) || !digit(at(1), e) || at(2) != e.point || !digit(at(3), e) ||
                !digit(at(4), e) || !digit(at(5), e))
                continue;
            size_t end = i;
            while (end < bytes.size() && end < i + 14 &&
                   (digit(static_cast<unsigned char>(bytes[end]), e) ||
                    static_cast<unsigned char>(bytes[end]) == e.point))
                ++end;
            for (size_t k = i; k < end; ++k)
                if (digit(static_cast<unsigned char>(bytes[k]), e))
                    bytes[k] = static_cast<char>(e.zero);
            i = end - 1;
        }
}

std::string entry(const std::string& bytes)
{
    char text[48];
    std::snprintf(text, sizeof text, "%zu %016llx", bytes.size(),
                  static_cast<unsigned long long>(fnv1a(bytes)));
    return text;
}

std::map<std::string, std::string> read_table()
{
    std::map<std::string, std::string> table;
    std::ifstream in(table_path);
    std::string line;
    while (std::getline(in, line)) {
        // "<fixture> <trip> <size> <hash>"
        const size_t hash = line.rfind(' ');
        const size_t size = line.rfind(' ', hash - 1);
        if (hash == std::string::npos || size == std::string::npos) continue;
        table[line.substr(0, size)] = line.substr(size + 1);
    }
    return table;
}

} // namespace

TEST(GoldenModels, ANeutralFileWritesTheRecordedModelBytes)
{
    const char* record = std::getenv("QUILLON_RECORD_GOLDEN");
    const std::map<std::string, std::string> table = read_table();
    std::ostringstream recorded;
    int compared = 0;
    for (const std::string& model : models()) {
        const std::string name = std::filesystem::path(model).filename().string();
        for (const Golden_Trip& trip : trips) {
            SCOPED_TRACE(name + " " + trip.name);
            Scratch s("golden_model_run");
            std::string bytes = quillon_test::read_file(model);
            if (model.find("/fuzz/") != std::string::npos) bytes.erase(0, fuzz_plan_size);
            std::ofstream(s.path("in.model"), std::ios::binary) << bytes;
            std::vector<std::string> args = {s.path("in.model"), s.path("in.kvn")};
            args.insert(args.end(), trip.neutral_keywords.begin(), trip.neutral_keywords.end());
            if (run_program(s, args).code != 0 || !program_test::exists(s.path("in.kvn")))
                continue; // a model the reader refuses makes no neutral file to write back
            args = {s.path("in.kvn"), s.path("out.model"), "GOLDEN"};
            args.insert(args.end(), trip.model_keywords.begin(), trip.model_keywords.end());
            run_program(s, args, "", NEUTRALTOV4_PATH);
            std::string written = read_all(s.path("out.model"));
            blank_stamps(written);
            const std::string key = name + " " + trip.name;
            if (record != nullptr) {
                recorded << key << " " << entry(written) << "\n";
                std::ofstream(std::string(record) + "/" + name + "." + trip.name + ".model",
                              std::ios::binary)
                    << written;
                continue;
            }
            auto it = table.find(key);
            ASSERT_NE(it, table.end())
                << key << " is not in " << table_path << " (record it with QUILLON_RECORD_GOLDEN)";
            EXPECT_EQ(entry(written), it->second) << key;
            ++compared;
        }
    }
    if (record != nullptr) {
        std::ofstream(std::string(record) + "/golden_models.txt") << recorded.str();
        return;
    }
    EXPECT_EQ(compared, static_cast<int>(table.size())) << "the table names models no run made";
    EXPECT_GT(compared, 0);
}
