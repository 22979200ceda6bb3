// The CSG solid writer: the solid's history rebuilt as NX features operation by operation, the
// last result named and coloured, and the back-up B-rep solids written when the rebuild fails.
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "catia4/read/model/reader_state.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_header.h"
#include "nx/write/features/csg/csg_solid_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/geometry/tool_enlargement.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/feature_audit.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/solid_summary.h"
#include "runtime/strings.h"
#include "store_ops/feature_ops/csg_fixing.h"

namespace {

// Drives the rebuild around one Csg_Solid_Write, which carries the records, results and outcome
// from step to step. wr_csg_solid_ug saves the global settings, heals the primitives if asked,
// then prepares and runs the history. For each operation the operands are written, the runner is
// called and its results are listed, since later operations refer to those lists. The first
// failure that cannot be tolerated stops the loop and records in w how far the history got.
// Finishing, falling back, restoring, auditing and releasing then follow in that order, whether or
// not the history succeeded.
bool diags()
{
    return nx_write_settings.feat_diags != 0;
}

void trace_time(const char* text)
{
    if (!diags()) return;
    print_debug_message("%s", text);
    print_time_now();
}

// Step 5: the records, the history dump, the summary record and the preparation.
void prepare_history(Csg_Solid_Write& w)
{
    const size_t n = static_cast<size_t>(w.csol->num_ops);
    // Sized once, one entry per operation. run_operation holds a reference into records and hands
    // out the data pointers of the result arrays, so none of these may be resized while an
    // operation runs.
    w.records.assign(n, Csg_Operation_Record{});
    w.result_counts.assign(n, 0);
    w.results.assign(n, nullptr);
    w.result_lists.assign(n, nullptr);
    print_csol(w.slots, w.id, w.entity_count);
    Csg_Outcome summary;
    summary.success = 0;
    summary.he_id = w.slots[w.id].he_id;
    summary.gco_id = w.id;
    if (char* tag = dup_tag_attribute(w.slots, w.id)) {
        sanitise_name(tag);
        summary.name = tag;
        std::free(tag);
    }
    solid_outcomes.csgs.push_back(summary);
    // Kept as an index because a later push_back may move the summaries, which would leave a
    // pointer dangling.
    w.summary = static_cast<int>(solid_outcomes.csgs.size()) - 1;
    if (nx_write_settings.csg_prep != 0) {
        GCO_Block view{w.slots, w.entity_count, w.entity_count, 0};
        enlarge_subtraction_tools(&view, w.id, nx_write_settings.csg_prep_tolerance);
    }
}

// Step 6.4: the results list of operation i.
int list_results(Csg_Solid_Write& w, int i)
{
    const size_t at = static_cast<size_t>(i);
    int s = report_uf_failure("Failure to create results tag list",
                              UF_MODL_create_list(&w.result_lists[at]));
    for (int j = 0; s == 0 && j < w.result_counts[at]; ++j)
        s = report_uf_failure("Failure to add to results tag list",
                              UF_MODL_put_list_item(w.result_lists[at], w.results[at][j]));
    return s;
}

// A list that could not be made or filled ends the solid: it fails and falls back.
void fail_on_list(Csg_Solid_Write& w, int i, int status)
{
    w.failed = true;
    w.list_failure = true;
    w.status = status;
    // With five operations and a list failure at index 2, last_kept is 1 and operation_count is 5.
    w.last_kept = i - 1;
    w.operation_count = w.csol->num_ops;
    run_status.write_status = RUN_STATUS_FAILED;
}

// Step 6.5.
void fail_on_operand(Csg_Solid_Write& w, int i, int k, int status, const char* label)
{
    const int id = w.records[static_cast<size_t>(i)].operands[k];
    // An operand outside the model also ends here, so the slot is read only within range and -1 is
    // printed otherwise. The id is positive, since write_csg_operand returns 0 for zero and
    // negative references.
    const int he_id = id < w.entity_count ? w.slots[id].he_id : -1;
    print_error_message("ERROR : in %s creation\n", label);
    print_error_message("ERROR : gco id %d %d - primitive write failure\n", id, he_id);
    w.records[static_cast<size_t>(i)].body_lists[k] = nullptr;
    run_status.write_status = RUN_STATUS_FAILED;
    w.last_kept = i - 1;
    w.failed = true;
    // With filefail set the status becomes 0, but failed stays true and still records that the
    // history broke off.
    w.status = nx_write_settings.filefail != 0 ? 0 : status;
    w.operation_count = w.csol->num_ops;
}

// Step 6.6: true when the history goes on.
bool judge_operation(Csg_Solid_Write& w, int i, int status)
{
    const bool backups = w.csol->num_breps > 0;
    if (status == 0) return true;
    // A failed form feature is counted and passed over. A failed shape feature is passed over only
    // when the solid has no back-ups; with at least one, it ends the history so that they can take
    // its place.
    if (status == CSG_FORM_FEATURE_FAILED || (status == CSG_SHAPE_FEATURE_FAILED && !backups)) {
        ++w.failed_operations;
        return true;
    }
    w.failed = true;
    w.status = status;
    if (nx_write_settings.filefail == 0) {
        print_error_message("ERROR : processing aborted at operation %d\n", i);
        // A failure at index 3 gives operation_count 3 and last_kept 2, leaving the failed
        // operation out. With filefail set, the same failure gives 4 and 3 and keeps it.
        w.operation_count = i;
        w.last_kept = i - 1;
    } else {
        print_error_message("ERROR : solids from failed operation  %d will be in output part\n",
                            i + 1);
        w.operation_count = i + 1;
        w.last_kept = i;
    }
    return false;
}

// One operation: its operands, the runner, its results list. True when the history goes on.
bool run_operation(Csg_Solid_Write& w, int i)
{
    Csg_Operation_Record& r = w.records[static_cast<size_t>(i)];
    const Csg_Operation& op = w.csol->ops[i];
    r = Csg_Operation_Record{};
    // Copied because writing a sphere or torus operand may swap a split's sense in the record; the
    // solid's own operation keeps its code.
    r.operation = op.code;
    r.operands[0] = op.left;
    r.operands[1] = op.right;
    // Reset for each operation: a location left by an earlier instance would pass the range check
    // in write_instance and pick the wrong feature.
    w.located_operation = w.located_operand = -1;
    for (int k = 0; k < 2; ++k) {
        char label[CSG_LABEL_SIZE] = "";
        const int s = write_csg_operand(w, i, k, label);
        if (s == 0) continue;
        if (w.list_failure)
            fail_on_list(w, i, s);
        else
            fail_on_operand(w, i, k, s, label);
        return false;
    }
    // The status is judged only after the results are listed: a tolerated failure lets the history
    // go on, and later operations may refer to this list. A list failure takes precedence over the
    // runner's status.
    const int status = wr_csg_operation_ug(i, &r, w.slots, w.entity_count,
                                           &solid_outcomes.csgs[static_cast<size_t>(w.summary)],
                                           w.result_counts.data(), w.results.data());
    if (const int s = list_results(w, i); s != 0) {
        fail_on_list(w, i, s);
        return false;
    }
    return judge_operation(w, i, status);
}

void run_history(Csg_Solid_Write& w)
{
    // Values for a history that runs to its end; the step that fails overwrites both before the
    // loop stops.
    w.operation_count = w.csol->num_ops;
    w.last_kept = w.csol->num_ops - 1;
    for (int i = 0; i < w.csol->num_ops; ++i)
        if (!run_operation(w, i)) return;
}

void write_audit_record(const Csg_Solid_Write& w, std::time_t started)
{
    if (feature_audit_file == nullptr) return;
    const int seconds = static_cast<int>(std::time(nullptr) - started);
    // With status 0, six operations and one tolerated failure give 5 and 1. With another status
    // nothing counts as done and the whole operation_count counts as failed.
    const int ok = w.status == 0 ? w.operation_count - w.failed_operations : 0;
    const int failed = w.status == 0 ? w.failed_operations : w.operation_count;
    complete_body_record(catia_model_path(), w.slots[w.id].he_id, seconds, ok, failed,
                         w.deviations[0], w.deviations[1], w.deviations[2]);
}

bool is_csg_solid(GCO_Data* slots, int entity_count, int id)
{
    return slots != nullptr && id >= 0 && id < entity_count && slots[id].header != nullptr &&
           slots[id].header->entity_type == GCO_CSOL && slots[id].entity != nullptr;
}

} // namespace

int wr_csg_solid_ug(const char* part_name, GCO_Data* slots, int entity_count, int id, int* count,
                    tag_t** tags)
{
    *count = 0;
    *tags = nullptr;
    // Checked before a global setting is touched, so this return has nothing to restore.
    if (!is_csg_solid(slots, entity_count, id)) {
        print_error_message("ERROR : gco id %d is not a CSG solid\n", id);
        return -1;
    }
    const std::time_t started = feature_audit_file != nullptr ? std::time(nullptr) : 0;
    double distance = 0.0, angle = 0.0;
    set_feature_tolerances_ug(&distance, &angle);
    // The global is 0 while the history runs, so finish_csg_result is handed the saved value; the
    // global itself is set back after the fall-back.
    const int saved_mprops = mprops;
    mprops = 0;
    Csg_Solid_Write w;
    w.part_name = part_name;
    w.slots = slots;
    w.entity_count = entity_count;
    w.id = id;
    w.csol = static_cast<GCO_Csol*>(slots[id].entity);
    if (csgfix == PS_CSGFIX_ON) {
        trace_time("<FEAT> : Begin CSG solid healing : ");
        GCO_Block view{slots, entity_count, entity_count, 0};
        fix_csg_primitives(id, &view, 0);
    }
    trace_time("<FEAT> : Begin CSG solid processing : \n");
    // A solid without operations skips the history but not the steps after it, so its back-ups can
    // still be considered. The records and result arrays are not filled in that case.
    if (w.csol->num_ops < 1 || w.csol->ops == nullptr) {
        w.failed = true;
        w.status = -1;
    } else {
        prepare_history(w);
        run_history(w);
    }
    finish_csg_result(w, saved_mprops, count, tags);
    fall_back_to_backups(w, count, tags);
    reset_feature_tolerances_ug(distance, angle);
    mprops = saved_mprops;
    // Placed after the fall-back so that it takes the status the caller will get, and before the
    // release because it still reads w.
    write_audit_record(w, started);
    release_csg_write(w, *tags);
    return w.status;
}
