// Timings of the surface of revolution solver per face, through the group
// pass as the fixer runs it: a solid-like block of n fillet cylinders, each
// between two square walls (planes) that are solved before it, with its two
// contact edges; each run of the pass moves every cylinder's axis onto its
// walls and refits both edges and their vertices (the geometry is put back
// off the walls between runs, outside the timing). Counter "per_face_us"
// gives the time per cylinder face; "ratio" the time per face against that of
// one point projection onto a cylinder srev in the same run, the solver's
// unit of work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "fixer/constraints/fix_group_dispatch.h"
#include "fixer/solvers/surface_solvers.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/projection/surface_projection.h"

namespace {

struct Walls {
    GCO_Block b{};
    int next = 1;
    std::vector<Face_Edge_Map> faces;
    std::vector<std::vector<int>> face_rows;
    std::vector<Edge_Data> edges;
    std::vector<Vertex_Data> vertices;
    std::vector<int> srevs, order;
    surface_constraints* rec = nullptr;
    int nfaces = 0;

    explicit Walls(int n)
    {
        expand_gco_block(&b, 12 * n + 2);
        b.num_ents = 12 * n + 2;
        nfaces = 3 * n;
        rec = create_surface_constraints(nfaces);
        for (int k = 0; k < n; ++k) add_group(k);
        for (size_t f = 0; f < face_rows.size(); ++f) {
            const int m = static_cast<int>(face_rows[f].size());
            faces.push_back(Face_Edge_Map{static_cast<int>(f), m, m, face_rows[f].data()});
        }
    }
    ~Walls()
    {
        release_surface_constraints(rec, nfaces);
        free_gco_block(&b);
    }
    int add(int type, void* record)
    {
        b.gco_data[next].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
        b.gco_data[next].entity = record;
        b.gco_data[next].he_id = next;
        return next++;
    }
    static GCO_String* line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        const double p[6] = {x0, y0, z0, x1, y1, z1};
        return create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END);
    }
    int plane(const double* org, const double* u, const double* v)
    {
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                             u[0] * v[1] - u[1] * v[0]};
        return add(GCO_PLANE, create_plane(GCO_PLANE_FULL, n[0], n[1], n[2],
                                           -(n[0] * org[0] + n[1] * org[1] + n[2] * org[2]), org,
                                           u, v));
    }
    int vertex(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        Vertex_Data v{};
        v.vertex = add(GCO_VERTEX, create_vertex(2300, p, 0, 0, static_cast<const int32_t*>(nullptr)));
        vertices.push_back(v);
        return static_cast<int>(vertices.size()) - 1;
    }
    int edge(int v0, int v1, int s1, int s2, const double* a, const double* c)
    {
        const int curve = add(GCO_STRING, line(a[0], a[1], a[2], c[0], c[1], c[2]));
        const int32_t no_faces[2] = {-1, -1}, ends[2] = {vertices[v0].vertex, vertices[v1].vertex};
        Edge_Data e{};
        e.edge = add(GCO_EDGE, create_edge(2200, curve, 0, no_faces, ends));
        e.start_vertex = v0;
        e.end_vertex = v1;
        e.surface1 = s1;
        e.surface2 = s2;
        edges.push_back(e);
        return static_cast<int>(edges.size()) - 1;
    }
    // Group k at x offset 20 k: walls z = 0 and y = 0, the cylinder of
    // radius 2 along x, its axis at (2, 2.1), the edges on the walls.
    void add_group(int k)
    {
        const double x = 20.0 * k, o[3] = {x, 0, 0}, ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0},
                     ez[3] = {0, 0, 1};
        const int pz = plane(o, ex, ey), py = plane(o, ez, ex);
        GCO_String* axis = line(x, 2, 2.1, x + 10, 2, 2.1);
        void* profile = line(x, 2, 0.1, x + 10, 2, 0.1);
        GCO_Generator* g = create_generator(1200, GCO_STRING, &profile);
        free_string(reinterpret_cast<GCO_String**>(&profile));
        const int S = add(GCO_SREVOLUTION, create_srevolution(1300, 0.0, 8 * std::atan(1.0), &axis, &g));
        free_string(&axis);
        free_generator(&g);
        const double a[3] = {x + 1, 2, 0.1}, c[3] = {x + 9, 2, 0.1}, d[3] = {x + 1, 0, 2.1},
                     e[3] = {x + 9, 0, 2.1};
        const int e0 = edge(vertex(a[0], a[1], a[2]), vertex(c[0], c[1], c[2]), pz, S, a, c);
        const int e1 = edge(vertex(d[0], d[1], d[2]), vertex(e[0], e[1], e[2]), py, S, d, e);
        const int f = 3 * k;
        face_rows.push_back({e0});
        face_rows.push_back({e1});
        face_rows.push_back({e0, e1});
        rec[f].surf_gco_id = pz;
        rec[f + 1].surf_gco_id = py;
        rec[f + 2].surf_gco_id = S;
        allocate_constraint_arrays(&rec[f + 2], 2, 2);
        for (int w = 0; w < 2; ++w) {
            constraint_item* item = append_constraint(&rec[f + 2]);
            item->type = 5;
            item->face_id = f + w;
            item->surf_gco_id = w == 0 ? pz : py;
            add_before(&rec[f + 2], f + w);
        }
        rec[f + 2].fconstraint = 2;
        srevs.push_back(S);
        for (int w = 0; w < 3; ++w) order.push_back(f + w);
    }
    // Each cylinder back off its walls and its vertices free.
    void reset()
    {
        for (size_t k = 0; k < srevs.size(); ++k) {
            auto* s = static_cast<GCO_Srev*>(b.gco_data[srevs[k]].entity);
            const double x = 20.0 * static_cast<double>(k);
            const double axis[6] = {x, 2, 2.1, x + 10, 2, 2.1}, gen[6] = {x, 2, 0.1, x + 10, 2, 0.1};
            for (int i = 0; i < 6; ++i) s->axis->sections[0].points[i] = axis[i];
            auto* g = static_cast<GCO_String*>(s->generator->curve);
            for (int i = 0; i < 6; ++i) g->sections[0].points[i] = gen[i];
            free_srevolution_eval_data(&s->eval_cache);
        }
        for (Vertex_Data& v : vertices) v.fix_state = 0;
    }
};

void SrevSolverPerFace(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Walls w(n);
    install_surface_solvers();
    // The unit: one projection onto the first cylinder.
    const double P[3] = {5, 2.5, 0.3};
    const int reps = 2000;
    double R[9], uv[2];
    const auto u0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i)
        project_point_to_surface(P, w.b.gco_data, w.srevs[0], 1e-10, 0, 1, R, uv);
    const double unit =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - u0).count() / reps;
    double total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = solve_fix_group(&w.b, w.rec, w.faces.data(), w.edges.data(),
                                       w.vertices.data(), 3 * n, w.order.data(), 1e-7, 1e-3);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(rc);
    }
    const double per_face = total / static_cast<double>(state.iterations()) / n;
    state.counters["per_face_us"] = per_face * 1e6;
    state.counters["ratio"] = per_face / unit;
}

} // namespace

BENCHMARK(SrevSolverPerFace)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
