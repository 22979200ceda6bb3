#include "programs/hosttov4/nxv4_run.h"

#include <cstdio>
#include <string>
#include <vector>

#include "catia4/write/driver/write_driver.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/gco_block.h"
#include "nx/read/driver/read_driver.h"
#include "programs/common/input_guard.h"
#include "programs/hosttov4/nxv4_keywords.h"
#include "programs/hosttov4/nxv4_mask_file.h"
#include "programs/hosttov4/nxv4_option_table.h"
#include "programs/hosttov4/nxv4_options.h"
#include "runtime/messages.h"
#include "runtime/output_status.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "store_ops/reports/entity_summary.h"

namespace {

constexpr const char* SOURCE_ID_LABEL = "NX id";
constexpr const char* NX_RELEASE = "(2606)";

void set_program_identity()
{
    std::snprintf(source_id_label, sizeof source_id_label, "%s", SOURCE_ID_LABEL);
    set_program_systems(NXV4_PROGRAM_CODE[NXV4_SOURCE_SYSTEM_AT],
                        NXV4_PROGRAM_CODE[NXV4_TARGET_SYSTEM_AT]);
}

int finish(int code)
{
    print_info_message("UG->CATIA returning completion code %d\n", code);
    end_progress_file();
    close_progress_log();
    std::fflush(stdout);
    return code;
}

// The confirm scan after a usage or progress-file failure: the line names the CATIA file.
void report_stopped(int argc, char** argv)
{
    run_status.read_status = RUN_STATUS_STOPPED;
    report_to_confirm_file(argc, argv, argc > 2 ? argv[2] : nullptr);
}


// The write leg proper: the driver's own failures (a name over the limits, a failed
// preparation, a signal, nothing written) count as much as a writer's.
void write_leg(char* catia_name, const char* catia_title, GCO_Block* block)
{
    const int result = write_catia_v4(catia_name, catia_title, block);
    if (result != 0 && run_status.write_status == 0) run_status.write_status = result;
}

int run_after_progress_opened(char** argv, const char* mask_file_path)
{
    print_nx_to_catia_header(argv, NXV4_VERSION);
    // A mask file that cannot be opened leaves every entry on; the reader says so.
    read_mask_file_on_off(mask_file_path);
    print_nx_to_catia_options(mask_file_path);
    begin_read_leg("UG", NXV4_VERSION);
    const int read = translate_nx_to_catia(argv[1], argv[2], argv[3], NXV4_VERSION);
    // A part that could not be opened or read is a failed run; an empty one is not.
    return finish(run_status.write_status != 0 || read < 0 ? NXV4_FAILED : NXV4_DONE);
}

} // namespace

void print_nx_to_catia_header(char** argv, const char* version)
{
    const char* const labels[] = {"NX Part", "CATIA Model", "CATIA Title"};
    const char* const values[] = {argv[1], argv[2], argv[3]};
    print_translator_header("Siemens NX", NX_RELEASE, "CATIA", "", version, 3, labels, values);
}

int translate_nx_to_catia(const char* part_name, char* catia_name, const char* catia_title,
                          const char* version)
{
    // The text and drafting writers' font tables are the build's one constant table (its
    // first text font "STANDARD"): there is nothing to select.
    GCO_Block block{};
    block.block_mode = GCO_BLOCK_NX;
    const int read = read_ug_part(part_name, &block, catia_title);
    end_read_leg();
    int listed = read;
    print_entity_summary(&block, &listed);
    if (!quiet_mode) begin_write_leg("CATIA V4", version);
    if (read > 0) write_leg(catia_name, catia_title, &block);
    if (!quiet_mode) end_write_leg();
    if (confirm_number > 0) append_confirm_file(catia_name);
    if (block.gco_data != nullptr) free_run_model(&block);
    return read;
}

int hosttov4_main(int argc, char** argv)
{
    run_status = Run_Status{0, 0};
    reset_progress_log_switches();
    set_program_identity();
    static char mask_file_path[NXV4_MASK_NAME_SIZE];
    const int failed = parse_nx_to_catia_options(argc, argv, mask_file_path);
    if (failed == 0 && refuse_output_naming_input(argv[1], catia_run_outputs(argv[2]))) {
        report_stopped(argc, argv);
        return NXV4_USAGE_ERROR;
    }
    if (open_progress_log() != 0) {
        // No progress file, no completion line: a requested confirm file gets the line twice.
        report_stopped(argc, argv);
        report_stopped(argc, argv);
        return NXV4_USAGE_ERROR;
    }
    if (failed != 0) {
        print_info_message("Program code %s version %s\n", NXV4_PROGRAM_CODE, NXV4_VERSION);
        report_stopped(argc, argv);
        return finish(NXV4_USAGE_ERROR);
    }
    return run_after_progress_opened(argv, mask_file_path);
}
