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
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "fixer/core/edge_deviation.h"
#include "fixer/driver/fix_solid.h"
#include "fixer/core/fixer_checks.h"
#include "fixer/core/fixer_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/edge_params.h"
#include "geometry/surfaces/psurface_inversion.h"
#include "runtime/messages.h"

namespace {

constexpr int kCells = 13;
constexpr double kGapTol = 1e-4;
constexpr double kTol = 1e-3;

// Builds the solid in its constructor and owns it through the block, which the destructor
// releases. The maps are needed only to share entities while the cells are added: vertices by
// rounded position, edges by the (start, end) vertex ids of the cell that made them. Slot 0 is
// kept for the body, hence next starts at 1.
struct Sphere_Solid {
    GCO_Block block{};
    int next = 1;
    std::map<std::tuple<long, long, long>, int> vertices;
    std::map<std::pair<int, int>, int> edges;
    std::vector<int> faces;

    Sphere_Solid()
    {
        // The block is sized once, and add() does not check the bound. With n cells per side the
        // solid takes 42 n^2 + 3 slots: two per face, two per edge, one per vertex and the body. n
        // = 13 gives 7,101, but n = 14 would already need 8,235, so raise both 8000s together with
        // kCells.
        expand_gco_block(&block, 8000);
        block.num_ents = 8000;
        for (int f = 0; f < 6; ++f)
            for (int i = 0; i < kCells; ++i)
                for (int j = 0; j < kCells; ++j) add_cell(f, i, j);
        // Runs after the last cell, because an edge learns its second face only when both
        // neighbours have their ids.
        link();
        const int32_t n = static_cast<int32_t>(faces.size());
        std::vector<int32_t> ids(faces.begin(), faces.end());
        // The body goes in last, since it lists the ids of all the faces. After it num_ents drops
        // from the reserved 8000 to the slots in use, so that the empty tail does not count as
        // entities.
        put(0, GCO_BREP, create_bsolid(2400, 0, 1, &n, ids.data()));
        block.num_ents = next;
    }
    ~Sphere_Solid() { free_gco_block(&block); }
    int one_face_edges()
    {
        // Edges without exactly two faces. On a closed solid this is 0; another value means that
        // neighbouring cells did not find each other's vertices or edges.
        int n = 0;
        for (const auto& [pair, id] : edges) n += rec<GCO_Edge>(id)->nface != 2;
        return n;
    }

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
        // The cast is unchecked: T has to match the type the entity was added with.
        return static_cast<T*>(block.gco_data[id].entity);
    }

    // Cube face f at (s, t) in [0, 1]^2, pushed out onto the unit sphere.
    static void point(int f, double s, double t, double* out)
    {
        // Side f is square to axis f / 2, at -1 for even f and +1 for odd f. For f = 5, k is 2, s
        // runs along x and t along y, so (0.5, 0.5) gives (0, 0, 1); for f = 4, s and t swap axes
        // to keep the turning sense seen from outside.
        const int k = f / 2, a1 = (k + 1) % 3, a2 = (k + 2) % 3;
        double p[3];
        // (s, t) turn counter-clockwise about the outward normal on every side
        p[k] = f % 2 ? 1.0 : -1.0;
        p[f % 2 ? a1 : a2] = 2 * s - 1;
        p[f % 2 ? a2 : a1] = 2 * t - 1;
        // One coordinate is always 1 or -1, so r lies between 1 and sqrt(3) and the division below
        // is never by zero.
        const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        for (int c = 0; c < 3; ++c) out[c] = p[c] / r;
    }
    int vertex_at(const double* p)
    {
        // Cells on different cube sides reach the same corner through different arithmetic and may
        // differ in the last bits. Rounding to 1e-9 merges them, while distinct corners are far
        // further apart. Coordinates stay within [-1, 1], so the key is at most 1e9 in size and
        // fits a 32-bit long.
        const auto key = std::make_tuple(std::lround(p[0] * 1e9), std::lround(p[1] * 1e9),
                                         std::lround(p[2] * 1e9));
        auto it = vertices.find(key);
        if (it != vertices.end()) return it->second;
        const int id =
            add(GCO_VERTEX, create_vertex(2300, p, 0, 0, static_cast<const int32_t*>(nullptr)));
        vertices[key] = id;
        return id;
    }
    // The edge along four boundary poles; reused (and its use reversed) when
    // the neighbour made it first.
    int edge_along(const double* poles, int* direction)
    {
        // Only the reversed pair is looked up. Every cell goes round counter-clockwise seen from
        // outside, so two neighbours run along their common boundary in opposite directions. If
        // one cell turned the other way, its edge would not be found here and would be made twice,
        // with one face each. The poles are packed xyz triples, so poles + 9 is the fourth.
        const int a = vertex_at(poles), b = vertex_at(poles + 9);
        auto it = edges.find({b, a});
        if (it != edges.end()) {
            *direction = -1;
            return it->second;
        }
        std::vector<double> pts;
        for (int k = 0; k < 4; ++k)
            pts.insert(pts.end(), {poles[3 * k], poles[3 * k + 1], poles[3 * k + 2], 1.0});
        // Six knots for four poles of degree 3, three at each end: the outermost knot of the usual
        // eight is left out at both ends.
        const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
        const int curve = add(
            GCO_PCURVE, create_pcurve(702, 3, 4, pts.data(), knots, origin, 0, ext, 0, 0, 0, 0, 0));
        // The face ids are placeholders until link() fills them in.
        const int32_t fids[2] = {-1, -1}, vids[2] = {a, b};
        const int e = add(GCO_EDGE, create_edge(2200, curve, 0, fids, vids));
        edges[{a, b}] = e;
        *direction = 1;
        return e;
    }
    void add_cell(int f, int i, int j)
    {
        // net[b][a] has a running along s and b along t, both in thirds of the cell. For i = 0 and
        // a = 1, s is (1 / 3) / 13 = 1 / 39. The poles are then written with a fastest, the order
        // create_psurface is given them in.
        double net[4][4][3];
        for (int b = 0; b < 4; ++b)
            for (int a = 0; a < 4; ++a)
                point(f, (i + a / 3.0) / kCells, (j + b / 3.0) / kCells, net[b][a]);
        std::vector<double> pts;
        for (int b = 0; b < 4; ++b)
            for (int a = 0; a < 4; ++a)
                pts.insert(pts.end(), {net[b][a][0], net[b][a][1], net[b][a][2], 1.0});
        const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0};
        const int surface =
            add(GCO_PSURFACE, create_psurface(802, 3, 3, 4, 4, pts.data(), 0.0, knots, knots,
                                              origin, 0, 0, 0, 0, 0, 0, 0));
        // bottom (t = 0), right (s = 1), top (t = 1) and left (s = 0), round the cell
        double sides[4][4][3];
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 3; ++c) {
                // Each side ends on the pole where the next one starts, so the four edges close
                // into one loop: side 0 ends at net[0][3], where side 1 begins, and side 3 comes
                // back to net[0][0]. Sides 2 and 3 read the net backwards for this.
                sides[0][k][c] = net[0][k][c];
                sides[1][k][c] = net[k][3][c];
                sides[2][k][c] = net[3][3 - k][c];
                sides[3][k][c] = net[3 - k][0][c];
            }
        GCO_Face* face = create_face(2100, 0, surface, 1, 4, 1);
        face->nedges[0] = 4;
        for (int k = 0; k < 4; ++k) {
            int dir;
            face->edgeptr[k] = edge_along(&sides[k][0][0], &dir);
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
                // An edge record takes two face ids; the test keeps a further face from writing
                // past them.
                if (e->nface < 2) e->faceid[e->nface++] = id;
            }
        }
        // Each edge enters itself once in the list of both its end vertices. The list grows by one
        // id at a time, with ncurves as its length.
        for (const auto& [pair, id] : edges)
            for (int v : {pair.first, pair.second}) {
                GCO_Vertex* r = rec<GCO_Vertex>(v);
                r->edgelist = static_cast<int32_t*>(
                    std::realloc(r->edgelist, sizeof(int32_t) * (r->ncurves + 1)));
                r->edgelist[r->ncurves++] = id;
            }
    }
};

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
    // The log lets go of the file before it is closed below, so that later output cannot reach a
    // closed stream.
    progress_log.progress_file = nullptr;
    progress_log.debug_on = 0;
    // Back to the start, which is also what allows reading from a stream that was just written to.
    std::rewind(file);
    std::string text;
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, file)) > 0) text.append(buf, got);
    std::fclose(file);
    int passes = 0;
    // The count rests on this exact phrase in the debug output; if the wording there changes, the
    // result falls to 0.
    for (size_t at = text.find("Vertex and edge check - pass"); at != std::string::npos;
         at = text.find("Vertex and edge check - pass", at + 1))
        ++passes;
    // The sign carries the outcome: three passes and a non-zero result come back as -3.
    return rc == 0 ? passes : -passes;
}

// The log settings are global to the process, so each benchmark puts them back before it builds
// its solid, whatever ran earlier.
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
        // Every run gets a new solid, so that none starts from what an earlier run left behind.
        // Building and deleting it stay outside the timing.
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
    // Solid and tables are built once and kept, so the second and third iterations work on the
    // state left by the one before, unlike in BM_FixSolid.
    Fixer_Tables t;
    build_fixer_tables(&s.block, 0, &t);
    for (auto _ : state) {
        // Drops the vertex lists of the previous iteration before the calls below work on the
        // vertex data again.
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
    // Curve, surfaces and parameter range of every edge are gathered here, so that the timed loop
    // contains the sampling alone.
    std::vector<std::tuple<int, int, int, double, double>> work;
    long inversions = 0;
    for (const auto& [pair, id] : s.edges) {
        const GCO_Edge* e = s.rec<GCO_Edge>(id);
        double range[2] = {0, -1};
        // When the range cannot be had, it is set to 0 to -1, an end before its start, whatever
        // the call may have written.
        if (get_edge_curve_params(&s.block, id, range) != 0) range[0] = 0, range[1] = -1;
        // Safe to index without a test: an edge is only made for a cell's face, so link() has
        // given it at least one.
        const int a = s.rec<GCO_Face>(e->faceid[0])->surfid;
        const int b = e->nface == 2 ? s.rec<GCO_Face>(e->faceid[1])->surfid : -1;
        work.emplace_back(e->curvid, a, b, range[0], range[1]);
        std::vector<double> params;
        edge_sample_parameters(&s.block, e->curvid, range, &params);
        // Counts two surfaces per sample, which holds as long as every edge has two faces: 10
        // samples add 20.
        inversions += 2 * static_cast<long>(params.size());
    }
    long failed = 0;
    // The projection counts are running totals, so the values before the loop are subtracted
    // afterwards.
    const long before = psurface_projection_counts().projections;
    const long iterations_before = psurface_projection_counts().iterations;
    for (auto _ : state)
        for (const auto& [curve, a, b, t0, t1] : work) {
            Edge_Deviation d{};
            const double range[2] = {t0, t1};
            failed += sample_edge_surface_deviation(&s.block, curve, a, b, range, &d) != 0;
        }
    const double edges = static_cast<double>(work.size());
    // Rate and invert together give time divided by value, and the 1e6 turns seconds into
    // microseconds. With 2,028 edges and 3 iterations the value is 0.006084, so 0.6084 s would
    // show as 100 per edge.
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
    // Failures add up over all iterations; the division gives the failed edges of one sweep.
    state.counters["failed_edges"] = failed / static_cast<double>(state.iterations());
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

// The fixed count keeps the library from choosing its own number of iterations, each of which also
// builds a solid outside the timing.
BENCHMARK(BM_FixSolid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FixSolidOnePass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SampleEdgeSurfaceDeviation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EvalEdgeSurfaceGaps)->Unit(benchmark::kMillisecond)->Iterations(3);
