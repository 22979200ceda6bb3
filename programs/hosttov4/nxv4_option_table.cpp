/*
 * Prints the option table: the reading rows, then the output rows, between its opening and its
 * closing.
 */
#include "programs/hosttov4/nxv4_option_table.h"

#include "addin/options/option_tables.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/common/catia_output_rows.h"
#include "runtime/mask_table.h"

void print_nx_to_catia_options(const char* mask_file_path)
{
    // DRAFT_NAMED with an empty name passes null, like the other modes.
    const bool one_draft = draft == DRAFT_NAMED && !draft_name.empty();
    open_option_table();
    print_nx_reading_option_rows(mask_file_path, one_draft ? draft_name.c_str() : nullptr);
    print_catia_output_option_rows();
    close_option_table();
}
