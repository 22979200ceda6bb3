/*
 * Carries one translation from the command line to a completion code. v4tohost_main parses the
 * options and opens the progress log, then run_after_progress_opened opens the input, reads the
 * mask file, prints the options table and starts the two legs. Both legs work on one GCO_Block
 * owned by run_catia_to_nx: the read leg fills it, the write leg hands it to the NX writer, and it
 * is freed before the run ends. Failures of the writer come back through the global run_status,
 * not through return values.
 */
#include "programs/v4tohost/host_run.h"

#include <cstdio>

#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/structure/assembly_tree.h"
#include "catia4/read/structure/session_structure.h"
#include "gco/store/gco_block.h"
#include "nx/write/driver/nx_write_driver.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bridge/ps_issues.h"
#include "programs/common/shared_options.h"
#include "programs/common/summary_followups.h"
#include "programs/v4tohost/host_masks.h"
#include "programs/v4tohost/host_option_table.h"
#include "programs/v4tohost/host_options.h"
#include "runtime/mask_table.h"
#include "runtime/messages.h"
#include "runtime/output_status.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "store_ops/reports/entity_summary.h"

namespace {

constexpr int TITLE_SIZE = 81;
constexpr int NX_RELEASE = 2606;

// A model was already opened by open_input, so get_cat_gco needs no path, and the model is closed
// here whether or not the read succeeded. Assemblies and sessions are read from their path
// instead.
int read_input(const char* input, int kind, GCO_Block* block)
{
    if (kind == CATIA_INPUT_ASSEMBLY) return get_catasm_gco(input, block);
    if (kind == CATIA_INPUT_SESSION) return get_catses_gco(input, block);
    const int status = get_cat_gco(block);
    close_cat_model(0);
    return status;
}

// quiet_mode drops only the begin and end calls of the leg; the part is written either way.
void write_leg(const char* part_name, GCO_Block* block, const char* version)
{
    if (!quiet_mode) begin_write_leg("ZID", version);
    // The writer's routine trace is the program's dev_debug.
    nx_write_settings.dev_debug = host_options.print_routine;
    // The writer records its failures in the write status.
    put_UG_gco_block(part_name, block);
    if (!quiet_mode) end_write_leg();
}

// For paths on which the progress log is open: the completion line must go out before the progress
// file and log are closed. The code is returned unchanged so that callers can end with it.
int finish(int code)
{
    print_info_message("CATIA->UG returning completion code %d\n", code);
    end_progress_file();
    close_progress_log();
    std::fflush(stdout);
    return code;
}

// Identifies and opens the input: its kind, or CATIA_INPUT_UNUSABLE for one that cannot be
// read (reported by the read driver).
int open_input(const char* path)
{
    const int kind = identify_cat_file(path, 1);
    if (kind != CATIA_INPUT_MODEL) return kind;
    char title[TITLE_SIZE] = "";
    if (open_cat_model(title, path, 0, 1) != 0) return CATIA_INPUT_UNUSABLE;
    print_cat_title(title);
    return kind;
}

int run_after_progress_opened(int argc, char** argv, const char* mask_name)
{
    print_pending_option_notes();
    print_run_banner(argv, HOST_VERSION);
    const int kind = open_input(argv[1]);
    if (kind == CATIA_INPUT_UNUSABLE) return finish(HOST_NO_INPUT);
    reset_masks_and_read_mask_file(mask_name);
    print_options_table(mask_name);
    begin_read_leg("CATIA V4", HOST_VERSION);
    // A model goes in as an empty path because open_input has already opened it.
    run_catia_to_nx(kind == CATIA_INPUT_MODEL ? "" : argv[1], argv[2], kind, HOST_VERSION);
    return finish(run_status.write_status != 0 ? HOST_WRITE_FAILED : HOST_DONE);
}

} // namespace

void set_program_identity()
{
    std::snprintf(source_id_label, sizeof source_id_label, "%s", "CATIA id");
    // In "6b776b15t2" index 6 is '1' and index 7 is '5', the source and target systems.
    set_program_systems(HOST_PROGRAM_CODE[6], HOST_PROGRAM_CODE[7]);
}

void print_run_banner(char** argv, const char* version)
{
    char release[16];
    std::snprintf(release, sizeof release, "(%d)", NX_RELEASE);
    const char* const labels[] = {"CATIA Model", "NX Part"};
    const char* const values[] = {argv[1], argv[2]};
    print_translator_header("CATIA", "", "Siemens NX", release, version, 2, labels, values);
}

void run_catia_to_nx(const char* input, const char* part_name, int kind, const char* version)
{
    GCO_Block block{};
    block.block_mode = GCO_BLOCK_CATIA4;
    const int status = read_input(input, kind, &block);
    end_read_leg();
    // The summary gets the address of this copy, while the test for the write leg reads
    // block.num_ents itself.
    int count = block.num_ents;
    if (status == 0) print_entity_summary(&block, &count);
    if (debug_level == HOST_MASK_TABLE_DEBUG_LEVEL)
        print_mask_table(entity_mask, layer_mask, host_options.print_mask == PRINT_MASK_LAYERS);
    if (status == 0 && block.num_ents > 0) write_leg(part_name, &block, version);
    if (confirm_number > 0) append_confirm_file(part_name);
    // Reached after a failed or empty read too, so the block is released on every path.
    free_run_model(&block);
    print_ps_issues();
}

int v4tohost_main(int argc, char** argv)
{
    // The steps the options ask for after the list of entities of the read leg.
    entity_summary_followups = [](GCO_Block* block, int* count) {
        // Installed before the parse, yet it sees the parsed options, because the global
        // host_options is read when the lambda runs.
        run_summary_followups(host_options, block, count);
    };
    run_status = Run_Status{0, 0};
    reset_progress_log_switches();
    set_program_identity();
    static char mask_name[MASK_NAME_SIZE];
    // The result is kept until the log has been tried, since the usage error is reported through
    // the info channel.
    const int failed = parse_catia_to_nx_options(argc, argv, mask_name);
    if (open_progress_log() != 0) {
        run_status.read_status = RUN_STATUS_STOPPED;
        report_to_confirm_file(argc, argv, argc > 2 ? argv[2] : nullptr);
        // Returns without finish, as there is no open log to close.
        return HOST_USAGE_ERROR;
    }
    if (failed != 0) {
        print_info_message("Program code %s version %s\n", HOST_PROGRAM_CODE, HOST_VERSION);
        run_status.read_status = RUN_STATUS_STOPPED;
        // With fewer than three words there is no argv[2], so null stands for the part name.
        report_to_confirm_file(argc, argv, argc > 2 ? argv[2] : nullptr);
        return finish(HOST_USAGE_ERROR);
    }
    return run_after_progress_opened(argc, argv, mask_name);
}
