// Open solids into bodies, face by face: the whole driver on a 1,000-face quad grid (10 mm squares
// sharing their sides) against the least it must do, its faces' create_open_solid_faces and one
// sew_ps_bodies called directly, in one run; and the face separation against copy_brep_block of
// the same solid. Read the pairs as ratios (driver / direct, separation / copy).
#include <benchmark/benchmark.h>

#include <vector>

#include "gco/copy/block_copy.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/bridge/topology/ps_sewing.h"
#include "parasolid/open_solids/open_solid_bodies.h"
#include "parasolid/open_solids/open_solid_faces.h"
#include "parasolid/prep/structure/face_separation.h"
#include "platform/kernel/kernel_session.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"

namespace {

// 25 columns by 40 rows give the 1,000 faces. The same two constants size the plane, the tiling
// and the driver's tag array, so changing them here resizes all three together.
constexpr int GRID_U = 25, GRID_V = 40; // 1,000 faces

// One kernel session with every setting the driver reads put back to its reset state. Declared
// after the model in each iteration, it is destroyed before the model is.
struct Session {
    Session()
    {
        Kernel_Start_Options options;
        options.ignore_environment = true;
        kernel_start(&options);
        reset_bridge_settings();
        reset_open_solid_settings();
        reset_sewing_environment();
        reset_open_solid_face_environment();
        reset_ps_attribute_types();
        // The attribute types are defined anew for each session, after kernel_start and after the
        // reset that drops what an earlier session left.
        define_ps_attribute_types();
        reset_progress_log_switches();
        // This follows the reset of the switches, which would otherwise overwrite it; progress
        // output would then be part of the measured time.
        progress_log.screen_on = 0;
        units_factor = 1.0;
    }
    // The module state is cleared while the kernel is still running; kernel_stop comes last.
    ~Session()
    {
        reset_sewing_environment();
        reset_open_solid_face_environment();
        reset_ps_attribute_types();
        kernel_stop();
    }
};

bool quad_grid(brep_fixtures::Brep_Model* model)
{
    // The plane's bounds are 0 to 250 by 0 to 400 mm, so 25 x 40 tiles come out as squares of 10
    // mm.
    const auto whole = brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                                 {0, 0, 10.0 * GRID_U, 10.0 * GRID_V}, 0);
    return brep_fixtures::build_one_shell_brep(brep_fixtures::tiles(whole, GRID_U, GRID_V, 0),
                                               model) == 0;
}

void BM_OpenSolidToBodiesQuadGrid(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        brep_fixtures::Brep_Model model;
        if (!quad_grid(&model)) {
            state.SkipWithError("no grid");
            return;
        }
        Session session;
        // Eight slots more than faces. The size goes in with the pointer, while ntags starts at 0
        // and comes back as the count of bodies.
        std::vector<int> tags(GRID_U * GRID_V + 8);
        int ntags = 0, ok = 0, failed = 0;
        state.ResumeTiming();
        open_solid_to_ps_bodies(&model.block, 0, tags.data(), &ntags, static_cast<int>(tags.size()),
                                &ok, &failed);
        state.PauseTiming();
        state.counters["bodies"] = ntags;
        state.counters["faces_made"] = ok;
        // The benchmark library expects the clock to be running when an iteration ends, so it is
        // resumed even though only the counters were left to fill.
        state.ResumeTiming();
    }
}

void BM_FacesThenOneSewQuadGrid(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        brep_fixtures::Brep_Model model;
        if (!quad_grid(&model)) {
            state.SkipWithError("no grid");
            return;
        }
        Session session;
        std::vector<int> tags;
        state.ResumeTiming();
        for (int face : model.face_ids) {
            // Reset for each face, so a tag from the previous face cannot be taken for this one's.
            // Only faces that return 0 put a body into the sewing.
            int body = -1, ifail = 0, face_state = 0;
            if (create_open_solid_faces(&model.block, face, &body, &ifail, &face_state) == 0)
                tags.push_back(body);
        }
        // ntags goes in as the number of sheets and is read after the call as the number of bodies
        // left.
        int ntags = static_cast<int>(tags.size()), mode = 0, failed = 0;
        sew_ps_bodies(1, &failed, tags.data(), &ntags, static_cast<int>(tags.size()), &mode);
        state.PauseTiming();
        state.counters["bodies"] = ntags;
        state.ResumeTiming();
    }
}

void BM_SeparateFacesQuadGrid(benchmark::State& state)
{
    brep_fixtures::Brep_Model model;
    if (!quad_grid(&model)) {
        state.SkipWithError("no grid");
        return;
    }
    // There is no Session here to turn the screen log off, so it is done directly.
    progress_log.screen_on = 0;
    for (auto _ : state) {
        GCO_Block out{};
        separate_brep_faces(&model.block, 0, &out);
        benchmark::DoNotOptimize(out.num_ents);
        // Releasing the result is timed, as it is in the copy benchmark, so the ratio compares
        // making and freeing on both sides.
        free_separated_faces(&out);
    }
}

void BM_CopyBrepBlockQuadGrid(benchmark::State& state)
{
    brep_fixtures::Brep_Model model;
    if (!quad_grid(&model)) {
        state.SkipWithError("no grid");
        return;
    }
    for (auto _ : state) {
        GCO_Block out{};
        copy_brep_block(&model.block, 0, &out);
        benchmark::DoNotOptimize(out.num_ents);
        free_gco_block(&out);
    }
}

// The count is fixed at one because each iteration builds its own grid and session and handles a
// thousand faces; the two block benchmarks below leave the count to the library.
BENCHMARK(BM_OpenSolidToBodiesQuadGrid)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_FacesThenOneSewQuadGrid)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_SeparateFacesQuadGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyBrepBlockQuadGrid)->Unit(benchmark::kMillisecond);

} // namespace
