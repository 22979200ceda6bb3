// The writer's occurrence passes over an assembly of 5,000 components, each part occurrence keyed
// with its ditto's DITTO_ID: re-keying, colouring and the instance attribute copy, against the
// plain walk of the same occurrences reading each DITTO_ID. The passes search the ditto id list
// linearly for each occurrence (as they are specified), so their ratio over the walk grows with
// the list; the walk itself is linear.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "nx/write/assemblies/occurrence_passes.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_occurrence_data.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

namespace {

constexpr char BENCH_USAGE_NORMAL = 'n';

std::string scratch()
{
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/quillon_occ_bench_XXXXXX";
        dir = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    }
    return dir;
}

void quiet_log()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    progress_log.debug_on = 0;
    if (progress_log.progress_file == nullptr)
        progress_log.progress_file = std::fopen("/dev/null", "w");
}

void write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// child.prt (empty) and top.prt with the components, each keyed on its part occurrence with
// DITTO_ID -(i + 1) and given an instance attribute.
std::string assembly_text(int components)
{
    std::string body;
    for (int i = 1; i <= components; ++i) {
        const std::string id = std::to_string(i);
        body += "component id=" + id + " file=\"child.prt\" refset=\"\" instance=\"C" + id +
                "\" origin=0,0,0 matrix=1,0,0,0,1,0,0,0,1 layer=1 color=6 blank=0\n";
        body += "attribute of=@" + id + " title=\"NOTE\" type=5 index=-3 value=\"n" + id + "\"\n";
        body += "occurrence_attribute path=" + id + " title=\"DITTO_ID\" type=1 index=-3 value=-" +
                id + "\n";
    }
    return "QPRT version=1\npart file_id=\"top\" units=1 tolerance=0.01 modified=0 next_id=" +
           std::to_string(components + 1) + " objects=" + std::to_string(components) + "\n" + body;
}

struct Assembly {
    tag_t part = NULL_TAG;
    GCO_Block block{};
    std::vector<int> ids;
};

// The session with the assembly open, and a ditto slot with a COLOUR for each component (slot
// 0 the design entity).
void start(Assembly* a, int components)
{
    quiet_log();
    reset_nx_write_settings();
    read_nx_write_environment();
    Nx_Start_Options options;
    options.ignore_environment = true;
    nx_start(&options);
    write(scratch() + "/child.prt",
          "QPRT version=1\npart file_id=\"child\" units=1 tolerance=0.01 modified=0 next_id=1 "
          "objects=0\n");
    write(scratch() + "/top.prt", assembly_text(components));
    UF_PART_load_status_t status;
    UF_PART_open((scratch() + "/top.prt").c_str(), &a->part, &status);
    UF_PART_free_load_status(&status);
    expand_gco_block(&a->block, components + 1);
    for (int i = 0; i <= components; ++i) {
        GCO_Data& s = a->block.gco_data[a->block.num_ents++];
        s.header = create_entity_header(GCO_HEADER_FULL, i == 0 ? GCO_DESIGN : GCO_DITTO, 1,
                                        GCO_REALM_MODEL, 'y', 'y', BENCH_USAGE_NORMAL);
        s.he_id = i;
        s.tg_id = GCO_ID_NONE;
        if (i > 0) {
            add_colour_attribute(a->block.gco_data, i, NX_COLOUR_KIND_NX, 1 + i % NX_COLOR_MAX);
            a->ids.push_back(i);
        }
    }
}

void stop(Assembly* a)
{
    free_gco_block(&a->block);
    UF_PART_close_all();
    nx_stop();
    if (kernel_started()) kernel_stop();
}

void BM_ReKeyingPass(benchmark::State& state)
{
    Assembly a;
    const int n = static_cast<int>(state.range(0));
    start(&a, n);
    for (auto _ : state)
        benchmark::DoNotOptimize(reset_assembly_occ_tg_ids(a.part, &a.block, n, a.ids.data()));
    if (a.block.gco_data[n].tg_id == GCO_ID_NONE) state.SkipWithError("nothing re-keyed");
    state.SetItemsProcessed(state.iterations() * n);
    stop(&a);
}

void BM_ColouringPass(benchmark::State& state)
{
    Assembly a;
    const int n = static_cast<int>(state.range(0));
    start(&a, n);
    for (auto _ : state)
        benchmark::DoNotOptimize(cycle_and_colour_assembly_occs(a.block.gco_data, a.ids.data(), n));
    state.SetItemsProcessed(state.iterations() * n);
    stop(&a);
}

void BM_InstanceAttributeCopy(benchmark::State& state)
{
    Assembly a;
    const int n = static_cast<int>(state.range(0));
    start(&a, n);
    for (auto _ : state)
        benchmark::DoNotOptimize(copy_instance_attrs_ug(a.block.gco_data, n + 1, a.part));
    state.SetItemsProcessed(state.iterations() * n);
    stop(&a);
}

// The same occurrences walked by the function interface, each DITTO_ID read, nothing matched.
void BM_PlainWalkReadingDittoIds(benchmark::State& state)
{
    Assembly a;
    const int n = static_cast<int>(state.range(0));
    start(&a, n);
    long long sum = 0;
    for (auto _ : state) {
        sum = 0;
        tag_t* children = nullptr;
        const int count =
            UF_ASSEM_ask_part_occ_children(UF_ASSEM_ask_root_part_occ(a.part), &children);
        for (int i = 0; i < count; ++i) sum += ask_occ_ditto_id(children[i]);
        UF_free(children);
        benchmark::DoNotOptimize(sum);
    }
    if (sum != static_cast<long long>(n) * (n + 1) / 2) state.SkipWithError("ids not all read");
    state.SetItemsProcessed(state.iterations() * n);
    stop(&a);
}

} // namespace

BENCHMARK(BM_ReKeyingPass)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColouringPass)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstanceAttributeCopy)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalkReadingDittoIds)->Arg(5000)->Unit(benchmark::kMillisecond);
