// The drawing-view pass (process_drawing_views_ug) over a model of 10^5 slots holding 5 drawings
// of 10 views each, every view with 20 view-dependent curves, against a plain scan of the slots
// once per view (what finding each view's entities by looking at every slot costs) in the same
// run. The pass's time over the scan's shows whether it finds a view's entities without reading
// the whole block for every view.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "gco/store/gco_block.h"
#include "gco/store/records.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/views/drawing_views.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

namespace {

constexpr int SLOTS = 100000;
constexpr int DRAWINGS = 5;
constexpr int VIEWS_PER_DRAWING = 10;
constexpr int VIEWS = DRAWINGS * VIEWS_PER_DRAWING;
constexpr int CURVES_PER_VIEW = 20;

const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

void quiet_log()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    progress_log.debug_on = 0;
    progress_log.info_on = 0;
    if (progress_log.progress_file == nullptr)
        progress_log.progress_file = std::fopen("/dev/null", "w");
}

// Takes the next slot without checking for room, so the caller must have expanded the block first.
// he_id is kept equal to the slot index; realm_id is the view's number for a view-dependent entity
// and 0 for a model one.
GCO_Data& append(GCO_Block* b, int type, void* record, char realm, int realm_id)
{
    const int id = b->num_ents++;
    GCO_Data& s = b->gco_data[id];
    s.header = create_entity_header(GCO_HEADER_FULL, type, 1, realm, 'y', 'y', GCO_USAGE_NORMAL);
    s.header->realm_id = realm_id;
    s.entity = record;
    s.he_id = id;
    s.tg_id = GCO_ID_NONE;
    return s;
}

GCO_String* segment(double x, double y)
{
    const double p[6] = {x, y, 0, x + 1, y, 0};
    return create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END);
}

// Drawings first, then views with their curves spread through model points to SLOTS slots.
bool build_model(GCO_Block* b)
{
    if (expand_gco_block(b, SLOTS) != 0) return false;
    // Drawings go in first and so hold slots 0 to 4, which fresh_part relies on when it writes ids
    // 0 to DRAWINGS - 1.
    for (int d = 0; d < DRAWINGS; ++d) {
        // A1 sheets in millimetres.
        const std::string name = "SHEET_" + std::to_string(d);
        GCO_Drawing* drawing = create_drawing(GCO_DRAWING_FULL, name.c_str(), d + 1, 1.0, 0.0, 0.0,
                                              841.0, 594.0, 1.0, 0, nullptr, 0, nullptr, 0,
                                              nullptr, 0, 0);
        if (drawing == nullptr) return false;
        append(b, GCO_DRAWING, drawing, GCO_REALM_MODEL, 0);
    }
    for (int v = 0; v < VIEWS; ++v) {
        const std::string name = "VIEW_" + std::to_string(v);
        // View numbers start at 1, drawing slots at 0. For v = 23 the number is 24, the drawing
        // slot is 23 / 10 = 2, and the last argument but one is 10.0 * (23 % 10) = 30.0, so the
        // views of one drawing differ there.
        append(b, GCO_VIEW,
               create_view(1601, name.c_str(), v + 1, v / VIEWS_PER_DRAWING, 0.0, 0.0, 100.0, 100.0,
                           -1.0, 1.0, 1.0, 1.0, 0.0, 0.0, kIdentity, 0, nullptr, 0, nullptr, 1, 0.0,
                           10.0 * (v % VIEWS_PER_DRAWING), 0.0),
               GCO_REALM_MODEL, 0);
    }
    // Slots per curve, the curve included: (100,000 - 55) / 1,000 = 99, so each curve is followed
    // by 98 model points. The division drops a remainder, 945 slots here, which the last loop
    // fills.
    const int spread = (SLOTS - b->num_ents) / (VIEWS * CURVES_PER_VIEW);
    for (int v = 0; v < VIEWS; ++v)
        for (int c = 0; c < CURVES_PER_VIEW; ++c) {
            // The realm id must be v + 1, the number given to the view above, as it ties the curve
            // to its view.
            append(b, GCO_STRING, segment(c, v), GCO_REALM_VIEW, v + 1);
            for (int k = 1; k < spread; ++k)
                append(b, GCO_POINT, create_point(GCO_POINT_XYZ, k, c, v), GCO_REALM_MODEL, 0);
        }
    while (b->num_ents < SLOTS)
        append(b, GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0), GCO_REALM_MODEL, 0);
    return true;
}

// A fresh part with the drawings written; the views and curves not yet written.
bool fresh_part(GCO_Block* b, const std::string& file)
{
    // The order matters: the open part is closed before its file is removed, and the file is
    // removed before a new part is made under the same name.
    UF_PART_close_all();
    unlink(file.c_str());
    tag_t part = NULL_TAG;
    if (UF_PART_new(file.c_str(), UF_PART_METRIC, &part) != 0) return false;
    // The run's state starts afresh for each part, since the benchmark expects member_view_count
    // to be the 50 views of a single pass.
    reset_nx_write_run();
    // Ids from the part just closed name nothing in the new one, so they are cleared in all slots
    // before the drawings are written.
    for (int i = 0; i < b->num_ents; ++i) b->gco_data[i].tg_id = GCO_ID_NONE;
    for (int d = 0; d < DRAWINGS; ++d)
        if (process_entity("bench", b->gco_data, b->num_ents, d, 1.0, NX_IDENTITY_TRANSFORM) != 0)
            return false;
    return true;
}

// Holds the NX session and the model for one benchmark call. The constructor has no return value,
// so it reports through ok; the destructor cleans up on each way out of the benchmark, a failed
// start included.
struct Session {
    GCO_Block block{};
    std::string file;
    bool ok = false;
    Session()
    {
        quiet_log();
        reset_nx_write_settings();
        reset_nx_write_run();
        read_nx_write_environment();
        Nx_Start_Options options;
        options.ignore_environment = true;
        char pattern[] = "/tmp/quillon_views_bench_XXXXXX";
        file = std::string(mkdtemp(pattern) != nullptr ? pattern : "/tmp") + "/views.prt";
        ok = nx_start(&options) == 0 && build_model(&block);
    }
    ~Session()
    {
        UF_PART_close_all();
        nx_stop();
        if (kernel_started()) kernel_stop();
        free_gco_block(&block);
        unlink(file.c_str());
    }
};

void BM_ProcessDrawingViews(benchmark::State& state)
{
    Session s;
    if (!s.ok) {
        state.SkipWithError("the model or the session could not be made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // A pass leaves its views in the part, so each iteration needs a new one; making it is
        // kept out of the timing.
        const bool ready = fresh_part(&s.block, s.file);
        state.ResumeTiming();
        if (!ready) {
            state.SkipWithError("the drawings could not be written");
            break;
        }
        benchmark::DoNotOptimize(process_drawing_views_ug("bench", 0, s.block.num_ents, 0, 1.0,
                                                          NX_IDENTITY_TRANSFORM, &s.block));
        if (nx_write_run.member_view_count != VIEWS) {
            state.SkipWithError("not every view was placed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * VIEWS);
}

// The floor: every slot read once per view to find that view's entities.
void BM_PlainScanPerView(benchmark::State& state)
{
    // No NX session is started here, as the scan reads just the block's headers and view records.
    GCO_Block block{};
    quiet_log();
    if (!build_model(&block)) {
        state.SkipWithError("the model could not be made");
        return;
    }
    for (auto _ : state) {
        long found = 0;
        // Each of the 50 views met sets off a pass over all 100,000 slots, about 5 million header
        // reads per iteration.
        for (int i = 0; i < block.num_ents; ++i) {
            const GCO_Data& v = block.gco_data[i];
            if (v.header == nullptr || v.header->entity_type != GCO_VIEW) continue;
            const int number = static_cast<const GCO_View*>(v.entity)->number;
            for (int j = 0; j < block.num_ents; ++j) {
                const GCO_Header* h = block.gco_data[j].header;
                if (h != nullptr && h->realm == GCO_REALM_VIEW && h->realm_id == number) ++found;
            }
        }
        // 50 views of 20 curves make 1,000; another total means the model and the scan disagree on
        // realm ids.
        if (found != VIEWS * CURVES_PER_VIEW) state.SkipWithError("view entities miscounted");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * VIEWS);
    free_gco_block(&block);
}

} // namespace

BENCHMARK(BM_ProcessDrawingViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScanPerView)->Unit(benchmark::kMillisecond);
