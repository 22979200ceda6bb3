// Moving view-realm dimension2 entities onto their drawing: each move scans the block for the
// entity's view and for the view's drawing. 10^4 annotations in a block of 10^5 slots whose view
// and drawing are its last two slots, beside one plain pass over the same slots.
#include <benchmark/benchmark.h>

#include "gco/drafting/drafting_moves.h"
#include "gco/store/records.h"

namespace {

constexpr int kSlots = 100000;
constexpr int kAnnotations = 10000;
constexpr int kViewNumber = 3;
constexpr int kDrawingHeId = 700000;

GCO_Dimension2* small_annotation()
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR);
    d->ngraphics = 2;
    d->graphics = static_cast<GCO_Dim2_Graphics**>(calloc(2, sizeof(GCO_Dim2_Graphics*)));
    for (int k = 0; k < 2; ++k) {
        d->graphics[k] = static_cast<GCO_Dim2_Graphics*>(calloc(1, sizeof(GCO_Dim2_Graphics)));
        d->graphics[k]->dim_graphics.dim_line = Dim2_Line{{0.0, 0.0}, {10.0, 5.0}};
    }
    return d;
}

void put(GCO_Block* b, int id, int type, void* record, char realm, int realm_id, int he_id)
{
    GCO_Data& s = b->gco_data[id];
    s.header = create_entity_header(GCO_HEADER_FULL, type, 1, realm, 'y', 'y', 'n');
    s.header->realm_id = realm_id;
    s.entity = record;
    s.he_id = he_id;
}

// Points everywhere, every tenth slot an annotation in the view, the view and its drawing last.
void build(GCO_Block* b)
{
    expand_gco_block(b, kSlots);
    b->num_ents = kSlots;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < kSlots - 2; ++i) {
        bool annotation = i % (kSlots / kAnnotations) == 0;
        if (annotation)
            put(b, i, GCO_DIMENSION2, small_annotation(), GCO_REALM_VIEW, kViewNumber, i);
        else
            put(b, i, GCO_POINT, create_point(GCO_MODE_DEFAULT), GCO_REALM_MODEL, 0, i);
    }
    put(b, kSlots - 2, GCO_VIEW,
        create_view(GCO_VIEW_PLACED, "V", kViewNumber, kDrawingHeId, 0.0, 0.0, 100.0, 100.0, -1.0,
                    1.0, 2.0, 2.0, 0.0, 0.0, identity, 0, nullptr, 0, nullptr, 1, 0.5, 10.0, 20.0),
        GCO_REALM_DRAWING, 1, kSlots - 2);
    put(b, kSlots - 1, GCO_DRAWING, create_drawing(GCO_MODE_DEFAULT), GCO_REALM_MODEL, 0,
        kDrawingHeId);
}

void BM_MoveViewAnnotationsToDrawing(benchmark::State& state)
{
    GCO_Block b{nullptr, 0, 0, -1};
    build(&b);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kSlots - 2; ++i)
            if (b.gco_data[i].header->entity_type == GCO_DIMENSION2)
                b.gco_data[i].header->realm = GCO_REALM_VIEW;
        state.ResumeTiming();
        int moved = 0;
        for (int i = 0; i < kSlots - 2; ++i)
            if (b.gco_data[i].header->entity_type == GCO_DIMENSION2)
                moved += move_dimension_to_drawing(b.gco_data, b.num_ents, i) == 0;
        benchmark::DoNotOptimize(moved);
    }
    state.SetItemsProcessed(state.iterations() * kAnnotations);
    free_gco_block(&b);
}
BENCHMARK(BM_MoveViewAnnotationsToDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

// One pass over the slots, as each move makes to find its view.
void BM_PlainSlotPass(benchmark::State& state)
{
    GCO_Block b{nullptr, 0, 0, -1};
    build(&b);
    for (auto _ : state) {
        int views = 0;
        for (int i = 0; i < b.num_ents; ++i) {
            const GCO_Header* h = b.gco_data[i].header;
            views += h != nullptr && h->entity_type == GCO_VIEW;
        }
        benchmark::DoNotOptimize(views);
    }
    state.SetItemsProcessed(state.iterations() * kSlots);
    free_gco_block(&b);
}
BENCHMARK(BM_PlainSlotPass)->Unit(benchmark::kMicrosecond);

} // namespace
