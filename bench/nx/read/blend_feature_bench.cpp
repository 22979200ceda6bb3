// A constant-radius blend of 100 edges read as a fillet primitive: a block 100 x 100 x 20 with
// 50 holes (a 5 x 10 grid, diameter 5), the blend of radius 0.5 on the holes' 100 circular
// edges. The reader suppresses the blend (the model replayed before it), reads the 100 edges
// through the kernel, and brings the blend back (replayed again). The baseline is rd_edge_ps of
// the same 100 edges alone, the blend suppressed once outside the timing: the ratio of the two
// is the cost of the roll-back and the NX queries around the reads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/nx_bench_part.h"
#include "gco/store/gco_block.h"
#include "nx/read/features/blend_features.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/readback/rd_faces.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

namespace {

using nx_bench::quiet_log;
using nx_bench::scratch;
using nx_bench::start_part;
using nx_bench::stop_session;

constexpr int ROWS = 5, COLUMNS = 10; // 50 holes, 100 circular edges
constexpr double PITCH_X = 20, PITCH_Y = 10, FIRST_X = 10, FIRST_Y = 5;
constexpr int ROOM = 2000;

// An edge whose two ends meet: a hole's circle.
bool closed_edge(tag_t edge)
{
    UF_EVAL_p_t eval = nullptr;
    if (UF_EVAL_initialize(edge, &eval) != 0) return false;
    double limits[2], a[3], b[3], d[3];
    const bool ok = UF_EVAL_ask_limits(eval, limits) == 0 &&
                    UF_EVAL_evaluate(eval, 0, limits[0], a, d) == 0 &&
                    UF_EVAL_evaluate(eval, 0, limits[1], b, d) == 0;
    UF_EVAL_free(eval);
    return ok && std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]) < 1e-9;
}

struct Holed_Block {
    std::vector<Feat_struc> feat; // the block, the holes, the blend
    std::vector<tag_t> edges;     // the blended circles
};

Feat_struc record(tag_t feature)
{
    Feat_struc f;
    f.ug_tag = feature;
    f.ftype_id = FEAT_OPER;
    return f;
}

Holed_Block holed_block()
{
    start_part("holes.prt");
    Holed_Block h;
    double corner[3] = {0, 0, 0};
    char* lengths[3] = {const_cast<char*>("100"), const_cast<char*>("100"),
                        const_cast<char*>("20")};
    tag_t block = NULL_TAG, body = NULL_TAG;
    UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block);
    UF_MODL_ask_feat_body(block, &body);
    h.feat.push_back(record(block));
    for (int i = 0; i < ROWS; ++i)
        for (int j = 0; j < COLUMNS; ++j) {
            double origin[3] = {FIRST_X + PITCH_X * i, FIRST_Y + PITCH_Y * j, 0};
            double up[3] = {0, 0, 1};
            tag_t hole = NULL_TAG;
            UF_MODL_create_cyl1(UF_NEGATIVE, origin, const_cast<char*>("20"),
                                const_cast<char*>("5"), up, &hole);
            h.feat.push_back(record(hole));
        }
    uf_list_p_t all = nullptr, circles = nullptr;
    UF_MODL_ask_body_edges(body, &all);
    UF_MODL_create_list(&circles);
    int n = 0;
    UF_MODL_ask_list_count(all, &n);
    for (int k = 0; k < n; ++k) {
        tag_t e = NULL_TAG;
        UF_MODL_ask_list_item(all, k, &e);
        if (!closed_edge(e)) continue;
        h.edges.push_back(e);
        UF_MODL_put_list_item(circles, e);
    }
    tag_t round = NULL_TAG;
    UF_MODL_create_blend(const_cast<char*>("r=0.5"), circles, 0, 0, 0, 0.0, &round);
    UF_MODL_delete_list(&all);
    UF_MODL_delete_list(&circles);
    h.feat.push_back(record(round));
    return h;
}

void BM_ReadBlendOf100Edges(benchmark::State& state)
{
    quiet_log();
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    Holed_Block h = holed_block();
    const int idx = static_cast<int>(h.feat.size()) - 1;
    int result = 0, ents = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block block{nullptr, 0, 0, -1};
        expand_gco_block(&block, ROOM);
        block.num_ents = 1;
        state.ResumeTiming();
        result = read_blend_feature(h.feat[static_cast<size_t>(idx)].ug_tag, 1, idx, h.feat.data(),
                                    idx + 1, block.gco_data, block.max_ents, &block.num_ents);
        state.PauseTiming();
        ents = block.num_ents;
        free_gco_block(&block);
        state.ResumeTiming();
    }
    state.counters["edges"] = static_cast<double>(h.edges.size());
    state.counters["entities"] = ents;
    state.counters["result"] = result;
    stop_session();
}
BENCHMARK(BM_ReadBlendOf100Edges)->Unit(benchmark::kMillisecond);

// The baseline: the same edges read through the kernel alone, the blend suppressed once so that
// they are alive, each read from its own base as the reader reads them.
void BM_RdEdgePsOf100Edges(benchmark::State& state)
{
    quiet_log();
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    Holed_Block h = holed_block();
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    UF_MODL_put_list_item(list, h.feat.back().ug_tag);
    UF_MODL_suppress_feature(list);
    std::vector<int> ps(h.edges.size(), 0);
    for (size_t k = 0; k < h.edges.size(); ++k) {
        tag_t t = NULL_TAG;
        UF_PS_ask_ps_tag_of_object(h.edges[k], &t);
        ps[k] = static_cast<int>(t);
    }
    int failed = 0, ents = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block block{nullptr, 0, 0, -1};
        expand_gco_block(&block, ROOM);
        block.num_ents = 1;
        state.ResumeTiming();
        set_readback_scale_factor();
        failed = 0;
        for (const int edge : ps) {
            int id = -1;
            const int base = block.num_ents;
            if (rd_edge_ps(edge, block.gco_data, block.max_ents, &block.num_ents, base, &id) != 0)
                ++failed;
        }
        state.PauseTiming();
        ents = block.num_ents;
        free_gco_block(&block);
        state.ResumeTiming();
    }
    UF_MODL_unsuppress_feature(list);
    UF_MODL_delete_list(&list);
    state.counters["edges"] = static_cast<double>(ps.size());
    state.counters["entities"] = ents;
    state.counters["failed"] = failed;
    stop_session();
}
BENCHMARK(BM_RdEdgePsOf100Edges)->Unit(benchmark::kMillisecond);

} // namespace
