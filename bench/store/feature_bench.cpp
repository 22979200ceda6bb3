// Feature records: the copy and gco id walk of a prism psol (its record chosen by the primitive
// type), the expression text of a multiplied value, and the Until rewriting of a long CSG history.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "store_ops/feature_ops/csg_untils.h"
#include "gco/store/record_kinds.h"
#include "gco/store/records.h"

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

} // namespace
