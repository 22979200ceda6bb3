// The transform operation's rotation pattern of a detail's 10 mm block 200 mm off the z axis,
// repeated 59 times by 6 degrees: 60 components, 60 linked bodies, and the implicit union that
// tries every pair of the 60 disjoint bodies (1,770 unite calls, none uniting). Beside it, the
// same 60 rotated copies made on the kernel layer alone and united in one kernel Boolean. The
// ratio of the two times is what the components, the links and the pairwise union add.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/gco_slots.h"
#include "bench/support/nx_bench_part.h"
#include "gco/store/feature_records.h"
#include "gco/store/records.h"
#include "nx/write/features/component_bodies.h"
#include "nx/write/reports/nx_write_reports.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

namespace {

using nx_bench::stop_session;

// The turns close the circle exactly: 60 times 6 degrees is 360, so the last copy stands at 354
// degrees and none falls on the first. Neighbours stay apart because 6 degrees at a radius of 200
// mm gives a chord of about 20.9 mm, more than the 14.1 mm diagonal of the block's face. A change
// to count, step, side or radius must keep both true, or the bodies are no longer disjoint.
constexpr int instances = 60;
constexpr double step_degrees = 6;
constexpr double side = 10, radius = 200; // mm
constexpr const char* child_file = "/tmp/quillon_transforms_bench_child.prt";
constexpr const char* work_file = "/tmp/quillon_transforms_bench.prt";

double radians(double degrees)
{
    return degrees * std::acos(-1.0) / 180;
}

// Lengths go to the kernel in metres, so x_mm 200 becomes 0.2 and the 10 mm side 0.01. The corner
// lies at x_mm, so the block reaches from 200 to 210 mm along x. A failed call gives 0, which
// make_parts takes as no body.
int kernel_block_at(double x_mm)
{
    const double corner[3] = {x_mm / 1000, 0, 0}, x_axis[3] = {1, 0, 0}, y_axis[3] = {0, 1, 0};
    const double lengths[3] = {side / 1000, side / 1000, side / 1000};
    int body = 0;
    return kernel_make_block(corner, x_axis, y_axis, lengths, &body) == 0 ? body : 0;
}

// The ZID side: a detail, its ditto and the rotation primitive, and the part file written for it.
struct Pattern_Model {
    GCO_Block block{};
    int ditto = 0, transform = 0;

    Pattern_Model()
    {
        using bench_support::put_slot;
        // The slots are filled in order of reference: the detail needs the point's id, and the
        // ditto needs the detail's.
        const int point = put_slot(block, GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
        const int detail =
            put_slot(block, GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 1, &point));
        const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        ditto = put_slot(block, GCO_DITTO, create_ditto(GCO_DITTO_FULL, detail, 1.0, identity));
        const double c = std::cos(radians(step_degrees)), s = std::sin(radians(step_degrees));
        // Nine rotation entries, then three zeros for the translation. For 6 degrees c is about
        // 0.9945 and s about 0.1045. The axis runs through the origin, so the block's own offset
        // is the radius of the pattern.
        const double turn[12] = {c, -s, 0, s, c, 0, 0, 0, 1, 0, 0, 0};
        GCO_Feature_Info info{};
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_TRANSFORM);
        // The first instance is not a repeat, so 59 repeats give 60 bodies. The text "59" spells
        // out instances - 1 and has to change with it.
        psol->prim.ptransf = create_ptransf(GCO_FEATURE_FULL, &info, 1, instances - 1, "59",
                                            Feature_Value{1.0, "1"}, turn);
        transform = put_slot(block, GCO_PSOL, psol);
        Subpart_Node node;
        node.file_name = child_file;
        node.ditto_ids = {ditto};
        node.node_names = {"BLOCK"};
        // This replaces the whole of a list that lives outside the model, and the destructor
        // empties it, so only one Pattern_Model should exist at a time.
        subpart_nodes = {node};
    }
    ~Pattern_Model()
    {
        subpart_nodes.clear();
        free_gco_block(&block);
    }
};

bool start_session(bool journal)
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    options.bare_new_parts = true;
    options.journal_in_memory = journal;
    return nx_start(&options) == 0;
}

// The child part with its block, saved, and a new work part displayed.
bool make_parts()
{
    tag_t child = NULL_TAG, work = NULL_TAG, body = NULL_TAG;
    std::remove(child_file); // a new part is refused over an existing file
    std::remove(work_file);
    if (UF_PART_new(child_file, UF_PART_METRIC, &child) != 0) return false;
    const int block = kernel_block_at(radius);
    // The chain stops at the first failure and fixes the order. The close goes ahead even on a
    // modified part, so the body must be saved before it.
    if (block == 0 || UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(block), &body) != 0 ||
        UF_PART_save() != 0 ||
        UF_PART_close(child, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED) != 0)
        return false;
    return UF_PART_new(work_file, UF_PART_METRIC, &work) == 0;
}

int count_of(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// One untimed run with the journal kept: the unite calls the pattern makes.
int unite_calls(Pattern_Model& model)
{
    // The -1 ends up in the unite_calls counter, where it cannot be mistaken for a count.
    if (!start_session(true) || !make_parts()) return -1;
    int count = 0;
    tag_t* tags = nullptr;
    wr_transform_ug(work_file, model.block.gco_data, model.block.num_ents, model.ditto,
                    model.transform, &count, &tags);
    std::free(tags);
    // The bracket keeps out longer function names with the same beginning. The journal is read
    // before the session that kept it is stopped.
    const int calls = count_of(nx_journal_text(), "UF_MODL_unite_bodies(");
    stop_session();
    return calls;
}

void BM_TransformPatternOf60WithItsImplicitUnion(benchmark::State& state)
{
    Pattern_Model model;
    // The calls are counted in a session of their own, because the timed sessions start with
    // journal_in_memory off.
    const int calls = unite_calls(model);
    for (auto _ : state) {
        state.PauseTiming();
        if (!start_session(false) || !make_parts()) {
            state.SkipWithError("no parts");
            // SkipWithError does not leave a range-based benchmark loop by itself, so the break is
            // needed.
            break;
        }
        state.ResumeTiming();
        int count = 0;
        tag_t* tags = nullptr;
        const int status = wr_transform_ug(work_file, model.block.gco_data, model.block.num_ents,
                                           model.ditto, model.transform, &count, &tags);
        std::free(tags);
        state.PauseTiming();
        // Stopping comes before the check, so a failed run also leaves no session behind.
        stop_session();
        if (status != 0 || count != instances) {
            state.SkipWithError(("the pattern gave status " + std::to_string(status) + " and " +
                                 std::to_string(count) + " bodies")
                                    .c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["bodies"] = instances;
    state.counters["unite_calls"] = calls;
}
BENCHMARK(BM_TransformPatternOf60WithItsImplicitUnion)->Unit(benchmark::kMillisecond);

void BM_Same60RotatedCopiesUnitedOnTheKernelLayer(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Kernel_Start_Options options;
        options.ignore_environment = true;
        kernel_start(&options);
        const int block = kernel_block_at(radius);
        state.ResumeTiming();
        std::vector<int> copies;
        bool copied = true;
        for (int k = 0; k < instances; ++k) {
            // Each angle is computed from k, not added up from the copy before, so rounding does
            // not build up. Copy 0 has the identity matrix and lies on the source block, which
            // itself stays out of the union.
            const double c = std::cos(radians(k * step_degrees)),
                         s = std::sin(radians(k * step_degrees));
            const double matrix[9] = {c, -s, 0, s, c, 0, 0, 0, 1}, origin[3] = {0, 0, 0};
            int transform = 0, copy = 0;
            // After a first failure the && skips the remaining kernel calls, but a 0 is still
            // pushed, so copies has 60 entries and &copies[1] stays valid.
            copied = copied && kernel_make_transform(matrix, origin, &transform) == 0 &&
                     kernel_copy_body_transformed(block, transform, &copy) == 0;
            copies.push_back(copy);
        }
        const int type = KI_list_tags, position = 1, tools_count = instances - 1;
        int list = 0, results = 0, n = 0, ifail = 0;
        CRLIST(&type, &list, &ifail);
        // List positions count from 1. Copies 1 to 59 go in as tools, and copy 0 is the target
        // that UNIBYS unites them with.
        PTTGLI(&list, &position, &tools_count, &copies[1], &ifail);
        UNIBYS(&copies[0], &list, &results, &n, &ifail);
        state.PauseTiming();
        kernel_stop();
        if (!copied || ifail != 0) {
            state.SkipWithError(("the kernel union gave ifail " + std::to_string(ifail)).c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["bodies"] = instances;
    state.counters["unite_calls"] = 1;
}
BENCHMARK(BM_Same60RotatedCopiesUnitedOnTheKernelLayer)->Unit(benchmark::kMillisecond);

} // namespace
