// Converting free-form elements: 10^4 curves of 20 cubic segments and 10^3
// surfaces of 10 x 10 bicubic patches, each by the exact conversion and by
// the continuity fit, reported in curves (surfaces) per second. The ratio of
// the two rates is the cost of the fit.
//
// The curves follow a helix through Hermite cubics (tangent-continuous
// joints); the surfaces are one bicubic polynomial cut into patches (joints
// of every continuity), so that the fit has joints to merge.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/bspline_curves.h"
#include "catia4/read/elements/bspline_surfaces.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "runtime/settings.h"
#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests

namespace {

constexpr int CURVES = 10000;
constexpr int SEGMENTS = 20;
constexpr int SURFACES = 1000;
constexpr int PATCHES = 10;

// A helix cut into Hermite cubics, turned by `phase`.
Bytes helix_curve(double phase)
{
    std::vector<Catia4Segment> segments;
    const double step = 0.3;
    auto point = [&](double t) {
        return std::vector<double>{std::cos(t + phase), std::sin(t + phase), 0.1 * t};
    };
    auto tangent = [&](double t) {
        return std::vector<double>{-step * std::sin(t + phase), step * std::cos(t + phase),
                                   0.1 * step};
    };
    for (int i = 0; i < SEGMENTS; ++i) {
        const std::vector<double> p0 = point(i * step), p1 = point((i + 1) * step);
        const std::vector<double> t0 = tangent(i * step), t1 = tangent((i + 1) * step);
        Catia4Segment s;
        std::vector<double>* out[3] = {&s.x, &s.y, &s.z};
        for (int c = 0; c < 3; ++c)
            *out[c] = {p0[c], t0[c], 3 * (p1[c] - p0[c]) - 2 * t0[c] - t1[c],
                       2 * (p0[c] - p1[c]) + t0[c] + t1[c]};
        segments.push_back(s);
    }
    return catia4_curve_values(catia4_curve_limits(1, SEGMENTS, 0.0, 1.0, CATIA4_WORKSTATION),
                               catia4_curve_segments(segments, CATIA4_WORKSTATION));
}

double binomial(int n, int k)
{
    double c = 1.0;
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
    return c;
}

// z = sum c(r, s) x^r y^s over the patch grid, each patch in its own (u, v).
Bytes polynomial_surface(double lift)
{
    const double c[4][4] = {{lift, 0.2, -0.1, 0.01},
                            {0.3, 0.05, 0.0, -0.002},
                            {-0.02, 0.01, 0.003, 0.0},
                            {0.001, 0.0, 0.0, 0.0001}};
    std::vector<Catia4Patch> patches;
    for (int iu = 0; iu < PATCHES; ++iu)
        for (int iv = 0; iv < PATCHES; ++iv) {
            Catia4Patch p{4, 4, std::vector<double>(16, 0.0), std::vector<double>(16, 0.0),
                          std::vector<double>(16, 0.0)};
            p.x[0] = iu;
            p.x[1] = 1;
            p.y[0] = iv;
            p.y[4] = 1;
            // (iu + u)^r (iv + v)^s expanded in u and v.
            for (int r = 0; r < 4; ++r)
                for (int s = 0; s < 4; ++s)
                    for (int k = 0; k <= r; ++k)
                        for (int l = 0; l <= s; ++l)
                            p.z[k + 4 * l] += c[r][s] * binomial(r, k) * std::pow(iu, r - k) *
                                              binomial(s, l) * std::pow(iv, s - l);
            patches.push_back(p);
        }
    return catia4_surface_patches(PATCHES, PATCHES, patches, CATIA4_WORKSTATION);
}

void settings(int cont)
{
    units_factor = 1.0;
    mainframe_model = 0;
    catia4_driver_settings.cont = cont;
    catia4_driver_settings.cont_tolerance = 0.001;
    catia4_driver_settings.pdegen = 0;
}

void BM_Curves(benchmark::State& state)
{
    settings(static_cast<int>(state.range(0)));
    std::vector<Bytes> curves;
    for (int i = 0; i < CURVES; ++i) curves.push_back(helix_curve(0.001 * i));
    for (auto _ : state) {
        for (const Bytes& v : curves) {
            GCO_Pcurve* p = nullptr;
            if (read_curve_cat(0, 0, v.data(), static_cast<int>(v.size() / 8), &p) != 0) {
                state.SkipWithError("a curve failed");
                return;
            }
            free_pcurve(&p);
        }
    }
    state.SetItemsProcessed(state.iterations() * CURVES);
    state.SetLabel(state.range(0) ? "continuity fit" : "exact");
}

void BM_Surfaces(benchmark::State& state)
{
    settings(static_cast<int>(state.range(0)));
    std::vector<Bytes> surfaces;
    for (int i = 0; i < SURFACES; ++i) surfaces.push_back(polynomial_surface(0.001 * i));
    for (auto _ : state) {
        for (const Bytes& v : surfaces) {
            GCO_Psurface* p = nullptr;
            if (read_surface_cat(0, 0, v.data(), static_cast<int>(v.size() / 8), &p) != 0) {
                state.SkipWithError("a surface failed");
                return;
            }
            free_psurface(&p);
        }
    }
    state.SetItemsProcessed(state.iterations() * SURFACES);
    state.SetLabel(state.range(0) ? "continuity fit" : "exact");
}

} // namespace

BENCHMARK(BM_Curves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Surfaces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
