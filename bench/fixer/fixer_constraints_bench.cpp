// Timings of the face groups' constraint pass: identification of every face
// (breadth first, as the driver runs it) and the ordering of each group of
// more than one face, per face, against building and measuring the gap
// tables of the same solid in the same run (counter "ratio").
//
// The solids are open strips 1 mm wide, extruded along y from a profile of
// planes and quarter cylinders (radius 0.5) joined tangentially:
// - chain solids of 1,000 and 10,000 faces: steps of four faces (flat, up
//   round, wall, round back) each ending at a sharp kink of 20 degrees, so
//   groups of four faces; identification scans the face table per neighbour;
// - tangent groups of 100, 300 and 1,000 faces: the staircase without kinks,
//   one group, whose ordering walks the before lists (face_precedes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "fixer/constraints/constraint_identification.h"
#include "fixer/constraints/constraint_ordering.h"
#include "geometry/topology/fixer_access.h"
#include "fixer/core/fixer_tables.h"
#include "fixer/constraints/surface_constraints.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
constexpr double kRadius = 0.5;

struct Strip {
    GCO_Block b{};
    int next = 1;
    std::vector<int> faces;
    int prev_joint = -1, prev_v0 = -1, prev_v1 = -1;
    double x = 0, z = 0, heading = 0; // the profile's turtle in the xz plane

    explicit Strip(int slots)
    {
        expand_gco_block(&b, slots);
        b.num_ents = slots;
    }
    ~Strip() { free_gco_block(&b); }
    int add(int type, void* record)
    {
        b.gco_data[next].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
        b.gco_data[next].entity = record;
        b.gco_data[next].he_id = next;
        return next++;
    }
    int vertex(double px, double py, double pz)
    {
        const double p[3] = {px, py, pz};
        return add(GCO_VERTEX, create_vertex(2300, p, 0, 0, static_cast<const int32_t*>(nullptr)));
    }
    int edge(int curve_type, void* curve, int v0, int v1)
    {
        const int c = add(curve_type, curve);
        const int32_t faces2[2] = {-1, -1}, verts[2] = {v0, v1};
        return add(GCO_EDGE, create_edge(2200, c, 0, faces2, verts));
    }
    static GCO_String* line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        const double p[6] = {x0, y0, z0, x1, y1, z1};
        return create_string(303, p, 304);
    }
    // The joint at the turtle's point: its two vertices and the line along y.
    void joint(int* v0, int* v1, int* e)
    {
        *v0 = vertex(x, 0, z);
        *v1 = vertex(x, 1, z);
        *e = edge(GCO_STRING, line(x, 0, z, x, 1, z), *v0, *v1);
    }
    void face(int surface, int side0, int side1, int dir, int right)
    {
        GCO_Face* f = create_face(2100, 0, surface, 1, 4, 1);
        f->nedges[0] = 4;
        const int ids[4] = {side0, right, side1, prev_joint}, dirs[4] = {dir, 1, -dir, -1};
        for (int k = 0; k < 4; ++k) {
            f->edgeptr[k] = ids[k];
            f->direction[k] = dirs[k];
        }
        faces.push_back(add(GCO_FACE, f));
    }
    void start() { joint(&prev_v0, &prev_v1, &prev_joint); }
    void straight(double length)
    {
        const double hx = std::cos(heading), hz = std::sin(heading);
        const double O[3] = {x, 0, z}, U[3] = {hx, 0, hz}, V[3] = {0, 1, 0};
        const double n[3] = {-hz, 0, hx}; // U x V
        const int surface =
            add(GCO_PLANE, create_plane(2500, n[0], n[1], n[2], -(n[0] * x + n[2] * z), O, U, V));
        const double x0 = x, z0 = z;
        x += length * hx;
        z += length * hz;
        int v0, v1, right;
        joint(&v0, &v1, &right);
        const int s0 = edge(GCO_STRING, line(x0, 0, z0, x, 0, z), prev_v0, v0);
        const int s1 = edge(GCO_STRING, line(x0, 1, z0, x, 1, z), prev_v1, v1);
        face(surface, s0, s1, 1, right);
        prev_joint = right;
        prev_v0 = v0;
        prev_v1 = v1;
    }
    static GCO_Conic* arc(double cx, double cy, double cz, double a0, double a1)
    {
        // x axis (1,0,0), y axis (0,0,1): normal (0,-1,0); the centre in that frame.
        const double m[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0}, v[3] = {cx, cz, -cy};
        return create_conic(200, v, kRadius, a0, a1, m);
    }
    // A quarter turn to the left (up) or right.
    void turn(bool left)
    {
        const double lx = -std::sin(heading), lz = std::cos(heading), s = left ? 1.0 : -1.0;
        const double cx = x + s * kRadius * lx, cz = z + s * kRadius * lz;
        const double t0 = std::atan2(z - cz, x - cx), t1 = t0 + s * kPi / 2;
        const double lo = std::min(t0, t1), hi = std::max(t0, t1);
        GCO_String* axis = line(cx, 0, cz, cx, 1, cz);
        GCO_String* gen = line(cx + kRadius, 0, cz, cx + kRadius, 1, cz);
        void* g = gen;
        GCO_Generator* generator = create_generator(1200, GCO_STRING, &g);
        const int surface =
            add(GCO_SREVOLUTION, create_srevolution(1300, 0.0, 2 * kPi, &axis, &generator));
        free_string(&axis);
        free_string(&gen);
        free_generator(&generator);
        x = cx + kRadius * std::cos(t1);
        z = cz + kRadius * std::sin(t1);
        heading += s * kPi / 2;
        int v0, v1, right;
        joint(&v0, &v1, &right);
        // The arcs run from their lower angle: backwards for a right turn.
        const int a = left ? prev_v0 : v0, b0 = left ? v0 : prev_v0;
        const int c = left ? prev_v1 : v1, d = left ? v1 : prev_v1;
        const int s0 = edge(GCO_CONIC, arc(cx, 0, cz, lo, hi), a, b0);
        const int s1 = edge(GCO_CONIC, arc(cx, 1, cz, lo, hi), c, d);
        face(surface, s0, s1, left ? 1 : -1, right);
        prev_joint = right;
        prev_v0 = v0;
        prev_v1 = v1;
    }
    // Faces, edges and vertices linked; the open solid in slot 0.
    void finish()
    {
        for (int id = 1; id < next; ++id) {
            if (b.gco_data[id].header->entity_type != GCO_FACE) continue;
            GCO_Face* f = static_cast<GCO_Face*>(b.gco_data[id].entity);
            f->solid = 0;
            for (int k = 0; k < 4; ++k) {
                if (f->edgeptr[k] <= 0) continue;
                GCO_Edge* e = static_cast<GCO_Edge*>(b.gco_data[f->edgeptr[k]].entity);
                if (e->nface < 2) e->faceid[e->nface++] = id;
            }
        }
        for (int id = 1; id < next; ++id) {
            if (b.gco_data[id].header->entity_type != GCO_EDGE) continue;
            const GCO_Edge* e = static_cast<GCO_Edge*>(b.gco_data[id].entity);
            for (int v : {e->vertid[0], e->vertid[1]}) {
                GCO_Vertex* r = static_cast<GCO_Vertex*>(b.gco_data[v].entity);
                r->edgelist = static_cast<int32_t*>(
                    std::realloc(r->edgelist, sizeof(int32_t) * (r->ncurves + 1)));
                r->edgelist[r->ncurves++] = id;
                r->solid = 0;
            }
        }
        const int32_t n = static_cast<int32_t>(faces.size());
        std::vector<int32_t> ids(faces.begin(), faces.end());
        b.gco_data[0].header = create_entity_header(600, GCO_OPEN_SOLID, 0, 'm', 'y', 'y', 'n');
        b.gco_data[0].entity = create_bsolid(2400, 0, 1, &n, ids.data());
    }
};

// A strip of n faces: steps of four, with a kink after each when kinked.
void build(Strip* s, int n, bool kinked)
{
    s->start();
    double kink = 20 * kPi / 180;
    for (int f = 0; f < n; ++f) {
        switch (f % 4) {
        case 0: s->straight(1.0); break;
        case 1: s->turn(true); break;
        case 2: s->straight(1.0); break;
        default:
            s->turn(false);
            if (kinked) {
                s->heading += kink;
                kink = -kink;
            }
        }
    }
    s->finish();
}

bool measure(GCO_Block* b, Fixer_Tables* t)
{
    return build_fixer_tables(b, 0, t) == 0 &&
           eval_edge_surface_gaps(b, t->nedges, t->edge_list, t->edge_data) == 0 &&
           eval_vertex_surface_gaps(b, t->nvertices, t->vertex_list, t->vertex_data) == 0 &&
           link_vertex_edges(b, t->nvertices, t->nedges, t->nfaces, t->vertex_data, t->edge_data) ==
               0;
}

// The driver's constraint pass without the gap test and the solvers.
int constraint_pass(GCO_Block* b, Fixer_Tables* t)
{
    const int n = t->nfaces;
    surface_constraints* records = create_surface_constraints(n);
    std::vector<char> placed(n, 0);
    std::vector<int> group(n), order(n);
    for (int f = 0; f < n; ++f)
        records[f].surf_gco_id = fixer_face_surface(b, t->face_data[f].face);
    int groups = 0;
    for (int f = 0; f < n; ++f) {
        if (placed[f]) continue;
        group[0] = f;
        int size = 1;
        for (int k = 0; k < size; ++k)
            identify_surface_constraints(b, t->face_data[group[k]].face, 1e-3, &records[group[k]],
                                         t->edge_data, t->vertex_data, t->face_data, n,
                                         &t->face_data[group[k]], group.data(), &size);
        for (int k = 0; k < size; ++k) placed[group[k]] = 1;
        if (size > 1 &&
            order_surface_constraints(b, t->face_data, t->edge_data, t->vertex_data, records,
                                      group.data(), size, 1e-3, order.data()) == 0)
            ++groups;
    }
    release_surface_constraints(records, n);
    return groups;
}

using Clock = std::chrono::steady_clock;

void run(benchmark::State& state, bool kinked)
{
    const int n = static_cast<int>(state.range(0));
    Strip s(12 * n + 16);
    build(&s, n, kinked);
    double tables = 0, pass = 0;
    int groups = 0;
    for (auto _ : state) {
        Fixer_Tables t{};
        const auto t0 = Clock::now();
        if (!measure(&s.b, &t)) state.SkipWithError("the gap tables could not be built");
        const auto t1 = Clock::now();
        groups = constraint_pass(&s.b, &t);
        const auto t2 = Clock::now();
        free_fixer_tables(&t);
        tables += std::chrono::duration<double>(t1 - t0).count();
        pass += std::chrono::duration<double>(t2 - t1).count();
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["tables_us_per_face"] = 1e6 * tables / iters / n;
    state.counters["pass_us_per_face"] = 1e6 * pass / iters / n;
    state.counters["ratio"] = tables > 0 ? pass / tables : 0;
    state.counters["ordered_groups"] = groups;
}

void BM_ChainSolid(benchmark::State& state)
{
    run(state, true);
}
void BM_TangentGroup(benchmark::State& state)
{
    run(state, false);
}

} // namespace

BENCHMARK(BM_ChainSolid)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TangentGroup)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
