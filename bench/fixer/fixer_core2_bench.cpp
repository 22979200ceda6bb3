// Timings of the fixer's curve intersection and edge massage.
//
// Face check: 100 cubic pcurve edges of 199 spans each (200 cached samples),
// the sides of a polygon inscribed in a circle of radius 200 mm with a small
// wave of 0.5 mm on each, and one edge 1 m long (999 spans, a coarse list)
// waving across the polygon; every pair of edges is intersected and its hits
// reported on a face, tolerance 0.01 mm. Counters: box tests and crossing
// searches per check.
//
// Massage: a 30-pole cubic edge lying 0.05 off the intersection of two
// bicubic psurfaces (a waved sheet z = 0.2 sin x cos y and a waved wall
// y = 0.1 sin x), massaged onto it at x = 1e-6. Counters: surface
// projections, sweeps and levels per massage.
//
// Baselines in the same run: for the face check, one pass over every edge's
// cached samples for its box and the box test of every pair (the least a
// pairwise check with boxes reads); for the massage, the edge's 30 poles
// projected once onto each surface (the least a curve moved onto both pays).
#include <benchmark/benchmark.h>

#include <algorithm>

#include <cmath>
#include <vector>

#include "fixer/core/edge_massage.h"
#include "fixer/core/surface_intersection_points.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/face_self_intersection.h"
#include "geometry/curves/curve_segments.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "runtime/settings.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);

// A clamped cubic pcurve of kind n through the given poles (3 doubles each).
GCO_Pcurve* cubic(const std::vector<double>& xyz)
{
    const int n = static_cast<int>(xyz.size() / 3), spans = n - 3;
    std::vector<double> pts, knots = {0, 0, 0};
    for (int i = 0; i < n; ++i)
        pts.insert(pts.end(), {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], 1.0});
    for (int i = 1; i < spans; ++i) knots.push_back(i);
    knots.insert(knots.end(), {double(spans), double(spans), double(spans)});
    const double origin[3] = {0, 0, 0}, ext[2] = {0, double(spans)};
    return create_pcurve(702, 3, n, pts.data(), knots.data(), origin, 0, ext, 0, 0, 0, 0, 0);
}

// One side of the polygon from corner k to k + 1, waved by 0.5 mm.
GCO_Pcurve* polygon_side(int k, int sides, double r)
{
    const double a0 = 2 * kPi * k / sides, a1 = 2 * kPi * (k + 1) / sides;
    const double x0 = r * std::cos(a0), y0 = r * std::sin(a0);
    const double x1 = r * std::cos(a1), y1 = r * std::sin(a1);
    const double nx = -(y1 - y0), ny = x1 - x0, len = std::hypot(nx, ny);
    std::vector<double> xyz;
    for (int i = 0; i < 202; ++i) {
        const double f = i / 201.0, w = 0.5 * std::sin(12 * kPi * f);
        xyz.insert(xyz.end(),
                   {x0 + f * (x1 - x0) + w * nx / len, y0 + f * (y1 - y0) + w * ny / len, 0});
    }
    return cubic(xyz);
}

// The 1 m edge: along x from -500 to 500 mm, waving 150 mm in y.
GCO_Pcurve* long_edge()
{
    std::vector<double> xyz;
    for (int i = 0; i < 1002; ++i) {
        const double f = i / 1001.0;
        xyz.insert(xyz.end(), {-500 + 1000 * f, 150 * std::sin(6 * kPi * f), 0});
    }
    return cubic(xyz);
}

struct Face_Check {
    GCO_Block block{};
    std::vector<GCO_Pcurve*> curves;
    int face = 1;
    Face_Check()
    {
        units_factor = 1.0;
        for (int k = 0; k < 100; ++k) curves.push_back(polygon_side(k, 100, 200.0));
        curves.push_back(long_edge());
        for (GCO_Pcurve* pc : curves) build_pcurve_eval_cache(pc);
        expand_gco_block(&block, 4);
        block.num_ents = 4;
        block.gco_data[face].header = create_entity_header(600, GCO_FACE, 0, 'm', 'y', 'y', 'n');
        block.gco_data[face].entity = create_face(2100, 0, 0, 1, 1, 1);
    }
    ~Face_Check()
    {
        for (GCO_Pcurve*& pc : curves) free_pcurve(&pc);
        free_gco_block(&block);
    }
    // Every pair intersected and reported; the lists are built for the check.
    void run()
    {
        std::vector<Curve_Segment_List*> lists(curves.size(), nullptr);
        std::vector<Param_Window> windows;
        for (size_t i = 0; i < curves.size(); ++i) {
            build_curve_segment_boxes(curves[i], GCO_PCURVE, &lists[i]);
            double lo, hi;
            pcurve_param_range(curves[i], &lo, &hi);
            windows.push_back(Param_Window{lo, hi});
        }
        for (size_t i = 0; i < lists.size(); ++i)
            for (size_t j = i + 1; j < lists.size(); ++j) {
                intersect_segment_lists(lists[i], lists[j], windows[i], windows[j], 0.01);
                report_face_intersections(lists[i], 0, 0, 0, 0, windows[i], windows[j], &block,
                                          face, int(i), int(j), 0.01);
            }
        for (Curve_Segment_List*& l : lists) free_curve_segment_list(&l);
    }
};

void BM_FaceCheck100PcurveEdges(benchmark::State& state)
{
    Face_Check check;
    curve_segment_counts = Curve_Segment_Counts{};
    long long runs = 0;
    for (auto _ : state) {
        check.run();
        ++runs;
    }
    state.counters["box_tests"] = double(curve_segment_counts.box_tests) / runs;
    state.counters["searches"] = double(curve_segment_counts.searches) / runs;
}
BENCHMARK(BM_FaceCheck100PcurveEdges)->Unit(benchmark::kMillisecond);

// The baseline of the check: the box of every edge's cached samples, and
// every pair's boxes compared.
void BM_SampleBoxesAllPairs(benchmark::State& state)
{
    Face_Check check;
    struct Box {
        double lo[3], hi[3];
    };
    std::vector<Box> boxes(check.curves.size());
    long overlaps = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < check.curves.size(); ++i) {
            const Pcurve_Eval_Cache* c = check.curves[i]->eval_cache;
            Box b{{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}};
            for (int k = 0; c && k < c->sample_count; ++k)
                for (int e = 0; e < 3; ++e) {
                    b.lo[e] = std::min(b.lo[e], c->samples[6 * k + e]);
                    b.hi[e] = std::max(b.hi[e], c->samples[6 * k + e]);
                }
            boxes[i] = b;
        }
        overlaps = 0;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                bool apart = false;
                for (int e = 0; e < 3; ++e)
                    apart = apart || boxes[i].hi[e] + 0.01 < boxes[j].lo[e] ||
                            boxes[j].hi[e] + 0.01 < boxes[i].lo[e];
                overlaps += !apart;
            }
        benchmark::DoNotOptimize(overlaps);
    }
    state.counters["overlapping_pairs"] = static_cast<double>(overlaps);
}
BENCHMARK(BM_SampleBoxesAllPairs)->Unit(benchmark::kMillisecond);

// A bicubic psurface of kind n over a grid of nc x nr poles from a function.
template <class F>
GCO_Psurface* bicubic(int nc, int nr, F point)
{
    std::vector<double> pts, U = {0, 0, 0}, V = {0, 0, 0};
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) {
            const std::vector<double> p = point(double(j) / (nc - 1), double(i) / (nr - 1));
            pts.insert(pts.end(), {p[0], p[1], p[2], 1.0});
        }
    for (int i = 1; i < nc - 3; ++i) U.push_back(i);
    for (int i = 0; i < 3; ++i) U.push_back(nc - 3);
    for (int i = 1; i < nr - 3; ++i) V.push_back(i);
    for (int i = 0; i < 3; ++i) V.push_back(nr - 3);
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, 3, 3, nc, nr, pts.data(), 0.0, U.data(), V.data(), origin, 0, 0, 0,
                           0, 0, 0, 0);
}

struct Massage_Case {
    GCO_Block block{};
    GCO_Pcurve* record = nullptr;
    std::vector<double> poles, knots;
    Massage_Case()
    {
        expand_gco_block(&block, 4);
        block.num_ents = 4;
        put(1, GCO_PSURFACE, bicubic(12, 8, [](double s, double t) {
                const double x = 4 * s, y = -1 + 2 * t;
                return std::vector<double>{x, y, 0.2 * std::sin(x) * std::cos(y)};
            }));
        put(2, GCO_PSURFACE, bicubic(12, 6, [](double s, double t) {
                const double x = 4 * s;
                return std::vector<double>{x, 0.1 * std::sin(x), -1 + 2 * t};
            }));
        for (int i = 0; i < 30; ++i) {
            const double x = 0.2 + 3.6 * i / 29.0;
            poles.insert(poles.end(), {x, 0.1 * std::sin(x), 0.05});
        }
        knots = {0, 0, 0};
        for (int i = 1; i < 27; ++i) knots.push_back(i);
        knots.insert(knots.end(), {27, 27, 27});
        record = cubic(poles);
        put(3, GCO_PCURVE, record);
    }
    ~Massage_Case() { free_gco_block(&block); }
    void put(int id, int type, void* r)
    {
        block.gco_data[id].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
        block.gco_data[id].entity = r;
    }
};

void BM_MassageThirtyPoleEdge(benchmark::State& state)
{
    Massage_Case c;
    massage_counts = Massage_Counts{};
    surface_point_projections = 0;
    long long runs = 0, failed = 0;
    for (auto _ : state) {
        std::vector<double> pts = c.poles;
        failed += massage_pcurve_to_intersection(&c.block, 1, 2, c.record, 1e-6, 30, 3,
                                                 c.knots.data(), pts.data(), nullptr, 0, 0) != 0;
        ++runs;
    }
    state.counters["projections"] = double(surface_point_projections) / runs;
    state.counters["sweeps"] = double(massage_counts.sweeps) / runs;
    state.counters["levels"] = double(massage_counts.levels) / runs;
    state.counters["poles_out"] = c.record->npoints;
    state.counters["failed"] = double(failed);
}
BENCHMARK(BM_MassageThirtyPoleEdge)->Unit(benchmark::kMillisecond);

// The baseline of the massage: the edge's poles projected onto both surfaces.
void BM_ProjectPolesOntoBoth(benchmark::State& state)
{
    Massage_Case c;
    int failed = 0;
    for (auto _ : state)
        for (size_t i = 0; i < c.poles.size(); i += 3)
            for (int surface : {1, 2}) {
                double R[9], uv[2] = {0, 0};
                failed += project_point_to_surface(&c.poles[i], c.block.gco_data, surface, 1e-6, 0,
                                                   0, R, uv) != 0;
                benchmark::DoNotOptimize(R);
            }
    state.counters["failed"] = failed;
}
BENCHMARK(BM_ProjectPolesOntoBoth)->Unit(benchmark::kMillisecond);

} // namespace
