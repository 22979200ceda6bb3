// Solid fixer timings on a closed solid of 1,014 bicubic faces: fix_solid in
// all and one of its passes, the edge sampling per edge, and one pass of
// eval_edge_surface_gaps alone.
//
// The solid: the cube [-1, 1]^3 with each side cut into 13 x 13 cells, every
// point pushed out onto the unit sphere (p / |p|). Each cell is one face on a
// Bezier bicubic psurface whose 4 x 4 poles are the pushed-out points at
// thirds of the cell; each edge is the cubic pcurve of the shared boundary
// poles, so both faces and the edge agree. 1,014 faces, 2,028 edges, 1,016
// vertices. Gap tolerance 1e-4, fixer tolerance 1e-3, units_factor 1.
//
// Baseline in the same run: the deviation measure with its feet known, every
// edge's sample points evaluated on its curve and on both faces' surfaces at
// the feet found before the timing (what measuring the gaps pays without any
// projection).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bench/support/sphere_solid.h"
#include "fixer/core/edge_deviation.h"
#include "fixer/core/fixer_checks.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/driver/fix_solid.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/projection/psurface_inversion.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"

namespace {

constexpr int kCells = 13;
using Sphere_Solid = Sphere_Cells<kCells>;
constexpr double kGapTol = 1e-4;
constexpr double kTol = 1e-3;

// Passes fix_solid makes on a fresh solid, from its debug lines.
int count_passes()
{
    Sphere_Solid s;
    FILE* file = std::tmpfile();
    reset_progress_log_switches();
    progress_log.progress_file = file;
    progress_log.debug_on = 1;
    setenv("DEBUG_FIX_SOLID", "", 1);
    const int rc = fix_solid(&s.block, 0, 0, kTol, kGapTol);
    unsetenv("DEBUG_FIX_SOLID");
    progress_log.progress_file = nullptr;
    progress_log.debug_on = 0;
    std::rewind(file);
    std::string text;
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, file)) > 0) text.append(buf, got);
    std::fclose(file);
    int passes = 0;
    for (size_t at = text.find("Vertex and edge check - pass"); at != std::string::npos;
         at = text.find("Vertex and edge check - pass", at + 1))
        ++passes;
    return rc == 0 ? passes : -passes;
}

void quiet()
{
    reset_progress_log_switches();
    progress_log.progress_file = nullptr;
    fix_solid_debug = 0;
}

void BM_FixSolid(benchmark::State& state)
{
    quiet();
    const int passes = count_passes();
    for (auto _ : state) {
        state.PauseTiming();
        Sphere_Solid* s = new Sphere_Solid();
        state.ResumeTiming();
        benchmark::DoNotOptimize(fix_solid(&s->block, 0, 0, kTol, kGapTol));
        state.PauseTiming();
        delete s;
        state.ResumeTiming();
    }
    // negative: fix_solid did not succeed
    state.counters["passes"] = passes;
    state.counters["faces"] = 6 * kCells * kCells;
}

// One pass as fix_solid runs it: measure, fix, check, collapse.
void BM_FixSolidOnePass(benchmark::State& state)
{
    quiet();
    Sphere_Solid s;
    Fixer_Tables t;
    build_fixer_tables(&s.block, 0, &t);
    for (auto _ : state) {
        free_vertex_data_lists(t.vertex_data, t.nvertices);
        eval_edge_surface_gaps(&s.block, t.nedges, t.edge_list, t.edge_data);
        eval_vertex_surface_gaps(&s.block, t.nvertices, t.vertex_list, t.vertex_data);
        link_vertex_edges(&s.block, t.nvertices, t.nedges, t.nfaces, t.vertex_data, t.edge_data);
        fix_solid_vertices(&s.block, kGapTol, &t);
        fix_solid_edges(&s.block, kGapTol, &t);
        check_solid_edges(&s.block, t.nedges, kGapTol, t.edge_list, t.edge_data);
        check_solid_vertices(&s.block, kGapTol, t.nvertices, t.vertex_data, t.edge_data);
        benchmark::DoNotOptimize(delete_zero_length_edges(&s.block, kGapTol, &t));
    }
    free_fixer_tables(&t);
}

void BM_SampleEdgeSurfaceDeviation(benchmark::State& state)
{
    quiet();
    Sphere_Solid s;
    std::vector<std::tuple<int, int, int, double, double>> work;
    long inversions = 0;
    for (const auto& [pair, id] : s.edges) {
        const GCO_Edge* e = s.rec<GCO_Edge>(id);
        double range[2] = {0, -1};
        if (get_edge_curve_params(&s.block, id, range) != 0) range[0] = 0, range[1] = -1;
        const int a = s.rec<GCO_Face>(e->faceid[0])->surfid;
        const int b = e->nface == 2 ? s.rec<GCO_Face>(e->faceid[1])->surfid : -1;
        work.emplace_back(e->curvid, a, b, range[0], range[1]);
        std::vector<double> params;
        edge_sample_parameters(&s.block, e->curvid, range, &params);
        inversions += 2 * static_cast<long>(params.size());
    }
    long failed = 0;
    const long before = psurface_projection_counts().projections;
    const long iterations_before = psurface_projection_counts().iterations;
    for (auto _ : state)
        for (const auto& [curve, a, b, t0, t1] : work) {
            Edge_Deviation d{};
            const double range[2] = {t0, t1};
            failed += sample_edge_surface_deviation(&s.block, curve, a, b, range, &d) != 0;
        }
    const double edges = static_cast<double>(work.size());
    state.counters["us_per_edge"] =
        benchmark::Counter(edges * state.iterations() / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // point inversions asked for (samples x surfaces) and psurface projections
    // made, re-projections and their Newton iterations included
    state.counters["inversions_per_edge"] = inversions / edges;
    const double runs = edges * static_cast<double>(state.iterations());
    state.counters["projections_per_edge"] =
        (psurface_projection_counts().projections - before) / runs;
    state.counters["newton_steps_per_edge"] =
        (psurface_projection_counts().iterations - iterations_before) / runs;
    state.counters["failed_edges"] = failed / static_cast<double>(state.iterations());
}

// One edge of the baseline: its curve's sample parameters and, per face, the
// surface and the feet of the samples on it.
struct Known_Feet {
    int curve;
    std::vector<double> params;
    int surface[2];
    std::vector<double> uv[2];
};

void BM_KnownFeetDeviation(benchmark::State& state)
{
    quiet();
    Sphere_Solid s;
    std::vector<Known_Feet> edges;
    for (const auto& [pair, id] : s.edges) {
        const GCO_Edge* e = s.rec<GCO_Edge>(id);
        double range[2] = {0, -1};
        if (get_edge_curve_params(&s.block, id, range) != 0) range[0] = 0, range[1] = -1;
        Known_Feet k{e->curvid, {}, {-1, -1}, {}};
        edge_sample_parameters(&s.block, e->curvid, range, &k.params);
        std::vector<double> P(3 * k.params.size());
        eval_curve_pts(s.block.gco_data, k.curve, (int)k.params.size(), k.params.data(), 0,
                       P.data());
        for (int f = 0; f < e->nface; ++f) {
            k.surface[f] = s.rec<GCO_Face>(e->faceid[f])->surfid;
            for (size_t i = 0; i < k.params.size(); ++i) {
                double R[9], uv[2] = {0, 0};
                project_point_to_surface(&P[3 * i], s.block.gco_data, k.surface[f], 1e-9, 0, 0, R,
                                         uv);
                k.uv[f].insert(k.uv[f].end(), {uv[0], uv[1]});
            }
        }
        edges.push_back(std::move(k));
    }
    std::vector<double> C, S;
    double worst = 0;
    for (auto _ : state) {
        worst = 0;
        for (const Known_Feet& k : edges) {
            const int n = (int)k.params.size();
            C.resize(3 * n);
            S.resize(3 * n);
            eval_curve_pts(s.block.gco_data, k.curve, n, k.params.data(), 0, C.data());
            for (int f = 0; f < 2; ++f) {
                if (k.surface[f] < 0) continue;
                eval_surface_pts(s.block.gco_data, k.surface[f], n, k.uv[f].data(), S.data());
                for (int i = 0; i < 3 * n; i += 3) {
                    const double d[3] = {C[i] - S[i], C[i + 1] - S[i + 1], C[i + 2] - S[i + 2]};
                    worst = std::max(worst, d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                }
            }
        }
        benchmark::DoNotOptimize(worst);
    }
    const double count = static_cast<double>(edges.size());
    state.counters["us_per_edge"] =
        benchmark::Counter(count * state.iterations() / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["worst_gap"] = std::sqrt(worst);
}

void BM_EvalEdgeSurfaceGaps(benchmark::State& state)
{
    quiet();
    Sphere_Solid s;
    Fixer_Tables t;
    build_fixer_tables(&s.block, 0, &t);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            eval_edge_surface_gaps(&s.block, t.nedges, t.edge_list, t.edge_data));
    state.counters["edges"] = t.nedges;
    state.counters["one_face_edges"] = s.one_face_edges();
    free_fixer_tables(&t);
}

} // namespace

BENCHMARK(BM_FixSolid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FixSolidOnePass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SampleEdgeSurfaceDeviation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EvalEdgeSurfaceGaps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KnownFeetDeviation)->Unit(benchmark::kMillisecond)->Iterations(3);
