// The driver's passes over dittos and details before the top-level part is made: empty details
// given a point, leaf geometry, and scaled copies of details for macros and dittos.
#include "gco/store/gco_block.h"
#include "gco/store/records.h"
#include "nx/write/driver/driver_steps.h"
#include "nx/write/driver/pending_writers.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/strings.h"

namespace {

// A point and a ditto are appended for each empty detail. Asking for both slots at the first
// shortage normally leaves the second append with room already there.
constexpr int SLOTS_PER_EMPTY_DETAIL = 2;
constexpr int MACRO_DETAIL = 1, PLAIN_DETAIL = 0;
constexpr int WHOLE_BLOCK = -1;

// The cast is unchecked: callers test the slot's type with slot_is first, and an empty slot comes
// back as a null pointer.
template <typename T>
T* record(GCO_Block* block, int id)
{
    return static_cast<T*>(block->gco_data[id].entity);
}

// The next slot, the block grown first when it has no room: -1 when it cannot be had.
int append_slot(GCO_Block* block, int type, char status, void* entity)
{
    // Growth comes before the slot reference is taken, so nothing below depends on the slot array
    // staying where it was.
    if (block->num_ents >= block->max_ents && expand_gco_block(block, SLOTS_PER_EMPTY_DETAIL) != 0)
        return -1;
    // From here on the slot counts as part of the block, and the id returned is its index.
    const int id = block->num_ents++;
    GCO_Data& s = block->gco_data[id];
    // An he_id of 0 gets past the he_id < 0 tests of the entity passes, while written_ditto in the
    // finishing steps wants both ids above 0. A new ditto is therefore not taken for a written one
    // until it has them.
    s.he_id = 0;
    s.tg_id = GCO_ID_NONE;
    s.header = create_entity_header(GCO_HEADER_FULL, type, 0, GCO_REALM_MODEL, status, GCO_VISIBLE,
                                    GCO_USAGE_NORMAL);
    // Ownership passes to the slot only on this path. After a return of -1 the caller still owns
    // the entity and must free it.
    s.entity = entity;
    return id;
}

// An empty detail gets a point at the origin as its only member, and a ditto of it.
int fill_empty_detail(GCO_Block* block, int detail_id)
{
    constexpr int EMPTY_POINT_TG_ID = 5;
    // Nine numbers of an identity matrix, then three zeros for the offset. With the scale of 1.0
    // the ditto leaves the detail where it is.
    static const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    GCO_Point* point = create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0);
    const int p = append_slot(block, GCO_POINT, GCO_STATUS_NEW, point);
    if (p < 0) {
        free_point(&point);
        return -1;
    }
    block->gco_data[p].tg_id = EMPTY_POINT_TG_ID;
    // The member list holds slot indexes, here the one index of the new point. The old detail
    // record stays in place until both new records and both slots have been obtained.
    GCO_Detail* members = create_detail(GCO_DETAIL_MEMBERS, 1, &p);
    GCO_Ditto* ditto = create_ditto(GCO_DITTO_FULL, detail_id, 1.0, placement);
    if (members == nullptr || ditto == nullptr) {
        // The point already belongs to the block at this stage, so only the two records not yet in
        // a slot are released.
        free_detail(&members);
        free_ditto(&ditto);
        return -1;
    }
    if (append_slot(block, GCO_DITTO, GCO_STATUS_SET, ditto) < 0) {
        free_detail(&members);
        free_ditto(&ditto);
        return -1;
    }
    // The old record is looked up only now, after the two appends that may have grown the block,
    // and is freed just before its slot gets the new one.
    GCO_Detail* old = record<GCO_Detail>(block, detail_id);
    free_detail(&old);
    block->gco_data[detail_id].entity = members;
    // Leaving the generator usage matters: write_model_entities skips generator slots, and
    // create_empty_parts picks only those.
    block->gco_data[detail_id].header->usage = GCO_USAGE_NORMAL;
    return 0;
}

// Step 30. The slots are appended after the block's last entity, with room made for them.
int create_empty_parts(GCO_Block* block)
{
    // The count is fixed before anything is appended, so new slots are not visited. With 10 slots
    // and empty details at 3 and 7, the points and dittos land in 10 to 13 and the loop still ends
    // after 9.
    const int n = block->num_ents;
    for (int i = 0; i < n; ++i) {
        // Bound afresh on each turn, because fill_empty_detail may grow the block and leave an
        // older reference dangling.
        GCO_Data& s = block->gco_data[i];
        if (!slot_is(s, GCO_DETAIL) || s.header->usage != GCO_USAGE_GENERATOR) continue;
        const GCO_Detail* d = record<GCO_Detail>(block, i);
        if (d == nullptr || d->num_ents != 0) continue;
        if (fill_empty_detail(block, i) != 0) {
            print_error_message("Fatal Error - Failure to allocate memory\n");
            // Details filled before the failure keep their points and dittos; only the remaining
            // ones are given up.
            run_status.write_status = RUN_STATUS_FAILED;
            return -1;
        }
    }
    return 0;
}

// Counts within the output range alone, with run.end exclusive. The result sizes the leaf geometry
// reserve and sets range_has_dittos.
int count_dittos(const Driver_Run& run)
{
    int n = 0;
    for (int i = run.start; i < run.end; ++i)
        if (slot_is(run.block->gco_data[i], GCO_DITTO)) ++n;
    return n;
}

// The memory leaf geometry may need, taken up front unless KWL_NOALLOC: -1 when it cannot be.
int reserve_leaf_geometry(const Driver_Run& run, int dittos)
{
    GCO_Block* b = run.block;
    // Two further slots are allowed for each ditto. With 100 entities, 30 dittos and room for 150,
    // the need is 160, so the call further down asks for 10 more.
    const int sum = dittos + dittos;
    if (b->num_ents + sum <= b->max_ents) {
        print_debug_message("<DIAGS> - memory allocated should be sufficient to\n");
        print_debug_message("          cater for 'leaf_geom' option processing\n");
        return 0;
    }
    print_warn_message("<WARNING> - additional memory may need to be allocated\n");
    print_warn_message("            to cater for 'leaf_geom' option processing\n");
    print_warn_message("   No of allocated entities = %d\n", b->max_ents);
    print_warn_message("   No of actual    entities = %d\n", b->num_ents);
    print_warn_message("   No of dittos = %d\n", dittos);
    if (nx_write_environment.no_alloc) {
        print_warn_message("<WARNING> - KWL_NOALLOC set - no upfront memory allocated\n");
        // Still a success: the step goes on with the room there is.
        return 0;
    }
    print_info_message("Attempting to allocate potential memory reqmts up front\n");
    if (expand_gco_block(b, b->num_ents + sum - b->max_ents) != 0) {
        print_error_message("Fatal Error - Failure to allocate memory\n");
        print_error_message("Try 'setenv KWL_NOALLOC 1' and re-run\n");
        print_error_message("- this will only attempt to allocate memory\n");
        print_error_message("  if required\n");
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    print_info_message("Success - potential memory reqmts to support 'leaf_geom'\n");
    print_info_message("          acquired up front\n");
    return 0;
}

// Step 31's loops, while a pass moved dittos: 0, or 1 to go to the clean-up.
int process_leaf_geometry(Driver_Run& run)
{
    // Set so that the first loop is entered. Each loop clears the flag, and another follows only
    // if it was set again meanwhile and leaf_geom_max_loops is not reached.
    nx_write_run.leaf_geom_modified = 1;
    for (int loop = 0;
         nx_write_run.leaf_geom_modified != 0 && loop < nx_write_run.leaf_geom_max_loops; ++loop) {
        nx_write_run.leaf_geom_modified = 0;
        // A spent budget is no failure here: 0 lets the later steps go on, and they test the
        // budget themselves.
        if (budget_spent_check(run, BUDGET_LEAF_GEOM)) return 0;
        Budgeted_Pass pass;
        int end = run.end;
        for (int i = run.start; i < end && pass.admit(); ++i) {
            if (!slot_is(run.block->gco_data[i], GCO_DITTO)) continue;
            const GCO_Ditto* d = record<GCO_Ditto>(run.block, i);
            if (run.debug && d != nullptr)
                print_debug_message("DittO found ZID id %d , detail %d , scale %g\n", i,
                                    d->detail_id, d->scale);
            const int r = process_geometry_nodes(WHOLE_BLOCK, i, run.block);
            pass.handled(r);
            if (r != 0) {
                print_error_message("Error calling process_geometry_nodes \n");
                // The code is kept for the final report, since the return value only says that the
                // clean-up comes next.
                run.pass_status = r;
                return 1;
            }
            // Processing may append slots. Moving the bound lets dittos among them be handled in
            // this same loop; run.end itself stays unchanged.
            end = run.block->num_ents;
        }
        if (run.debug) {
            const int modified = nx_write_run.leaf_geom_modified;
            print_debug_message("    <DIAGS> - modified_geom_nodes =  %d\n", modified);
            print_screen_message("    <DIAGS> - loop %d - modified_geom_nodes =  %d\n", loop,
                                 modified);
        }
    }
    return 0;
}

// Shared by steps 32 and 33. The ditto's record must exist, as it is read without a test. A
// failure is stored in pass_status for the report as well as returned.
int scaled_detail(Driver_Run& run, int ditto_id, int macro)
{
    const GCO_Ditto* d = record<GCO_Ditto>(run.block, ditto_id);
    const int r = create_scaled_detail_part_ug(run.block->gco_data, run.block->num_ents, ditto_id,
                                               d->detail_id, &d->matrix.m[0][0], d->scale, macro);
    if (r != 0) run.pass_status = r;
    return r;
}

bool is_detail_ditto(const GCO_Block* block, int id)
{
    // The range tests stand first so that an operand outside the block is never used as an index.
    // Operand 0 is refused too.
    return id > 0 && id < block->num_ents && slot_is(block->gco_data[id], GCO_DITTO) &&
           static_cast<const GCO_Ditto*>(block->gco_data[id].entity)->detail_id >= 0;
}

// Step 32: 0, or 1 to go to the clean-up.
int scale_macro_primitives(Driver_Run& run)
{
    if (budget_spent_check(run, BUDGET_CSG)) return 0;
    Budgeted_Pass pass;
    for (int i = run.start; i < run.end && pass.admit(); ++i) {
        if (!slot_is(run.block->gco_data[i], GCO_CSOL)) continue;
        const GCO_Csol* c = record<GCO_Csol>(run.block, i);
        int status = 0;
        // The first failure ends both loops: after a failed left operand the right one is not
        // tried, nor any later operation.
        for (int k = 0; c != nullptr && k < c->num_ops && status == 0; ++k) {
            for (int operand : {c->ops[k].left, c->ops[k].right}) {
                if (status != 0 || !is_detail_ditto(run.block, operand)) continue;
                status = scaled_detail(run, operand, MACRO_DETAIL);
            }
        }
        // Reported once per solid, however many operands were scaled for it.
        pass.handled(status);
        if (status != 0) {
            print_error_message("ERROR : Error Creating Scaled Macro Primitive \n");
            return 1;
        }
    }
    return 0;
}

bool has_code(GCO_Block* block, int id, int code)
{
    int row = 0;
    // find_attribute gives 0 when the attribute is there; the row it finds is of no interest here.
    return find_attribute(block->gco_data, id, code, &row) == 0;
}

// Step 33: 0, or 1 to go to the clean-up.
int scale_details(Driver_Run& run)
{
    if (budget_spent_check(run, BUDGET_DITTO)) return 0;
    Budgeted_Pass pass;
    for (int i = run.start; i < run.end && pass.admit(); ++i) {
        const GCO_Data& s = run.block->gco_data[i];
        if (!slot_is(s, GCO_DITTO) || s.header->usage != GCO_USAGE_NORMAL) continue;
        const GCO_Ditto* d = record<GCO_Ditto>(run.block, i);
        if (run.debug)
            print_debug_message("DITTO found ZID id %d , Detail %d , Scale %g\n", i, d->detail_id,
                                d->scale);
        const int detail = d->detail_id;
        // The detail id comes from the data, so it is checked before it serves as an index.
        if (detail < 0 || detail >= run.block->num_ents) continue;
        const GCO_Detail* members = record<GCO_Detail>(run.block, detail);
        const bool external = has_code(run.block, detail, NX_ATTR_EXT_REF_PART);
        // A detail with no members passes; only a negative count is refused. An external reference
        // is scaled only when it also carries NX_ATTR_DETAIL_NO_NAME, any other detail without
        // that condition.
        if (members == nullptr || members->num_ents < 0 ||
            (external && !has_code(run.block, detail, NX_ATTR_DETAIL_NO_NAME)))
            continue;
        const int r = scaled_detail(run, i, PLAIN_DETAIL);
        pass.handled(r);
        if (r != 0) {
            print_error_message("ERROR : Error creating scaled detail \n");
            return 1;
        }
    }
    if (run.debug) print_debug_message("Any DITTOs found in ZID data are now processed\n");
    return 0;
}

} // namespace

// Gives 0 to go on, 1 to go to the clean-up, and -1 when memory could not be had, with
// write_status already set to failed. Empty details come first because they add dittos that the
// following steps have to see.
int prepare_dittos(Driver_Run& run)
{
    GCO_Block* b = run.block;
    if (run.debug) {
        print_debug_message("Processing DITTOs found in ZID data\n");
        print_debug_message("n_alloc = %d\n", b->max_ents);
        print_debug_message("num_ents = %d\n", b->num_ents);
        print_time_now();
    }
    if (nx_write_settings.create_empty_part != 0) {
        if (create_empty_parts(b) != 0) return -1;
        // Without a `to` bound the range is the whole model, the new dittos with it.
        if (nx_write_settings.to_gco_id <= NX_GCO_ID_UNBOUNDED) run.end = b->num_ents;
    }
    const int dittos = count_dittos(run);
    // finish_part reads this later to decide whether assembly occurrences need their ids reset.
    run.range_has_dittos = dittos > 0;
    if (nx_write_settings.leaf_geom != 0) {
        if (reserve_leaf_geometry(run, dittos) != 0) return -1;
        if (process_leaf_geometry(run) != 0) return 1;
    }
    if (scale_macro_primitives(run) != 0) return 1;
    if (scale_details(run) != 0) return 1;
    return 0;
}
