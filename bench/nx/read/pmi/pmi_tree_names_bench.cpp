// PMI tree names: read_pmi_tree_names over n PMIs, each shown by one drafting aid (a class no row
// of the table names but the last, so every row is tried), each read into one dimension2 among
// 10 x n slots, against its baseline: the stand-in's PMI walk alone (the same collection, number
// and display instance calls). The ratio is what naming adds per instance: the class tests, the
// name, the search for the instance's slots and its TAG. Two sizes show it grows linearly.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/nx_bench_part.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/pmi/walks/pmi_tree_names.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_labels.h"

namespace {

namespace NXA = NXOpen::Annotations;

constexpr int SLOTS_PER_INSTANCE = 10;

// n drafting aids of a fresh session, each the one display instance of a PMI of its own.
std::vector<tag_t> make_instances(const char* name, int n)
{
    nx_bench::start_part(name);
    NXA::PmiCollection* pmis = NXOpen::Session::GetSession()->Parts()->Work()->PmiManager()->Pmis();
    std::vector<tag_t> aids;
    for (int i = 0; i < n; ++i) {
        tag_t aid = NULL_TAG;
        if (nx_create_pmi_object(UF_drafting_entity_type, UF_draft_label_subtype, &aid) != 0) break;
        auto* a = dynamic_cast<NXA::Annotation*>(NXOpen::NXObjectManager::Get(aid));
        if (a == nullptr || pmis->CreatePmi(NX_PMI_KIND_OTHER, {a}, {}, "") == nullptr) break;
        aids.push_back(aid);
    }
    return aids;
}

// 10 slots per instance: its dimension2 first, then nine of another entity type.
struct Bench_Slots {
    GCO_Header dimension2{}, other{};
    std::vector<GCO_Data> slots;

    explicit Bench_Slots(const std::vector<tag_t>& aids)
    {
        dimension2.entity_type = GCO_DIMENSION2;
        other.entity_type = GCO_DIMENSION2 - 1;
        for (tag_t aid : aids)
            for (int k = 0; k < SLOTS_PER_INSTANCE; ++k)
                slots.push_back({k == 0 ? static_cast<int32_t>(aid) : -1, -1,
                                 k == 0 ? &dimension2 : &other, nullptr, nullptr, nullptr});
    }
    ~Bench_Slots() { clear_names(); }
    int named() const
    {
        int n = 0;
        for (const GCO_Data& s : slots) n += s.attributes != nullptr ? 1 : 0;
        return n;
    }
    void clear_names()
    {
        for (GCO_Data& s : slots)
            if (s.attributes != nullptr) free_attributes(&s.attributes);
    }
};

void BM_ReadPmiTreeNames(benchmark::State& state)
{
    nx_bench::quiet_log();
    const int n = static_cast<int>(state.range(0));
    const std::vector<tag_t> aids = make_instances("pmi_tree_names_bench.prt", n);
    if (static_cast<int>(aids.size()) != n) state.SkipWithError("the PMIs could not be made");
    Bench_Slots b(aids);
    int named = 0;
    for (auto _ : state) {
        read_pmi_tree_names(b.slots.data(), static_cast<int>(b.slots.size()), nullptr, 0);
        state.PauseTiming();
        named = b.named();
        b.clear_names(); // the next pass names afresh, not after the old name
        state.ResumeTiming();
    }
    if (named != n) state.SkipWithError("not every instance was named");
    state.counters["instances"] = n;
    state.counters["slots"] = static_cast<double>(b.slots.size());
    state.SetComplexityN(n);
    nx_bench::stop_session();
}
BENCHMARK(BM_ReadPmiTreeNames)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

// The baseline: the same PMI walk through the class interface, naming nothing.
void BM_WalkPmisAlone(benchmark::State& state)
{
    nx_bench::quiet_log();
    const int n = static_cast<int>(state.range(0));
    const std::vector<tag_t> aids = make_instances("pmi_tree_names_baseline_bench.prt", n);
    if (static_cast<int>(aids.size()) != n) state.SkipWithError("the PMIs could not be made");
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    long seen = 0;
    for (auto _ : state) {
        seen = 0;
        for (NXA::Pmi* pmi : *part->PmiManager()->Pmis()) {
            seen += pmi->Number() > 0 ? 1 : 0;
            for (NXA::Annotation* a : pmi->GetDisplayInstances())
                benchmark::DoNotOptimize(a->Tag());
        }
    }
    if (seen != n) state.SkipWithError("the walk did not see every PMI");
    state.counters["instances"] = n;
    state.SetComplexityN(n);
    nx_bench::stop_session();
}
BENCHMARK(BM_WalkPmisAlone)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
