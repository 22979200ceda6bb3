// Rolling a body back and replaying it feature by feature: a block 100 x 100 x 20 less 49
// cylinders (a 7 x 7 grid, diameter 5) read by the history driver, which suppresses every
// feature but the first and brings each back in turn; against the 49 subtractions made once on
// the kernel layer. The counter "suppress_queries" is the driver's UF_MODL_ask_suppress_feature
// calls per read (from the journal): the roll-back protocol asks about earlier features at every
// step, so it grows with the square of the features; the time ratio to the kernel's Booleans is
// the figure to watch.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/nx_bench_part.h"
#include "gco/store/gco_block.h"
#include "nx/read/history/feature_process_list.h"
#include "nx/read/history/history_driver.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

namespace {

using nx_bench::quiet_log;
using nx_bench::scratch;

constexpr int GRID = 7; // 49 cylinders
constexpr double PITCH = 12, FIRST = 14, HEIGHT = 20, RADIUS = 2.5;
constexpr int ROOM = 256;

int occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The bored block as NX features of a new part; its body.
tag_t make_bored_block()
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    nx_start(&options);
    const std::string path = scratch() + "/bored.prt";
    std::remove(path.c_str());
    tag_t part = NULL_TAG;
    UF_PART_new(path.c_str(), UF_PART_METRIC, &part);
    double corner[3] = {0, 0, 0};
    char* edges[3] = {const_cast<char*>("100"), const_cast<char*>("100"), const_cast<char*>("20")};
    tag_t block = NULL_TAG;
    UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &block);
    double direction[3] = {0, 0, 1};
    for (int i = 0; i < GRID; ++i)
        for (int j = 0; j < GRID; ++j) {
            double origin[3] = {FIRST + PITCH * i, FIRST + PITCH * j, 0};
            tag_t cyl = NULL_TAG;
            UF_MODL_create_cyl1(UF_NEGATIVE, origin, const_cast<char*>("20"),
                                const_cast<char*>("5"), direction, &cyl);
        }
    tag_t body = NULL_TAG;
    UF_MODL_ask_feat_body(block, &body);
    return body;
}

void BM_RollBackAndReplay49Cylinders(benchmark::State& state)
{
    quiet_log();
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    const tag_t body = make_bored_block();
    uf_list_p_t features = nullptr;
    UF_MODL_ask_body_feats(body, &features);
    int count = 0;
    UF_MODL_ask_list_count(features, &count);
    int queries = 0, result = 0;
    for (auto _ : state) {
        GCO_Block block{nullptr, 0, 0, -1};
        expand_gco_block(&block, ROOM);
        Feature_Process_List list(1);
        list.front().body_tag = static_cast<int>(body);
        int next = 1, merge_status = 0, csg_id = -1;
        nx_journal_clear();
        result = process_features_into_csg(body, -1, block.gco_data, block.max_ents, &next, 1, 0,
                                           count, features, &list, &merge_status, &csg_id);
        queries = occurrences(nx_journal_text(), "UF_MODL_ask_suppress_feature");
        block.num_ents = next;
        free_gco_block(&block);
    }
    state.counters["features"] = count;
    state.counters["suppress_queries"] = queries;
    state.counters["result"] = result;
    UF_MODL_delete_list(&features);
    UF_PART_close_all();
    nx_stop();
    if (kernel_started()) kernel_stop();
}
BENCHMARK(BM_RollBackAndReplay49Cylinders)->Unit(benchmark::kMillisecond);

// The 49 subtractions on the kernel layer, the bodies made outside the timing.
void BM_Kernel49Subtractions(benchmark::State& state)
{
    Kernel_Start_Options options;
    kernel_start(&options);
    for (auto _ : state) {
        state.PauseTiming();
        const double corner[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        const double lengths[3] = {100, 100, HEIGHT};
        int target = 0;
        kernel_make_block(corner, x, y, lengths, &target);
        std::vector<int> tools;
        const double axis[3] = {0, 0, 1};
        for (int i = 0; i < GRID; ++i)
            for (int j = 0; j < GRID; ++j) {
                const double base[3] = {FIRST + PITCH * i, FIRST + PITCH * j, 0};
                int cyl = 0;
                kernel_make_cone(base, axis, RADIUS, RADIUS, HEIGHT, &cyl);
                tools.push_back(cyl);
            }
        state.ResumeTiming();
        for (int tool : tools) {
            int list = 0, ifail = 0, one = 1, position = 1, n = 0;
            const int type = KI_list_tags;
            CRLIST(&type, &list, &ifail);
            PTTGLI(&list, &position, &one, &tool, &ifail);
            int results = 0;
            SUBBYS(&target, &list, &results, &n, &ifail);
        }
        state.PauseTiming();
        kernel_stop();
        kernel_start(&options);
        state.ResumeTiming();
    }
    kernel_stop();
}
BENCHMARK(BM_Kernel49Subtractions)->Unit(benchmark::kMillisecond);

} // namespace
