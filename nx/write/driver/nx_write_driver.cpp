/*
 * Runs the write of one block as a fixed sequence: settings, set-up, NX session, solids, dittos,
 * top part, entities, finish, clean-up. The steps share one Driver_Run, which carries the block,
 * the output range and the part, and they also set global state such as scale_factor and
 * run_status. Once set_up_before_nx has succeeded, write_part leaves either through abandon or
 * through clean_up, so what was opened is closed. The returned status and run_status.write_status
 * are separate, and a failure may show only in the second.
 */
#include "nx/write/driver/nx_write_driver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/driver/subpart_names.h"
#include "nx/write/driver/driver_steps.h"
#include "nx/write/session/nx_part_setup.h"
#include "nx/write/driver/pending_writers.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/prep/nx_model_prep.h"
#include "nx/write/reports/nx_write_reports.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bridge/bridge_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/solid_summary.h"
#include "runtime/strings.h"

namespace {

constexpr const char* PART_EXTENSION = ".prt";
constexpr double UNITS_MATCH = 0.01;
constexpr double INCH_FACTOR = 25.4;
constexpr double MILLIMETRE_FACTOR = 1.0;
constexpr double KERNEL_UNITS_PER_METRE = 1000.0;

bool trace()
{
    return nx_write_settings.dev_debug != 0;
}

int end_trace(int status)
{
    if (trace()) print_info_message("DEBG : End put_UG_gco_block [%d]\n", status);
    return status;
}

// The part name without a trailing ".prt", kept whole whatever its length.
std::string top_part_name(const char* part_name)
{
    // The match is exact and only at the end: "wing.prt" becomes "wing", while "wing.PRT" is kept
    // whole.
    std::string name = part_name;
    const std::string ext = PART_EXTENSION;
    if (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        name.erase(name.size() - ext.size());
    return name;
}

// Turns the two id settings into a half-open range inside the block; the last id is inclusive,
// hence the + 1. With 15 slots, 10 to 20 becomes start 10, end 15. A start of 30 is pulled back to
// the end, giving an empty range instead of one past the array.
void fix_output_range(Driver_Run& run)
{
    const Nx_Write_Settings& w = nx_write_settings;
    const int n = run.block->num_ents;
    run.start = w.from_gco_id > NX_GCO_ID_UNBOUNDED ? w.from_gco_id : 0;
    run.end = w.to_gco_id > NX_GCO_ID_UNBOUNDED ? w.to_gco_id + 1 : n;
    run.end = std::min(run.end, n);
    run.start = std::min(run.start, run.end);
}

// Compares within a tolerance because the factor is a floating-point value. A factor that is
// neither 25.4 nor 1 gives 0.
int units_code()
{
    if (std::abs(units_factor - INCH_FACTOR) < UNITS_MATCH) return NX_UNITS_INCHES;
    if (std::abs(units_factor - MILLIMETRE_FACTOR) < UNITS_MATCH) return NX_UNITS_MILLIMETRES;
    return 0;
}

// Decides whether the top part is opened as an assembly. Generated dittos do not count, nor do
// normal ones outside the output range.
bool range_has_normal_ditto(const Driver_Run& run)
{
    for (int i = run.start; i < run.end; ++i) {
        const GCO_Data& s = run.block->gco_data[i];
        if (slot_is(s, GCO_DITTO) && s.header->usage == GCO_USAGE_NORMAL) return true;
    }
    return false;
}

// Steps 21 to 28: NX, the load options, the range and the solids' preparation. 0, 1 to go to the
// clean-up, -1 to return -1 at once.
int start_nx_and_prepare(Driver_Run& run)
{
    int status = 0;
    if (start_nx_session(&status) != 0) {
        print_screen_message("  Error in logon to the Unigraphics system\n");
        print_error_message("ERROR : Error in logon to the Unigraphics system\n");
        run_status.write_status = RUN_STATUS_FAILED;
        run.pass_status = -1;
        // A failed logon still goes through clean_up, unlike a failed preparation of the solids,
        // which ends in abandon.
        return 1;
    }
    if (nx_write_settings.assy_close != 0) read_load_options();
    nx_write_run.top_part_name = top_part_name(run.part_name);
    // Gives 1000 for millimetres and about 39.37 for inches, so units_factor must already be set
    // and not be zero.
    scale_factor = KERNEL_UNITS_PER_METRE / units_factor;
    fix_output_range(run);
    make_detail_names_unique(run.block);
    // Results and sub-part nodes from an earlier write in the same process are dropped before the
    // solids are prepared, or they would mix with this one's.
    solid_outcomes = Solid_Outcomes{};
    subpart_nodes.clear();
    forget_subpart_search_path();
    int count = run.block->num_ents;
    if (prepare_solids_for_nx(run.block, &count) != 0) return -1;
    return 0;
}

// Steps 34 to 38: the summary of sub-parts, then the top-level part and the dimension colours.
bool open_top_part(Driver_Run& run)
{
    print_part_processing_summary();
    print_info_message("INFO : Opening a top level part\n");
    print_info_message("INFO : ");
    print_time_now();
    const int seed = nx_write_settings.qex != 0 ? NX_SEED_MASTER : NX_SEED_NONE;
    const int assembly = range_has_normal_ditto(run) ? 1 : 0;
    if (create_new_part_ug(run.part_name, seed, units_code(), assembly, &run.part) != 0) {
        print_screen_message("  Error in opening the top level part in Unigraphics system\n");
        print_error_message("ERROR : Error in opening the top level part in Unigraphics system\n");
        run_status.write_status = RUN_STATUS_FAILED;
        run.pass_status = -1;
        return false;
    }
    if (nx_write_settings.qex != 0) set_dimension_colours();
    forget_solid_temp_files();
    return true;
}

// A write that ends before any part was made: what the set-up opened is closed all the same.
int abandon()
{
    free_mapping_tables(nx_write_settings.qex);
    close_feature_audit_file();
    return end_trace(-1);
}

int write_part(Driver_Run& run)
{
    // A negative step result means abandon, and a positive one skips the rest but still cleans up.
    // finish_part runs only when the top part was opened and write_entities returned true;
    // clean_up follows either way.
    const int started = start_nx_and_prepare(run);
    if (started < 0) return abandon();
    if (started == 0) {
        const int dittos = prepare_dittos(run);
        if (dittos < 0) return abandon();
        if (dittos == 0 && open_top_part(run) && write_entities(run)) finish_part(run);
    }
    return end_trace(clean_up(run));
}

} // namespace

bool slot_is(const GCO_Data& slot, int type)
{
    // Does not look at the entity record, so a caller that reads the record must check it for null
    // itself.
    return slot.he_id >= 0 && slot.header != nullptr && slot.header->entity_type == type;
}

int put_UG_gco_block(const char* part_name, GCO_Block* block)
{
    // The environment comes first because run.debug is copied from it below.
    read_nx_write_environment();
    if (trace()) print_info_message("DEBG : Begin put_UG_gco_block\n");
    if (part_name == nullptr || block == nullptr || block->gco_data == nullptr) {
        print_error_message("ERROR : No part name or no model to write - no NX part written\n");
        run_status.write_status = RUN_STATUS_FAILED;
        return end_trace(-1);
    }
    Driver_Run run;
    run.part_name = part_name;
    run.block = block;
    run.debug = nx_write_environment.debug;
    int result = 0;
    // When the set-up refuses, it has filled in the result to return, and NX is never started.
    if (!set_up_before_nx(run, &result)) return end_trace(result);
    return write_part(run);
}
