// The solid tolerance analysis and the bridge face preparation on a cube
// whose sides are cut into n x n planar squares (n = 13: 1,014 faces, 2,028
// edges, 1,016 vertices; n = 26: 4,056 faces, 8,112 edges, 4,058 vertices).
// Each square is one face bounded by four line edges, on its own plane or on
// its own flat bilinear 2 x 2 psurface; limits 0.1 / n, units_factor 1.
//
// check_viewer_tols runs on the same solid again and again (each run first
// removes the attributes of the one before); fix_solid_ps on a fresh solid of
// psurface squares each time, which it turns into planes.
//
// Baselines in the same run: a walk of the same solid's faces, their edges
// and each edge's curve evaluated at both ends with the distance to its
// vertices (the least a tolerance analysis reads), and a plane record made
// and released for every psurface face from three of its corner poles (the
// least a conversion into planes writes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

#include "fixer/core/bridge_face_prep.h"
#include "fixer/core/tolerance_analysis.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/curve_eval.h"
#include "runtime/messages.h"

namespace {

struct Square_Cube {
    GCO_Block block{};
    int next = 1;
    int cells;
    bool psurfaces;
    std::map<std::tuple<int, int, int>, int> vertices;
    std::map<std::pair<int, int>, int> edges;
    std::vector<int> faces;

    Square_Cube(int n, bool on_psurfaces) : cells(n), psurfaces(on_psurfaces)
    {
        const int slots = 6 * n * n * 5 + 16;
        expand_gco_block(&block, slots);
        block.num_ents = slots;
        for (int f = 0; f < 6; ++f)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) add_cell(f, i, j);
        link();
        const int32_t count = static_cast<int32_t>(faces.size());
        std::vector<int32_t> ids(faces.begin(), faces.end());
        put(0, GCO_BREP, create_bsolid(2400, 0, 1, &count, ids.data()));
        block.num_ents = next;
    }
    ~Square_Cube() { free_gco_block(&block); }

    void put(int id, int type, void* record)
    {
        block.gco_data[id].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
        block.gco_data[id].entity = record;
        block.gco_data[id].he_id = id;
    }
    int add(int type, void* record)
    {
        put(next, type, record);
        return next++;
    }
    template <typename T>
    T* rec(int id)
    {
        return static_cast<T*>(block.gco_data[id].entity);
    }

    // Grid point (s, t) of cube side f, counter-clockwise about its outward
    // normal, in units of 1 / cells.
    std::tuple<int, int, int> grid(int f, int s, int t) const
    {
        const int k = f / 2, a1 = (k + 1) % 3, a2 = (k + 2) % 3;
        int p[3];
        p[k] = f % 2 ? cells : 0;
        p[f % 2 ? a1 : a2] = s;
        p[f % 2 ? a2 : a1] = t;
        return {p[0], p[1], p[2]};
    }
    Vec3 at(const std::tuple<int, int, int>& g) const
    {
        return Vec3{1.0 * std::get<0>(g) / cells, 1.0 * std::get<1>(g) / cells,
                    1.0 * std::get<2>(g) / cells};
    }
    int vertex(const std::tuple<int, int, int>& g)
    {
        auto it = vertices.find(g);
        if (it != vertices.end()) return it->second;
        const Vec3 p = at(g);
        const double xyz[3] = {p.x, p.y, p.z};
        return vertices[g] = add(GCO_VERTEX, create_vertex(2300, xyz, 0, 0,
                                                           static_cast<const int32_t*>(nullptr)));
    }
    int edge(int a, int b, int* direction)
    {
        auto it = edges.find({b, a});
        if (it != edges.end()) {
            *direction = -1;
            return it->second;
        }
        const Vec3 p = rec<GCO_Vertex>(a)->org, q = rec<GCO_Vertex>(b)->org;
        const double pts[6] = {p.x, p.y, p.z, q.x, q.y, q.z};
        const int curve = add(GCO_STRING, create_string(303, pts, 304));
        const int32_t fids[2] = {-1, -1}, vids[2] = {a, b};
        *direction = 1;
        return edges[{a, b}] = add(GCO_EDGE, create_edge(2200, curve, 0, fids, vids));
    }
    int surface(const Vec3* c)
    {
        const Vec3 u{c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z};
        const Vec3 v{c[3].x - c[0].x, c[3].y - c[0].y, c[3].z - c[0].z};
        if (psurfaces) {
            const double pts[16] = {c[0].x, c[0].y, c[0].z, 1, c[1].x, c[1].y, c[1].z, 1,
                                    c[3].x, c[3].y, c[3].z, 1, c[2].x, c[2].y, c[2].z, 1};
            const double knots[2] = {0, 1}, origin[3] = {0, 0, 0};
            return add(GCO_PSURFACE, create_psurface(802, 1, 1, 2, 2, pts, 0.0, knots, knots,
                                                     origin, 0, 0, 0, 0, 0, 0, 0));
        }
        Vec3 n;
        vec_cross(u, v, &n);
        vec_normalise(&n);
        const double o[3] = {c[0].x, c[0].y, c[0].z}, U[3] = {u.x, u.y, u.z},
                     V[3] = {v.x, v.y, v.z};
        return add(GCO_PLANE, create_plane(2500, n.x, n.y, n.z,
                                           -(n.x * o[0] + n.y * o[1] + n.z * o[2]), o, U, V));
    }
    void add_cell(int f, int i, int j)
    {
        const std::tuple<int, int, int> g[4] = {grid(f, i, j), grid(f, i + 1, j),
                                                grid(f, i + 1, j + 1), grid(f, i, j + 1)};
        const Vec3 corners[4] = {at(g[0]), at(g[1]), at(g[2]), at(g[3])};
        const int s = surface(corners);
        GCO_Face* face = create_face(2100, 0, s, 1, 4, 1);
        face->nedges[0] = 4;
        for (int k = 0; k < 4; ++k) {
            int dir;
            face->edgeptr[k] = edge(vertex(g[k]), vertex(g[(k + 1) % 4]), &dir);
            face->direction[k] = dir;
        }
        faces.push_back(add(GCO_FACE, face));
    }
    void link()
    {
        for (int id : faces) {
            GCO_Face* f = rec<GCO_Face>(id);
            for (int k = 0; k < 4; ++k) {
                GCO_Edge* e = rec<GCO_Edge>(f->edgeptr[k]);
                if (e->nface < 2) e->faceid[e->nface++] = id;
            }
        }
        for (const auto& [pair, id] : edges)
            for (int v : {pair.first, pair.second}) {
                GCO_Vertex* r = rec<GCO_Vertex>(v);
                r->edgelist = static_cast<int32_t*>(
                    std::realloc(r->edgelist, sizeof(int32_t) * (r->ncurves + 1)));
                r->edgelist[r->ncurves++] = id;
            }
    }
};

void quiet()
{
    reset_progress_log_switches();
    progress_log.progress_file = nullptr;
    progress_log.screen_on = 0;
}

void BM_CheckViewerTols(benchmark::State& state)
{
    quiet();
    const int n = static_cast<int>(state.range(0));
    Square_Cube cube(n, state.range(1) != 0);
    const double limit = 0.1 / n;
    int rc = 0;
    for (auto _ : state) rc = check_viewer_tols(&cube.block, 0, limit, limit, limit);
    state.counters["faces"] = static_cast<double>(cube.faces.size());
    state.counters["result"] = rc;
    state.SetComplexityN(static_cast<int64_t>(cube.faces.size()));
}
BENCHMARK(BM_CheckViewerTols)
    ->ArgsProduct({{13, 26}, {0, 1}})
    ->ArgNames({"n", "psurface"})
    ->Unit(benchmark::kMillisecond);

// The baseline of the analysis: every edge of every face evaluated at its
// ends and measured against its vertices.
void BM_WalkEdgeEnds(benchmark::State& state)
{
    quiet();
    const int n = static_cast<int>(state.range(0));
    Square_Cube cube(n, state.range(1) != 0);
    double worst = 0;
    for (auto _ : state) {
        worst = 0;
        for (int id : cube.faces) {
            const GCO_Face* f = cube.rec<GCO_Face>(id);
            for (int k = 0; k < f->nedges[0]; ++k) {
                const GCO_Edge* e = cube.rec<GCO_Edge>(f->edgeptr[k]);
                double range[2] = {0, 1}, P[6];
                get_edge_curve_params(&cube.block, f->edgeptr[k], range);
                if (eval_curve_pts(cube.block.gco_data, e->curvid, 2, range, 0, P) != 0) continue;
                for (int end = 0; end < 2; ++end) {
                    const Vec3 v = cube.rec<GCO_Vertex>(e->vertid[end])->org;
                    const double d[3] = {P[3 * end] - v.x, P[3 * end + 1] - v.y,
                                         P[3 * end + 2] - v.z};
                    worst = std::max(worst, d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                }
            }
        }
        benchmark::DoNotOptimize(worst);
    }
    state.counters["faces"] = static_cast<double>(cube.faces.size());
}
BENCHMARK(BM_WalkEdgeEnds)
    ->ArgsProduct({{13, 26}, {0, 1}})
    ->ArgNames({"n", "psurface"})
    ->Unit(benchmark::kMillisecond);

// The baseline of the conversion: a plane from three corner poles of every
// face's psurface, made and released.
void BM_MakePlanes(benchmark::State& state)
{
    quiet();
    const int n = static_cast<int>(state.range(0));
    Square_Cube cube(n, true);
    for (auto _ : state)
        for (int id : cube.faces) {
            const auto* ps = cube.rec<GCO_Psurface>(cube.rec<GCO_Face>(id)->surfid);
            const double* a = ps->rows[0];
            const double* b = ps->rows[0] + 4;
            const double* c = ps->rows[1];
            const Vec3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            Vec3 nn;
            vec_cross(u, v, &nn);
            vec_normalise(&nn);
            const double o[3] = {a[0], a[1], a[2]}, U[3] = {u.x, u.y, u.z}, V[3] = {v.x, v.y, v.z};
            GCO_Plane* p = create_plane(2500, nn.x, nn.y, nn.z,
                                        -(nn.x * o[0] + nn.y * o[1] + nn.z * o[2]), o, U, V);
            benchmark::DoNotOptimize(p);
            free_plane(&p);
        }
    state.counters["faces"] = 6.0 * n * n;
}
BENCHMARK(BM_MakePlanes)->Arg(13)->Arg(26)->ArgName("n")->Unit(benchmark::kMillisecond);

void BM_FixSolidPs(benchmark::State& state)
{
    quiet();
    const int n = static_cast<int>(state.range(0));
    int planes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* cube = new Square_Cube(n, true);
        int count = cube->next;
        state.ResumeTiming();
        benchmark::DoNotOptimize(fix_solid_ps(&cube->block, &count));
        state.PauseTiming();
        planes = 0;
        for (int id = 1; id < cube->next; ++id)
            planes += cube->block.gco_data[id].header->entity_type == GCO_PLANE;
        delete cube;
        state.ResumeTiming();
    }
    state.counters["faces"] = 6.0 * n * n;
    state.counters["planes_made"] = planes;
}
BENCHMARK(BM_FixSolidPs)->Arg(13)->Arg(26)->ArgName("n")->Unit(benchmark::kMillisecond);

} // namespace
