// The CATIA V4 solid writers on large solids.
//
// A closed triangulated fsol just under the edge limit: a torus of 109 x 100
// quads split into triangles (10,900 points, 21,800 triangles, 32,700 edges).
// Its polyhedral solid written whole (buffer, edge numbering, shells, body
// and records) against building the same buffer alone in the same run: the
// ratio shows what the edge numbering and the body cost over the buffer.
//
// A B-rep box of 30 x 20 x 38 unit squares (5,000 plane faces, their edges
// shared) written under "solidv": faces per second, and the ratio to writing
// the same faces as free faces in the same run (the solid copies, the volume,
// its body and the solid element over them).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "bench/support/catia4_write_scratch.h"
#include "catia4/write/solids/faces/face_writer.h"
#include "catia4/write/solids/bodies/polyhedral_solids.h"
#include "catia4/write/solids/bodies/solid_writer.h"
#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"

namespace {

const Catia4_Write_Scratch& scratch()
{
    // Built on the first call and kept until the program ends, so both benchmarks write into the
    // same scratch directory.
    static Catia4_Write_Scratch s("quillon_c4w_solids_");
    return s;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ---- the torus fsol

constexpr int AROUND = 109, ACROSS = 100;

GCO_Fsol* torus_fsol()
{
    // 109 * 100 = 10,900 points and twice as many facets.
    GCO_Fsol* f = create_fsol(GCO_FSOL_SIZES, AROUND * ACROSS, 2 * AROUND * ACROSS);
    const double pi = std::acos(-1.0);
    // Both indices wrap, which closes the surface: index(109, 0) is index(0, 0) again. Without the
    // wrap the last row would need points of its own and the solid would be open.
    auto index = [](int i, int j) { return (i % AROUND) * ACROSS + j % ACROSS; };
    for (int i = 0; i < AROUND; ++i)
        for (int j = 0; j < ACROSS; ++j) {
            const double u = 2 * pi * i / AROUND, v = 2 * pi * j / ACROSS;
            double* p = f->points + 3 * index(i, j);
            // A tube of radius 30 around a circle of radius 100: the distance from the axis runs
            // from 70 to 130, so the surface does not cut itself.
            p[0] = (100 + 30 * std::cos(v)) * std::cos(u);
            p[1] = (100 + 30 * std::cos(v)) * std::sin(u);
            p[2] = 30 * std::sin(v);
        }
    int k = 0;
    for (int i = 0; i < AROUND; ++i)
        for (int j = 0; j < ACROSS; ++j) {
            const int a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1),
                      d = index(i, j + 1);
            // The two triangles share the diagonal a-c and run along it in opposite directions, as
            // neighbours in a closed solid must. Each quad thus brings three edges of its own, and
            // 10,900 quads make 32,700.
            for (const std::array<int, 3>& t : {std::array<int, 3>{a, b, c}, {a, c, d}}) {
                Fsol_Facet& facet = f->facets[k++];
                facet.nloops = 1;
                // A loop is stored as its length followed by its point indices. For i = 0, j = 0
                // the two triangles become 3, 0, 100, 101 and 3, 0, 101, 1.
                facet.loops = static_cast<int32_t*>(std::malloc(4 * sizeof(int32_t)));
                facet.loops[0] = 3;
                for (int n = 0; n < 3; ++n) facet.loops[1 + n] = t[static_cast<size_t>(n)];
                facet.normal = Vec3{0, 0, 1};
            }
        }
    return f;
}

void BM_WritePolyhedronNearTheEdgeLimit(benchmark::State& state)
{
    // Called for its effect: the scratch directory exists before anything is timed.
    scratch();
    reset_catia_write_settings();
    GCO_Fsol* fsol = torus_fsol();
    // Opened once for the whole benchmark, so each iteration adds another solid to the same model.
    open_scratch_model(scratch().dir + "/fsol.model", false);
    double write = 0, buffer_only = 0;
    long runs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int32_t element = 0;
        if (write_polyhedral_solid_catia(0, *fsol, &element) != 0) std::abort();
        write += seconds_since(start);
        start = std::chrono::steady_clock::now();
        // The check, the allocation and the zeroing of the buffer belong to the baseline, so they
        // lie inside its timed span.
        if (check_polyhedron_fsol_catia(*fsol) != 0) std::abort();
        std::vector<unsigned char> buffer(static_cast<size_t>(polyhedron_buffer_size(*fsol)), 0);
        fill_polyhedron_buffer(*fsol, buffer.data());
        benchmark::DoNotOptimize(buffer.data());
        buffer_only += seconds_since(start);
        ++runs;
    }
    close_scratch_model();
    free_fsol(&fsol);
    // Both figures are averages over the runs, in milliseconds. The ratio needs no division by
    // runs, since both totals cover the same number of them.
    state.counters["write_ms"] = 1e3 * write / runs;
    state.counters["buffer_only_ms"] = 1e3 * buffer_only / runs;
    state.counters["ratio_to_buffer"] = buffer_only > 0 ? write / buffer_only : 0;
}
BENCHMARK(BM_WritePolyhedronNearTheEdgeLimit)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- the box of unit squares

constexpr int NX = 30, NY = 20, NZ = 38;

// A closed box built directly in a block. The constructor lays out six sides through side(), which
// asks edge() for shared edges, and everything is stored through put(). The destructor frees the
// block with its records.
struct Box_Brep {
    GCO_Block b{};
    // Ids start at 1, so slot 0 stays unused.
    int next = 1;
    std::vector<int> faces;
    std::map<std::array<int, 6>, int> edges; // by the ends, lower first
    int solid = 0;

    // Takes the next slot without checking for room; the constructor must have reserved enough.
    // The block keeps the record pointer, so a caller can go on filling the record afterwards.
    int put(int type, void* record, char usage = 'g')
    {
        const int id = next++;
        b.gco_data[id].header = create_entity_header(600, type, 0, 'm', 'y', 'y', usage);
        b.gco_data[id].entity = record;
        b.gco_data[id].he_id = id;
        return id;
    }
    // The edge between two grid points, made once; direction +1 when it runs from p to q.
    int edge(const std::array<int, 3>& p, const std::array<int, 3>& q, int* direction)
    {
        // Arrays compare coordinate by coordinate, so either direction of travel gives the same
        // key. From (1,0,0) to (0,0,0) the key starts with (0,0,0) and the direction is -1.
        const bool forward = p < q;
        const std::array<int, 3>& lo = forward ? p : q;
        const std::array<int, 3>& hi = forward ? q : p;
        const std::array<int, 6> key{lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
        *direction = forward ? 1 : -1;
        auto found = edges.find(key);
        if (found != edges.end()) return found->second;
        const double pts[6] = {double(lo[0]), double(lo[1]), double(lo[2]),
                               double(hi[0]), double(hi[1]), double(hi[2])};
        // The curve runs from the lower to the higher end, which is what makes direction +1 mean
        // from p to q.
        const int curve =
            put(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 2, pts, GCO_STRING_END));
        // No faces yet: side() enters them as squares come to use the edge.
        const int32_t none[2] = {-1, -1};
        const int id = put(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, none, none));
        edges[key] = id;
        return id;
    }
    static GCO_Pcurve* uv(double a0, double a1, double b0, double b1)
    {
        // Two points of four numbers each, the last being the weight 1: a straight line from (a0,
        // a1) to (b0, b1) in the plane's parameters, run over 0 to 1.
        const double points[8] = {a0, a1, 0, 1, b0, b1, 0, 1};
        const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, extents[2] = {0, 1};
        return create_pcurve(GCO_PCURVE_NURBS, 1, 2, points, knots, origin, 0, extents, 0, 0, 0, 0,
                             0);
    }
    // One side: its plane through o with unit axes u, v (grid steps), nu x nv squares.
    void side(std::array<int, 3> o, std::array<int, 3> u, std::array<int, 3> v, int nu, int nv)
    {
        const double od[3] = {double(o[0]), double(o[1]), double(o[2])};
        const double ud[3] = {double(u[0]), double(u[1]), double(u[2])};
        const double vd[3] = {double(v[0]), double(v[1]), double(v[2])};
        // The normal is u x v, so the order of the axes decides which way a side faces. For z = 0
        // the constructor passes y before x, which gives (0, 0, -1), out of the box; for z = NZ it
        // passes x before y and gets (0, 0, 1).
        const double n[3] = {ud[1] * vd[2] - ud[2] * vd[1], ud[2] * vd[0] - ud[0] * vd[2],
                             ud[0] * vd[1] - ud[1] * vd[0]};
        // The fourth coefficient is minus the normal times the origin, so that o lies on the
        // plane: -38 for the side z = NZ.
        const int plane =
            put(GCO_PLANE, create_plane(GCO_PLANE_FULL, n[0], n[1], n[2],
                                        -(n[0] * od[0] + n[1] * od[1] + n[2] * od[2]), od, ud, vd));
        auto at = [&](int i, int j) {
            return std::array<int, 3>{o[0] + i * u[0] + j * v[0], o[1] + i * u[1] + j * v[1],
                                      o[2] + i * u[2] + j * v[2]};
        };
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                GCO_Face* f = create_face(GCO_FACE_FULL, 0, plane, 1, 4, 1);
                // Stored before its edges are made, because the edges record this id.
                const int id = put(GCO_FACE, f);
                f->nedges[0] = 4;
                // The corners of the square in order, the first repeated at the end so that step k
                // always runs from corner k to corner k + 1.
                const int ci[5] = {i, i + 1, i + 1, i, i}, cj[5] = {j, j, j + 1, j + 1, j};
                for (int k = 0; k < 4; ++k) {
                    int direction = 1;
                    f->edgeptr[k] = edge(at(ci[k], cj[k]), at(ci[k + 1], cj[k + 1]), &direction);
                    f->direction[k] = direction;
                    // The parameter curve follows the loop, not the stored edge, so it needs no
                    // turning when the direction is -1.
                    f->edgecurve[k] = uv(ci[k], cj[k], ci[k + 1], cj[k + 1]);
                    auto* e = static_cast<GCO_Edge*>(b.gco_data[f->edgeptr[k]].entity);
                    // The first face goes into slot 0 and the second into slot 1. In a closed box
                    // each edge borders exactly two squares, also where two sides meet, so both
                    // slots end up filled.
                    e->faceid[e->nface < 2 ? e->nface++ : 1] = id;
                }
                faces.push_back(id);
            }
    }
    Box_Brep()
    {
        // Five slots per square: the face itself and, as each edge is shared by two, two edges
        // with their two curves. For 5,000 squares that is 25,000, and the 64 more cover slot 0,
        // the six planes and the solid.
        const int slots = 64 + 5 * 2 * (NX * NY + NY * NZ + NZ * NX);
        expand_gco_block(&b, slots);
        // Raised to the full size while the slots are being filled; the last line of the
        // constructor brings it down to the slots really used, 25,008.
        b.num_ents = slots;
        side({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, NY, NX);  // z = 0
        side({0, 0, NZ}, {1, 0, 0}, {0, 1, 0}, NX, NY); // z = NZ
        side({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, NX, NZ);  // y = 0
        side({0, NY, 0}, {0, 0, 1}, {1, 0, 0}, NZ, NX); // y = NY
        side({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, NZ, NY);  // x = 0
        side({NX, 0, 0}, {0, 1, 0}, {0, 0, 1}, NY, NZ); // x = NX
        // A single shell that holds every face.
        const int32_t counts[1] = {static_cast<int32_t>(faces.size())};
        solid = put(GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 1, 1, counts, faces.data()), 'n');
        b.num_ents = next;
    }
    ~Box_Brep() { free_gco_block(&b); }
};

void BM_WriteBoxOfSquaresUnderSolidv(benchmark::State& state)
{
    scratch();
    double solid = 0, free_faces = 0;
    long runs = 0;
    size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset_catia_write_settings();
        // Has to follow the reset, which would otherwise undo it.
        catia_write_settings.solid_mode = CATIA_SOLID_MODE_SOLIDV;
        Box_Brep box;
        count = box.faces.size();
        open_scratch_model(scratch().dir + "/box.model", false);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        int32_t element = 0;
        if (WR_solide_CATIA(0, &box.b, box.solid, &element) != 0) std::abort();
        solid += seconds_since(start);
        state.PauseTiming();
        close_scratch_model();
        // Back to the defaults, so the free faces are not written under the solid mode of the
        // first half.
        reset_catia_write_settings();
        // A fresh box, so the baseline does not depend on what the solid writer did to the first
        // block.
        Box_Brep again;
        open_scratch_model(scratch().dir + "/faces.model", false);
        // The library's timer is paused here, so the baseline is measured with this clock alone
        // and stays out of the benchmark's own time.
        start = std::chrono::steady_clock::now();
        for (int id : again.faces) {
            int32_t face = 0, copy = 0;
            if (wr_face_catia(0, &again.b, id, 0, &face, &copy) != 0) std::abort();
        }
        free_faces += seconds_since(start);
        close_scratch_model();
        ++runs;
        state.ResumeTiming();
    }
    state.counters["faces"] = static_cast<double>(count);
    // Total faces over total seconds: three runs of 5,000 faces in 1.5 s would give 10,000 per
    // second.
    state.counters["faces_per_second"] = count * runs / solid;
    state.counters["ratio_to_free_faces"] = free_faces > 0 ? solid / free_faces : 0;
}
BENCHMARK(BM_WriteBoxOfSquaresUnderSolidv)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
