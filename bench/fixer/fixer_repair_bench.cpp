// fix_solid on perturbed closed solids of about 500 and 5,000 faces against
// the same solids unperturbed, in the same run: the time and the psurface
// projections each needs (the vertex and edge passes' work shows in the
// ratio), and the perturbed run with the fixer's trace switch on.
//
// The solids are bench/support/sphere_solid.h with 9 x 9 (486 faces) and
// 29 x 29 (5,046 faces) cells per cube side. The perturbation moves every
// seventh vertex out along its radius by 5 gap tolerances, so that its
// vertex passes and the edge refits of its edges have work to do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench/support/sphere_solid.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/driver/fix_solid.h"
#include "geometry/surfaces/projection/psurface_inversion.h"
#include "runtime/messages.h"

namespace {

constexpr double kGapTol = 1e-4;
constexpr double kTol = 1e-3;

template <int Cells>
void perturb(Sphere_Cells<Cells>* s)
{
    int k = 0;
    for (const auto& [key, id] : s->vertices) {
        if (k++ % 7) continue;
        GCO_Vertex* v = s->template rec<GCO_Vertex>(id);
        const double r = std::sqrt(v->org.x * v->org.x + v->org.y * v->org.y + v->org.z * v->org.z);
        const double f = 1.0 + 5 * kGapTol / r;
        v->org = Vec3{v->org.x * f, v->org.y * f, v->org.z * f};
    }
}

// Traces go to a scratch file when the switch is on; nowhere otherwise.
struct Trace_Sink {
    FILE* file = nullptr;
    explicit Trace_Sink(bool on)
    {
        reset_progress_log_switches();
        progress_log.progress_file = nullptr;
        unsetenv("DEBUG_FIX_SOLID");
        unsetenv("KW_DEBUG_FIX_SOLID");
        if (!on) return;
        file = std::tmpfile();
        progress_log.progress_file = file;
        progress_log.debug_on = 1;
        progress_log.info_on = 1;
        setenv("DEBUG_FIX_SOLID", "", 1);
    }
    ~Trace_Sink()
    {
        unsetenv("DEBUG_FIX_SOLID");
        progress_log.progress_file = nullptr;
        reset_progress_log_switches();
        fix_solid_debug = 0;
        if (file) std::fclose(file);
    }
};

// arg 0: unperturbed, 1: perturbed, 2: perturbed with the traces on.
template <int Cells>
void BM_FixSolidSphere(benchmark::State& state)
{
    const bool perturbed = state.range(0) > 0;
    Trace_Sink sink(state.range(0) == 2);
    long projections = 0, result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* s = new Sphere_Cells<Cells>();
        if (perturbed) perturb(s);
        const long before = psurface_projection_counts().projections;
        state.ResumeTiming();
        result += fix_solid(&s->block, 0, 0, kTol, kGapTol) != 0;
        state.PauseTiming();
        projections += psurface_projection_counts().projections - before;
        delete s;
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["faces"] = 6 * Cells * Cells;
    state.counters["projections"] = projections / runs;
    state.counters["failed"] = result / runs; // fix_solid's non-zero results
}

} // namespace

BENCHMARK_TEMPLATE(BM_FixSolidSphere, 9)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_TEMPLATE(BM_FixSolidSphere, 29)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
