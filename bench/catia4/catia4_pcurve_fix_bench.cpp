// Edge (u, v) curves rewritten for CATIA V4 patch output: 1,000 cubic curves
// of 10 spans over a bicubic surface of 8 x 8 Bezier patches, each with its
// 3D curve (a string of 201 points on the surface).
//
// FixEdgePcurve: fix_edge_pcurve_catia on every curve (split, snapping,
// mapping, fixing against the 3D curve, small segments); reported: the time
// per edge and the worst edge. SplitAndMapOnly: the same curves only
// Bezier-split, split at the patch boundaries and mapped (no snapping, no
// fixing), the floor the whole rewrite is measured against.
//
// Surface: poles (j / 3, i / 3, 0.3 sin(0.7 x) cos(0.5 y)) on knots 0 .. 8
// (patch form), so that surface parameters and patch indices coincide.
// Curves: random walks of 13 poles inside [0.3, 7.7]^2 (fixed seed), clamped
// uniform knots 0 .. 10. D = 10000, one model unit a millimetre.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "catia4/write/model/output_model.h"
#include "catia4/write/solids/patch_form/edge_pcurve_fixing.h"
#include "catia4/write/solids/patch_form/edge_pcurve_steps.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/splines/knot_insert.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Measures rewriting edge (u, v) curves for patch output, and beside it the bare splitting and
// mapping of the same curves. One Bench_Model, built on the first call of model() and shared by
// both benchmarks, holds the surface and the 3D strings in a GCO block and the (u, v) curves in a
// vector of its own. Curve e belongs to the string in slot SURFACE + 1 + e, and the timing loops
// rely on that numbering. Each benchmark times every edge separately and hands the sum and the
// largest single time to report().
constexpr int EDGES = 1000;
constexpr int SPANS = 10;
constexpr int DEGREE = 3;
constexpr int POLES = SPANS + DEGREE;
constexpr int PATCHES = 8;
constexpr int STRING_POINTS = 201;
constexpr int SURFACE = 1;

struct Bench_Model {
    GCO_Block block{};
    std::vector<GCO_Pcurve*> curves;
    std::vector<double> list_values, list_index;

    Bench_Model()
    {
        // These are process-wide settings and stay as set here after the model is built. Messages
        // are off so that printing does not enter the times.
        progress_log.errors_on = 0;
        progress_log.info_on = 0;
        catia_output_model.model_dimension = 10000.0;
        units_factor = 1.0;
        // Slot 0 stays empty, slot 1 takes the surface and slots 2 to 1001 the strings.
        expand_gco_block(&block, EDGES + 2);
        block.num_ents = EDGES + 2;
        // The surface must be in its slot before the loop below, because make_string evaluates it
        // through the block.
        put(SURFACE, GCO_PSURFACE, make_surface());
        for (int i = 0; i <= PATCHES; ++i) {
            list_values.push_back(i);
            list_index.push_back(i);
        }
        std::mt19937 random(73);
        for (int e = 0; e < EDGES; ++e) {
            curves.push_back(make_curve(random));
            put(SURFACE + 1 + e, GCO_STRING, make_string(curves.back()));
        }
    }
    ~Bench_Model()
    {
        // The (u, v) curves were never put into the block, so freeing the block does not reach
        // them.
        for (GCO_Pcurve*& pc : curves) free_pcurve(&pc);
        free_gco_block(&block);
    }
    void put(int id, int type, void* record)
    {
        block.gco_data[id].header =
            create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
        block.gco_data[id].entity = record;
    }
    // The result points into the model's vectors and is valid only while the model lives and they
    // are not resized.
    Breakpoint_Lists lists() const { return {PATCHES + 1, list_values.data(), list_index.data()}; }

    static GCO_Psurface* make_surface()
    {
        // Eight cubic patches that share their border poles need 3 x 8 + 1 = 25 poles each way.
        // With every knot 0 to 8 given three times that makes 27 knots, which is poles + degree -
        // 1.
        const int n = 3 * PATCHES + 1;
        std::vector<double> pts, knots;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double x = j / 3.0, y = i / 3.0;
                pts.insert(pts.end(), {x, y, 0.3 * std::sin(0.7 * x) * std::cos(0.5 * y), 1.0});
            }
        for (int k = 0; k <= PATCHES; ++k) knots.insert(knots.end(), {1.0 * k, 1.0 * k, 1.0 * k});
        const double origin[3] = {0, 0, 0};
        return create_psurface(GCO_PSURFACE_NURBS, 3, 3, n, n, pts.data(), 0.0, knots.data(),
                               knots.data(), origin, 0, 0, 0, 0, 0, 0, 0);
    }

    // All curves draw from one generator, so the shape of a curve depends on those made before it.
    // The curve stays within the hull of its poles, and keeping the poles inside [0.3, 7.7]
    // therefore keeps the whole curve on the surface.
    static GCO_Pcurve* make_curve(std::mt19937& random)
    {
        std::uniform_real_distribution<double> where(0.5, 7.5), turn(-0.6, 0.6);
        double u = where(random), v = where(random), a = 6.283 * where(random) / 7.0;
        std::vector<double> pts, knots;
        for (int i = 0; i < POLES; ++i) {
            pts.insert(pts.end(), {u, v, 0.0, 1.0});
            a += turn(random);
            u += 0.45 * std::cos(a);
            v += 0.45 * std::sin(a);
            // A step from u = 7.6 to 8.05 is put back to 7.7 and the heading turned by half a
            // circle, so the next step leads inwards again apart from its small random turn.
            if (u < 0.3 || u > 7.7 || v < 0.3 || v > 7.7) { // turn back inside
                a += 3.1416;
                u = std::clamp(u, 0.3, 7.7);
                v = std::clamp(v, 0.3, 7.7);
            }
        }
        // Two zeros, 0 to 10, and two tens make 15 knots, again poles + degree - 1 = 13 + 3 - 1.
        for (int k = 0; k < DEGREE - 1; ++k) knots.push_back(0);
        for (int k = 0; k <= SPANS; ++k) knots.push_back(k);
        for (int k = 0; k < DEGREE - 1; ++k) knots.push_back(SPANS);
        const double origin[3] = {0, 0, 0}, ext[2] = {0, SPANS};
        return create_pcurve(GCO_PCURVE_NURBS, DEGREE, POLES, pts.data(), knots.data(), origin, 0,
                             ext, 0, 0, 0, 0, 0);
    }

    GCO_String* make_string(GCO_Pcurve* pc)
    {
        std::vector<double> uv(3 * STRING_POINTS), xyz(3 * STRING_POINTS), params(STRING_POINTS);
        // The parameters are 0.05 apart, 20 steps to a span, and the last is exactly 10, the end
        // of the curve.
        for (int i = 0; i < STRING_POINTS; ++i) params[i] = SPANS * i / (STRING_POINTS - 1.0);
        eval_pcurve_pts(pc, STRING_POINTS, params.data(), 0, uv.data());
        for (int i = 0; i < STRING_POINTS; ++i) {
            const double p[2] = {uv[3 * i], uv[3 * i + 1]};
            eval_surface_pts(block.gco_data, SURFACE, 1, p, xyz.data() + 3 * i);
        }
        return create_string(GCO_STRING_POINT_ARRAY, STRING_POINTS, xyz.data(), GCO_STRING_END);
    }
};

Bench_Model& model()
{
    static Bench_Model m;
    return m;
}

// The Bezier split, the split at patch boundaries and the mapping alone.
void split_and_map(const GCO_Pcurve* pc, const Breakpoint_Table& table, const Breakpoint_Lists& l,
                   const Pcurve_Fix_Settings& settings)
{
    Pcurve_Work c;
    c.d = DEGREE;
    // Room for the Bezier form: inserting two knots at each of the 9 inner values raises 13 poles
    // to 31.
    grow_pcurve_work(&c, POLES + SPANS * DEGREE);
    for (int i = 0; i < POLES; ++i) {
        c.pts[2 * i] = pc->points[4 * i];
        c.pts[2 * i + 1] = pc->points[4 * i + 1];
        c.w[i] = 1.0;
    }
    std::copy(pc->knots, pc->knots + POLES + DEGREE - 1, c.knots);
    c.n = POLES;
    // Each inner knot is there once already, so DEGREE - 1 more bring it to full multiplicity.
    // Afterwards segment j starts at pole 3j and at knot 3j, which the offsets in the next loop
    // depend on.
    for (int k = 1; k < SPANS; ++k)
        insert_knot(c.pts, &c.n, DEGREE, c.knots, 0, c.w, 2, k, DEGREE - 1);
    std::vector<double> values;
    // Crossings of all segments are collected before any is inserted, since an insertion shifts
    // the poles and knots behind it and would spoil these offsets. One table serves u and v
    // because the patch boundaries are the same in both directions.
    for (int j = 0; j < SPANS; ++j)
        find_segment_patch_crossings(c.pts + 2 * j * DEGREE, c.w + j * DEGREE, c.knots + j * DEGREE,
                                     DEGREE, 0, table, table, 0, 0, settings, &values);
    // A crossing adds up to three poles, so five crossings need room for 15 more.
    grow_pcurve_work(&c, static_cast<int>(values.size()) * DEGREE);
    for (double value : values) insert_knot(c.pts, &c.n, DEGREE, c.knots, 0, c.w, 2, value, DEGREE);
    map_pcurve_to_patch_space(c.pts, c.n, l, l);
    benchmark::DoNotOptimize(c.pts);
    free_pcurve_work(&c);
}

void report(benchmark::State& state, double total_us, double worst_us, long runs)
{
    // The mean is taken over all passes: 600,000 us in 3 passes is 200 us an edge. The worst time
    // is one single call and so includes any interruption by the system.
    state.counters["per_edge_us"] = total_us / (static_cast<double>(runs) * EDGES);
    state.counters["worst_edge_us"] = worst_us;
}

void FixEdgePcurve(benchmark::State& state)
{
    // Fetched before the loop, so that building the 1,000 curves and strings is not timed.
    Bench_Model& m = model();
    const Breakpoint_Lists l = m.lists();
    double total = 0.0, worst = 0.0;
    long runs = 0;
    for (auto _ : state) {
        for (int e = 0; e < EDGES; ++e) {
            const auto start = std::chrono::steady_clock::now();
            GCO_Pcurve* out = nullptr;
            fix_edge_pcurve_catia(m.block.gco_data, SURFACE, SURFACE + 1 + e, m.curves[e], l, l, 1,
                                  1e-3, 0, 0, &out);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
            total += us;
            worst = std::max(worst, us);
            // The result is freed after the clock was read, so the per-edge figures leave this out
            // while the benchmark's own time includes it.
            free_pcurve(&out);
        }
        ++runs;
    }
    report(state, total, worst, runs);
}
BENCHMARK(FixEdgePcurve)->Unit(benchmark::kMillisecond);

void SplitAndMapOnly(benchmark::State& state)
{
    Bench_Model& m = model();
    const Breakpoint_Lists l = m.lists();
    Breakpoint_Table table;
    // Table and settings are prepared once outside the loop; the per-edge time covers
    // split_and_map with the allocation and release of its work arrays.
    build_breakpoint_table(l, 'u', &table);
    const Pcurve_Fix_Settings settings = current_pcurve_fix_settings();
    double total = 0.0, worst = 0.0;
    long runs = 0;
    for (auto _ : state) {
        for (int e = 0; e < EDGES; ++e) {
            const auto start = std::chrono::steady_clock::now();
            split_and_map(m.curves[e], table, l, settings);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
            total += us;
            worst = std::max(worst, us);
        }
        ++runs;
    }
    report(state, total, worst, runs);
}
BENCHMARK(SplitAndMapOnly)->Unit(benchmark::kMillisecond);

} // namespace
