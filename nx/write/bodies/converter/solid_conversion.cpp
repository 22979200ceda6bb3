/*
 * Runs the converter once on a solid's neutral file and condenses the run into a Solid_Conversion.
 * convert_solid builds and logs the arguments, deletes leftovers, runs the program, then reads the
 * progress file and decides on the import. Failures go two ways: into the shared
 * run_status.write_status and into the returned record, whose started and import flags tell the
 * caller how far to go on.
 */
#include "nx/write/bodies/converter/solid_conversion.h"

#include <unistd.h>

#include "nx/write/bodies/converter/converter_location.h"
#include "nx/write/bodies/converter/solid_temp_files.h"
#include "nx/write/bodies/solid_writer.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// What an earlier run left under the same names must never be taken for this run's output.
void remove_stale_outputs(const Solid_Converter_Call& call)
{
    delete_transmit_files(call.base);
    delete_processed_files(call.base);
    // The null device must never be unlinked, so it is ruled out before the file is deleted.
    if (call.progress_file != NULL_DEVICE && converter_progress_file_named())
        unlink(call.progress_file.c_str());
}

void report_start_failure()
{
    run_status.write_status = RUN_STATUS_FAILED;
    print_error_message("ERROR : ZID->PS converter cannot be invoked - system error\n");
    print_error_message("ERROR : This is usually caused by lack of processes ");
    print_error_message("ERROR : - try closing some processes and resubmit job.\n");
}

void copy_progress(const Solid_Converter_Call& call, const char* kind_word, Solid_Conversion* c)
{
    if (call.progress_file == NULL_DEVICE) return; // nothing to copy, nothing to read
    FILE* in = open_regular_file(call.progress_file.c_str(), "r");
    // An unopenable progress file marks the write as failed but does not end the conversion; the
    // summary keeps its defaults and the exit code alone can still lead to an import.
    if (in == nullptr) {
        print_error_message("ERROR : opening ZID->PS progress file for %s solid \n", kind_word);
        run_status.write_status = RUN_STATUS_FAILED;
        return;
    }
    Progress_Copy_Options o;
    o.form = progress_log.xml_mode != 0 ? Progress_Form::xml : Progress_Form::text;
    o.read_summary = nx_write_settings.print_solid_summary != 0;
    o.brep = call.brep;
    c->summary = copy_converter_progress(in, o).summary;
    fclose(in);
}

} // namespace

Solid_Conversion convert_solid(const Solid_Converter_Call& call, const char* kind_word)
{
    Solid_Conversion c;
    const Argument_Vector arguments = solid_converter_arguments(call);
    log_converter_command("INFO : Invoking ZID->PS converter with the command :", arguments);
    remove_stale_outputs(call);
    c.exit_code = run_argument_vector(arguments);
    if (is_start_failure(c.exit_code)) {
        report_start_failure();
        return c;
    }
    c.started = true;
    // A positive exit code is reported here, yet the run goes on, because code 1 still leaves
    // files to import.
    if (c.exit_code > 0) {
        run_status.write_status = RUN_STATUS_FAILED;
        solid_error_text(c.exit_code);
    }
    copy_progress(call, kind_word, &c);
    // Exit code 5 gives an import only if the summary has transmit_made set; codes 0 and 1 give
    // one regardless.
    c.import = c.exit_code == HEXMEND_EXIT_OK || c.exit_code == HEXMEND_EXIT_WRITE_ERRORS ||
               c.summary.transmit_made;
    return c;
}
