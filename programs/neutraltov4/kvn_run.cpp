#include "programs/neutraltov4/kvn_run.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "catia4/write/driver/write_driver.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/gco_block.h"
#include "programs/common/confirm_file.h"
#include "programs/common/input_guard.h"
#include "programs/neutraltov4/kvn_mask_file.h"
#include "programs/neutraltov4/kvn_option_table.h"
#include "programs/neutraltov4/kvn_options.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "store_ops/reports/entity_summary.h"

namespace {

constexpr char SOURCE_SYSTEM = 'a'; // the neutral file
constexpr char TARGET_SYSTEM = '1'; // CATIA V4
constexpr const char* ENTITY_LABEL = "ZID id";

// A signal outside the write driver's recovery point: the confirm file and a
// progress file that still parses, then the end. An interrupt or a request to stop
// stopped the run; any other signal crashed it.
[[noreturn]] void on_kvn_fatal_signal(int signal_number)
{
    const bool stopped = signal_number == SIGINT || is_stop_request(signal_number);
    run_status.write_status = stopped ? RUN_STATUS_STOPPED : RUN_STATUS_CRASHED;
    write_confirm_file_from_signal();
    end_progress_file_from_signal();
    _exit(SIGNAL_EXIT_CODE);
}

int finish(int code)
{
    print_info_message("KVN->CATIA returning completion code %d\n", code);
    end_progress_file();
    close_progress_log();
    std::fflush(stdout);
    return code;
}

// The confirm scan after a usage or progress-file failure.
void report_stopped(int argc, char** argv)
{
    run_status.read_status = RUN_STATUS_STOPPED;
    report_status_to_confirm_file(argc, argv);
}


} // namespace

void print_gco_to_catia_header(char** argv, const char* version)
{
    const char* const labels[] = {"ZID   File", "CATIA Dsname", "CATIA Title"};
    const char* const values[] = {argv[1], argv[2], argv[3]};
    print_translator_header("ZID", "", "CATIA", "", version, 3, labels, values);
}

int translate_gco_to_catia(const char* kvn_file, char* catia_name, const char* catia_title,
                           const char* version)
{
    // The text and drafting writers' font tables are the build's one constant
    // table (its first text font "STANDARD"): there is nothing to select.
    GCO_Block block{};
    block.block_mode = GCO_BLOCK_NEUTRAL_FILE;
    const int count = get_gco(kvn_file, &block);
    end_read_leg();
    int listed = count;
    print_entity_summary(&block, &listed);
    if (count <= 0) {
        run_status.read_status = RUN_STATUS_NOTHING_READ;
    } else {
        if (!quiet_mode) begin_write_leg("CATIA V4", version);
        // A writer that lost an entity set the write status; the driver's success keeps it.
        const int result = write_catia_v4(catia_name, catia_title, &block);
        if (result != 0) run_status.write_status = result;
        if (!quiet_mode) end_write_leg();
    }
    if (confirm_number > 0) write_confirm_file(confirm_number);
    if (block.gco_data != nullptr) free_run_model(&block);
    return count;
}

int neutraltov4_main(int argc, char** argv)
{
    run_status = Run_Status{0, 0};
    fatal_signal_hook = on_kvn_fatal_signal;
    install_signal_handlers();
    set_program_systems(SOURCE_SYSTEM, TARGET_SYSTEM);
    std::snprintf(source_id_label, sizeof source_id_label, "%s", ENTITY_LABEL);
    static char mask_file_path[MASK_NAME_SIZE];
    const int failed = parse_gco_to_catia_options(argc, argv, mask_file_path);
    prepare_signal_confirm_file(confirm_number);
    if (failed == 0 && refuse_output_naming_input(argv[1], catia_run_outputs(argv[2]))) {
        report_stopped(argc, argv);
        return KVN_USAGE;
    }
    if (open_progress_log() != 0) {
        // Neither the run nor its completion line: the confirm file gets the
        // status now and again at the end.
        report_stopped(argc, argv);
        report_stopped(argc, argv);
        return KVN_USAGE;
    }
    if (failed != 0) {
        report_stopped(argc, argv);
        return finish(KVN_USAGE);
    }
    if (!quiet_mode) print_gco_to_catia_header(argv, KVN_VERSION);
    read_mask_file_abbreviated(mask_file_path);
    print_gco_to_catia_options(mask_file_path);
    begin_read_leg("ZID", KVN_VERSION);
    // A neutral file that cannot be read is a failed run, as in the other
    // programs; an empty one is not.
    const int read = translate_gco_to_catia(argv[1], argv[2], argv[3], KVN_VERSION);
    const bool write_failed = run_status.write_status != 0;
    return finish(write_failed || read < 0 ? KVN_FAILED : KVN_DONE);
}
