// Edge-curve fitting of a solid of 1,000 edges, each fitted for both of its
// faces (sense 1 and -1), beside the inversion of the same edges' first
// samples alone.
//
// Surfaces: a kind n bicubic of 6 x 6 poles (j, i, 0.3 sin(i + 2j)) on
// clamped knots over 0 .. 3; a sphere of radius 3; a torus of radii 3 and 1.
// Edges, a third on each surface (fixed pseudo-random choices): on the
// sphere small circles (arcs of 0.5 to 2.5 radians); on the torus circles
// of the tube (arcs) and on every surface pcurves of 2 and of 50 cubic
// Hermite spans through the surface images of elliptic (u, v) arcs. Conics
// go by create_edge_curve_by_sampling, pcurves by
// create_edge_curve_from_pcurve, tolerance 1e-4.
//
// Counters: fits per second (items), mean fitting steps per fit, the largest
// work arrays of one fit, and the process's peak resident size.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/edge_curves/edge_fit.h"
#include "geometry/surfaces/projection/point_list_inversion.h"
#include "geometry/surfaces/surface_eval.h"

namespace {

constexpr int kSurfaces = 3;
constexpr int kEdges = 1000;
constexpr double kTol = 1e-4;
const double kPi = 4.0 * std::atan(1.0);

// Deterministic uniform numbers in [0, 1).
struct Lcg {
    uint64_t s = 12345;
    double next()
    {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(s >> 11) / 9007199254740992.0;
    }
};

struct Solid {
    GCO_Block block{};
    std::vector<int> surface_of; // per edge slot
    Solid()
    {
        expand_gco_block(&block, kSurfaces + kEdges);
        block.num_ents = kSurfaces + kEdges;
        put(0, GCO_PSURFACE, bicubic());
        const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, A[3] = {0, 0, 1};
        put(1, GCO_SPHERE, create_sphere(GCO_SPHERE_FULL, 3.0, O, X, A));
        put(2, GCO_TORUS, create_torus(GCO_TORUS_FULL, 3.0, 1.0, O, X, A));
        Lcg r;
        for (int e = 0; e < kEdges; ++e)
            add_edge(kSurfaces + e, e % kSurfaces, e / kSurfaces % 3, r);
    }
    ~Solid() { free_gco_block(&block); }
    void put(int id, int type, void* record)
    {
        block.gco_data[id].header =
            create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'n');
        block.gco_data[id].entity = record;
    }
    static GCO_Psurface* bicubic()
    {
        std::vector<double> pts;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j)
                pts.insert(pts.end(), {1.0 * j, 1.0 * i, 0.3 * std::sin(i + 2.0 * j), 1.0});
        const double knots[8] = {0, 0, 0, 1, 2, 3, 3, 3}, O[3] = {0, 0, 0};
        return create_psurface(GCO_PSURFACE_NURBS, 3, 3, 6, 6, pts.data(), 0.0, knots, knots, O, 0,
                               0, 0, 0, 0, 0, 0);
    }
    // kind 0: an arc (sphere, torus) or a 2-span pcurve (bicubic); 1: 2 spans; 2: 50 spans
    void add_edge(int id, int surf, int kind, Lcg& r)
    {
        surface_of.push_back(surf);
        if (kind == 0 && surf == 1) return put(id, GCO_CONIC, sphere_arc(r));
        if (kind == 0 && surf == 2) return put(id, GCO_CONIC, tube_arc(r));
        put(id, GCO_PCURVE, surface_pcurve(surf, kind == 2 ? 50 : 2, r));
    }
    static GCO_Conic* sphere_arc(Lcg& r)
    {
        const double th = 2 * kPi * r.next(), ph = 0.3 + 2.5 * r.next(),
                     d = 3.0 * (0.2 + 0.6 * r.next());
        const double N[3] = {std::sin(ph) * std::cos(th), std::sin(ph) * std::sin(th),
                             std::cos(ph)};
        double X[3] = {-N[1], N[0], 0};
        const double l = std::hypot(X[0], X[1]);
        X[0] /= l, X[1] /= l;
        const double Y[3] = {N[1] * X[2] - N[2] * X[1], N[2] * X[0] - N[0] * X[2],
                             N[0] * X[1] - N[1] * X[0]};
        const double o[9] = {X[0], Y[0], N[0], X[1], Y[1], N[1], X[2], Y[2], N[2]};
        const double v[3] = {0, 0, d};
        const double a0 = 2 * kPi * r.next();
        return create_conic(GCO_CONIC_ARC, v, std::sqrt(9.0 - d * d), a0, a0 + 0.5 + 2.0 * r.next(),
                            o);
    }
    static GCO_Conic* tube_arc(Lcg& r)
    {
        // the tube circle at ring angle phi: centre (3 cos phi, 3 sin phi, 0)
        const double phi = 2 * kPi * r.next(), c = std::cos(phi), s = std::sin(phi);
        const double o[9] = {c, 0, -s, s, 0, c, 0, 1, 0}, v[3] = {3.0, 0, 0};
        const double a0 = 2 * kPi * r.next();
        return create_conic(GCO_CONIC_ARC, v, 1.0, a0, a0 + 0.5 + 2.0 * r.next(), o);
    }
    GCO_Pcurve* surface_pcurve(int surf, int spans, Lcg& r)
    {
        const bool patch = surf == 0;
        const double uc = patch ? 1.5 : 2 * kPi * r.next(),
                     vc = patch ? 1.5 : (surf == 1 ? 0 : 2 * kPi * r.next());
        const double a = patch ? 0.6 + 0.6 * r.next() : 0.3 + 0.4 * r.next();
        const double b = patch ? 0.6 + 0.6 * r.next() : 0.5 + 1.5 * r.next();
        const double a0 = 2 * kPi * r.next(), a1 = a0 + 1.0 + 2.0 * r.next();
        auto uv_of = [&](double t, double* w) {
            const double th = a0 + t * (a1 - a0);
            // sphere: latitude within +-1.2 keeps the poles out
            const double su = surf == 1 ? 1.2 / (a + 0.01) * a : a;
            w[0] = (surf == 1 ? 0 : uc) + su * std::cos(th),
            w[1] = vc + b * std::sin(th) + (surf == 1 ? uc : 0);
            w[2] = -su * std::sin(th) * (a1 - a0), w[3] = b * std::cos(th) * (a1 - a0);
        };
        std::vector<double> pts, knots = {0, 0, 0};
        const double h = 1.0 / spans;
        double A[6], B[6];
        auto point = [&](double t, double* out) {
            double w[4], S[9];
            uv_of(t, w);
            eval_surface_pts_derivs(block.gco_data, surf, 1, w, S);
            for (int c = 0; c < 3; ++c)
                out[c] = S[c], out[3 + c] = w[2] * S[3 + c] + w[3] * S[6 + c];
        };
        point(0, A);
        pts.insert(pts.end(), {A[0], A[1], A[2], 1.0});
        for (int i = 1; i <= spans; ++i) {
            point(i * h, B);
            pts.insert(pts.end(),
                       {A[0] + h / 3 * A[3], A[1] + h / 3 * A[4], A[2] + h / 3 * A[5], 1.0});
            pts.insert(pts.end(),
                       {B[0] - h / 3 * B[3], B[1] - h / 3 * B[4], B[2] - h / 3 * B[5], 1.0});
            knots.insert(knots.end(), {i * h, i * h});
            std::copy(B, B + 6, A);
        }
        knots.back() = 1.0;
        knots.push_back(1.0);
        pts.insert(pts.end(), {A[0], A[1], A[2], 1.0});
        const double origin[3] = {0, 0, 0}, ext[2] = {0, 1};
        return create_pcurve(GCO_PCURVE_NURBS, 3, static_cast<int>(pts.size() / 4), pts.data(),
                             knots.data(), origin, 0, ext, 0, 0, 0, 0, 0);
    }
};

Solid& solid()
{
    static Solid s;
    return s;
}

long peak_rss_kb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_EdgeFitSolid(benchmark::State& state)
{
    Solid& s = solid();
    long steps = 0, fits = 0, failed = 0, work = 0;
    for (auto _ : state) {
        for (int e = 0; e < kEdges; ++e) {
            const int id = kSurfaces + e;
            const Edge_Fit_Member member = s.block.gco_data[id].header->entity_type == GCO_CONIC
                                               ? EDGE_FIT_BY_SAMPLING
                                               : EDGE_FIT_FROM_PCURVE;
            for (int sense : {1, -1}) {
                Edge_Fit_Trace tr{};
                double ends[6];
                GCO_Pcurve* pc = nullptr;
                if (run_edge_fit(&s.block, s.surface_of[e], id, sense, kTol, member, ends, &pc,
                                 &tr) != 0)
                    ++failed;
                else
                    free_pcurve(&pc);
                steps += tr.steps;
                work = std::max(work, tr.work_bytes);
                ++fits;
            }
        }
    }
    state.SetItemsProcessed(fits);
    state.counters["mean_steps"] = static_cast<double>(steps) / fits;
    state.counters["failed"] = static_cast<double>(failed) / state.iterations();
    state.counters["work_MB"] = work / 1048576.0;
    state.counters["peak_rss_MB"] = peak_rss_kb() / 1024.0;
}
BENCHMARK(BM_EdgeFitSolid)->Unit(benchmark::kMillisecond);

// The first samples of every edge (four per breakpoint span), inverted as
// the pipeline's first step does, twice per edge.
void BM_FirstSampleInversion(benchmark::State& state)
{
    Solid& s = solid();
    std::vector<std::vector<double>> points(kEdges);
    for (int e = 0; e < kEdges; ++e) {
        GCO_Data* slots = s.block.gco_data;
        const int id = kSurfaces + e;
        std::vector<double> breaks;
        if (slots[id].header->entity_type == GCO_CONIC) {
            const GCO_Conic* c = static_cast<GCO_Conic*>(slots[id].entity);
            breaks = {c->start_angle, c->end_angle};
        } else {
            const GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(slots[id].entity);
            breaks.push_back(pc->knots[0]);
            for (int k = 1; k < pc->npoints + pc->degree - 1; ++k)
                if (pc->knots[k] > breaks.back()) breaks.push_back(pc->knots[k]);
        }
        std::vector<double> t = {breaks[0]};
        for (size_t i = 1; i < breaks.size(); ++i)
            for (int q = 1; q <= 4; ++q)
                t.push_back(breaks[i - 1] + q * (breaks[i] - breaks[i - 1]) / 4);
        points[e].resize(3 * t.size());
        eval_curve_pts(slots, id, static_cast<int>(t.size()), t.data(), 0, points[e].data());
    }
    std::vector<double> sd, uv;
    long fits = 0;
    for (auto _ : state) {
        for (int e = 0; e < kEdges; ++e) {
            const int n = static_cast<int>(points[e].size() / 3);
            sd.resize(9 * n), uv.resize(2 * n);
            for (int sense = 0; sense < 2; ++sense) {
                invert_point_list_on_surface(points[e].data(), n, s.block.gco_data, s.surface_of[e],
                                             0.05 * kTol, sd.data(), uv.data());
                ++fits;
            }
        }
        benchmark::DoNotOptimize(uv.data());
    }
    state.SetItemsProcessed(fits);
}
BENCHMARK(BM_FirstSampleInversion)->Unit(benchmark::kMillisecond);

} // namespace
