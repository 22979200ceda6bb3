#include "programs/hosttov4/nxv4_options.h"

#include <cstdio>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/write/write_settings.h"
#include "programs/hosttov4/nxv4_keywords.h"
#include "runtime/settings.h"

bool nxv4_addin_variant = false;

namespace {

void reset_all_settings(char* mask_file_path)
{
    mask_file_path[0] = '\0';
    // The run's settings, the progress channels and every registered table (the search path
    // copy of an earlier parse freed), then each unit's own.
    reset_run_settings();
    reset_nxv4_reading_settings();
    reset_nxv4_output_settings();
    reset_nxv4_run_settings();
}

// A pass: the run rows, the NX reading rows, the CATIA V4 output rows; the first match applies.
void apply_pass(Nxv4_Pass pass, Option_Cursor& c)
{
    using Rows = Keyword_Table_View (*)(Nxv4_Pass);
    for (Rows rows : {nxv4_run_rows, nxv4_reading_rows, nxv4_output_rows})
        if (apply_keyword_view(rows(pass), c)) return;
}

// A word taken as a value in one pass is still offered to the later passes.
void apply_passes(Option_Cursor& c)
{
    for (int p = 0; p < NXV4_PASS_COUNT; ++p)
        if (c.position < c.argc && c.word() != nullptr) apply_pass(static_cast<Nxv4_Pass>(p), c);
}

// What is settled once every word is seen.
void finish_all_settings()
{
    finish_nxv4_reading_settings();
    finish_nxv4_output_settings();
    // A part whose names are not read has no names to write as tags.
    if (addin_options.assembly.read_name == 0) catia_write_settings.use_tag = false;
    // The writer names detail models and structure items after the assembly option.
    catia_write_settings.concat_assy = addin_options.assembly.concat_assy != 0;
    // The detail models use files already there unless delete_parts, and a structure-only read
    // writes none.
    catia_write_settings.delete_parts = addin_options.assembly.delete_parts != 0;
    catia_write_settings.struct_read = catia4_driver_settings.struct_read != 0;
}

} // namespace

int parse_nx_to_catia_options(int argc, char** argv, char* mask_file_path,
                              const Nxv4_Parse_Options& options)
{
    if (argc < NXV4_FIRST_KEYWORD || argv == nullptr) {
        std::fputs(options.addin ? NXV4_ADDIN_USAGE_TEXT : NXV4_USAGE_TEXT, stdout);
        std::fflush(stdout);
        return 1;
    }
    nxv4_addin_variant = options.addin;
    reset_all_settings(mask_file_path);
    Option_Cursor c{argc, argv, NXV4_FIRST_KEYWORD, mask_file_path, nullptr};
    for (; c.position < argc; ++c.position) apply_passes(c);
    finish_all_settings();
    return 0;
}
