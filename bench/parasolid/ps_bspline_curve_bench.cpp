// A cubic pcurve of 10,000 poles with 3,000 straight triple joints made a kernel curve by the
// bridge (the joints smoothed away, each removal moving the later knots), against CRBSPC of the
// same curve already without its joints (7,000 poles), in one run. The ratio is the cost of the
// bridge's preparation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "parasolid/bridge/geometry/ps_bspline_curve.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"

namespace {

constexpr int poles = 10000, joints = 3000;

// Knots 0 x4, the joints 1 .. 3000 three times each, single knots 3001 .. 3996, 3997 x4. Joint j
// has its joint pole P[3j] half way between P[3j - 1] and P[3j + 1]; the other poles wave.
GCO_Pcurve* jointed_cubic()
{
    std::vector<double> full = {0, 0, 0, 0};
    for (int j = 1; j <= joints; ++j) full.insert(full.end(), {1.0 * j, 1.0 * j, 1.0 * j});
    const int singles = poles + 4 - 8 - 3 * joints;
    for (int s = 1; s <= singles; ++s) full.push_back(joints + s);
    const double end = joints + singles + 1;
    full.insert(full.end(), {end, end, end, end});
    std::vector<double> points;
    for (int i = 0; i < poles; ++i)
        points.insert(points.end(), {10.0 * i, 50 * std::sin(0.3 * i), 0, 1});
    for (int j = 1; j <= joints; ++j)
        for (int c = 0; c < 3; ++c)
            points[4 * (3 * j) + c] =
                0.5 * (points[4 * (3 * j - 1) + c] + points[4 * (3 * j + 1) + c]);
    const double origin[3] = {0, 0, 0}, extents[2] = {0, end};
    return create_pcurve(GCO_PCURVE_NURBS, 3, poles, points.data(), full.data() + 1, origin, 0,
                         extents, 0, 0, 0, 0, 0);
}

void start_kernel()
{
    Kernel_Start_Options options;
    options.ignore_environment = true;
    kernel_start(&options);
}

void delete_entity(int tag)
{
    int ifail = 0;
    DELENT(&tag, &ifail);
}

void BM_JointedCubicThroughTheBridge(benchmark::State& state)
{
    GCO_Pcurve* pc = jointed_cubic();
    start_kernel();
    for (auto _ : state) {
        int curve = 0;
        if (create_ps_bspline_curve(pc, 1, &curve) != 0) state.SkipWithError("refused");
        delete_entity(curve);
    }
    kernel_stop();
    free_pcurve(&pc);
}
BENCHMARK(BM_JointedCubicThroughTheBridge)->Unit(benchmark::kMillisecond);

void BM_SameCurveWithoutJointsStraightToTheKernel(benchmark::State& state)
{
    GCO_Pcurve* pc = jointed_cubic();
    Ps_Bspline_Data d;
    ps_bspline_data(pc, 1, &d);
    smooth_straight_joints(&d);
    start_kernel();
    const int nprops = 0, props[1] = {0};
    for (auto _ : state) {
        int curve = 0, ifail = 0;
        CRBSPC(&d.dimension, &d.order, &d.count, d.points.data(), d.knots.data(), &nprops, props,
               &curve, &ifail);
        if (ifail != 0) state.SkipWithError("refused");
        delete_entity(curve);
    }
    state.counters["poles"] = d.count;
    kernel_stop();
    free_pcurve(&pc);
}
BENCHMARK(BM_SameCurveWithoutJointsStraightToTheKernel)->Unit(benchmark::kMillisecond);

// The smoothing alone: one walk over the arrays.
void BM_SmoothingTheJointsAlone(benchmark::State& state)
{
    GCO_Pcurve* pc = jointed_cubic();
    Ps_Bspline_Data d;
    for (auto _ : state) {
        ps_bspline_data(pc, 1, &d);
        smooth_straight_joints(&d);
        benchmark::DoNotOptimize(d.knots.data());
    }
    state.counters["removed"] = poles - d.count;
    free_pcurve(&pc);
}
BENCHMARK(BM_SmoothingTheJointsAlone)->Unit(benchmark::kMillisecond);

} // namespace
