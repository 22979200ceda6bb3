// The facetted-solid conversion for CATIA V4 output on two closed solids near the CATIA V4 limits
// (tests/support/breps/closed_breps.h): a fine capped cylinder (two half cylinders of rows and two plane
// caps) and a box topped by a bicubic Bezier face (facetted on its grid). Per stage: the estimate,
// the face facets, the check (with its exchange-pass counters) and the fsol's creation; the
// preparation (work records, edge points, face boundaries) is outside the timing. Beside it, in
// the same run, the landed facet_face_into_fsurf over the same solid's faces at the same
// tolerance, and the baseline: as many surface points as the conversion makes, evaluated on the
// solid's faces in one batch per face (what any faceting to that count pays at least).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/facets/drivers/face_facet_driver.h"
#include "geometry/facets/ogl_fsurf.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/catia4/fsol_conversion.h"

#include "geometry/face_prep/facet_settings.h"
namespace {

using brep_fixtures::Brep_Model;
using Clock = std::chrono::steady_clock;

void quiet()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    progress_log.progress_file = nullptr;
}

// Case 0: the capped cylinder of radius 100 at 8e-5; case 1: the Bezier-topped box at 3e-5; both
// within the limits. Case 2: the box at 1.5e-5, about 30,000 facets, more loop entries than the
// check allows (it stops at its size step).
struct Solid_Case {
    double tol;
    int (*build)(Brep_Model*);
};
int cylinder(Brep_Model* m)
{
    return closed_breps::build_capped_cylinder(100, 200, m);
}
int topped_box(Brep_Model* m)
{
    return closed_breps::build_bspline_topped_box(0.5, m);
}
const Solid_Case kSolids[3] = {{8e-5, cylinder}, {3e-5, topped_box}, {1.5e-5, topped_box}};

double since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_FsolConversion(benchmark::State& state)
{
    quiet();
    const Solid_Case& s = kSolids[state.range(0)];
    double stage[4] = {}, prep = 0.0;
    int facets = 0, points = 0, passes[2] = {0, 0}, result = 0;
    for (auto _ : state) {
        Brep_Model m;
        fsol_conversion::Conversion c;
        auto t0 = Clock::now();
        if (s.build(&m) != 0 || !fsol_conversion::prepare(&m.block, m.solid_id, s.tol, &c)) {
            state.SkipWithError("preparation failed");
            break;
        }
        prep += since(t0);
        t0 = Clock::now();
        fsol_conversion::estimate(&c);
        double t[4] = {since(t0), 0, 0, 0};
        t0 = Clock::now();
        if (!fsol_conversion::edge_points(&c)) {
            state.SkipWithError("edge points failed");
            break;
        }
        prep += since(t0);
        t0 = Clock::now();
        result = fsol_conversion::faces(&c);
        t[1] = since(t0);
        facets = c.work.nfacets;
        points = c.work.npts;
        t0 = Clock::now();
        result = result != 0 ? result : fsol_conversion::check(&c);
        t[2] = since(t0);
        t0 = Clock::now();
        result = result != 0 ? result : fsol_conversion::fsol(&c);
        t[3] = since(t0);
        passes[0] = c.sort_passes[0];
        passes[1] = c.sort_passes[1];
        for (int k = 0; k < 4; ++k) stage[k] += t[k];
        state.SetIterationTime(t[0] + t[1] + t[2] + t[3]);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["prep_ms"] = 1e3 * prep / n; // records, edge points, boundaries: not timed
    state.counters["estimate_ms"] = 1e3 * stage[0] / n;
    state.counters["faces_ms"] = 1e3 * stage[1] / n;
    state.counters["check_ms"] = 1e3 * stage[2] / n;
    state.counters["fsol_ms"] = 1e3 * stage[3] / n;
    state.counters["facets"] = facets;
    state.counters["points"] = points;
    state.counters["list1_passes"] = passes[0];
    state.counters["list2_passes"] = passes[1];
    state.counters["result"] = result;
}
BENCHMARK(BM_FsolConversion)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_FaceIntoFsurf(benchmark::State& state)
{
    quiet();
    const Solid_Case& s = kSolids[state.range(0)];
    long triangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Brep_Model m;
        s.build(&m);
        const double saved = surf_facet_tol;
        surf_facet_tol = s.tol;
        triangles = 0;
        state.ResumeTiming();
        for (int face_id : m.face_ids) {
            OGL_Fsurf fine{}, coarse{};
            if (facet_face_into_fsurf(&m.block, face_id, &fine, &coarse) == 0)
                triangles += fine.nfacets;
            free_ogl_fsurf(&fine);
            free_ogl_fsurf(&coarse);
        }
        state.PauseTiming();
        surf_facet_tol = saved;
        state.ResumeTiming();
    }
    state.counters["fine_triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_FaceIntoFsurf)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The points the conversion makes on a solid, from one run of it.
int conversion_points(const Solid_Case& s)
{
    Brep_Model m;
    fsol_conversion::Conversion c;
    if (s.build(&m) != 0 || !fsol_conversion::prepare(&m.block, m.solid_id, s.tol, &c) ||
        !fsol_conversion::edge_points(&c))
        return 0;
    fsol_conversion::estimate(&c);
    fsol_conversion::faces(&c);
    return c.work.npts;
}

// The baseline: that many points spread over the faces in a grid of each
// face's surface box, evaluated one batch per face.
void BM_EvaluateFacetPoints(benchmark::State& state)
{
    quiet();
    const Solid_Case& s = kSolids[state.range(0)];
    const int points = conversion_points(s);
    Brep_Model m;
    if (s.build(&m) != 0 || points == 0 || m.face_ids.empty()) {
        state.SkipWithError("no conversion to match");
        return;
    }
    const int per_face = points / static_cast<int>(m.face_ids.size()) + 1;
    const int side =
        std::max(2, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(per_face)))));
    std::vector<int> surfaces;
    std::vector<std::vector<double>> grids;
    for (int face_id : m.face_ids) {
        const int surface = m.rec<GCO_Face>(face_id)->surfid;
        UvBox box{0, 0, 1, 1};
        surface_uv_box(m.slots(), surface, &box);
        std::vector<double> uv;
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j)
                uv.insert(uv.end(), {box.umin + (box.umax - box.umin) * j / (side - 1.0),
                                     box.vmin + (box.vmax - box.vmin) * i / (side - 1.0)});
        surfaces.push_back(surface);
        grids.push_back(uv);
    }
    std::vector<double> out(3 * side * side);
    for (auto _ : state)
        for (size_t f = 0; f < surfaces.size(); ++f) {
            eval_surface_pts(m.slots(), surfaces[f], side * side, grids[f].data(), out.data());
            benchmark::DoNotOptimize(out.data());
        }
    state.counters["points"] = static_cast<double>(side * side) * surfaces.size();
}
BENCHMARK(BM_EvaluateFacetPoints)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
