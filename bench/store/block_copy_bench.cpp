// Block copy and move of 10^6 slots (slots per second, move beside copy), and the explosion of
// 10^2 to 3 x 10^4 dittos of 100 details in a model of 10^6 slots, to show how the time grows
// with the ditto count. Baselines in the same run: the same records made afresh (what a copy
// cannot be cheaper than by much), a memcpy of the slot array (what a move has to do at least),
// and the solids and points an explosion adds, made directly.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gco/copy/block_copy.h"
#include "gco/store/records.h"
#include "store_ops/operations/detail_explosion.h"

namespace {

constexpr int kSlots = 1000000;

// Appends a slot with a header of the type (usage as given) and the record.
int append(GCO_Block* b, int type, void* record, char usage = 'n', int he_id = 0)
{
    if (b->num_ents >= b->max_ents) expand_gco_block(b, 1000);
    const int id = b->num_ents++;
    GCO_Data& s = b->gco_data[id];
    s.header = create_entity_header(GCO_HEADER_FULL, type, 1, 'm', 'y', 'y', usage);
    s.entity = record;
    s.he_id = he_id;
    s.tg_id = id;
    return id;
}

// A solid of one face on a plane, bounded by two edges on two lines between two vertices: nine
// slots, the parts with he_id -1 so that they are carried through the solid.
int append_solid(GCO_Block* b, char usage)
{
    const int s = b->num_ents;
    const int32_t nfaces[1] = {1}, faces[1] = {s + 2};
    append(b, GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, faces), usage);
    const double O[3] = {0, 0, 0}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
    append(b, GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, O, U, V), 'g', -1);
    GCO_Face* f = create_face(GCO_FACE_FULL, s, s + 1, 1, 2, 1);
    f->nedges[0] = 2;
    f->edgeptr[0] = s + 3;
    f->edgeptr[1] = s + 4;
    append(b, GCO_FACE, f, 'g', -1);
    for (int k = 0; k < 2; ++k) {
        const int32_t ef[2] = {s + 2, -1}, ev[2] = {s + 7 + k, s + 8 - k};
        append(b, GCO_EDGE, create_edge(GCO_EDGE_FULL, s + 5 + k, 1, ef, ev), 'g', -1);
    }
    for (int k = 0; k < 2; ++k)
        append(b, GCO_STRING,
               create_string(GCO_STRING_SEGMENT, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, GCO_STRING_END), 'g',
               -1);
    for (int k = 0; k < 2; ++k) {
        const double org[3] = {(double)k, 0, 0};
        const int32_t edges[2] = {s + 3, s + 4};
        append(b, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, org, s, 2, edges), 'g', -1);
    }
    return s;
}

// 10^6 slots: solids, and points, each a third of the slots.
GCO_Block solids_and_points()
{
    GCO_Block b{nullptr, 0, 0, -1};
    expand_gco_block(&b, kSlots / 2);
    while (b.num_ents + 12 <= kSlots) {
        append_solid(&b, 'n');
        for (int k = 0; k < 3; ++k)
            append(&b, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    }
    return b;
}

void BM_CopyGcoBlock(benchmark::State& state)
{
    GCO_Block source = solids_and_points();
    for (auto _ : state) {
        GCO_Block destination{nullptr, 0, 0, -1};
        if (copy_gco_block(&source, &destination) != 0) state.SkipWithError("copy failed");
        state.PauseTiming();
        free_gco_block(&destination);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * source.num_ents);
    free_gco_block(&source);
}
BENCHMARK(BM_CopyGcoBlock)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline of the copy: the same 10^6 slots made afresh.
void BM_MakeGcoBlock(benchmark::State& state)
{
    long slots = 0;
    for (auto _ : state) {
        GCO_Block b = solids_and_points();
        slots += b.num_ents;
        state.PauseTiming();
        free_gco_block(&b);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(slots);
}
BENCHMARK(BM_MakeGcoBlock)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MoveGcoBlock(benchmark::State& state)
{
    long slots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block source = solids_and_points();
        GCO_Block destination{nullptr, 0, 0, -1};
        slots += source.num_ents;
        state.ResumeTiming();
        if (move_gco_block(&source, &destination) != 0) state.SkipWithError("move failed");
        state.PauseTiming();
        free_gco_block(&source);
        free_gco_block(&destination);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(slots);
}
BENCHMARK(BM_MoveGcoBlock)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline of the move: the slot array copied as bytes.
void BM_CopySlotArray(benchmark::State& state)
{
    GCO_Block source = solids_and_points();
    std::vector<GCO_Data> destination(source.num_ents);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.gco_data, sizeof(GCO_Data) * source.num_ents);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(state.iterations() * source.num_ents);
    free_gco_block(&source);
}
BENCHMARK(BM_CopySlotArray)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100 details of one solid and one point each, the given number of dittos spread over them, and
// points filling the model to 10^6 slots.
GCO_Block placed_details(int dittos)
{
    constexpr int kDetails = 100;
    GCO_Block b{nullptr, 0, 0, -1};
    expand_gco_block(&b, kSlots / 2);
    std::vector<int> details;
    for (int d = 0; d < kDetails; ++d) {
        const int solid = append_solid(&b, 'g');
        const int point = append(&b, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 0.0, 0.0), 'g');
        const int32_t members[2] = {solid, point};
        details.push_back(append(&b, GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 2, members)));
    }
    const double placement[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
    for (int k = 0; k < dittos; ++k)
        append(&b, GCO_DITTO, create_ditto(GCO_DITTO_FULL, details[k % kDetails], 1.0, placement));
    while (b.num_ents < kSlots) append(&b, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    return b;
}

void BM_ExplodeDetails(benchmark::State& state)
{
    const int dittos = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block b = placed_details(dittos);
        state.ResumeTiming();
        if (explode_details(&b) != 0) state.SkipWithError("explosion failed");
        state.PauseTiming();
        state.counters["slots_after"] = b.num_ents;
        free_gco_block(&b);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * dittos);
}
BENCHMARK(BM_ExplodeDetails)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The baseline of the explosion: the solid and the point of each ditto appended to the same
// model directly.
void BM_AppendDittoMembers(benchmark::State& state)
{
    const int dittos = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block b = placed_details(dittos);
        state.ResumeTiming();
        for (int k = 0; k < dittos; ++k) {
            append_solid(&b, 'n');
            append(&b, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 0.0, 0.0));
        }
        state.PauseTiming();
        free_gco_block(&b);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * dittos);
}
BENCHMARK(BM_AppendDittoMembers)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
