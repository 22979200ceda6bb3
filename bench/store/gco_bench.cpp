// Block growth with the callers' margins, pcurve create / copy / free, the generated deep copy
// and gco id walk of a face, and the entities of a read (header, point or line, colour row)
// made and freed with the store's slabs beside heap blocks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/memory/store_memory.h"

#include "gco/store/record_kinds.h"
#include "gco/store/records.h"

namespace {

void BM_AppendSlots(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        GCO_Block b{nullptr, 0, 0, -1};
        long grows = 0;
        for (int i = 0; i < n; ++i) {
            // Callers grow before they append, keeping a margin of 500 free slots.
            if (b.max_ents - b.num_ents < 500) {
                if (expand_gco_block(&b, 1000) != 0) state.SkipWithError("expand failed");
                ++grows;
            }
            b.gco_data[b.num_ents].he_id = i;
            b.num_ents++;
        }
        benchmark::DoNotOptimize(b.gco_data);
        state.counters["grows"] = static_cast<double>(grows);
        state.counters["max_ents"] = b.max_ents;
        free_gco_block(&b);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendSlots)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PcurveCreateCopyFree(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    double pts[80];
    for (int i = 0; i < 20; ++i) {
        pts[4 * i] = i;
        pts[4 * i + 1] = i * 0.5;
        pts[4 * i + 2] = 0.0;
        pts[4 * i + 3] = 1.0;
    }
    double knots[22];
    make_uniform_knots(3, 22, knots);
    const double origin[3] = {0, 0, 0}, ext[2] = {0, 17};
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            GCO_Pcurve* p =
                create_pcurve(GCO_PCURVE_NURBS, 3, 20, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0);
            GCO_Pcurve* c = copy_pcurve(&p);
            free_pcurve(&p);
            free_pcurve(&c);
            benchmark::DoNotOptimize(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PcurveCreateCopyFree)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A face of one loop of 8 edges, each with a 6-pole edge curve.
GCO_Face* bench_face()
{
    double pts[24];
    for (int i = 0; i < 24; ++i) pts[i] = i * 0.25;
    GCO_Face* f = create_face(GCO_FACE_FULL, 1, 2, 1, 8, 1);
    f->nedges[0] = 8;
    for (int i = 0; i < 8; ++i) {
        f->edgeptr[i] = i % 2 == 0 ? 10 + i : -(10 + i);
        f->edgecurve[i] = create_pcurve(GCO_PCURVE_BSPLINE, 3, 6, pts);
    }
    return f;
}

void BM_FaceCopyFree(benchmark::State& state)
{
    GCO_Face* face = bench_face();
    for (auto _ : state) {
        GCO_Face* c = copy_face(&face);
        benchmark::DoNotOptimize(c);
        free_face(&c);
    }
    free_face(&face);
}
BENCHMARK(BM_FaceCopyFree);

void BM_VisitFaceIds(benchmark::State& state)
{
    GCO_Face* face = bench_face();
    long sum = 0;
    for (auto _ : state)
        gco_visit_ids(GCO_FACE, face, [&](const Gco_Id_Ref& ref) { sum += gco_id_of(ref); });
    benchmark::DoNotOptimize(sum);
    free_face(&face);
}
BENCHMARK(BM_VisitFaceIds);

// Resident bytes of the process now.
long resident_bytes()
{
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * sysconf(_SC_PAGESIZE);
}

// A million entities as the model reader makes them, half points and half lines, each with its
// header and colour row; then the block freed. Argument: 1 with the slabs, 0 with heap blocks.
void BM_ReadEntities(benchmark::State& state)
{
    const int n = 1000000;
    const bool was = gco_use_slabs(state.range(0) != 0);
    const double ends[6] = {1, 0, 0, 4, 5, 6};
    double made_seconds = 0, bytes = 0;
    for (auto _ : state) {
        const long before = resident_bytes();
        const auto start = std::chrono::steady_clock::now();
        GCO_Block b{};
        if (expand_gco_block(&b, n / 2) != 0) state.SkipWithError("expand failed");
        for (int i = 0; i < n; ++i) {
            GCO_Data& s = b.gco_data[i];
            const int type = i % 2 == 0 ? GCO_POINT : GCO_STRING;
            s.header = create_entity_header(GCO_HEADER_TYPE, type, 0, 0, 0, 0, 0);
            s.entity = type == GCO_POINT
                           ? static_cast<void*>(create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0))
                           : static_cast<void*>(
                                 create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END));
            add_colour_attribute(b.gco_data, i, GCO_COLOUR_SOURCE_RGB, 0x00ff00);
        }
        b.num_ents = n;
        made_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bytes = static_cast<double>(resident_bytes() - before);
        free_gco_block(&b);
    }
    gco_use_slabs(was);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["made_s"] = made_seconds;
    state.counters["resident_bytes_per_entity"] = bytes / n;
    state.SetLabel(state.range(0) != 0 ? "slabs" : "heap blocks");
}
BENCHMARK(BM_ReadEntities)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
