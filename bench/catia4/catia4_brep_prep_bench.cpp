// The B-rep preparation before CATIA V4 output on 1,000 faces, each on a NURBS surface of 8 x 8
// bicubic spans (11 x 11 poles, uniform knots 0 .. 8) bounded by its four iso edges, beside plain
// evaluation of the same surfaces and edge curves.
//
// PrepareFaces: prepare_brep_for_catia on each face in a block of its own (the whole sequence:
// growth, trimming, tolerances, refit into 8 x 8 Bezier patches with every edge curve rewritten
// in patch coordinates, marking, final conversion); reported: the time per face and the worst
// face. PrepareModel: the sequence once over all 1,000 faces in one block, per face.
// PlainEvaluation: each surface at 21 x 21 points and each edge curve at 21 points, per face.
//
// Surface k: poles (j, i, h sin(0.6 j + 0.1 k) cos(0.45 i)) with h = 0.8, D = 10000, one model
// unit a millimetre. The faces belong to no live solid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "catia4/write/model/output_model.h"
#include "catia4/write/solids/preparation/brep_preparation.h"
#include "catia4/write/write_settings.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"

namespace {

constexpr int FACES = 1000;
constexpr int SPANS = 8;
constexpr int DEGREE = 3;
constexpr int POLES = SPANS + DEGREE;
constexpr int SAMPLES = 21;

brep_fixtures::Face_Spec nurbs_face(int k)
{
    brep_fixtures::Face_Spec s;
    s.surface_type = GCO_PSURFACE;
    s.make_surface = [k]() -> void* {
        std::vector<double> knots;
        for (int i = 0; i < DEGREE; ++i) knots.push_back(0.0);
        for (int i = 1; i < SPANS; ++i) knots.push_back(i);
        for (int i = 0; i < DEGREE; ++i) knots.push_back(SPANS);
        std::vector<double> poles;
        for (int i = 0; i < POLES; ++i)
            for (int j = 0; j < POLES; ++j)
                poles.insert(poles.end(),
                             {1.0 * j, 1.0 * i,
                              0.8 * std::sin(0.6 * j + 0.1 * k) * std::cos(0.45 * i), 1.0});
        const double origin[3] = {0, 0, 0};
        return create_psurface(GCO_PSURFACE_NURBS, DEGREE, DEGREE, POLES, POLES, poles.data(), 0.0,
                               knots.data(), knots.data(), origin, 0, 0, 0, 0, 0, 0, 0);
    };
    s.box = UvBox{0, 0, SPANS, SPANS};
    return s;
}

// The faces of the specs, free: their solid removed.
void build(const std::vector<brep_fixtures::Face_Spec>& specs, brep_fixtures::Brep_Model* m)
{
    if (brep_fixtures::build_one_shell_brep(specs, m) != 0) std::abort();
    m->block.gco_data[m->solid_id].he_id = -1;
}

void quiet()
{
    progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 0;
    progress_log.screen_on = 0;
    catia_output_model.model_dimension = 10000.0;
    units_factor = 1.0;
}

// The face's surface in Bezier patches over whole numbers: 8 each way, or 7 where the trimming
// pass found a knot the surface does not need within its tolerance.
bool refitted(brep_fixtures::Brep_Model& m)
{
    const GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    const GCO_Psurface* ps = m.rec<GCO_Psurface>(f->surfid);
    if (ps->kind != 'n') return false;
    const double u_patches = ps->uknots[ps->ncols + DEGREE - 2];
    const double v_patches = ps->vknots[ps->nrows + DEGREE - 2];
    return ps->ncols == DEGREE * u_patches + 1 && ps->nrows == DEGREE * v_patches + 1 &&
           u_patches >= SPANS - 1 && v_patches >= SPANS - 1;
}

void PrepareFaces(benchmark::State& state)
{
    quiet();
    double total = 0.0, worst = 0.0;
    long runs = 0;
    for (auto _ : state) {
        for (int k = 0; k < FACES; ++k) {
            state.PauseTiming();
            brep_fixtures::Brep_Model m;
            build({nurbs_face(k)}, &m);
            int failures = 0;
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            const int rc = prepare_brep_for_catia(&m.block, &failures, {});
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
            benchmark::DoNotOptimize(rc);
            total += us;
            worst = std::max(worst, us);
            state.PauseTiming();
            if (rc != 0 || failures != 0) state.SkipWithError("a face failed its preparation");
            if (!refitted(m)) state.SkipWithError("a face was not refitted into Bezier patches");
            state.ResumeTiming();
        }
        ++runs;
    }
    state.counters["per_face_us"] = total / (static_cast<double>(runs) * FACES);
    state.counters["worst_face_us"] = worst;
}
BENCHMARK(PrepareFaces)->Unit(benchmark::kMillisecond);

void PrepareModel(benchmark::State& state)
{
    quiet();
    std::vector<brep_fixtures::Face_Spec> specs;
    for (int k = 0; k < FACES; ++k) specs.push_back(nurbs_face(k));
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<brep_fixtures::Brep_Model>();
        build(specs, m.get());
        int failures = 0;
        state.ResumeTiming();
        benchmark::DoNotOptimize(prepare_brep_for_catia(&m->block, &failures, {}));
        state.PauseTiming(); // the model's release is not the preparation's
        m.reset();
        state.ResumeTiming();
    }
    state.counters["per_face_us"] = benchmark::Counter(
        FACES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(PrepareModel)->Unit(benchmark::kMillisecond);

void PlainEvaluation(benchmark::State& state)
{
    quiet();
    std::vector<brep_fixtures::Face_Spec> specs;
    for (int k = 0; k < FACES; ++k) specs.push_back(nurbs_face(k));
    brep_fixtures::Brep_Model m;
    build(specs, &m);
    std::vector<double> uv, t(SAMPLES), out(3 * SAMPLES * SAMPLES);
    for (int i = 0; i < SAMPLES; ++i)
        for (int j = 0; j < SAMPLES; ++j) uv.insert(uv.end(), {SPANS * i / 20.0, SPANS * j / 20.0});
    for (int i = 0; i < SAMPLES; ++i) t[i] = i / 20.0;
    for (auto _ : state)
        for (int face_id : m.face_ids) {
            const GCO_Face* f = m.rec<GCO_Face>(face_id);
            eval_surface_pts(m.block.gco_data, f->surfid, SAMPLES * SAMPLES, uv.data(), out.data());
            for (int e = 0; e < 4; ++e)
                eval_curve_pts(m.block.gco_data, m.rec<GCO_Edge>(f->edgeptr[e])->curvid, SAMPLES,
                               t.data(), 1, out.data());
            benchmark::DoNotOptimize(out.data());
        }
    state.counters["per_face_us"] = benchmark::Counter(
        FACES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(PlainEvaluation)->Unit(benchmark::kMillisecond);

} // namespace
