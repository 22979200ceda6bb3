// 5 x 10^3 horizontal drawing dimensions without datums, each prepared from its value text and
// made on datum points created at its extension line starts, in a block of 3 x 10^5 slots with
// 20 views on the drawing, through prepare_pt_assoc_dimension2 and
// create_dimension2_with_created_datums_ug (the drawing's views mapped, the points made through
// the view that holds them, the dimension created, read back and checked), against a plain scan
// of the slots per datum and view (every slot's header read once for each extension line start,
// each view slot tested for holding it): the ratio is what the creator costs over finding the
// views by brute force. The counters give the dimensions made and refused.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "bench/support/gco_slots.h"
#include "bench/support/nx_bench_part.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/dimensions/associative/drawing_views.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/settings.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

constexpr int DIMENSIONS = 5000;
constexpr int SLOTS = 300000;
constexpr int VIEWS = 20;
constexpr int VIEW_COLUMNS = 5;
constexpr double VIEW_PITCH_X = 80, VIEW_PITCH_Y = 70, VIEW_SIZE = 60;
constexpr double GAP = 40;    // each dimension's length
constexpr double REACH = 15;  // each extension line's
constexpr double INSET = 10;  // the first start from the view's corner
constexpr int HORIZONTAL = 0; // the linear sub-type
constexpr int DATUMS_A_DIMENSION = 2;
constexpr const char* SHEET = "SHEET";

struct Model {
    GCO_Block block{};
    int drawing = -1;
    int first_dimension = -1;
    int first_view = -1;
};

double view_x0(int v)
{
    return (v % VIEW_COLUMNS) * VIEW_PITCH_X;
}
double view_y0(int v)
{
    return (v / VIEW_COLUMNS) * VIEW_PITCH_Y;
}

// View v: the sheet square at (x0, y0) showing the model as it is, its NX member view placed.
void views(Model& m, tag_t drawing)
{
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    m.first_view = m.block.num_ents;
    for (int v = 0; v < VIEWS; ++v) {
        char name[16];
        std::snprintf(name, sizeof name, "V%02d", v);
        const double x0 = view_x0(v), y0 = view_y0(v);
        const int id = bench_support::put_slot(
            m.block, GCO_VIEW,
            create_view(GCO_VIEW_FULL, name, v + 1, 0, x0, y0, x0 + VIEW_SIZE, y0 + VIEW_SIZE,
                        -10.0, 10.0, 1.0, 1.0, 0.0, 0.0, identity, 0, nullptr, 0, nullptr));
        const std::string model_name = std::string(name) + "_D";
        Nx_Model_View_Spec spec;
        spec.name = model_name.c_str();
        tag_t model = NULL_TAG, member = NULL_TAG;
        nx_create_model_view(&spec, &model);
        UF_DRAW_view_info_t info;
        UF_DRAW_initialize_view_info(&info);
        const double reference[2] = {x0 + VIEW_SIZE / 2, y0 + VIEW_SIZE / 2};
        UF_DRAW_import_view_nocheck(drawing, model, reference, &info, &member);
        m.block.gco_data[id].tg_id = static_cast<int32_t>(member);
    }
}

// Dimension k in view k % VIEWS: two upright extension lines GAP apart with an arrow each, its
// value only in its text.
GCO_Dimension2* dimension_record(int k)
{
    const int v = k % VIEWS;
    const double x = view_x0(v) + INSET, y = view_y0(v) + INSET;
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
    d->dim_type = DIM2_LINEAR;
    d->sub_type = HORIZONTAL;
    d->associative = DRAFT_NO;
    d->appearance->first_value->linear_precision = 2;
    d->appearance->first_value->tolerance_show = DRAFT_NO;
    Gco_char_block2* b = quillon_test::add_block(d, x + GAP / 2, y + REACH, 0);
    b->text_type = TEXT_KIND_VALUE;
    GCO_Dim2_Subtext* s = quillon_test::add_subtext(b, {'4', '0', '.', '0', '0'});
    s->origin = {x + GAP / 2, y + REACH};
    s->params.height = 3.5;
    for (int e = 0; e < DATUMS_A_DIMENSION; ++e) {
        const double ex = x + e * GAP;
        quillon_test::add_graphics(
            d, quillon_test::line_of(ex, y, ex, y + REACH, DIM2_ROLE_EXTENSION));
        quillon_test::add_symbol(d, TERM_ARROW, TERM_FILLED, ex, y + REACH - 2);
    }
    return d;
}

void fill_to(Model& m, int count)
{
    while (m.block.num_ents < count)
        bench_support::put_slot(m.block, GCO_POINT, create_point(GCO_POINT_XYZ, 0, 0, 0));
}

void build(Model& m)
{
    nx_bench::quiet_log();
    nx_bench::start_part("created_datums.prt", false);
    tag_t drawing = NULL_TAG;
    nx_create_drawing(SHEET, &drawing);
    UF_DRAW_open_drawing(drawing);
    // The views lie behind the filler, as they do behind a part's geometry.
    fill_to(m, SLOTS - DIMENSIONS - VIEWS - 1);
    m.drawing = bench_support::put_slot(m.block, GCO_DRAWING,
                                        create_drawing(GCO_DRAWING_FULL, SHEET, 1, 1.0, 0.0, 0.0,
                                                       430.0, 302.0, 1.0, 0, nullptr, 0, nullptr, 0,
                                                       nullptr, 0, 0));
    m.block.gco_data[m.drawing].tg_id = static_cast<int32_t>(drawing);
    m.block.gco_data[m.drawing].header->realm = GCO_REALM_DRAWING;
    views(m, drawing);
    m.first_dimension = m.block.num_ents;
    for (int k = 0; k < DIMENSIONS; ++k) {
        const int id = bench_support::put_slot(m.block, GCO_DIMENSION2, dimension_record(k));
        m.block.gco_data[id].header->realm = GCO_REALM_DRAWING;
        m.block.gco_data[id].header->realm_id = 1;
    }
    fill_to(m, SLOTS);
}

Model& model()
{
    static Model* m = [] {
        Model* made = new Model;
        build(*made);
        nx_write_settings.non_assoc = NX_ASSOC;
        nx_write_settings.pt_assoc = 1;
        read_nx_write_environment();
        units_factor = 1.0;
        return made;
    }();
    return *m;
}

void BM_CreatedDatumDimensions(benchmark::State& state)
{
    Model& m = model();
    static tag_t made[DIMENSIONS];
    int failed = 0;
    for (auto _ : state) {
        failed = 0;
        for (int k = 0; k < DIMENSIONS; ++k) {
            GCO_Dimension2* copy = nullptr;
            Dim2_Frame_Adjustment adjustment;
            made[k] = NULL_TAG;
            const int id = m.first_dimension + k;
            if (prepare_pt_assoc_dimension2(m.block.gco_data, m.block.num_ents, id, &copy) != 0 ||
                create_dimension2_with_created_datums_ug(m.block.gco_data, m.block.num_ents, id,
                                                         m.drawing, &made[k], &copy,
                                                         &adjustment) != 0)
                ++failed;
            if (copy != nullptr) free_dimension2(&copy);
        }
        state.PauseTiming();
        for (const tag_t t : made)
            if (t != NULL_TAG) UF_OBJ_delete_object(t);
        state.ResumeTiming();
    }
    state.counters["made"] = DIMENSIONS - failed;
    state.counters["failed"] = failed;
    state.SetItemsProcessed(state.iterations() * DIMENSIONS);
}
BENCHMARK(BM_CreatedDatumDimensions)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every slot's header read for each extension line start, each view slot tested for it.
void BM_PlainSlotScanPerDatumAndView(benchmark::State& state)
{
    Model& m = model();
    long found = 0;
    for (auto _ : state) {
        found = 0;
        for (int k = 0; k < DIMENSIONS; ++k) {
            const auto* d =
                static_cast<const GCO_Dimension2*>(m.block.gco_data[m.first_dimension + k].entity);
            for (int e = 0; e < DATUMS_A_DIMENSION; ++e) {
                const Vec2 at = d->graphics[e]->dim_graphics.dim_line.start;
                for (int id = 0; id < m.block.num_ents; ++id) {
                    const GCO_Data& s = m.block.gco_data[id];
                    if (s.header == nullptr || s.header->entity_type != GCO_VIEW) continue;
                    if (is_point_in_view(*static_cast<const GCO_View*>(s.entity), at.x, at.y))
                        ++found;
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    state.SetItemsProcessed(state.iterations() * DIMENSIONS);
}
BENCHMARK(BM_PlainSlotScanPerDatumAndView)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
