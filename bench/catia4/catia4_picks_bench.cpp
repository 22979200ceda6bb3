// Edge picking of a fillet: 50 picks, each naming two faces of a cube, on a
// local solid of 504 faces (84 unit cubes in a row), against reading those
// faces once. Reported per pick: the time and the faces read into scratch.
// Beside them the tangent chaining of 200 parent edges.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "catia4/read/model/model_file.h"
#include "catia4/read/model/open_sequence.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/records/csg_state.h"
#include "catia4/read/solids/brep/faces/face_reader.h"
#include "catia4/read/solids/csg/edge_picking.h"
#include "catia4/read/solids/csg/feature_slots.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests

namespace {

// Times picking a fillet's parent edges on a CATIA V4 model made in memory, with reading all its
// faces once as the yardstick, and times tangent chaining on edges made directly in a GCO block.
// Pick_Model builds the cubes, the face list and the fillet; Loaded writes them to a file, loads
// that through the reader and keeps the map from element numbers to GCO ids. The reader's state is
// global, so a benchmark must construct Loaded before it reads anything. Each pass starts with a
// fresh block and a cleared map.
constexpr int CUBES = 84, PICKS = 50;

struct Frame3 {
    double o[3], u[3], v[3];
};

// The model: cubes of side 1 two apart along x, their faces boxed; a face
// list of all faces; a fillet whose picks name the top and front faces of
// the first 50 cubes directly.
struct Pick_Model {
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    std::map<std::vector<long>, uint32_t> lines, last_edge;
    std::vector<uint32_t> faces;
    uint32_t list = 0, fillet = 0;

    // Returns one line element per geometric segment, whichever way round it is asked for. The
    // ends are rounded to whole millionths and the smaller goes first, so (2,0,0)-(3,0,0) and its
    // reverse both give the key 2000000,0,0,3000000,0,0. The line runs in the direction of the
    // first request.
    uint32_t line(const double* A, const double* B)
    {
        std::vector<long> a = {std::lround(A[0] * 1e6), std::lround(A[1] * 1e6),
                               std::lround(A[2] * 1e6)};
        std::vector<long> c = {std::lround(B[0] * 1e6), std::lround(B[1] * 1e6),
                               std::lround(B[2] * 1e6)};
        std::vector<long> key = std::min(a, c);
        const std::vector<long> other = std::max(a, c);
        key.insert(key.end(), other.begin(), other.end());
        auto it = lines.find(key);
        if (it != lines.end()) return it->second;
        return lines[key] = catia4_add_line(b, A, B);
    }

    // Adds the unit square spanned by u and v at o: its plane, four edges, and the face entry with
    // its loop and box. The element number returned is what the face list and the picks link to.
    uint32_t face(const Frame3& f)
    {
        const uint32_t s = catia4_add_plane(b, f.o, f.u, f.v);
        const double sq[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        std::vector<uint32_t> loop;
        double lo[3], hi[3];
        // Three corners are enough for the box because u and v lie along different axes, so the
        // fourth adds no new extreme. The top of cube 1, with o = (2, 0, 1), gives (2, 0, 1) to
        // (3, 1, 1).
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min({f.o[c], f.o[c] + f.u[c], f.o[c] + f.v[c]});
            hi[c] = std::max({f.o[c], f.o[c] + f.u[c], f.o[c] + f.v[c]});
        }
        for (int k = 0; k < 4; ++k) {
            double P[3], Q[3];
            for (int c = 0; c < 3; ++c) {
                P[c] = f.o[c] + sq[k][0] * f.u[c] + sq[k][1] * f.v[c];
                Q[c] = f.o[c] + sq[k + 1][0] * f.u[c] + sq[k + 1][1] * f.v[c];
            }
            Catia4EdgeSegment seg;
            // Start value and increment along the side. The third side, from (1, 1) to (0, 1),
            // becomes u = {1, -1} and v = {1, 0}.
            seg.u = {sq[k][0], sq[k + 1][0] - sq[k][0]};
            seg.v = {sq[k][1], sq[k + 1][1] - sq[k][1]};
            const uint32_t l = line(P, Q);
            // Edges on the same line form a chain: the first refers to the line itself, a later
            // one to the edge added before it. A cube's edge borders two faces, so the second
            // face's edge leads to the first face's. The map must be updated after each edge to
            // keep this up.
            const auto it = last_edge.find({static_cast<long>(l)});
            const uint32_t e = catia4_add_edge(b, {seg}, it == last_edge.end() ? l : it->second);
            last_edge[{static_cast<long>(l)}] = e;
            loop.push_back(e);
        }
        Catia4Entry base;
        base.type = 200;
        base.links = {0, 0, catia4_entry_of(b, s)};
        // The holder entry carries the surface as its third link. It needs its index place now,
        // because the face entry names it as first link, ahead of the four edges.
        const uint32_t holder = catia4_new_entry(b, catia4_entry_units(base));
        put_index_entry(b.index, holder, base);
        Catia4Entry fe;
        fe.type = 6;
        fe.flags = 0x84;
        fe.links = {holder};
        for (uint32_t e : loop) fe.links.push_back(catia4_entry_of(b, e));
        Bytes box(32, 0);
        // Low and high values alternate as singles from byte 8 on: x at 8 and 12, y at 16 and 20,
        // z at 24 and 28, which fills the 32 bytes.
        for (int c = 0; c < 3; ++c) {
            put_model_single(box, 8 + 8 * c, static_cast<float>(lo[c]), b.flavour);
            put_model_single(box, 12 + 8 * c, static_cast<float>(hi[c]), b.flavour);
        }
        return catia4_add_element(b, fe, {{2, catia4_face_loops({4})}, {180, box}});
    }

    void build()
    {
        for (int k = 0; k < CUBES; ++k) {
            const double x = 2.0 * k;
            // The order is bottom, top, front, back, left, right, and the picks below count on it.
            // In each frame u x v points out of the cube.
            const Frame3 frames[6] = {
                {{x, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{x, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                {{x, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{x, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                {{x, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{x + 1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
            };
            for (const Frame3& f : frames) faces.push_back(face(f));
        }
        Catia4Entry l;
        l.type = 13;
        for (uint32_t f : faces) l.links.push_back(catia4_entry_of(b, f));
        list = catia4_add_element(b, l, {});
        Bytes table(24 + 12 * PICKS, 0);
        put_be16(table, 4, 2 * PICKS);
        put_be16(table, 6, 2 * PICKS);
        Catia4Entry fe;
        fe.type = 255;
        fe.stype = 26;
        // Each pick is a record of 12 bytes, two halves of three 16-bit values, one half per face.
        // The negative third value numbers the pointer pair: for p = 3 they are -7 and -8, meaning
        // pointers 14 and 16 counted from 1, which are links 13 and 15 and so faces[19] and
        // faces[20] of cube 3. The links between them stay 0.
        for (int p = 0; p < PICKS; ++p) {
            const size_t at = 24 + 12 * p;
            put_be16(table, at, 2);
            put_be16(table, at + 2, p + 1);
            put_be16(table, at + 4, -(2 * p + 1)); // extra pointer 4p + 2
            put_be16(table, at + 6, 2);
            put_be16(table, at + 8, p + 1);
            put_be16(table, at + 10, -(2 * p + 2)); // extra pointer 4p + 4
        }
        fe.links.assign(4 * PICKS, 0);
        for (int p = 0; p < PICKS; ++p) {
            fe.links[4 * p + 1] = catia4_entry_of(b, faces[6 * p + 1]); // top
            fe.links[4 * p + 3] = catia4_entry_of(b, faces[6 * p + 2]); // front
        }
        fillet = catia4_add_element(b, fe, {{224, table}});
    }
};

struct Loaded {
    Pick_Model m;
    std::string path = "/tmp/quillon_picks_bench.model";
    std::vector<int> map;

    // The order matters: the file must exist before it is opened, and the reader state is reset
    // before the open so that nothing from an earlier benchmark remains.
    Loaded()
    {
        m.build();
        catia4_write_file(path, catia4_file_bytes({catia4_structure(m.b)}));
        reset_catia4_reader_v4();
        open_model_file_v4(path.c_str());
        const int model = 1;
        int ier = 0;
        load_model_v4(&model, path.c_str(), nullptr, nullptr, nullptr, &ier);
        const int M = static_cast<int>(m.b.next_data);
        map.assign(static_cast<size_t>(M) + 1, -1);
        // Entry 0 holds the negated length of the map, not an id. That is why the benchmarks
        // refill the map from begin() + 1.
        map[0] = -M;
        progress_log.screen_on = 0;
        progress_log.progress_file = nullptr;
    }
    ~Loaded() { std::remove(path.c_str()); }
};

void BM_FilletPicks(benchmark::State& state)
{
    Loaded l;
    long long reads = 0;
    for (auto _ : state) {
        // The scratch read count is added up after each pass, so the state has to start afresh
        // here for a pass to count only its own reads.
        reset_csg_read_state_v4();
        History_Map_Entry e;
        e.workspace = get_workspace_v4();
        e.steps = 2;
        e.slots.assign(12, 0);
        // Of the twelve slots only this one is set; it carries the element number of the list of
        // all 504 faces.
        e.slots[4] = static_cast<int>(l.m.list);
        csg_read_state_v4.history_map.push_back(e);
        csg_read_state_v4.history_step_base = 3;
        csg_read_state_v4.history_operand_number = 2;
        GCO_Block block{};
        expand_gco_block(&block, 64);
        block.num_ents = 1;
        reader_state_v4.item_start = 1;
        // Ids from the pass before refer to a block that has been freed, so they must be gone
        // before this one is filled.
        std::fill(l.map.begin() + 1, l.map.end(), -1);
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        const int feature = place_feature_psol(
            &block, PSOL_FILLET, create_pfill(GCO_FEATURE_FULL, fi, {1.0, "1"}), 1, 'n');
        free_feature_info(&fi);
        int status = 0;
        read_feature_edges_gco(1, 26, static_cast<int>(l.m.fillet), nullptr, l.map.data(), &block,
                               feature, &status);
        const GCO_Feature_Info* got = slot_feature_info(&block, feature);
        // Each pick's two faces share one cube edge, so 50 picks must yield 50 parent edges;
        // another number means the time measured something else.
        if (!got || got->num_edges != PICKS) state.SkipWithError("wrong number of parent edges");
        reads += csg_read_state_v4.scratch_face_reads;
        free_gco_block(&block);
    }
    // Picks per second, inverted, is the time of one pick in seconds: 50 picks in 2 ms give
    // 0.00004.
    state.counters["us_per_pick"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * PICKS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["scratch_reads_per_pick"] =
        static_cast<double>(reads) / (static_cast<double>(state.iterations()) * PICKS);
}

void BM_ReadFacesOnce(benchmark::State& state)
{
    Loaded l;
    for (auto _ : state) {
        GCO_Block block{};
        expand_gco_block(&block, 64);
        block.num_ents = 1;
        reader_state_v4.item_start = 1;
        std::fill(l.map.begin() + 1, l.map.end(), -1);
        for (uint32_t f : l.m.faces) {
            int ptype = 0, stype = 0, lmat = 0, layer = 0, show = 0, colour = 0, coldef = 0;
            entity_info(1, static_cast<int>(f), &ptype, &stype, &lmat, &layer, &show, &colour,
                        &coldef);
            // Keeps at least 500 slots free ahead of every face. The first face already triggers
            // it, as the block starts with 64.
            if (block.max_ents - block.num_ents < 500) expand_gco_block(&block, 2500);
            int next = block.num_ents;
            RD_face_CATIA(1, static_cast<int>(f), lmat, layer, 0, l.map.data(), &block, &next,
                          nullptr);
            // RD_face_CATIA moves next past the records it added; storing it back makes the
            // following face start behind them.
            block.num_ents = next;
        }
        free_gco_block(&block);
    }
    state.counters["faces"] = static_cast<double>(l.m.faces.size());
}

// The parent edges' tangent chaining: 200 straight edges end to end, every
// other one running backwards, chained into one path.
void BM_ChainTangentEdges(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block block{};
        // An edge takes four slots, for its curve, two vertices and the edge itself. The 8 extra
        // leave room for slot 0 and the feature.
        expand_gco_block(&block, 4 * n + 8);
        block.num_ents = 1;
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        const int feature = place_feature_psol(
            &block, PSOL_FILLET, create_pfill(GCO_FEATURE_FULL, fi, {1.0, "1"}), 1, 'n');
        free_feature_info(&fi);
        std::vector<int32_t> edges;
        auto put = [&](void* record, int type) {
            const int id = block.num_ents++;
            block.gco_data[id].entity = record;
            block.gco_data[id].header =
                create_entity_header(GCO_HEADER_FULL, type, 1, 'm', 'y', 'y', 'g');
            return id;
        };
        for (int i = 0; i < n; ++i) {
            const bool back = i % 2 == 1;
            // Edge 0 runs from x = 0 to 1, edge 1 from 2 to 1, edge 2 from 2 to 3. Neighbours meet
            // at equal points but have separate vertex records, so no vertex id links them.
            const double a[3] = {back ? i + 1.0 : i, 0, 0}, c[3] = {back ? i : i + 1.0, 0, 0};
            const double seg[6] = {a[0], a[1], a[2], c[0], c[1], c[2]};
            const int curve =
                put(create_string(GCO_STRING_SEGMENT_ARRAY, seg, GCO_STRING_END), GCO_STRING);
            const int32_t none[1] = {0};
            const int v0 = put(create_vertex(GCO_VERTEX_FULL, a, -1, 0, none), GCO_VERTEX);
            const int v1 = put(create_vertex(GCO_VERTEX_FULL, c, -1, 0, none), GCO_VERTEX);
            const int32_t faces[2] = {-1, -1}, verts[2] = {v0, v1};
            edges.push_back(put(create_edge(GCO_EDGE_FULL, curve, 0, faces, verts), GCO_EDGE));
        }
        // The edge list is written into the feature's own record in the block, since fi is already
        // freed. The benchmark frees the array only through free_gco_block.
        GCO_Feature_Info* own = slot_feature_info(&block, feature);
        own->edge_ids = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * edges.size()));
        std::copy(edges.begin(), edges.end(), own->edge_ids);
        own->num_edges = n;
        state.ResumeTiming();
        int status = 0;
        chain_parent_edges_gco(&block, feature, &status);
        state.PauseTiming();
        free_gco_block(&block);
        // The timer has to be running again when the pass ends; building and freeing the block
        // stay outside the measured time.
        state.ResumeTiming();
    }
}

} // namespace

// The argument is the number of edges in the path.
BENCHMARK(BM_ChainTangentEdges)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilletPicks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFacesOnce)->Unit(benchmark::kMillisecond);
