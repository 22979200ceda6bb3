#include "programs/hosttov4/nxv4_option_table.h"

#include "addin/options/option_tables.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/common/catia_output_rows.h"
#include "programs/hosttov4/nxv4_mask_file.h"
#include "runtime/mask_table.h"

namespace {

// The drafting mode of one named draft (the mask file's ON DRAW <name>).
constexpr int DRAFT_ONE = 1;

} // namespace

void print_nx_to_catia_options(const char* mask_file_path)
{
    const bool one_draft = draft == DRAFT_ONE && !nxv4_draft_name.empty();
    open_option_table();
    print_nx_reading_option_rows(mask_file_path, one_draft ? nxv4_draft_name.c_str() : nullptr);
    print_catia_output_option_rows();
    close_option_table();
}
