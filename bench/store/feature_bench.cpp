// Feature records: the copy and gco id walk of a prism psol (its record chosen by the primitive
// type), the expression text of a multiplied value, and the Until rewriting of a long CSG history.
// Baselines in the same run: the prism's arrays copied into plain vectors and its ids summed from
// one, the multiplied value formatted alone, and one pass that drops the Untils from the same
// history and renumbers the references.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gco/store/record_kinds.h"
#include "gco/store/records.h"
#include "store_ops/feature_ops/csg_untils.h"

namespace {

// A prism over a contour of 4 domains of 8 curves, with 4 limit faces.
GCO_Psol* bench_prism()
{
    std::vector<int32_t> faces = {40, 41, 42, 43}, flags(4, 0), counts(4, 8), curves(32);
    for (int i = 0; i < 32; ++i) curves[i] = 100 + i;
    GCO_Feature_Info fi{};
    fi.num_faces = 4;
    fi.face_ids = faces.data();
    fi.face_flags = flags.data();
    const Plane_Frame plane{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    GCO_Cont_Def* contour = build_cont_def(4, counts.data(), curves.data(), 1, &plane);
    const Vec3 dir{0, 0, 1};
    const Plswp_Limits limits{1, {0, "0.0"}, {10, "p4=10"}, &plane, &plane};
    GCO_Psol* p = create_psol(GCO_FEATURE_FULL, PSOL_PRISM);
    p->prim.plswp = create_plswp(GCO_FEATURE_FULL, &fi, contour, &dir, &limits, {0, "0.0"},
                                 {0, "0.0"}, {0, "0.0"}, 0);
    free_cont_def(&contour);
    return p;
}

void BM_PrismPsolCopyFree(benchmark::State& state)
{
    GCO_Psol* p = bench_prism();
    for (auto _ : state) {
        GCO_Psol* c = copy_psol(&p);
        benchmark::DoNotOptimize(c);
        free_psol(&c);
    }
    free_psol(&p);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrismPsolCopyFree);

// The prism's contents as plain arrays: 4 face ids and flags, 4 domain counts, 32 curve ids.
struct Prism_Arrays {
    std::vector<int32_t> faces, flags, counts, curves;
};

// The baseline of the copy: the same arrays copied and released.
void BM_PrismArraysCopyFree(benchmark::State& state)
{
    Prism_Arrays a{{40, 41, 42, 43},
                   std::vector<int32_t>(4, 0),
                   std::vector<int32_t>(4, 8),
                   std::vector<int32_t>(32)};
    for (int i = 0; i < 32; ++i) a.curves[i] = 100 + i;
    for (auto _ : state) {
        Prism_Arrays* c = new Prism_Arrays(a);
        benchmark::DoNotOptimize(c);
        delete c;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrismArraysCopyFree);

void BM_PrismPsolIdWalk(benchmark::State& state)
{
    GCO_Psol* p = bench_prism();
    for (auto _ : state) {
        long sum = 0;
        gco_visit_ids(GCO_PSOL, p, [&](const Gco_Id_Ref& ref) { sum += gco_id_of(ref); });
        benchmark::DoNotOptimize(sum);
    }
    free_psol(&p);
    state.SetItemsProcessed(state.iterations() * 36); // ids per walk
}
BENCHMARK(BM_PrismPsolIdWalk);

// The baseline of the walk: the same 36 ids summed from one array.
void BM_SumIdArray(benchmark::State& state)
{
    std::vector<int32_t> ids = {40, 41, 42, 43};
    for (int i = 0; i < 32; ++i) ids.push_back(100 + i);
    for (auto _ : state) {
        long sum = 0;
        for (int32_t id : ids) sum += id;
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 36);
}
BENCHMARK(BM_SumIdArray);

void BM_MultiplyExpression(benchmark::State& state)
{
    const char* texts[4] = {"p3=40", "p7=2*d*0.5", "x*0.55", "(a+b)*c"};
    const double factors[4] = {0.5, 2.0, 2.0, 1.5};
    for (auto _ : state)
        for (int i = 0; i < 4; ++i) {
            char* r = multiply_expression(texts[i], 40.0, factors[i]);
            benchmark::DoNotOptimize(r);
            std::free(r);
        }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_MultiplyExpression);

// The baseline of the expression text: the four multiplied values formatted alone.
void BM_FormatMultipliedValue(benchmark::State& state)
{
    const double factors[4] = {0.5, 2.0, 2.0, 1.5};
    char text[64];
    for (auto _ : state)
        for (int i = 0; i < 4; ++i) {
            std::snprintf(text, sizeof text, "%.15g", 40.0 * factors[i]);
            benchmark::DoNotOptimize(text);
        }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_FormatMultipliedValue);

// A history of n prisms each limited by a face and fed to a union through an Until: every
// Until is removed, each removal moving the later operations down.
void BM_UntilRewriting(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block b{nullptr, 0, 0, -1};
        expand_gco_block(&b, n + 3);
        b.num_ents = n + 3;
        auto put = [&](int id, int type, void* record) {
            b.gco_data[id].header =
                create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'n');
            b.gco_data[id].entity = record;
            b.gco_data[id].he_id = id;
        };
        put(1, GCO_FACE, create_face(GCO_FACE_FULL, 0, 0, 1, 0, 1));
        std::vector<Csg_Operation> ops;
        for (int i = 0; i < n; ++i) {
            GCO_Psol* p = bench_prism();
            p->prim.plswp->feature_info->face_ids[0] = 1;
            put(3 + i, GCO_PSOL, p);
            ops.push_back({CSG_UNTIL, 3 + i, 0});
            ops.push_back({CSG_UNION, i == 0 ? 3 + i : -static_cast<int>(ops.size() - 1),
                           -static_cast<int>(ops.size())});
        }
        std::vector<int32_t> values(ops.size(), 0);
        put(2, GCO_CSOL,
            create_csol(GCO_CSOL_FULL, static_cast<int>(ops.size()), ops.data(), values.data()));
        state.ResumeTiming();
        process_csg_until(&b, 2, 0);
        state.PauseTiming();
        if (static_cast<GCO_Csol*>(b.gco_data[2].entity)->num_ops != n)
            state.SkipWithError("Untils left");
        free_gco_block(&b);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UntilRewriting)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The baseline of the rewriting: the same history with its Untils dropped in one pass, each
// reference to an earlier operation (a negative index) renumbered.
void BM_DropUntilsOnePass(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<Csg_Operation> ops;
    for (int i = 0; i < n; ++i) {
        ops.push_back({CSG_UNTIL, 3 + i, 0});
        ops.push_back({CSG_UNION, i == 0 ? 3 + i : -static_cast<int>(ops.size() - 1),
                       -static_cast<int>(ops.size())});
    }
    std::vector<Csg_Operation> kept(ops.size());
    std::vector<int32_t> index(ops.size() + 1);
    for (auto _ : state) {
        size_t k = 0;
        for (size_t i = 0; i < ops.size(); ++i) {
            index[i + 1] = static_cast<int32_t>(k + 1);
            if (ops[i].code == CSG_UNTIL) continue;
            Csg_Operation o = ops[i];
            if (o.left < 0) o.left = -index[-o.left];
            if (o.right < 0) o.right = -index[-o.right];
            kept[k++] = o;
        }
        benchmark::DoNotOptimize(kept.data());
        benchmark::DoNotOptimize(k);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DropUntilsOnePass)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
