// The doubles' tests: a scratch folder per test, neutral files of closed B-rep solids written by
// the store's writer, the doubles started as the suite starts its outside programs (run_process,
// an argument vector), the variables of ours set for one run, and what the run left behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "gco/copy/block_copy.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "runtime/processes.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/progress_capture.h"
#include "tests/support/scratch_dir.h"
#include "tools/doubles/double_env.h"

namespace doubles_test {

inline std::string double_path(const char* file_name)
{
    return std::string(QUILLON_BINARY_DIR) + "/tools/doubles/" + file_name;
}

inline bool exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

inline bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The integer a reader takes from the 0-based character offset of the line (strtol from there),
// or -1 when the line is too short to hold it.
inline long number_at(const std::string& line, size_t offset)
{
    if (offset >= line.size()) return -1;
    return std::strtol(line.c_str() + offset, nullptr, 10);
}

// The lines after the first line that contains the marker (up to count of them).
inline std::vector<std::string> lines_after(const std::string& text, const std::string& marker,
                                            size_t count)
{
    const std::vector<std::string> all = lines_of(text);
    for (size_t i = 0; i < all.size(); ++i) {
        if (!has(all[i], marker)) continue;
        const size_t end = std::min(all.size(), i + 1 + count);
        return std::vector<std::string>(all.begin() + static_cast<long>(i) + 1,
                                        all.begin() + static_cast<long>(end));
    }
    return {};
}

// A scratch folder of the build tree, emptied at the start.
class Doubles_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::string(QUILLON_BINARY_DIR) + "/doubles_runs/" + info->test_suite_name() + "_" +
               info->name();
        const std::string cmd = "rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void TearDown() override
    {
        for (const std::string& name : set_) unsetenv(name.c_str());
    }
    std::string path(const std::string& file) const { return dir_ + "/" + file; }
    // A variable of ours for the runs of this test.
    void set_env(const char* name, const std::string& value)
    {
        setenv(name, value.c_str(), 1);
        set_.push_back(name);
    }
    // The double started with the arguments after its own path: its exit code.
    static int run(const char* file_name, const std::vector<std::string>& args)
    {
        const std::string program = double_path(file_name);
        std::vector<const char*> argv = {program.c_str()};
        for (const std::string& a : args) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        return run_process(argv.data());
    }
    // The model's slots written as a binary neutral file, as the writer stores a solid. Its
    // solids are marked closed first: the reader takes a solid marked complete as an open one.
    std::string write_neutral(GCO_Block* block, const std::string& name) const
    {
        for (int id = 0; id < block->num_ents; ++id) {
            const GCO_Data& slot = block->gco_data[id];
            if (slot.header != nullptr && slot.header->entity_type == GCO_BREP)
                static_cast<GCO_Brep*>(slot.entity)->complet = 0;
        }
        const std::string file = path(name);
        quillon_test::Progress_Capture capture;
        int written = -1;
        const std::string log = capture.written(
            [&] { written = put_gco(file.c_str(), KVN_FORM_BINARY, block, block->num_ents); });
        EXPECT_EQ(written, 0) << log;
        return file;
    }

private:
    std::string dir_;
    std::vector<std::string> set_;
};

} // namespace doubles_test
