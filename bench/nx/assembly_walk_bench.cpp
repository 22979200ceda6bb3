// The full assembly walk (process_assembly_tag) over an assembly of 1,000 components of 100 parts,
// each part holding one line in each of its two reference sets and used under both, against the
// stand-in's occurrence and component-data queries alone over the same components. The walk
// reads each part once per reference set and places every component, so its ratio over the
// queries shows what the part structure list and the reading cost on top of NX's answers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "addin/options/addin_settings.h"
#include "gco/store/gco_block.h"
#include "nx/read/assemblies/assembly_walk.h"
#include "nx/read/driver/display_setup.h"
#include "nx/read/driver/entity_count.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_components.h"
#include "platform/nx/nx_uf_occurrence_data.h"
#include "platform/nx/nx_uf_refsets.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

namespace {

constexpr int PARTS = 100;
constexpr int COMPONENTS = 1000;
constexpr int BENCH_BLOCK_SLOTS = 64;

// The folder of one run's parts; the benchmark library calls each benchmark more than once, and
// each call makes its parts anew (a part file is not made over one that exists).
std::string scratch_dir;

std::string scratch()
{
    std::string& dir = scratch_dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/quillon_walk_bench_XXXXXX";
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

std::string part_path(int k)
{
    return scratch() + "/p" + std::to_string(k) + ".prt";
}

// A part of two lines, the first in set A, the second in set B; false when any step fails.
bool make_part(int k)
{
    tag_t part = NULL_TAG, lines[2] = {NULL_TAG, NULL_TAG};
    int failed = UF_PART_new(part_path(k).c_str(), UF_PART_METRIC, &part);
    for (int i = 0; i < 2; ++i) {
        UF_CURVE_line_t line;
        line.start_point[1] = line.end_point[1] = i;
        line.end_point[0] = 10;
        failed |= UF_CURVE_create_line(&line, &lines[i]);
    }
    const double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t set = NULL_TAG;
    failed |= UF_ASSEM_create_ref_set("A", origin, matrix, &lines[0], 1, &set);
    failed |= UF_ASSEM_create_ref_set("B", origin, matrix, &lines[1], 1, &set);
    failed |= UF_PART_save();
    return failed == 0;
}

struct Assembly {
    tag_t part = NULL_TAG;
    std::string path;
};

// The parts and the assembly made and saved; false when any step fails.
bool start(Assembly* a)
{
    quiet_log();
    reset_addin_options();
    Nx_Start_Options options;
    options.ignore_environment = true;
    if (nx_start(&options) != 0) return false;
    for (int k = 0; k < PARTS; ++k)
        if (!make_part(k)) return false;
    a->path = scratch() + "/top.prt";
    if (UF_PART_new(a->path.c_str(), UF_PART_METRIC, &a->part) != 0) return false;
    const double matrix[6] = {1, 0, 0, 0, 1, 0};
    for (int i = 0; i < COMPONENTS; ++i) {
        const double origin[3] = {static_cast<double>(i), 0, 0};
        tag_t instance = NULL_TAG;
        if (UF_ASSEM_add_part_to_assembly(a->part, part_path(i % PARTS).c_str(),
                                          (i / PARTS) % 2 == 0 ? "A" : "B", nullptr, origin,
                                          matrix, 0, &instance, nullptr) != 0)
            return false;
    }
    if (UF_PART_save() != 0) return false;
    read_nx_reader_environment();
    assembly_walk_services.count_entities = count_ents_ug;
    assembly_walk_services.apply_layer_mask = set_part_layer_mask_ug;
    return true;
}

void stop()
{
    UF_PART_close_all();
    nx_stop();
    if (kernel_started()) kernel_stop();
    if (!scratch_dir.empty() && scratch_dir != "/tmp") std::filesystem::remove_all(scratch_dir);
    scratch_dir.clear();
}

void BM_AssemblyWalk(benchmark::State& state)
{
    Assembly a;
    if (!start(&a)) {
        state.SkipWithError("the assembly could not be made");
        stop();
        return;
    }
    int dittos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset_nx_reader_state();
        nx_reader_state.top_part_path = a.path;
        GCO_Block block{};
        expand_gco_block(&block, BENCH_BLOCK_SLOTS);
        state.ResumeTiming();
        benchmark::DoNotOptimize(process_assembly_tag(
            a.path.c_str(), UF_ASSEM_ask_root_part_occ(a.part), a.part, &block, "None"));
        state.PauseTiming();
        dittos = block.num_ents;
        free_gco_block(&block);
        state.ResumeTiming();
    }
    if (dittos < COMPONENTS) state.SkipWithError("components not all placed");
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
    stop();
}

// Each component's part occurrence, instance, component data and transform asked, nothing made.
void BM_OccurrenceQueriesAlone(benchmark::State& state)
{
    Assembly a;
    if (!start(&a)) {
        state.SkipWithError("the assembly could not be made");
        stop();
        return;
    }
    double sum = 0;
    int asked = 0;
    for (auto _ : state) {
        sum = 0;
        tag_t* children = nullptr;
        const int count =
            UF_ASSEM_ask_part_occ_children(UF_ASSEM_ask_root_part_occ(a.part), &children);
        for (int i = 0; i < count; ++i) {
            char part[MAX_FSPEC_BUFSIZE], refset[NX_REFSET_NAME_BUFSIZE],
                instance[UF_OBJ_NAME_BUFSIZE];
            double origin[3], matrix[9], transform[4][4];
            UF_ASSEM_ask_component_data(children[i], part, refset, instance, origin, matrix,
                                        transform);
            const tag_t inst = UF_ASSEM_ask_inst_of_part_occ(children[i]);
            UF_ASSEM_ask_component_data(inst, part, refset, instance, origin, matrix, transform);
            sum += origin[0];
        }
        UF_free(children);
        benchmark::DoNotOptimize(sum);
        asked = count;
    }
    if (asked != COMPONENTS) state.SkipWithError("components not all found");
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
    stop();
}

} // namespace

BENCHMARK(BM_AssemblyWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OccurrenceQueriesAlone)->Unit(benchmark::kMillisecond);
