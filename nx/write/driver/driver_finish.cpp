// The driver's steps after the entity passes: views and occurrences, the part's tolerance,
// instance colours and hidden instances, layer status, the saves, the master model or display
// state, validation properties; then the clean-up and the final report.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/slot_attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/driver/driver_steps.h"
#include "nx/write/driver/pending_writers.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/master_model/master_model.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/reports/nx_write_reports.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/solid_summary_ids.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/strings.h"

namespace {

constexpr int ATTR_PART_LAYMASK = 20150422;
// One state for each of NX's 256 layers.
constexpr int LAYER_STATES = 256;
constexpr const char* DEFAULT_LAYOUT_VIEW = "TFR-ISO";

const Nx_Write_Environment& env()
{
    return nx_write_environment;
}

// Both ids must be above 0: a ditto that never received its NX tag has no instance to colour, hide
// or reset.
bool written_ditto(const GCO_Data& s)
{
    return slot_is(s, GCO_DITTO) && s.he_id > 0 && s.tg_id > 0;
}

// Goes through the whole block, not just the output range, and leaves out the extra copies after
// num_ents. The list is built anew at each call, so it reflects the ids as they stand then.
std::vector<int> written_dittos(const Driver_Run& run)
{
    std::vector<int> ids;
    for (int i = 0; i < run.block->num_ents; ++i)
        if (written_ditto(run.block->gco_data[i])) ids.push_back(i);
    return ids;
}

// The format must take an int and then a string, in that order. The tag is a copy owned here, and
// a ditto without one prints nothing.
void print_ditto_line(const Driver_Run& run, int id, const char* format)
{
    char* tag = dup_tag_attribute(run.block->gco_data, id);
    if (tag != nullptr) print_info_message(format, id, tag);
    gco_free(tag);
}

// Called before the first save, so that the part is stored with the kept tolerance. A failure
// marks the run as failed but does not stop the remaining steps.
void restore_distance_tolerance(Driver_Run& run)
{
    if (!nx_write_run.distance_tolerance_kept) return;
    const int s = UF_MODL_set_distance_tolerance(nx_write_run.kept_distance_tolerance);
    if (s == 0) return;
    run.nx_status = s;
    print_error_message("ERROR : Error %d in setting distance tolerance in Unigraphics system\n",
                        s);
    print_nx_fail_line(s);
    run_status.write_status = RUN_STATUS_FAILED;
}

void colour_and_hide_instances(Driver_Run& run)
{
    GCO_Data* slots = run.block->gco_data;
    // The lists are independent: a ditto may be in both, and hiding is done even when instance
    // colours are switched off.
    std::vector<int> coloured, hidden;
    if (nx_write_settings.set_instance_colours != 0) {
        print_debug_message("INFO : Setting instance colours\n");
        for (int id : written_dittos(run)) {
            int row = 0;
            // Only the presence of the colour attribute counts here; its value is not read.
            if (find_attribute(slots, id, NX_ATTR_COLOUR, &row) != 0) continue;
            coloured.push_back(id);
            print_ditto_line(run, id, "INFO : ditto [%d] '%s' has instance colour set\n");
        }
        if (!coloured.empty())
            cycle_and_colour_assembly_occs(slots, coloured.data(),
                                           static_cast<int>(coloured.size()));
    }
    for (int id : written_dittos(run)) {
        if (slots[id].header->visible != GCO_NOT_VISIBLE) continue;
        hidden.push_back(id);
        print_ditto_line(run, id, "INFO : ditto [%d] '%s' is  hidden in the assembly\n");
    }
    if (!hidden.empty())
        cycle_and_blank_assembly_occs(UF_PART_ask_display_part(), hidden.data(),
                                      static_cast<int>(hidden.size()));
}

void set_layer_status(Driver_Run& run)
{
    int32_t* states = nullptr;
    // The mask is looked for on slot 0. The array is owned here and released whatever its length.
    const int n = get_int_attribute_array(run.block->gco_data, 0, ATTR_PART_LAYMASK, &states);
    // An array of another length, or none at all, leaves the layers as they are.
    if (n == LAYER_STATES) set_layer_status_from_mask_ug(states, n);
    gco_free(states);
}

// Used for both saves in finish_part. A failure is recorded without stopping anything, and a later
// successful save does not clear it.
void save_top_part(Driver_Run& run)
{
    const int s = UF_PART_save();
    if (s == 0) return;
    run.nx_status = s;
    print_error_message("ERROR : Error %d in saving top level part in Unigraphics system\n", s);
    print_error_message("ERROR : %s\n", nx_fail_text_or_unknown(s).c_str());
    run_status.write_status = RUN_STATUS_FAILED;
}

// The default view of the model, else KW_DEF_MODEL_VIEW, else TFR-ISO, as the layout.
void set_layout_view(Driver_Run& run)
{
    char* name = nullptr;
    int view_he_id = -1;
    std::string layout;
    if (run.block->num_ents > 0 &&
        ask_default_view_attrs(&name, &view_he_id, run.block->gco_data, 0) == 1) {
        // The name is copied before it is freed, and it takes precedence: the search by he_id
        // below runs only when no name was given.
        if (name != nullptr && name[0] != '\0') layout = name;
        std::free(name);
        for (int i = 0; layout.empty() && view_he_id > 0 && i < run.block->num_ents; ++i) {
            const GCO_Data& s = run.block->gco_data[i];
            if (!slot_is(s, GCO_VIEW_3D) || s.he_id != view_he_id ||
                s.header->usage != GCO_USAGE_NORMAL)
                continue;
            const GCO_View3d* v = static_cast<const GCO_View3d*>(s.entity);
            // A matching view without a name leaves the layout empty, so the search goes on to the
            // next slot.
            if (v != nullptr && v->name != nullptr) layout = v->name;
        }
    }
    if (layout.empty())
        layout = env().def_model_view.set ? env().def_model_view.value : DEFAULT_LAYOUT_VIEW;
    set_iso_layout_view_ug(layout.c_str());
}

void master_model_or_display(Driver_Run& run)
{
    // The master model branch replaces the drawing update, the layout view and the last save, and
    // its return code goes only to the debug output.
    if (env().master_model) {
        int handled = 0;
        const int r = env().all_dwgs_in_1part ? process_master_model_one_part(run.part, &handled)
                                              : process_master_model(run.part, &handled);
        if (run.debug) print_debug_message("Return code from process_master_model = %d\n", r);
        return;
    }
    update_out_of_date_drawings_ug(run.part);
    set_layout_view(run);
    // Updating drawings and setting the layout view come after the earlier saves, so a part they
    // changed is saved once more, and an unmodified one is not.
    if (UF_PART_is_modified(run.part) == 1) {
        const int s = report_uf_failure("UF_PART_save", UF_PART_save());
        if (s != 0) run.nx_status = s;
    }
}

// The work view cannot be deleted: a scratch view still in that place (the visibility pass made
// no 3D view the work view) hands it to the last 3D view written first.
void delete_scratch_view(const GCO_Block* b)
{
    char work[UF_OBJ_NAME_BUFSIZE] = "";
    // uc6448 gives the name of the current work view. If that is already another view, the scratch
    // view can be deleted at once.
    if (uc6448(work) == 0 && std::strcmp(work, NX_SCRATCH_VIEW_NAME) == 0)
        for (int i = b->num_ents - 1; i >= 0; --i) {
            const GCO_Data& s = b->gco_data[i];
            if (!slot_is(s, GCO_VIEW_3D) || s.tg_id <= 0) continue;
            const auto* v = static_cast<const GCO_View3d*>(s.entity);
            // Views are tried from the end of the block until NX accepts one. With written views
            // in slots 4, 9 and 12, slot 12 is tried first and 9 only if 12 is refused.
            if (v != nullptr && v->name != nullptr && uc6449(v->name) == 0) break;
        }
    const int s = uc6454(NX_SCRATCH_VIEW_NAME);
    // A scratch view left behind is only reported; the run is not marked as failed for it.
    if (s != 0) print_error_message("Error %d deleting Dummy view used in 3D view creation\n", s);
}

} // namespace

// Runs every step even when the error budget is spent. The order matters: 3D views exist before
// visibility is worked out, and tolerance, colours and layers are set before the first save.
void finish_part(Driver_Run& run)
{
    GCO_Block* b = run.block;
    if (nx_write_run.error_count >= nx_write_settings.max_nerr) print_budget_spent(BUDGET_DITTO);
    // The range is widened by run.extra to take in the copies made for views sharing a number.
    erase_drafting_in_views_ug(run.start, run.end + run.extra, b);
    create_3d_views_ug(b, 0);
    // The flag speaks of the output range, but the ids collected are those of written dittos in
    // the whole block.
    if (run.range_has_dittos) {
        const std::vector<int> ids = written_dittos(run);
        if (!ids.empty())
            reset_assembly_occ_tg_ids(run.part, b, static_cast<int>(ids.size()), ids.data());
    }
    process_ent_visibility_in_3d_views(b, 0);
    // Must follow the visibility pass, which may itself move the work view away from the scratch
    // view.
    if (nx_write_run.dummy_view_created != 0) delete_scratch_view(b);
    if (catia4_driver_settings.smart != 0) blank_datums_and_sketches_ug();
    create_groups_from_sets_ug(b->gco_data, b->num_ents);
    restore_distance_tolerance(run);
    colour_and_hide_instances(run);
    set_layer_status(run);
    save_top_part(run);
    if (run.debug)
        print_debug_message("INFO : checking refsets of solids in top level part after save\n");
    check_model_ref_set_ug(run.part);
    // The reference set check works on the part after the first save, so a second save is needed
    // to keep whatever it changes.
    save_top_part(run);
    if (nx_write_settings.write_attrs != NX_WRITE_ATTRS_NONE)
        copy_instance_attrs_ug(b->gco_data, b->num_ents, run.part);
    master_model_or_display(run);
    // The count is tested first because slot 0 exists only in a block with entities; the
    // properties are applied only when that slot is a design.
    if (mprops == MPROPS_ON && b->num_ents > 0 && slot_is(b->gco_data[0], GCO_DESIGN))
        apply_detail_valprops(run.part, b->gco_data, 0, b->num_ents);
}

namespace {

// The copies placed after num_ents for views sharing a number live only for this write: the
// block's own free never reaches them.
void release_extra_slots(Driver_Run& run)
{
    GCO_Block* b = run.block;
    if (b == nullptr || b->gco_data == nullptr) return;
    // With 200 entities and 3 extra copies this covers slots 200, 201 and 202, and never goes
    // beyond the allocated slots.
    for (int i = b->num_ents; i < b->num_ents + run.extra && i < b->max_ents; ++i) {
        remove_gco_entity(b->gco_data, i);
        // The slot is emptied after its entity is removed, so no stale pointer or id is left in
        // it.
        b->gco_data[i] = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    }
    // Zero makes a second call release nothing.
    run.extra = 0;
}

} // namespace

// Ends the run whether or not the earlier steps succeeded, which is why they return to it instead
// of leaving at once.
int clean_up(Driver_Run& run)
{
    delete_solid_temp_files();
    // Closes the parts of the session, so the saves have to be done by now and run.part must not
    // be used afterwards.
    UF_PART_close_all();
    // Added up before the report that prints it. With 2 counted errors, a write_status of 1 and a
    // subpart_write_failed of 1, the total is 4.
    nx_write_run.error_count += run_status.write_status + nx_write_run.subpart_write_failed;
    free_mapping_tables(nx_write_settings.qex);
    refresh_solid_summary_ids(run.block->gco_data, run.block->num_ents);
    report_write_result_ug(run.part_name, nx_write_run.objects_written, run.pass_status,
                           run.nx_status, nx_write_run.error_count);
    print_time_now();
    close_feature_audit_file();
    release_extra_slots(run);
    // The caller gets the kept NX code; pass_status goes only into the report above.
    return run.nx_status;
}
