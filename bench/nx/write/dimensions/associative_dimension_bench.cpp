// 5 x 10^3 horizontal drawing dimensions between two written points each, in a block of 3 x 10^5
// slots whose datums lie behind the filler, through create_associative_dimension2_ug (datums
// looked up, views found, created, read back and checked), against as many bare
// UF_DRF_create_horizontal_dim calls on the same points in the same run: the ratio is what the
// writer's work costs over NX's creation alone. The counters give the creations and deletions per
// dimension the writer made.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/support/gco_slots.h"
#include "bench/support/nx_bench_part.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drawings.h"
#include "runtime/settings.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

constexpr int DIMENSIONS = 5000;
// The total includes everything: 284,999 filler points, 10,000 datum points, one drawing and 5,000
// dimensions make 300,000.
constexpr int SLOTS = 300000;
constexpr int VALUE_TEXT = 1;
constexpr int DATUM_POINT = 2;
constexpr int HORIZONTAL = 0; // the linear sub-type
constexpr int DATUM_END_FIRST = 1;
constexpr double GAP = 40; // each dimension's length
constexpr const char* SHEET = "SHEET";

// Dimension k is the record in slot first_dimension + k. Its two NX points are points[2k] and
// points[2k + 1], which lets the bare benchmark reach them without the block.
struct Model {
    GCO_Block block{};
    int drawing = -1;
    int first_dimension = -1;
    tag_t points[2 * DIMENSIONS] = {};
};

int count_of(const std::string& text, const char* word)
{
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

int filler(Model& m)
{
    int id = -1;
    // Each dimension later takes three slots, two points and its own record, and the drawing takes
    // one. Stopping short by that many puts the datums at the far end of the block.
    while (m.block.num_ents < SLOTS - 3 * DIMENSIONS - 1)
        id = bench_support::put_slot(m.block, GCO_POINT, create_point(GCO_POINT_XYZ, 0, 0, 0));
    return id;
}

// Dimension k measures between points 2k and 2k + 1, GAP apart along x on the drawing.
void points(Model& m)
{
    for (int k = 0; k < 2 * DIMENSIONS; ++k) {
        // Integer division gives both points of a pair the same y, while k % 2 moves the second by
        // GAP. Points 0 and 1 are (10, 5) and (50, 5), points 2 and 3 are (10, 5.01) and (50,
        // 5.01).
        const double at[3] = {10.0 + (k % 2) * GAP, 5.0 + 0.01 * (k / 2), 0};
        const int id = bench_support::put_slot(m.block, GCO_POINT,
                                               create_point(GCO_POINT_XYZ, at[0], at[1], 0));
        m.block.gco_data[id].header->realm = GCO_REALM_DRAWING;
        UF_CURVE_create_point(at, &m.points[k]);
        // The slot and m.points carry the same tag, so both benchmarks measure between the same NX
        // points.
        m.block.gco_data[id].tg_id = static_cast<int32_t>(m.points[k]);
    }
}

// The datums are slots first_point and first_point + 1, so the caller passes the first slot of a
// pair. GAP appears twice, as the value and as the characters '4' and '0', and the two must agree.
// The text origin x of 30 is the middle between 10 and 50.
GCO_Dimension2* dimension_record(int first_point)
{
    GCO_Dimension2* d = create_dimension2(0);
    d->dim_type = DIM2_LINEAR;
    d->sub_type = HORIZONTAL;
    d->associative = DRAFT_YES;
    d->appearance = quillon_test::zeroed_array<GCO_Dim2_Appearance>();
    d->appearance->first_value = quillon_test::zeroed_array<GCO_Dim2_Value_Format>();
    d->appearance->first_value->linear_precision = 2;
    d->appearance->first_value->tolerance_show = DRAFT_NO;
    d->nvals = 1;
    d->value = quillon_test::double_array({GAP});
    Gco_char_block2* b = quillon_test::add_block(d, 30, 20, 0);
    b->text_type = VALUE_TEXT;
    GCO_Dim2_Subtext* s = quillon_test::add_subtext(b, {'4', '0'});
    s->origin = {30, 20};
    s->params.height = 3.5;
    d->ndatum = 2;
    d->datum = quillon_test::zeroed_array<GCO_Dim2_Datum*>(2);
    for (int j = 0; j < 2; ++j) {
        d->datum[j] = quillon_test::zeroed_array<GCO_Dim2_Datum>();
        *d->datum[j] = GCO_Dim2_Datum{first_point + j, 0, DATUM_POINT, DATUM_END_FIRST};
    }
    return d;
}

void build(Model& m)
{
    nx_bench::quiet_log();
    nx_bench::start_part("assoc_dims.prt", true);
    tag_t drawing = NULL_TAG;
    nx_create_drawing(SHEET, &drawing);
    UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING);
    filler(m);
    // Read before points() runs, this is the slot of point 0. The pairing in the dimension loop
    // relies on the points then filling consecutive slots: dimension 3 takes first_point + 6 and
    // first_point + 7.
    const int first_point = m.block.num_ents;
    points(m);
    m.drawing = bench_support::put_slot(m.block, GCO_DRAWING,
                                        create_drawing(GCO_DRAWING_FULL, SHEET, 1, 1.0, 0.0, 0.0,
                                                       430.0, 302.0, 1.0, 0, nullptr, 0, nullptr, 0,
                                                       nullptr, 0, 0));
    m.block.gco_data[m.drawing].tg_id = static_cast<int32_t>(drawing);
    m.first_dimension = m.block.num_ents;
    for (int k = 0; k < DIMENSIONS; ++k) {
        const int id =
            bench_support::put_slot(m.block, GCO_DIMENSION2, dimension_record(first_point + 2 * k));
        m.block.gco_data[id].header->realm = GCO_REALM_DRAWING;
        m.block.gco_data[id].header->realm_id = 1;
    }
    // With the present counts the block is already full here. The loop tops it up if the records
    // above ever take fewer slots.
    while (m.block.num_ents < SLOTS)
        bench_support::put_slot(m.block, GCO_POINT, create_point(GCO_POINT_XYZ, 0, 0, 0));
}

Model& model()
{
    // The model is built once, by whichever benchmark asks first, and shared by all three for the
    // life of the process. They call model() before their loops, so the build is not timed.
    static Model* m = [] {
        Model* made = new Model;
        build(*made);
        nx_write_settings.non_assoc = NX_ASSOC;
        read_nx_write_environment();
        // Set after the environment is read, so the factor is 1.0 whatever that call did.
        units_factor = 1.0;
        return made;
    }();
    return *m;
}

void delete_dimensions(const tag_t* tags, int n)
{
    // Entries without a dimension hold NULL_TAG and are passed over.
    for (int k = 0; k < n; ++k)
        if (tags[k] != NULL_TAG) UF_OBJ_delete_object(tags[k]);
}

void BM_AssociativeDimensions(benchmark::State& state)
{
    Model& m = model();
    static tag_t made[DIMENSIONS];
    int failed = 0;
    for (auto _ : state) {
        // The count restarts with each pass, so the counter reports the last pass and not a sum
        // over all three.
        failed = 0;
        for (int k = 0; k < DIMENSIONS; ++k) {
            GCO_Dimension2* copy = nullptr;
            Dim2_Frame_Adjustment adjustment;
            if (create_associative_dimension2_ug(m.block.gco_data, m.block.num_ents,
                                                 m.first_dimension + k, m.drawing, &made[k], &copy,
                                                 &adjustment) != 0)
                ++failed;
            // The writer hands back a record through copy that the caller has to free. Freeing it
            // is part of the timed work.
            if (copy != nullptr) free_dimension2(&copy);
        }
        state.PauseTiming();
        // Deleting outside the timing lets each pass start without the dimensions of the one
        // before, and clearing the journal keeps it from growing from pass to pass.
        delete_dimensions(made, DIMENSIONS);
        nx_journal_clear();
        state.ResumeTiming();
    }
    state.counters["failed"] = failed;
    state.SetItemsProcessed(state.iterations() * DIMENSIONS);
}
BENCHMARK(BM_AssociativeDimensions)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_BareHorizontalDimensions(benchmark::State& state)
{
    Model& m = model();
    static tag_t made[DIMENSIONS];
    for (auto _ : state) {
        for (int k = 0; k < DIMENSIONS; ++k) {
            UF_DRF_object_t a, b;
            UF_DRF_init_object_structure(&a);
            UF_DRF_init_object_structure(&b);
            // The same pair of points as dimension k of the writer's benchmark, with the text at
            // the same origin, so that the two times can be compared.
            a.object_tag = m.points[2 * k];
            b.object_tag = m.points[2 * k + 1];
            a.object_assoc_type = b.object_assoc_type = NX_DRF_ASSOC_END_POINT;
            a.object_assoc_modifier = b.object_assoc_modifier = NX_DRF_END_FIRST;
            UF_DRF_text_t text;
            double origin[3] = {30, 20, 0};
            UF_DRF_create_horizontal_dim(&a, &b, &text, origin, &made[k]);
        }
        state.PauseTiming();
        delete_dimensions(made, DIMENSIONS);
        nx_journal_clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * DIMENSIONS);
}
BENCHMARK(BM_BareHorizontalDimensions)->Iterations(3)->Unit(benchmark::kMillisecond);

// One pass with the journal counted: the creations and deletions per dimension.
void BM_CallsPerDimension(benchmark::State& state)
{
    Model& m = model();
    static tag_t made[DIMENSIONS];
    constexpr int SAMPLE = 200;
    for (auto _ : state) {
        // Clearing first drops whatever the build and earlier benchmarks left in the journal, so
        // the counts cover these 200 dimensions alone.
        nx_journal_clear();
        for (int k = 0; k < SAMPLE; ++k) {
            GCO_Dimension2* copy = nullptr;
            Dim2_Frame_Adjustment adjustment;
            create_associative_dimension2_ug(m.block.gco_data, m.block.num_ents,
                                             m.first_dimension + k, m.drawing, &made[k], &copy,
                                             &adjustment);
            if (copy != nullptr) free_dimension2(&copy);
        }
        // The text is taken before the clean-up below, whose own UF_OBJ_delete_object calls would
        // otherwise add up to 1 to the deletes per dimension.
        const std::string journal = nx_journal_text();
        state.counters["creates"] =
            static_cast<double>(count_of(journal, "UF_DRF_create_")) / SAMPLE;
        state.counters["deletes"] =
            static_cast<double>(count_of(journal, "UF_OBJ_delete_object")) / SAMPLE;
        state.PauseTiming();
        delete_dimensions(made, SAMPLE);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CallsPerDimension)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
