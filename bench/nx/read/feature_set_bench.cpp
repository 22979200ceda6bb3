// get_feature_set_info on a part of 200 groups of 50 points each, read into a block of 10^5
// slots (the points' slots spread among others), against the same 10^4 member lookups through
// one index of the slots by he_id, and against those lookups as a scan of the slots each. The
// ratio of the first to the second is the figure to watch: what the read costs beyond finding
// its members.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "bench/support/gco_slots.h"
#include "bench/support/nx_bench_part.h"
#include "gco/store/gco_header.h"
#include "nx/read/sketches/feature_sets.h"
#include "platform/nx/nx_uf.h"

namespace {

constexpr int GROUPS = 200;
constexpr int MEMBERS = 50;
constexpr int SLOTS = 100000;

struct Part_Model {
    tag_t part = NULL_TAG;
    std::vector<tag_t> members; // every group's, in order
    GCO_Block block{nullptr, 0, 0, -1};
};

// The part's groups of points, and the block: a point's slot every SLOTS / (GROUPS * MEMBERS)
// slots, the others of another type and no tag.
Part_Model& model()
{
    static Part_Model m;
    if (m.part != NULL_TAG) return m;
    nx_bench::quiet_log();
    nx_bench::start_part("feature_sets.prt");
    m.part = UF_PART_ask_display_part();
    for (int g = 0; g < GROUPS; ++g) {
        tag_t points[MEMBERS];
        for (int i = 0; i < MEMBERS; ++i) {
            const double at[3] = {double(g), double(i), 0};
            UF_CURVE_create_point(at, &points[i]);
            m.members.push_back(points[i]);
        }
        tag_t group = NULL_TAG;
        UF_GROUP_create_group(points, MEMBERS, &group);
    }
    const int step = SLOTS / static_cast<int>(m.members.size());
    std::size_t next = 0;
    for (int id = 0; id < SLOTS; ++id) {
        const bool member = id % step == step - 1 && next < m.members.size();
        const int slot = bench_support::put_slot(m.block, member ? GCO_POINT : GCO_STRING, nullptr);
        m.block.gco_data[slot].he_id = member ? static_cast<int>(m.members[next++]) : -1;
        m.block.gco_data[slot].tg_id = -1;
    }
    return m;
}

// The block back as it was before a read: the details gone, the members' usage 'n'.
void reset(GCO_Block* block)
{
    for (int id = SLOTS; id < block->num_ents; ++id) free_gco_entity(block->gco_data, id);
    block->num_ents = SLOTS;
    for (int id = 0; id < SLOTS; ++id) block->gco_data[id].header->usage = 'n';
}

void BM_GetFeatureSetInfo(benchmark::State& state)
{
    Part_Model& m = model();
    for (auto _ : state) {
        state.PauseTiming();
        reset(&m.block);
        state.ResumeTiming();
        get_feature_set_info(&m.block, m.part);
    }
    if (m.block.num_ents != SLOTS + GROUPS) state.SkipWithError("not every group read");
}

// The member lookups alone through one index by he_id, built once.
void BM_IndexedLookups(benchmark::State& state)
{
    Part_Model& m = model();
    for (auto _ : state) {
        std::vector<std::pair<int, int>> index;
        index.reserve(SLOTS);
        for (int id = 0; id < SLOTS; ++id) index.emplace_back(m.block.gco_data[id].he_id, id);
        std::sort(index.begin(), index.end());
        long found = 0;
        for (tag_t t : m.members) {
            auto it = std::lower_bound(index.begin(), index.end(),
                                       std::make_pair(static_cast<int>(t), -1));
            for (; it != index.end() && it->first == static_cast<int>(t); ++it)
                if (m.block.gco_data[it->second].header->entity_type == GCO_POINT) {
                    found += it->second;
                    break;
                }
        }
        benchmark::DoNotOptimize(found);
    }
}

// The member lookups alone, each a scan of the slots in use.
void BM_ScannedLookups(benchmark::State& state)
{
    Part_Model& m = model();
    for (auto _ : state) {
        long found = 0;
        for (tag_t t : m.members)
            for (int id = 0; id < SLOTS; ++id) {
                const GCO_Data& s = m.block.gco_data[id];
                if (s.he_id == static_cast<int>(t) && s.header->entity_type == GCO_POINT) {
                    found += id;
                    break;
                }
            }
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

BENCHMARK(BM_GetFeatureSetInfo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexedLookups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScannedLookups)->Unit(benchmark::kMillisecond);
