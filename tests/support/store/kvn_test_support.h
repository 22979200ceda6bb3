// Small models, scratch files and captured channels for the neutral-file tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "store_ops/neutral_file/neutral_writer.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "gco/store/records.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "tests/support/scratch_dir.h"

namespace kvn_test {

// A block of n slots, none with a header; freed with everything it holds.
struct Model {
    GCO_Block block{nullptr, 0, 0, -1};
    explicit Model(int n)
    {
        expand_gco_block(&block, n);
        block.num_ents = n;
    }
    ~Model() { free_gco_block(&block); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    GCO_Data* slots() { return block.gco_data; }
    GCO_Data& slot(int id) { return block.gco_data[id]; }
    // Gives slot id a header of the type (realm 'm', status and visible 'y') and the record.
    GCO_Data& put(int id, int type, void* record, char usage = 'n', int layer = 0)
    {
        GCO_Data& s = block.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, type, layer, 'm', 'y', 'y', usage);
        s.entity = record;
        return s;
    }
};

// A scratch file name, removed at the end of the scope.
struct Scratch {
    std::string path;
    Scratch()
    {
        char name[] = "/tmp/quillon_kvn_XXXXXX";
        int fd = mkstemp(name);
        close(fd);
        path = name;
    }
    ~Scratch() { unlink(path.c_str()); }
    std::string content() const { return quillon_test::read_file(path); }
};

inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

// Defaults of the writer's settings and the run, a plain progress file of its own, and the
// standard streams captured by the test when it asks.
class Writer_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_progress_log_switches();
        reset_writer_settings();
        quiet_mode = 1; // the output status box only where a test looks at it
        run_status = Run_Status{0, 0};
        viewer_mode = 0;
        saved_units_ = units_factor;
        units_factor = 1.0;
        progress_log.progress_file = std::fopen(progress_.path.c_str(), "w");
        ASSERT_NE(progress_log.progress_file, nullptr);
    }
    void TearDown() override
    {
        close_progress_log();
        reset_progress_log_switches();
        reset_writer_settings();
        run_status = Run_Status{0, 0};
        viewer_mode = 0;
        units_factor = saved_units_;
    }
    // What the progress file holds so far.
    std::string progress()
    {
        std::fflush(progress_log.progress_file);
        return progress_.content();
    }
    // The file put_gco writes of the model's first count slots (all of them by default).
    std::string written(Model& m, int mode, int* result = nullptr, int count = -1)
    {
        int r = put_gco(file_.path.c_str(), mode, &m.block, count < 0 ? m.block.num_ents : count);
        if (result != nullptr) *result = r;
        return file_.content();
    }
    Scratch file_;
    Scratch progress_;
    double saved_units_ = 1.0;
};

} // namespace kvn_test
