// Linear and rotational sweeps of closed profiles of 10^2, 10^3 and 10^4 cubic pieces into
// conversion blocks, beside copying and freeing the same curves in the same run (items are
// pieces, so the time per piece reads off directly).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "gco/store/contours.h"
#include "gco/store/conversion/conversion_block.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "parasolid/convert/linear_sweep.h"
#include "parasolid/convert/rotational_sweep.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);

// A closed profile of n cubic Bezier pcurves round a circle of radius 3 about (15, 0, 5) in the
// xz plane (a torus section for the rotational sweep, an extruded tube for the linear one), each
// a pcurve of its own slot, and the primitive of the kind asked for in the last slot.
struct Profile_Model {
    GCO_Block block{};
    int prim = -1;
    std::vector<int> ids;

    Profile_Model(int n, bool rotational)
    {
        expand_gco_block(&block, n + 1);
        for (int i = 0; i < n; ++i) {
            const double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n, d = (a1 - a0) / 3;
            double pts[16];
            for (int k = 0; k < 4; ++k) {
                // the chord's thirds pushed out to the arc: a cubic close to it
                const double a = a0 + k * d,
                             bulge = (k == 1 || k == 2) ? 1.0 / std::cos(d / 2) : 1.0;
                pts[4 * k] = 15 + 3 * bulge * std::cos(a);
                pts[4 * k + 1] = 0;
                pts[4 * k + 2] = 5 + 3 * bulge * std::sin(a);
                pts[4 * k + 3] = 1;
            }
            if (i == n - 1) pts[12] = 18, pts[14] = 5; // closes exactly at the first start
            const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
            add(GCO_PCURVE,
                create_pcurve(GCO_PCURVE_NURBS, 3, 4, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0));
            ids.push_back(i);
        }
        const double zero = 0.0;
        const char* text = "0.0";
        std::vector<double> values(ids.size(), zero);
        std::vector<const char*> texts(ids.size(), text);
        GCO_Cont_Dom* dom =
            create_cont_dom(GCO_FEATURE_FULL, n, ids.data(), values.data(), texts.data());
        GCO_Cont_Sol* sol = create_cont_sol(GCO_FEATURE_FULL, 1, &dom, 1);
        const Plane_Frame plane{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        GCO_Cont_Def* def = create_cont_def(GCO_FEATURE_FULL, 1, &sol, &plane);
        free_cont_dom(&dom);
        free_cont_sol(&sol);
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, rotational ? PSOL_VASE : PSOL_PRISM);
        if (rotational) {
            GCO_Prswp* r = create_prswp(GCO_MODE_EMPTY);
            r->contour = def;
            r->axis_dir = {0, 0, 1};
            r->end_angle = kPi / 2;
            psol->prim.prswp = r;
        } else {
            GCO_Plswp* r = create_plswp(GCO_MODE_EMPTY);
            r->contour = def;
            // along the contour normal (x cross z = -y), between the planes of its distances
            r->direction = {0, -1, 0};
            r->parallel_limits = 1;
            r->end_dist = 10.0;
            r->start_plane = Plane_Frame{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
            r->end_plane = Plane_Frame{{0, -10, 0}, {1, 0, 0}, {0, 0, 1}};
            psol->prim.plswp = r;
        }
        prim = add(GCO_PSOL, psol);
    }
    ~Profile_Model() { free_gco_block(&block); }
    int add(int type, void* record)
    {
        const int id = block.num_ents++;
        block.gco_data[id].header =
            create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
        block.gco_data[id].entity = record;
        return id;
    }
};

void BM_LinearSweep(benchmark::State& state)
{
    Profile_Model m((int)state.range(0), false);
    for (auto _ : state) {
        GCO_Data* out = nullptr;
        int count = 0;
        if (linear_sweep_to_brep(&m.block.gco_data[m.prim], m.block.gco_data, m.block.num_ents,
                                 &out, &count) != 0)
            state.SkipWithError("linear sweep failed");
        benchmark::DoNotOptimize(out);
        free_conversion_block(&out, &count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RotationalSweep(benchmark::State& state)
{
    Profile_Model m((int)state.range(0), true);
    for (auto _ : state) {
        GCO_Data* out = nullptr;
        int count = 0;
        if (rotational_sweep_to_brep(&m.block.gco_data[m.prim], m.block.gco_data, m.block.num_ents,
                                     &out, &count) != 0)
            state.SkipWithError("rotational sweep failed");
        benchmark::DoNotOptimize(out);
        free_conversion_block(&out, &count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor: a copy of every profile curve made and freed.
void BM_CopyAndFreeCurves(benchmark::State& state)
{
    Profile_Model m((int)state.range(0), false);
    for (auto _ : state) {
        for (int id : m.ids) {
            GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(m.block.gco_data[id].entity);
            GCO_Pcurve* copy = copy_pcurve(&pc);
            benchmark::DoNotOptimize(copy);
            free_pcurve(&copy);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_LinearSweep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotationalSweep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAndFreeCurves)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
