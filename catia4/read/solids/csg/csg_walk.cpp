// The walk that turns a CATIA V4 solid's history into a ZID CSG solid.
#include "catia4/read/solids/csg/csg_walk.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/primitives/primitive_codes.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/csg_state.h"
#include "catia4/read/records/solid_record_codes.h"
#include "catia4/read/solids/csg/csg_primitive_reader.h"
#include "catia4/read/solids/csg/csg_walk_shared.h"
#include "catia4/read/solids/csg/feature_split.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/feature_audit.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

int read_warning_status = 0;

namespace {

// The position in the list is the code, so 11 gives Fillet and 32 gives Limit trim. A name added
// or dropped in the middle would shift all those after it.
const char* const OPERATION_NAMES[HISTORY_NAMED_LAST + 1] = {
    "Unknown", "Union",   "Intersect", "Subtract", "Split+ve",  "Split-ve", "Assembly",
    "Unknown", "Unknown", "Unknown",   "Unknown",  "Fillet",    "Draft",    "Chamfer",
    "Shell",   "Unknown", "Unknown",   "Unknown",  "Sew+ve",    "Sew-ve",   "Until",
    "Unknown", "Unknown", "Unknown",   "Unknown",  "Unknown",   "Unknown",  "Unknown",
    "Thick",   "Unknown", "Transform", "Unknown",  "Limit trim"};

// Codes whose primitive operands are read.
bool supported(int code)
{
    switch (code) {
    case CSG_NULL:
    case CSG_UNION:
    case CSG_INTERSECT:
    case CSG_SUBTRACT:
    case CSG_SPLIT_POSITIVE:
    case CSG_SPLIT_NEGATIVE:
    case CSG_ASSEMBLE:
    case CSG_FILLET:
    case CSG_DRAFT:
    case CSG_CHAMFER:
    case CSG_SHELL:
    case CSG_SEW_POSITIVE:
    case CSG_SEW_NEGATIVE:
    case CSG_UNTIL:
    case CSG_THICK:
    case CSG_TRANSFORM: return true;
    // walk_step marks such a step unsupported, and one unsupported step is enough to reject the
    // whole solid.
    default: return false;
    }
}

// Limit trims: the union or subtract limit trim that takes a limit trim's
// result takes its first operand instead, and the limit trim goes.
void convert_limit_trims(Csg_Walk_V4& w)
{
    bool any = false;
    int* h = w.history.data();
    for (int k = 0; k < w.n; ++k) {
        if (h[3 * k] != HISTORY_LIMIT_TRIM) continue;
        any = true;
        // Only later steps are searched, since a step refers to results made before it.
        for (int l = k + 1; l < w.n; ++l) {
            int* s = h + 3 * l;
            if (s[0] != HISTORY_UNION_LIMIT_TRIM && s[0] != HISTORY_SUBTRACT_LIMIT_TRIM) continue;
            // A negative operand is a step number counted from 1, so the result of the step at k =
            // 2 is written -3.
            if (s[1] != -(k + 1) && s[2] != -(k + 1)) continue;
            // With step 3 as (limit trim, 7, 9), a later (union limit trim, 5, -3) becomes (union,
            // 5, 7). Operand 9 is dropped with the trim.
            s[s[1] == -(k + 1) ? 1 : 2] = h[3 * k + 1];
            const bool uni = s[0] == HISTORY_UNION_LIMIT_TRIM;
            s[0] = uni ? CSG_UNION : CSG_SUBTRACT;
            if (debug_level == PRIMITIVE_FEATURE_DEBUG)
                print_debug_message(
                    uni ? "<FEAT> : Warning Unable to process union limit trim converting to "
                          "union\n"
                        : "<FEAT> : Warning Unable to process subtract limit trim converting to "
                          "subtraction\n");
            break;
        }
        // The step is blanked rather than removed, so the step numbers held in other operands stay
        // right. With both operands 0, walk_step reads nothing for it.
        h[3 * k] = h[3 * k + 1] = h[3 * k + 2] = 0;
    }
    if (any && debug_level == PRIMITIVE_FEATURE_DEBUG)
        csg_history_map_services_v4.print(w.model, w.solid, w.n, h, w.map);
}

// One primitive operand (word b + j) of a step whose code is supported.
void read_operand(Csg_Walk_V4& w, int k, int j, int* previous)
{
    // A step takes three words, its code and two operands: step k = 4 lies in words 12 to 14.
    const int b = 3 * k;
    int* s = &w.history[static_cast<size_t>(b)];
    const int primitive = s[j];
    // The slots from here up to the new *num_ents are those this primitive adds.
    const int first = *w.num_ents;
    // The reader takes in the gco id of the primitive read before. An Until step passes its own
    // first operand instead; for the second operand that word already holds a gco id if the first
    // was a primitive read here.
    int gco_id = s[0] == CSG_UNTIL ? s[1] : *previous;
    csg_read_state_v4.history_step_base = b;
    csg_read_state_v4.history_operand_number = j;
    int active = 0, type = -1, status = 0;
    get_primitive_active_stub(&w.model, &primitive, &active, &status);
    read_csg_primitive_cat(w.model, w.solid, primitive, w.workspace, w.saved_mask, w.gco_ids,
                           w.block, w.num_ents, &type, &gco_id, &status);
    if (status != 0) {
        // The failure is recorded in the step and the walk goes on, so the remaining primitives
        // are still tried and reported before read_csg_history rejects the solid.
        s[0] = 0;
        s[j] = 0;
        w.status[static_cast<size_t>(k)] = STEP_PRIMITIVE_FAILED;
        run_status.read_status = 1;
        print_error_message("ERROR  : CSG solid primitive not read\n");
    } else {
        // Fetched after the reader has run, so a block that moved its slots meanwhile leaves no
        // stale pointer here.
        GCO_Data* slots = w.block->gco_data;
        if (s[0] == CSG_UNTIL && j == 1 && gco_id > 0 && gco_id < *w.num_ents)
            slots[gco_id].he_id = primitive;
        // The word changes from a CATIA id to a gco id, which is what make_csol copies into the
        // operations. References to other steps stay negative, so the two kinds remain distinct.
        s[j] = gco_id;
        *previous = gco_id;
        for (int id = first; id < *w.num_ents; ++id)
            if (slots[id].header) slots[id].header->usage = 'g';
        // The new code is written into the history at once, so the second operand and the finished
        // CSOL both see a positive split.
        if (s[0] == CSG_SPLIT_NEGATIVE && j == 1 && type == PRIM_SPLIT_PLANE)
            s[0] = CSG_SPLIT_POSITIVE;
    }
    if (debug_level == PRIMITIVE_FEATURE_DEBUG)
        print_debug_message("<FEAT> : prim ier %d  ngco %d\n", status, *w.num_ents);
}

// previous runs on from step to step, so the first primitive of a step is given the last one read
// in an earlier step.
void walk_step(Csg_Walk_V4& w, int k, bool smart, int* previous)
{
    const int b = 3 * k;
    // Each step starts as read and is only ever changed to a failure, so a good second operand
    // cannot hide a bad first one.
    w.status[static_cast<size_t>(k)] = STEP_READ;
    csg_walk_trace_step(w, k);
    for (int j = 1; j <= 2; ++j) {
        int* s = &w.history[static_cast<size_t>(b)];
        if (smart) s[0] = csg_plain_operation_v4(s[0]);
        const int operand = s[j];
        // The sign tells the operand's kind: positive is a primitive's CATIA id, negative the
        // number of another step, and 0 means no operand.
        if (operand > 0) {
            if (debug_level == PRIMITIVE_FEATURE_DEBUG) {
                char ident[8];
                int length = 0, status = 0;
                get_primitive_ident_stub(&w.model, &w.solid, &operand, &length, ident, &status);
                print_debug_message("<FEAT> : prim %d no ident\n", operand);
            }
            if (supported(s[0])) {
                read_operand(w, k, j, previous);
            } else {
                print_error_message("ERROR  : Unsupported csg operation form %d %s\n", s[0],
                                    csg_operation_name_v4(s[0]));
                run_status.read_status = 1;
                w.status[static_cast<size_t>(k)] = STEP_UNSUPPORTED;
            }
        } else if (operand < 0) {
            if (!csg_step_reference_ok(w, k, -operand))
                w.status[static_cast<size_t>(k)] = STEP_PRIMITIVE_FAILED;
            else
                csg_walk_map_reference(w, b, j, -operand);
        }
    }
    csg_walk_trace_local_solids(w, b);
}

struct Step_Counts {
    int read = 0, failed = 0, unsupported = 0;
};

Step_Counts count_steps(const Csg_Walk_V4& w)
{
    Step_Counts c;
    for (int s : w.status) {
        if (s == STEP_READ) ++c.read;
        if (s == STEP_PRIMITIVE_FAILED) ++c.failed;
        if (s == STEP_UNSUPPORTED) ++c.unsupported;
    }
    return c;
}

// The CSG solid in the slot reserved for it; false when it cannot be made.
bool make_csol(Csg_Walk_V4& w)
{
    GCO_Data& slot = w.block->gco_data[w.rollback];
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_CSOL, w.layer, 'm', 'y', 'y', 'n');
    std::vector<Csg_Operation> ops(static_cast<size_t>(w.n));
    for (int k = 0; k < w.n; ++k)
        ops[static_cast<size_t>(k)] = {w.history[3 * k], w.history[3 * k + 1],
                                       w.history[3 * k + 2]};
    GCO_Csol* csol = create_csol(GCO_CSOL_FULL, w.n, ops.data(), w.status.data(), 0, nullptr);
    // The CSOL is freed here because no slot owns it yet. The caller then marks the steps failed
    // and rolls back.
    if (!slot.header || !csol) {
        free_csol(&csol);
        return false;
    }
    slot.entity = csol;
    slot.he_id = w.solid;
    set_gco_id(w.gco_ids, w.solid, w.rollback);
    log_processed_entity(w.model, w.solid, w.layer, "csg solid", w.rollback);
    int status = 0;
    // Nested solids are flattened before the fillets and chamfers are split, and that split is
    // skipped if flattening fails. The list is emptied either way so that no values reach the next
    // solid. A failure in these last steps does not undo the CSOL: the result is still true.
    flatten_nested_csols(w.rollback, w.block, &status);
    if (status == 0) split_fillet_chamfer_operations(w.block, w.rollback, &status);
    csg_read_state_v4.fillet_chamfer_list.clear();
    split_thickness_operations(w.block, w.rollback, &status);
    return true;
}

void write_audit(const Csg_Walk_V4& w, time_t started)
{
    // Without an audit file started is only 0, so no time may be worked out from it.
    if (!feature_audit_file) return;
    const Step_Counts c = count_steps(w);
    const int seconds = static_cast<int>(std::time(nullptr) - started);
    write_body_record(0, catia_model_path(), w.solid, seconds, w.n, c.read, c.failed, c.unsupported,
                      0);
}

} // namespace

const char* csg_operation_name_v4(int code)
{
    // The range test guards the array index, so callers may pass raw codes straight from the
    // history.
    return code >= 0 && code <= HISTORY_NAMED_LAST ? OPERATION_NAMES[code] : "Unknown";
}

int csg_plain_operation_v4(int code)
{
    // One run of associative codes lies a fixed distance above the plain ones, so a subtraction
    // maps it. The two associative splits are mapped one by one, and other codes pass unchanged.
    if (code >= HISTORY_ASSOCIATIVE_FIRST && code <= HISTORY_ASSOCIATIVE_LAST)
        return code - HISTORY_ASSOCIATIVE_BASE;
    if (code == HISTORY_ASSOCIATIVE_SPLIT_POSITIVE) return CSG_SPLIT_POSITIVE;
    if (code == HISTORY_ASSOCIATIVE_SPLIT_NEGATIVE) return CSG_SPLIT_NEGATIVE;
    return code;
}

int read_csg_history(int model, int solid, int layer, int workspace, const int* saved_mask,
                     int* gco_ids, GCO_Block* block, int* num_ents)
{
    const time_t started = feature_audit_file ? std::time(nullptr) : 0;
    Csg_Walk_V4 w =
        csg_walk_begin(model, solid, layer, workspace, saved_mask, gco_ids, block, num_ents);
    csg_read_state_v4.fillet_chamfer_list.clear();
    // Nothing to walk is not an error: the result is 0, no slot has been reserved, and the audit
    // still gets its record.
    if (!csg_walk_start(w)) {
        write_audit(w, started);
        return 0;
    }
    if (!csg_walk_room(w)) {
        print_error_message("ERROR  : in csg solid read - entity %d\n", solid);
        report_entity_error(model, solid, V4_CODE_SOLID);
        return -1;
    }
    // Reserves the CSOL's slot ahead of its operands. make_csol fills it only after the steps have
    // been read.
    ++*num_ents;
    csg_walk_read_table(w);
    const bool smart = catia4_driver_settings.smart != 0;
    if (smart) {
        csg_walk_build_map(w);
        // This must come before the steps are walked, while the operands are still the table's own
        // ids and step numbers.
        convert_limit_trims(w);
    }
    // A table that could not be read is no history: nothing of it is read.
    if (!w.table_read) {
        print_error_message("ERROR  : in csg solid read - entity %d\n", solid);
        run_status.read_status = 1;
        // Marking each step failed makes the counts below reject the solid and shows the failure
        // in the audit.
        w.status.assign(static_cast<size_t>(w.n), STEP_PRIMITIVE_FAILED);
    } else {
        int previous = 0;
        for (int k = 0; k < w.n; ++k) walk_step(w, k, smart, &previous);
    }
    const Step_Counts c = count_steps(w);
    bool rejected = c.failed > 0 || c.unsupported > 0;
    // The order matters: make_csol runs only when neither test has turned the solid down. A solid
    // turned down by the single step test alone leaves rejected false, so the read ends with 0 and
    // no rollback here.
    if (!csg_walk_single_step_rejected(w) && !rejected && !make_csol(w)) {
        print_error_message("ERROR  : in csg solid read - entity %d\n", solid);
        w.status.assign(static_cast<size_t>(w.n), STEP_PRIMITIVE_FAILED);
        rejected = true;
    }
    // write_audit and csg_walk_rollback still use w after this, so the free must leave the step
    // statuses and the rollback slot intact.
    csg_walk_free(w);
    write_audit(w, started);
    if (!rejected) return 0;
    report_entity_error(model, solid, V4_CODE_SOLID);
    csg_walk_rollback(w);
    return -1;
}
