// Face splits: a sheet of 100 bicubic faces, each split at its middle u line, and 100 faces on
// partly degenerate psurfaces split by the degenerate-surface repair; beside them, a deep copy
// of the same face and surface records.
//
// The sheet: a 10 x 10 grid of unit cells in the plane of z = x y / 10, cell (i, j) one face on a
// Bezier bicubic over its own (u, v) in 0 .. 1 (control points at thirds reproduce the plane
// exactly), edges on degree-1 pcurves shared by neighbouring cells. A split at u = 0.5 cuts the
// cell's bottom and top edges (and the neighbours' uses of them) and bridges the cut.
//
// The partly degenerate faces: each on a psurface of degree 1, two columns and five rows (four v
// spans) whose first column collapses over span 1, split at v = 1 and v = 2 into three faces.
//
// Counters: faces/s split (or copied), slots the splits took per face, block growths.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_split/degenerate_brep.h"
#include "geometry/face_split/face_splits.h"

namespace {

constexpr int kGrid = 10;
constexpr int kFaces = kGrid * kGrid;

struct Model {
    GCO_Block block{};
    std::vector<int> faces;
    std::map<std::pair<int, int>, int> vertices; // by grid corner
    std::map<std::pair<int, int>, int> edges;    // by corner ids, lower first

    Model() { expand_gco_block(&block, 64); }
    ~Model() { free_gco_block(&block); }
    int add(int type, void* record)
    {
        if (block.num_ents >= block.max_ents) expand_gco_block(&block, 1);
        const int id = block.num_ents++;
        GCO_Data& s = block.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
        s.entity = record;
        s.he_id = id;
        return id;
    }
    const double* org(int v) { return &static_cast<GCO_Vertex*>(block.gco_data[v].entity)->org.x; }
    int vertex(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        return add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p, 0, 0, nullptr));
    }
    int line_edge(int a, int b)
    {
        const double* A = org(a);
        const double* B = org(b);
        const double pts[8] = {A[0], A[1], A[2], 1, B[0], B[1], B[2], 1};
        const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
        const int c = add(GCO_PCURVE, create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, knots, origin, 0,
                                                    ext, 0, 0, 0, 0, 0));
        const int32_t f[2] = {-1, -1}, v[2] = {a, b};
        return add(GCO_EDGE, create_edge(GCO_EDGE_FULL, c, 0, f, v));
    }
    int face(int surface, const int corners[4], const double uv[5][2])
    {
        GCO_Face* f = create_face(GCO_FACE_FULL, 0, surface, 1, 4, 1);
        f->nedges[0] = 4;
        for (int k = 0; k < 4; ++k) {
            const int a = corners[k], b = corners[(k + 1) % 4];
            const auto key = std::make_pair(a < b ? a : b, a < b ? b : a);
            auto it = edges.find(key);
            const int e =
                it != edges.end() ? it->second : (edges[key] = line_edge(key.first, key.second));
            f->edgeptr[k] = e;
            f->direction[k] = a < b ? 1 : -1;
            const double pts[8] = {uv[k][0], uv[k][1], 0, 1, uv[k + 1][0], uv[k + 1][1], 0, 1};
            const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
            f->edgecurve[k] =
                create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0);
        }
        const int id = add(GCO_FACE, f);
        faces.push_back(id);
        return id;
    }
    // Each edge takes its faces, each vertex its edges; the faces go into a one-shell solid.
    void link()
    {
        for (int id : faces) {
            const GCO_Face* f = static_cast<GCO_Face*>(block.gco_data[id].entity);
            for (int k = 0; k < 4; ++k) {
                auto* e = static_cast<GCO_Edge*>(block.gco_data[f->edgeptr[k]].entity);
                if (e->nface < 2) e->faceid[e->nface++] = id;
            }
        }
        for (const auto& [key, e] : edges)
            for (int v : {key.first, key.second}) {
                auto* r = static_cast<GCO_Vertex*>(block.gco_data[v].entity);
                r->edgelist = static_cast<int32_t*>(
                    std::realloc(r->edgelist, sizeof(int32_t) * (r->ncurves + 1)));
                r->edgelist[r->ncurves++] = e;
            }
        const int32_t n = static_cast<int32_t>(faces.size());
        const int solid = add(GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 0, 1, &n, faces.data()));
        for (int id : faces) static_cast<GCO_Face*>(block.gco_data[id].entity)->solid = solid;
    }
};

const double kUnitLoop[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

double sheet_z(double x, double y)
{
    return x * y / 10.0;
}

// The sheet of kGrid x kGrid bicubic cells.
void build_sheet(Model& m)
{
    int corner[kGrid + 1][kGrid + 1];
    for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; j <= kGrid; ++j) corner[i][j] = m.vertex(i, j, sheet_z(i, j));
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            std::vector<double> net;
            for (int r = 0; r < 4; ++r)
                for (int q = 0; q < 4; ++q) {
                    const double x = i + q / 3.0, y = j + r / 3.0;
                    net.insert(net.end(), {x, y, sheet_z(x, y), 1.0});
                }
            const double U[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0};
            const int s =
                m.add(GCO_PSURFACE, create_psurface(GCO_PSURFACE_NURBS, 3, 3, 4, 4, net.data(), 0.0,
                                                    U, U, origin, 0, 0, 0, 0, 0, 0, 0));
            const int c[4] = {corner[i][j], corner[i + 1][j], corner[i + 1][j + 1],
                              corner[i][j + 1]};
            m.face(s, c, kUnitLoop);
        }
    m.link();
}

// kFaces separate faces on psurfaces whose first column collapses over v span 1.
void build_partly_degenerate(Model& m)
{
    const double y0[5] = {0, 1, 1, 2, 3};
    for (int f = 0; f < kFaces; ++f) {
        const double x = 2.0 * f;
        std::vector<double> net;
        for (int r = 0; r < 5; ++r) net.insert(net.end(), {x, y0[r], 0, 1, x + 1, double(r), 0, 1});
        const double U[2] = {0, 1}, V[5] = {0, 1, 2, 3, 4}, origin[3] = {0, 0, 0};
        const int s =
            m.add(GCO_PSURFACE, create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 5, net.data(), 0.0, U,
                                                V, origin, 0, 0, 0, 0, 0, 0, 0));
        const int c[4] = {m.vertex(x, 0, 0), m.vertex(x + 1, 0, 0), m.vertex(x + 1, 4, 0),
                          m.vertex(x, 3, 0)};
        const double uv[5][2] = {{0, 0}, {1, 0}, {1, 4}, {0, 4}, {0, 0}};
        m.face(s, c, uv);
    }
    m.link();
}

// The side of the degenerate column is one pcurve through the collapsed stretch, not a line:
// a degree-1 pcurve over the column's five points, as the surface's iso curve is.
void curve_left_sides(Model& m)
{
    for (int id : m.faces) {
        const GCO_Face* f = static_cast<GCO_Face*>(m.block.gco_data[id].entity);
        const auto* e = static_cast<GCO_Edge*>(m.block.gco_data[f->edgeptr[3]].entity);
        const auto* ps = static_cast<GCO_Psurface*>(m.block.gco_data[f->surfid].entity);
        std::vector<double> pts;
        for (int r = 0; r < 5; ++r) pts.insert(pts.end(), ps->rows[r], ps->rows[r] + 4);
        const double knots[5] = {0, 1, 2, 3, 4}, origin[3] = {0, 0, 0}, ext[2] = {0, 4};
        GCO_Pcurve** c = reinterpret_cast<GCO_Pcurve**>(&m.block.gco_data[e->curvid].entity);
        free_pcurve(c);
        *c =
            create_pcurve(GCO_PCURVE_NURBS, 1, 5, pts.data(), knots, origin, 0, ext, 0, 0, 0, 0, 0);
    }
}

void report(benchmark::State& state, long faces, long slots, long growths)
{
    state.counters["faces/s"] =
        benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsRate);
    state.counters["slots/face"] = faces ? static_cast<double>(slots) / faces : 0.0;
    state.counters["growths"] = static_cast<double>(growths) / state.iterations();
}

void BM_SplitSheetAtMiddleU(benchmark::State& state)
{
    long faces = 0, slots = 0, growths = 0;
    std::unique_ptr<Model> held;
    for (auto _ : state) {
        state.PauseTiming();
        held = std::make_unique<Model>(); // the last one goes while paused
        Model& m = *held;
        build_sheet(m);
        const int used = m.block.num_ents;
        state.ResumeTiming();
        for (int id : std::vector<int>(m.faces)) {
            const int max_before = m.block.max_ents;
            int n = 0;
            int* ids = nullptr;
            if (process_split_face(&m.block, id, &m.block.num_ents, 1, 0.5, &n, &ids) != 0 ||
                n != 1)
                state.SkipWithError("split failed");
            std::free(ids);
            growths += m.block.max_ents != max_before;
        }
        faces += kFaces;
        slots += m.block.num_ents - used;
    }
    report(state, faces, slots, growths);
}

void BM_SplitPartlyDegenerateFaces(benchmark::State& state)
{
    long faces = 0, slots = 0, growths = 0;
    std::unique_ptr<Model> held;
    for (auto _ : state) {
        state.PauseTiming();
        held = std::make_unique<Model>();
        Model& m = *held;
        build_partly_degenerate(m);
        curve_left_sides(m);
        const int used = m.block.num_ents;
        state.ResumeTiming();
        for (int id : std::vector<int>(m.faces)) {
            const int max_before = m.block.max_ents;
            if (split_faces_at_degenerate_surface(&m.block, id, 1e-3) != 0)
                state.SkipWithError("split failed");
            growths += m.block.max_ents != max_before;
        }
        faces += kFaces;
        slots += m.block.num_ents - used;
    }
    report(state, faces, slots, growths);
}

// The deep copy of the same face and surface records, for scale.
void BM_CopySheetFacesAndSurfaces(benchmark::State& state)
{
    Model m;
    build_sheet(m);
    long faces = 0;
    for (auto _ : state) {
        for (int id : m.faces) {
            GCO_Face* f = static_cast<GCO_Face*>(m.block.gco_data[id].entity);
            GCO_Psurface* s = static_cast<GCO_Psurface*>(m.block.gco_data[f->surfid].entity);
            GCO_Face* fc = copy_face(&f);
            GCO_Psurface* sc = copy_psurface(&s);
            benchmark::DoNotOptimize(fc);
            benchmark::DoNotOptimize(sc);
            free_face(&fc);
            free_psurface(&sc);
        }
        faces += kFaces;
    }
    report(state, faces, 0, 0);
}

} // namespace

BENCHMARK(BM_SplitSheetAtMiddleU)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitPartlyDegenerateFaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySheetFacesAndSurfaces)->Unit(benchmark::kMicrosecond);
