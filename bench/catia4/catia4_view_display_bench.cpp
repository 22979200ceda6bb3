// The per-view display of the drafting writer: view_display over 50
// drawings of 10 views each in a model of 200,000 slots, every view erasing
// one entity in a thousand (each with an element, whose no-show changes
// nothing). Beside it, in the same run, a plain walk that reads each view's
// erase mask bit for every slot and nothing else.
//
// Reported: seconds of view_display and of the plain walk, and their ratio;
// both grow with views times slots, so the ratio should stay near a small
// constant.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/support/catia4_write_scratch.h"
#include "catia4/write/drafting/current_view.h"
#include "catia4/write/drafting/view_elements.h"
#include "gco/drafting/drafting_visibility.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"

namespace {

constexpr int DRAWINGS = 50;
constexpr int VIEWS = 10;
constexpr int SLOTS = 200000;
constexpr int ERASE_EVERY = 1000;

const Catia4_Write_Scratch& scratch()
{
    static Catia4_Write_Scratch s("quillon_c4w_view_display_bench_");
    return s;
}

struct Model {
    std::vector<GCO_Data> slots;
    std::vector<std::vector<Drawing_View_Entry>> tables;
    std::vector<std::vector<unsigned char>> masks; // per view, a copy for the plain walk
};

// Views 0..499 take the first slots; each erases the ids k * 1000 + view.
Model build()
{
    Model m;
    m.slots.assign(SLOTS, GCO_Data{});
    for (int k = 0; k < SLOTS; ++k) m.slots[k].tg_id = 1 + k % 7;
    const size_t bytes = (SLOTS + 8) / 8;
    for (int d = 0; d < DRAWINGS; ++d) {
        std::vector<Drawing_View_Entry> table(VIEWS + 1);
        for (int w = 1; w <= VIEWS; ++w) {
            const int id = d * VIEWS + w - 1;
            std::vector<unsigned char> mask(bytes, 0xFF);
            for (int k = id; k < SLOTS; k += ERASE_EVERY) mask[k / 8] &= ~(0x80 >> (k % 8));
            m.slots[id].attributes = create_attributes(1900, 1, 1, 'k', "VIEW ENT VIS BITMASK", 'i',
                                                       2, SLOTS, mask.data());
            m.masks.push_back(mask);
            const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
            const int show = 1;
            int plane = 0, status = 0;
            int32_t view = 0, axis = 0;
            create_view_catia(o, u, v, &show, &plane, &view, &axis, &status);
            if (status != 0) std::abort();
            table[w] = {id, w, plane, view};
        }
        m.tables.push_back(table);
    }
    return m;
}

void BM_ViewDisplay(benchmark::State& state)
{
    open_scratch_model(scratch().dir + "/bench.model", false);
    Model m = build();
    double shown = 0, plain = 0;
    long erased = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (const auto& table : m.tables)
            if (view_display(1, m.slots.data(), table.data(), VIEWS, SLOTS) != 0) std::abort();
        auto t1 = std::chrono::steady_clock::now();
        for (const auto& mask : m.masks)
            for (int k = 0; k < SLOTS; ++k)
                if ((mask[k / 8] & (0x80 >> (k % 8))) == 0 && m.slots[k].tg_id > 0) ++erased;
        auto t2 = std::chrono::steady_clock::now();
        shown += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(erased);
    const double runs = static_cast<double>(state.iterations());
    state.counters["view_display_s"] = shown / runs;
    state.counters["plain_walk_s"] = plain / runs;
    state.counters["ratio"] = plain > 0 ? shown / plain : 0;
    for (GCO_Data& s : m.slots)
        if (s.attributes != nullptr) free_attributes(&s.attributes);
    close_scratch_model();
}
BENCHMARK(BM_ViewDisplay)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
