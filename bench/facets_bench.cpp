// Facet data of a solid: init_face_fsurf_grid on a solid of 1,000 faces (tiles on planes,
// cylinders, cones, spheres, tori and cubic psurfaces; tests/support/brep_fixtures.h) at the
// faceting's default tolerance 0.01 and the neutral-file writer's 0.1 (model units mm), with the
// edge points made per second; beside it, eval_curve_pts on the same edge curves at as many
// points (each edge at the parameters init_face_fsurf_grid stored for it). One run each: the
// preparation fits surfaces to their faces, so a second run on one model would time less work.
#include <benchmark/benchmark.h>

#include <vector>

#include "gco/attributes.h"
#include "gco/gco_header.h"
#include "gco/topology_records.h"
#include "gco/writer_settings.h"
#include "geometry/curve_eval.h"
#include "geometry/facet_work.h"
#include "geometry/solid_facet_data.h"
#include "runtime/messages.h"
#include "tests/support/brep_fixtures.h"

namespace {

using brep_fixtures::Brep_Model;

// Edge points stored on the model: per edge its curve and parameters.
struct Edge_Points {
    std::vector<int> curves;
    std::vector<std::vector<double>> params;
    long total = 0;
};

Edge_Points stored_edge_points(Brep_Model& m)
{
    Edge_Points out;
    for (int id = 0; id < m.block.num_ents; ++id) {
        int row = 0;
        if (find_attribute(m.slots(), id, OGL_ATTR_EDGE_CURVE_T, &row) != 0) continue;
        const GCO_Attribute& a = m.slots()[id].attributes->rows[row];
        std::vector<double> t(a.nvalues);
        for (int k = 0; k < a.nvalues; ++k) t[k] = a.values[k].d;
        out.curves.push_back(m.rec<GCO_Edge>(id)->curvid);
        out.total += a.nvalues;
        out.params.push_back(std::move(t));
    }
    return out;
}

void quiet()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    progress_log.progress_file = nullptr;
}

void BM_InitFaceFsurfGrid(benchmark::State& state)
{
    quiet();
    const double tol = state.range(0) / 100.0;
    long points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Brep_Model m;
        brep_fixtures::build_one_shell_brep(brep_fixtures::thousand_face_specs(), &m);
        surf_facet_tol = tol;
        state.ResumeTiming();
        if (init_face_fsurf_grid(&m.block, m.solid_id) != 0) state.SkipWithError("failed");
        state.PauseTiming();
        points = stored_edge_points(m).total;
        state.ResumeTiming();
    }
    state.counters["edge_points"] = static_cast<double>(points);
    state.counters["edge_points_per_s"] =
        benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
    surf_facet_tol = KVN_FACET_TOL_UNSET;
}

void BM_EvalCurvePtsSameEdges(benchmark::State& state)
{
    quiet();
    Brep_Model m;
    brep_fixtures::build_one_shell_brep(brep_fixtures::thousand_face_specs(), &m);
    surf_facet_tol = state.range(0) / 100.0;
    init_face_fsurf_grid(&m.block, m.solid_id);
    const Edge_Points e = stored_edge_points(m);
    std::vector<double> out;
    for (auto _ : state) {
        for (size_t k = 0; k < e.curves.size(); ++k) {
            out.resize(3 * e.params[k].size());
            eval_curve_pts(m.slots(), e.curves[k], static_cast<int>(e.params[k].size()),
                           e.params[k].data(), 1, out.data());
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["edge_points"] = static_cast<double>(e.total);
    state.counters["edge_points_per_s"] =
        benchmark::Counter(static_cast<double>(e.total), benchmark::Counter::kIsRate);
    surf_facet_tol = KVN_FACET_TOL_UNSET;
}

} // namespace

// range: the tolerance in hundredths of a millimetre
BENCHMARK(BM_InitFaceFsurfGrid)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvalCurvePtsSameEdges)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);
