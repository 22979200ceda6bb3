// Face surfaces prepared for CATIA V4 output.
//
// RefitBicubic: refit_psurface_plain of a bicubic psurface of 50 x 50 spans with single
// interior knots (53 x 53 poles) into unit Bezier patches (151 x 151 poles).
// InsertKnotsOnly: the same surface brought to Bezier form by the landed knot insertion alone
// (insert_psurface_knot_u / _v, two copies of every interior knot), the floor of the refit.
// RebuildFillet: convert_fillet_psurface of a rational fillet of 20 linear spans along its spine
// (radius growing from 2 to 3) by quadratic quarter arcs, tolerance 1e-3, multiplier 1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "catia4/write/conversion/face_prep/fillet_surfaces.h"
#include "catia4/write/conversion/face_prep/psurface_refit.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/surface_records.h"
#include "geometry/splines/knot_insert.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int SPANS = 50;
constexpr int DEGREE = 3;
// With clamped ends and single interior knots, a spline has spans + degree poles: 50 + 3 = 53 each
// way.
constexpr int POLES = SPANS + DEGREE;
constexpr int FILLET_SPANS = 20;

// Clamped knots for n poles of degree p, with each end value held p times, not p + 1, so n + p - 1
// in all. For n = 53 and p = 3: three 0s, 1 to 49 once each, three 50s, 55 knots.
std::vector<double> uniform_knots(int n, int p)
{
    std::vector<double> k(p, 0.0);
    for (int i = 1; i < n - p; ++i) k.push_back(i);
    k.insert(k.end(), p, n - p);
    return k;
}

GCO_Psurface* bicubic()
{
    std::vector<double> pts;
    // The inner index j moves x, so poles run fastest along u; InsertKnotsOnly relies on the same
    // order when it copies them.
    for (int i = 0; i < POLES; ++i)
        for (int j = 0; j < POLES; ++j)
            pts.insert(pts.end(),
                       {1.0 * j, 1.0 * i, 0.3 * std::sin(0.7 * j) * std::cos(0.5 * i), 1});
    const std::vector<double> k = uniform_knots(POLES, DEGREE);
    const double origin[3] = {0, 0, 0};
    return create_psurface(GCO_PSURFACE_NURBS, DEGREE, DEGREE, POLES, POLES, pts.data(), 0.0,
                           k.data(), k.data(), origin, 0, 0, 0, 0, 0, 0, 0);
}

GCO_Psurface* fillet()
{
    // The middle weight cos 45° makes the quadratic a true quarter circle: at its mid parameter
    // both coordinates are 0.6036 / 0.8536 = 0.7071, radius 1.
    const double h = std::sqrt(0.5);
    const double arc[3][3] = {{1, 0, 1}, {1, 1, h}, {0, 1, 1}};
    std::vector<double> pts;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= FILLET_SPANS; ++j) {
            // The radius is linear along the spine, 2.5 at j = 10, so degree 1 in u carries it
            // exactly.
            const double R = 2.0 + static_cast<double>(j) / FILLET_SPANS;
            pts.insert(pts.end(), {1.0 * j, R * arc[i][0], R * arc[i][1], arc[i][2]});
        }
    std::vector<double> U;
    for (int j = 0; j <= FILLET_SPANS; ++j) U.push_back(j);
    const double V[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0};
    return create_psurface(GCO_PSURFACE_NURBS, 1, 2, FILLET_SPANS + 1, 3, pts.data(), 0.0, U.data(),
                           V, origin, 0, 0, 1, 0, 0, 0, 0);
}

// Sets program-wide state, so each benchmark calls it first and does not depend on which one ran
// before.
void quiet()
{
    progress_log.errors_on = 0;
    progress_log.info_on = 0;
    units_factor = 1.0;
}

void RefitBicubic(benchmark::State& state)
{
    quiet();
    GCO_Psurface* ps = bicubic();
    for (auto _ : state) {
        GCO_Psurface* out = nullptr;
        Psurface_Refit_Tables t;
        if (refit_psurface_plain(ps, &out, &t) != 0) state.SkipWithError("refit failed");
        benchmark::DoNotOptimize(out);
        // Inside the timed loop, so the rate includes releasing the result.
        free_psurface(&out);
    }
    free_psurface(&ps);
}
BENCHMARK(RefitBicubic)->Unit(benchmark::kMillisecond);

void InsertKnotsOnly(benchmark::State& state)
{
    quiet();
    GCO_Psurface* ps = bicubic();
    // Poles per direction in Bezier form: 50 * 3 + 1 = 151.
    const int full = SPANS * DEGREE + 1;
    for (auto _ : state) {
        // Sized for the final net because the insertions grow it in place; for the same reason net
        // and knots are made afresh each pass.
        std::vector<double> net(static_cast<size_t>(3) * full * full);
        // Packs x, y, z and drops the weight, which is 1 at every pole here.
        for (int k = 0; k < POLES * POLES; ++k)
            for (int c = 0; c < 3; ++c) net[3 * k + c] = ps->rows[0][4 * k + c];
        std::vector<double> uk(ps->uknots, ps->uknots + POLES + DEGREE - 1), vk = uk;
        uk.resize(full + DEGREE);
        vk.resize(full + DEGREE);
        int ncols = POLES, nrows = POLES;
        // Each interior knot gains two copies, reaching multiplicity 3 and adding two poles: 53 +
        // 49 * 2 = 151 columns.
        for (int s = 1; s < SPANS; ++s)
            insert_psurface_knot_u(net.data(), &ncols, nrows, DEGREE, uk.data(), 0, nullptr, s,
                                   DEGREE - 1);
        // Must follow the u pass, since it takes the grown ncols as the row length.
        for (int s = 1; s < SPANS; ++s)
            insert_psurface_knot_v(net.data(), ncols, &nrows, DEGREE, vk.data(), 0, nullptr, s,
                                   DEGREE - 1);
        benchmark::DoNotOptimize(net.data());
    }
    free_psurface(&ps);
}
BENCHMARK(InsertKnotsOnly)->Unit(benchmark::kMillisecond);

void RebuildFillet(benchmark::State& state)
{
    quiet();
    GCO_Psurface* ps = fillet();
    for (auto _ : state) {
        GCO_Psurface* out = nullptr;
        if (convert_fillet_psurface(ps, FILLET_ARCS_CONSTANT_U, 1, 1e-3, &out) != 0)
            state.SkipWithError("rebuild failed");
        benchmark::DoNotOptimize(out);
        free_psurface(&out);
    }
    free_psurface(&ps);
}
BENCHMARK(RebuildFillet)->Unit(benchmark::kMillisecond);

} // namespace
