/*
 * Reports the end of a write on the screen and in the logs, then closes with a status box. The
 * result code, the element count and the error count choose the failure lines, while box_code
 * weighs them again, together with the status, for the box.
 */
#include "catia4/write/driver/write_summary.h"

#include "catia4/write/driver/model_file_write.h"
#include "catia4/write/elements/entities/entity_dispatch.h"
#include "catia4/write/model/model_close.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "runtime/messages.h"
#include "runtime/output_status.h"

namespace {

void both(const char* text)
{
    print_screen_message("%s", text);
    print_error_message("%s", text);
}

// The first reason that applies to a failed write of more than one element:
// the error limit, the errors, a full part (7), a model past its limits or a
// disk write error (4).
void print_failure_reason(int code, int errors)
{
    const int limit = catia_write_settings.max_nerr;
    // Error counts outrank the code. With a limit of 10, 11 errors stop here, but exactly 10 fall
    // through to the code's reason.
    if (errors > limit && limit > 0) {
        print_screen_message("  Too many errors encountered ( > %d )\n", limit);
        print_error_message("  Too many errors encountered ( > %d )\n", limit);
    } else if (errors > 0 && limit == 0) {
        print_screen_message("  %d errors encountered\n", errors);
        print_error_message("  %d errors encountered\n", errors);
    } else if (code == CATIA_PASS_FATAL) {
        both("  Part full\n");
    } else if (code == CATIA_MODEL_FULL) {
        both("  Model full - it cannot hold every entity asked, so none is written\n");
    } else if (code == CATIA_APPEND_FAILED) {
        both("  Disk write error - disk may be full\n");
        both("  If file has been created it may be invalid\n");
    }
}

int box_code(int written, int code, int status, int errors)
{
    // The status outranks the count. finish_run sets CATIA_WRITE_NOTHING only after the summary,
    // so that result never arrives here and an empty write is known by its count.
    if (status != 0) return OUTPUT_WRITE_FAILED;
    if (written <= 0) return OUTPUT_NO_DATA;
    if (code == 0 && errors == 0) return OUTPUT_CREATED;
    // For example, 5 elements with code 0 and 2 errors end here.
    return OUTPUT_INCOMPLETE;
}

} // namespace

void print_write_summary_catia(const char* name, int written, int code, int status, int errors)
{
    if (errors > 0) print_screen_message(" \n  Write errors found - see progress file\n \n");
    // A single written element is treated like none: it gets the short message below, without a
    // reason.
    if (code != 0 && written > 1) {
        both("  CATIA write failure during part conversion\n");
        print_failure_reason(code, errors);
        both("  Not all of part has been converted\n");
    } else if (code != 0) {
        both("  Failure to write entities to CATIA model\n");
    }
    if (export_written_as_model_catia()) {
        print_screen_message("  No export header: a model file is written, not an export file\n");
        print_info_message("  No export header: a model file is written, not an export file\n");
    }
    print_output_status("CATIA", "", name, 1, box_code(written, code, status, errors));
}
