// The NX reader's bodies. read_facet_model_ug of a stand-alone model of 100,000 triangles (a
// strip of 50,000 quads cut in two, a normal per corner) against the facet queries it makes of
// the same model alone (the facet cycle, each facet's vertices and normals): the ratio is what
// building the facetted solid adds. And RD_ps_solid_UG over 500 blocks of a part against
// read_ps_bodies of the same kernel bodies: the ratio is what the NX mapping of faces, edges,
// colours and the transform adds to the read-back. Times are per call; the counters give per
// triangle and per body figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "addin/options/addin_settings.h"
#include "bench/support/nx_bench_part.h"
#include "catia4/read/driver_settings.h"
#include "gco/store/gco_block.h"
#include "nx/read/bodies/facetted_bodies.h"
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "parasolid/readback/read_ps_bodies.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_facets.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

using nx_bench::stop_session;

// Keep this even: strip_model adds two triangles for each of TRIANGLES / 2 quads, while the item
// counts use TRIANGLES itself, so 5 would build 4 triangles and report 5.
constexpr int TRIANGLES = 100000;
constexpr int BODIES = 500;
// A block has 8 vertices, 12 edges, 6 faces, 12 curves and 6 surfaces, 44 in all, so 64 leaves 20
// to spare per body and BODIES of them take 32,000 slots.
constexpr int SLOTS_PER_BODY = 64; // a block's vertices, edges, faces, curves and surfaces
constexpr double CUBE_SIDE = 0.01;

std::string scratch()
{
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/quillon_bodies_read_bench_XXXXXX";
        dir = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    }
    return dir;
}

void start_part()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    if (progress_log.progress_file == nullptr)
        progress_log.progress_file = std::fopen("/dev/null", "w");
    reset_addin_options();
    catia4_driver_settings = Catia4_Driver_Settings{};
    units_factor = 1.0;
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    Nx_Start_Options options;
    options.ignore_environment = true;
    nx_start(&options);
    const std::string path = scratch() + "/bodies.prt";
    // The scratch folder outlives a call, and a part is not made over a file that exists, so the
    // file of an earlier call has to go first.
    std::remove(path.c_str());
    tag_t part = NULL_TAG;
    UF_PART_new(path.c_str(), UF_PART_METRIC, &part);
    // Set after nx_reader_state is reset above, which would otherwise wipe the path.
    nx_reader_state.top_part_path = path;
}

// Quad i covers x from i to i + 1 and y from 0 to 1, cut from (i, 0) to (i + 1, 1). Both triangles
// run counter-clockwise seen from +z, in agreement with the normal (0, 0, 1) at their corners;
// another corner order could turn a facet against its normals.
tag_t strip_model()
{
    tag_t model = NULL_TAG;
    UF_FACET_create_model(UF_PART_ask_display_part(), &model);
    const double up[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    for (int i = 0; i < TRIANGLES / 2; ++i) {
        const double x = i, x1 = i + 1.0;
        const double lower[3][3] = {{x, 0, 0}, {x1, 0, 0}, {x1, 1, 0}};
        const double upper[3][3] = {{x, 0, 0}, {x1, 1, 0}, {x, 1, 0}};
        int facet = -1;
        UF_FACET_add_facet_to_model(model, 3, lower, up, nullptr, &facet);
        UF_FACET_add_facet_to_model(model, 3, upper, up, nullptr, &facet);
    }
    UF_FACET_model_edits_done(model);
    return model;
}

void BM_ReadFacetModel(benchmark::State& state)
{
    start_part();
    const tag_t model = strip_model();
    int result = 0;
    for (auto _ : state) {
        // Making and expanding the block falls inside the timed part; freeing it does not.
        GCO_Block block{};
        expand_gco_block(&block, 2);
        const int counter = 1;
        result = read_facet_model_ug(model, 1, block.gco_data, block.max_ents, &counter);
        state.PauseTiming();
        // The reader gets the slot array and its size, not the block, so it cannot raise num_ents;
        // the count is set by hand to cover slots 0 and 1 before the block is freed.
        block.num_ents = 2;
        free_gco_block(&block);
        state.ResumeTiming();
    }
    if (result != 0) state.SkipWithError("the model was not read");
    state.SetItemsProcessed(state.iterations() * TRIANGLES);
    stop_session();
}

void BM_FacetQueriesAlone(benchmark::State& state)
{
    start_part();
    const tag_t model = strip_model();
    // Room for three corners, enough because strip_model adds facets of 3 vertices; larger facets
    // would need larger arrays.
    double vertices[3][3], normals[3][3], sum = 0;
    for (auto _ : state) {
        // The cycle's end value is also its start value: passing it in asks for the first facet,
        // and getting it back ends the loop.
        int facet = NX_FACET_CYCLE_END, n = 0;
        UF_FACET_ask_n_facets_in_model(model, &n);
        while (UF_FACET_cycle_facets(model, &facet) == 0 && facet != NX_FACET_CYCLE_END) {
            int count = 0;
            UF_FACET_ask_num_verts_in_facet(model, facet, &count);
            UF_FACET_ask_vertices_of_facet(model, facet, &count, vertices);
            UF_FACET_ask_normals_of_facet(model, facet, &count, normals);
            sum += vertices[0][0] + normals[0][2];
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * TRIANGLES);
    stop_session();
}

// The blocks as NX bodies and their kernel bodies.
void make_bodies(std::vector<tag_t>* bodies, std::vector<int>* kernel_bodies)
{
    const double xa[3] = {1, 0, 0}, ya[3] = {0, 1, 0},
                 lengths[3] = {CUBE_SIDE, CUBE_SIDE, CUBE_SIDE};
    for (int i = 0; i < BODIES; ++i) {
        // Corners are two sides apart, so neighbours do not touch: block 0 ends at 0.01 and block
        // 1 starts at 0.02.
        const double corner[3] = {i * 2 * CUBE_SIDE, 0, 0};
        int kernel_body = 0;
        kernel_make_block(corner, xa, ya, lengths, &kernel_body);
        tag_t body = NULL_TAG;
        UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel_body), &body);
        // Both lists grow in step, so one index names the same block in each: BM_RdPsSolid reads
        // through the NX tags, BM_ReadPsBodiesAlone through the kernel tags.
        bodies->push_back(body);
        kernel_bodies->push_back(kernel_body);
    }
}

void BM_RdPsSolid(benchmark::State& state)
{
    start_part();
    std::vector<tag_t> bodies;
    std::vector<int> kernel_bodies;
    make_bodies(&bodies, &kernel_bodies);
    int failures = 0;
    for (auto _ : state) {
        GCO_Block block{};
        expand_gco_block(&block, BODIES * SLOTS_PER_BODY);
        // Both are declared outside the body loop and passed by address, so their values carry
        // from one body to the next within an iteration. Counting starts at slot 1, as in
        // BM_ReadPsBodiesAlone, to keep the two runs alike.
        int counter = 1, merge = 0;
        for (const tag_t body : bodies)
            failures +=
                RD_ps_solid_UG(body, 1, block.gco_data, block.max_ents, &counter, &merge, 0) != 0;
        state.PauseTiming();
        block.num_ents = counter;
        free_gco_block(&block);
        state.ResumeTiming();
    }
    if (failures != 0) state.SkipWithError("a body was not read");
    state.SetItemsProcessed(state.iterations() * BODIES);
    stop_session();
}

void BM_ReadPsBodiesAlone(benchmark::State& state)
{
    start_part();
    std::vector<tag_t> bodies;
    std::vector<int> kernel_bodies;
    make_bodies(&bodies, &kernel_bodies);
    int failures = 0;
    for (auto _ : state) {
        GCO_Block block{};
        expand_gco_block(&block, BODIES * SLOTS_PER_BODY);
        // read_ps_bodies takes the block and the address of its count, so num_ents is itself the
        // running counter and needs no copying before the block is freed, unlike in BM_RdPsSolid.
        block.num_ents = 1;
        int merge = 0;
        for (const int body : kernel_bodies)
            failures += read_ps_bodies(body, &block, &block.num_ents, &merge) != 0;
        state.PauseTiming();
        free_gco_block(&block);
        state.ResumeTiming();
    }
    if (failures != 0) state.SkipWithError("a body was not read");
    state.SetItemsProcessed(state.iterations() * BODIES);
    stop_session();
}

} // namespace

BENCHMARK(BM_ReadFacetModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FacetQueriesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RdPsSolid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPsBodiesAlone)->Unit(benchmark::kMillisecond);
