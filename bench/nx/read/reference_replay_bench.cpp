// The body feature lists of the history replay on a block 100 x 100 x 20 less 49 cylinders (a
// 7 x 7 grid, diameter 5): every feature suppressed, then brought back one by one, each
// subtraction's tool and target bodies asked just before it. Two forms of the same shape: 49
// cylinder bodies subtracted by 49 Boolean features (99 features), and 49 cylinders subtracted
// as they are made (50 features). The counters are the replay's UF_MODL_suppress_feature and
// UF_MODL_unsuppress_feature calls per run (from the journal; each replays the part's features),
// against the 49 subtractions made once on the kernel layer (history_replay_bench): the time
// ratio is the figure to watch.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/nx_bench_part.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/history/reference_replay.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

namespace {

using nx_bench::quiet_log;
using nx_bench::scratch;
using nx_bench::start_part;

constexpr int GRID = 7; // 49 cylinders
constexpr double PITCH = 12, FIRST = 14, HEIGHT = 20, RADIUS = 2.5;

int occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

tag_t block_body(tag_t* block)
{
    double corner[3] = {0, 0, 0};
    char* edges[3] = {const_cast<char*>("100"), const_cast<char*>("100"), const_cast<char*>("20")};
    UF_MODL_create_block1(UF_NULLSIGN, corner, edges, block);
    tag_t body = NULL_TAG;
    UF_MODL_ask_feat_body(*block, &body);
    return body;
}

tag_t cylinder(int i, int j, UF_FEATURE_SIGN sign)
{
    double origin[3] = {FIRST + PITCH * i, FIRST + PITCH * j, 0}, direction[3] = {0, 0, 1};
    tag_t cyl = NULL_TAG;
    UF_MODL_create_cyl1(sign, origin, const_cast<char*>("20"), const_cast<char*>("5"), direction,
                        &cyl);
    return cyl;
}

tag_t last_feature(tag_t body)
{
    uf_list_p_t list = nullptr;
    UF_MODL_ask_body_feats(body, &list);
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    tag_t last = NULL_TAG;
    UF_MODL_ask_list_item(list, n - 1, &last);
    UF_MODL_delete_list(&list);
    return last;
}

Feat_struc record(tag_t feature, int ftype_id)
{
    Feat_struc f;
    char* type = nullptr;
    char* name = nullptr;
    UF_MODL_ask_feat_type(feature, &type);
    UF_MODL_ask_feat_name(feature, &name);
    f.ftype = type != nullptr ? type : "";
    f.fname = name != nullptr ? name : "";
    UF_free(type);
    UF_free(name);
    f.ug_tag = feature;
    f.ftype_id = ftype_id;
    f.work_id = 0;
    return f;
}

// The records as the work ids leave them before the replay: the block the final target, each
// cylinder's body still to be found, each subtraction naming its target and tool bodies.
std::vector<Feat_struc> subtracted_cylinders()
{
    start_part("subtracted.prt", true);
    tag_t block = NULL_TAG;
    const tag_t body = block_body(&block);
    std::vector<Feat_struc> feat{record(block, FEAT_PRIM)};
    feat[0].work_id = static_cast<int>(body);
    for (int i = 0; i < GRID; ++i)
        for (int j = 0; j < GRID; ++j) {
            const tag_t cyl = cylinder(i, j, UF_NULLSIGN);
            tag_t tool = NULL_TAG;
            UF_MODL_ask_feat_body(cyl, &tool);
            int n = 0;
            tag_t* results = nullptr;
            UF_MODL_subtract_bodies(body, tool, &n, &results);
            UF_free(results);
            feat.push_back(record(cyl, FEAT_PRIM));
            Feat_struc boolean = record(last_feature(body), FEAT_BOOL);
            boolean.target_ref = static_cast<int>(body);
            boolean.tool_ref = static_cast<int>(tool);
            feat.push_back(boolean);
        }
    return feat;
}

// The same shape with each cylinder subtracted as it is made, its target the block's body.
std::vector<Feat_struc> signed_cylinders()
{
    start_part("signed.prt", true);
    tag_t block = NULL_TAG;
    const tag_t body = block_body(&block);
    std::vector<Feat_struc> feat{record(block, FEAT_PRIM)};
    feat[0].work_id = static_cast<int>(body);
    for (int i = 0; i < GRID; ++i)
        for (int j = 0; j < GRID; ++j) {
            Feat_struc f = record(cylinder(i, j, UF_NEGATIVE), FEAT_PRIMBOOL);
            f.target_ref = static_cast<int>(body);
            feat.push_back(f);
        }
    return feat;
}

void replay(benchmark::State& state, std::vector<Feat_struc> (*make)())
{
    quiet_log();
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    const std::vector<Feat_struc> made = make();
    int suppressions = 0, unsuppressions = 0, result = 0;
    for (auto _ : state) {
        std::vector<Feat_struc> feat = made;
        nx_journal_clear();
        result = get_reference_body_lists(feat.data(), static_cast<int>(feat.size()));
        const std::string journal = nx_journal_text();
        suppressions = occurrences(journal, "UF_MODL_suppress_feature");
        unsuppressions = occurrences(journal, "UF_MODL_unsuppress_feature");
        benchmark::DoNotOptimize(feat.data());
    }
    state.counters["features"] = static_cast<double>(made.size());
    state.counters["suppress_calls"] = suppressions;
    state.counters["unsuppress_calls"] = unsuppressions;
    state.counters["result"] = result;
    UF_PART_close_all();
    nx_stop();
    if (kernel_started()) kernel_stop();
}

void BM_ReferenceListsOf49Subtractions(benchmark::State& state)
{
    replay(state, subtracted_cylinders);
}
BENCHMARK(BM_ReferenceListsOf49Subtractions)->Unit(benchmark::kMillisecond);

void BM_ReferenceListsOf49SignedCylinders(benchmark::State& state)
{
    replay(state, signed_cylinders);
}
BENCHMARK(BM_ReferenceListsOf49SignedCylinders)->Unit(benchmark::kMillisecond);

// The baseline, the same 49 subtractions on the kernel layer, is history_replay_bench's
// BM_Kernel49Subtractions (the same block and cylinders).

} // namespace
