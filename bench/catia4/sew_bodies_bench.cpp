// The split of a brep into face bodies and their sewing for CATIA V4 output, run as the solid
// writers run it: the solid copied into a scratch block, split, sewn, the block freed. Beside it,
// in the same run, copy_brep_block of the same solid alone. Two solids: a cube (where the sewing's
// fixed 100 x 100 x 100 matching grid dominates) and a sheet of 5,000 plane tiles.
#include <benchmark/benchmark.h>

#include <vector>

#include "catia4/write/conversion/sewing/face_body_split.h"
#include "catia4/write/conversion/sewing/sew_bodies.h"
#include "gco/copy/block_copy.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"
#include "tests/support/breps/closed_breps.h"

namespace {

using brep_fixtures::Brep_Model;

void quiet()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    progress_log.progress_file = nullptr;
}

int no_short_edges(GCO_Block*, int, double)
{
    return 0;
}

const Brep_Model& solid(int which)
{
    static Brep_Model cube, sheet;
    static bool made = false;
    if (!made) {
        closed_breps::build_cube(10.0, &cube);
        const auto tiles =
            brep_fixtures::tiles(brep_fixtures::plane_face(Vec3{0, 0, 0}, Vec3{1, 0, 0},
                                                           Vec3{0, 1, 0}, UvBox{0, 0, 500, 1000}),
                                 50, 100, 0);
        brep_fixtures::build_one_shell_brep(tiles, &sheet);
        made = true;
    }
    return which == 0 ? cube : sheet;
}

void BM_SplitAndSew(benchmark::State& state)
{
    quiet();
    const Brep_Model& m = solid(static_cast<int>(state.range(0)));
    Sew_Feature_Steps steps;
    steps.delete_short_edges = no_short_edges;
    int bodies_made = 0;
    for (auto _ : state) {
        GCO_Block scratch{};
        copy_brep_block(&m.block, m.solid_id, &scratch);
        const GCO_Brep* b = static_cast<const GCO_Brep*>(scratch.gco_data[0].entity);
        std::vector<int> faces(b->faceid, b->faceid + brep_face_count(b));
        if (try_split_brep_into_face_bodies(&scratch, 0) != 0) state.SkipWithError("split");
        std::vector<int> list;
        for (int f : faces)
            list.push_back(static_cast<const GCO_Face*>(scratch.gco_data[f].entity)->solid);
        int count = static_cast<int>(list.size());
        if (sew_bodies_catia(&scratch, list.data(), &count, 0.001, steps) != 0)
            state.SkipWithError("sew");
        bodies_made = count;
        free_gco_block(&scratch);
    }
    state.counters["bodies"] = bodies_made;
}
BENCHMARK(BM_SplitAndSew)->Arg(0)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitAndSew)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CopyBrepBlock(benchmark::State& state)
{
    quiet();
    const Brep_Model& m = solid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GCO_Block scratch{};
        copy_brep_block(&m.block, m.solid_id, &scratch);
        free_gco_block(&scratch);
    }
}
BENCHMARK(BM_CopyBrepBlock)->Arg(0)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyBrepBlock)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
