// The CATIA V4 face writer over a grid of 5,000 square faces on one plane
// (100 x 50, 20,000 face edges, 10,150 edges each shared by up to two faces),
// with "create_edge_curves": every edge curve written once and linked into
// its ring. Reported: faces per second, and per face the writer's positional
// word reads and writes and its flushes (each append flushes, each word access
// flushes first), beside the time of one plain buffered fwrite of the same
// T3 and T5 bytes in the same run.
//
// The written-curve table at 5,000 and 50,000 curves: every curve added, then
// looked up (the last entry of a curve wins). The time per lookup should not
// grow with the table (the two sizes' times about equal).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/catia4_write_scratch.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/solids/faces/face_writer.h"
#include "catia4/write/solids/faces/written_curves.h"
#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"

namespace {

// Builds a planar grid of square faces in a GCO block, has wr_face_catia write each one to a
// scratch CATIA V4 model, and sets the time beside that of one plain fwrite of as many bytes. Grid
// numbers its records in the order they are put, so plane and edges exist before the faces that
// refer to them. A second benchmark fills the written-curve table and looks every id up. Both work
// on process-wide writer state, so each resets what it relies on before its loop.
constexpr int COLUMNS = 100, ROWS = 50;

const Catia4_Write_Scratch& scratch()
{
    static Catia4_Write_Scratch s("quillon_c4w_faces_");
    return s;
}

struct Grid {
    GCO_Block b{};
    int next = 0;
    std::vector<int> faces;
    // Takes the next slot and returns its number, by which other records refer to this one. The
    // block must already have room, which the constructor provides for every record it puts.
    int put(int type, void* record)
    {
        const int id = next++;
        b.gco_data[id].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
        b.gco_data[id].entity = record;
        b.gco_data[id].he_id = id;
        return id;
    }
    // The edge along the grid line from corner a to corner b.
    int edge(double ax, double ay, double bx, double by)
    {
        const double pts[6] = {ax, ay, 0, bx, by, 0};
        // The curve goes in first because the edge record needs its number, so an edge takes two
        // slots. Both face places start at -1 and are filled in as the faces are built.
        const int curve =
            put(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 2, pts, GCO_STRING_END));
        const int32_t faces[2] = {-1, -1}, verts[2] = {-1, -1};
        return put(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, verts));
    }
    // A straight (u, v) curve as a degree 1 spline of two poles with weight 1. The plane has its
    // origin at 0 and unit axes along x and y, so grid coordinates serve as (u, v) unchanged.
    static GCO_Pcurve* uv(double a0, double a1, double b0, double b1)
    {
        const double points[8] = {a0, a1, 0, 1, b0, b1, 0, 1};
        const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, extents[2] = {0, 1};
        return create_pcurve(GCO_PCURVE_NURBS, 1, 2, points, knots, origin, 0, extents, 0, 0, 0, 0,
                             0);
    }
    Grid()
    {
        // One plane, two slots for each of the 100 x 51 + 50 x 101 = 10,150 edges, and 5,000
        // faces: 1 + 20,300 + 5,000 = 25,301 slots.
        const int slots = 1 + 2 * (COLUMNS * (ROWS + 1) + ROWS * (COLUMNS + 1)) + COLUMNS * ROWS;
        expand_gco_block(&b, slots);
        b.num_ents = slots;
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        const int plane = put(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, o, u, v));
        std::vector<int> across((ROWS + 1) * COLUMNS), up(ROWS * (COLUMNS + 1));
        for (int r = 0; r <= ROWS; ++r)
            for (int c = 0; c < COLUMNS; ++c) across[r * COLUMNS + c] = edge(c, r, c + 1, r);
        for (int r = 0; r < ROWS; ++r)
            for (int c = 0; c <= COLUMNS; ++c) up[r * (COLUMNS + 1) + c] = edge(c, r, c, r + 1);
        for (int r = 0; r < ROWS; ++r)
            for (int c = 0; c < COLUMNS; ++c) {
                GCO_Face* f = create_face(GCO_FACE_FULL, 0, plane, 1, 4, 1);
                const int id = put(GCO_FACE, f);
                f->nedges[0] = 4;
                // The ring runs bottom, right, top, left. For r = 1, c = 2 that is across[102],
                // up[104], across[202], up[103].
                const int e[4] = {across[r * COLUMNS + c], up[r * (COLUMNS + 1) + c + 1],
                                  across[(r + 1) * COLUMNS + c], up[r * (COLUMNS + 1) + c]};
                // Edges run towards larger x or y, so the ring passes the top and left ones
                // against their direction. The (u, v) curves below follow the ring instead, from
                // corner k to corner k + 1.
                const int d[4] = {1, 1, -1, -1};
                const double x[5] = {double(c), c + 1.0, c + 1.0, double(c), double(c)};
                const double y[5] = {double(r), double(r), r + 1.0, r + 1.0, double(r)};
                for (int k = 0; k < 4; ++k) {
                    f->edgeptr[k] = e[k];
                    f->direction[k] = d[k];
                    f->edgecurve[k] = uv(x[k], y[k], x[k + 1], y[k + 1]);
                    GCO_Edge* edge = static_cast<GCO_Edge*>(b.gco_data[e[k]].entity);
                    // An inner edge passes here twice and a border edge once, so faceid never
                    // needs more than its two places.
                    edge->faceid[edge->nface++] = id;
                }
                faces.push_back(id);
            }
    }
    ~Grid() { free_gco_block(&b); }
};

double plain_write_seconds(size_t bytes)
{
    std::vector<unsigned char> data(bytes, 0x5A);
    const std::string path = scratch().dir + "/plain";
    // The clock starts once the buffer is filled and stops after fclose, so the stdio flush counts
    // and the removal of the file does not.
    const auto start = std::chrono::steady_clock::now();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::remove(path.c_str());
    return seconds;
}

long stream_bytes(Catia_Stream s)
{
    return catia_ftell(catia_stream(s));
}

void BM_WriteGridFaces(benchmark::State& state)
{
    scratch();
    reset_catia_write_settings();
    catia_write_settings.create_edge_curves = true;
    double seconds = 0, plain = 0;
    long runs = 0, reads = 0, writes = 0, flushes = 0;
    const int count = COLUMNS * ROWS;
    for (auto _ : state) {
        state.PauseTiming();
        Grid grid;
        open_scratch_model(scratch().dir + "/faces.model", false);
        const long t3 = stream_bytes(CATIA_T3), t5 = stream_bytes(CATIA_T5);
        // Comes after the open, so that the operations of opening the model are not counted as the
        // faces' own.
        reset_catia_file_faults();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int id : grid.faces) {
            int32_t element = 0, solid = 0;
            if (wr_face_catia(0, &grid.b, id, 0, &element, &solid) != 0) std::abort();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        reads += catia_file_faults.calls[CATIA_OP_READ];
        writes += catia_file_faults.calls[CATIA_OP_WRITE];
        flushes += catia_file_faults.calls[CATIA_OP_FLUSH];
        const long bytes = stream_bytes(CATIA_T3) - t3 + stream_bytes(CATIA_T5) - t5;
        plain += plain_write_seconds(static_cast<size_t>(bytes));
        close_scratch_model();
        ++runs;
        state.ResumeTiming();
    }
    // Three runs taking 1.5 s together give 0.5 s a run, hence 10,000 faces per second.
    const double per_run = seconds / runs;
    state.counters["faces_per_second"] = count / per_run;
    state.counters["word_reads_per_face"] = double(reads) / runs / count;
    state.counters["writes_per_face"] = double(writes) / runs / count;
    state.counters["flushes_per_face"] = double(flushes) / runs / count;
    state.counters["ratio_to_plain_fwrite"] = plain > 0 ? seconds / plain : 0;
}
BENCHMARK(BM_WriteGridFaces)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WrittenCurveLookup(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    clear_written_curves_catia();
    for (int id = 0; id < n; ++id) {
        const int32_t pair[2] = {id + 1, 0};
        add_written_curve_catia(id, pair);
    }
    int32_t pair[2];
    long found = 0;
    for (auto _ : state)
        for (int id = 0; id < n; ++id) found += find_written_curve_catia(id, pair);
    benchmark::DoNotOptimize(found);
    // With n lookups counted per pass, the item rates at 5,000 and 50,000 curves can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * n);
    clear_written_curves_catia();
}
BENCHMARK(BM_WrittenCurveLookup)->Arg(5000)->Arg(50000);

} // namespace
