/*
 * Turns the command line into values in neutral_options and in the shared settings of the reader
 * and writer. A parse puts the settings back to their defaults, walks the words after the two file
 * names through the stage one and stage two keyword tables, then passes the surface-check and
 * entity-colour requests on. Lines about missing values wait in pending_lines until a separate
 * call prints them, which must come once the progress file is open.
 */
#include "programs/v4toneutral/neutral_options.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/reader_settings.h"
#include "gco/attributes/transform_settings.h"
#include "gco/drafting/capture_view.h"
#include "gco/store/settings/store_settings.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/edge_curves/surface_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "programs/v4toneutral/option_keywords.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "store_ops/reports/surface_check_summary.h"

Neutral_Options neutral_options;

namespace {

// Every registered table back to its defaults, then the program's own
// settings; the reader's environment still counts, the progress variables do not.
void reset_all_settings(char* mask_name)
{
    mask_name[0] = '\0';
    reset_run_settings();
    for (int n = 0; n < settings_table_count(); ++n) {
        const Settings_Table* table = settings_table_at(n);
        if (table->apply_environment != nullptr) table->apply_environment();
    }
    // These assignments follow the table loop, so they win over whatever the tables or the
    // environment set.
    neutral_options = Neutral_Options{};
    capture_view_request = Capture_View_Request{};
    clear_mask_lists();
    quiet_mode = 0;
    neutral_file_form = KVN_FORM_BINARY;
    facet_section_on = 0;
    surf_facet_tol = KVN_FACET_TOL_UNSET;
    facet_tol_option = -1.0;
    catia4_driver_settings.drafting_level = DRAFTING_UNSET;
    catia4_drafting_settings.dim_realm = DIM_VIEW_REALM;
    // This program runs segments to n - 1 unless use_iseg_n is given.
    g_use_iseg_n = 0;
}

// What the store's end-of-read steps take from the options.
void pass_requests_on()
{
    const Neutral_Options& o = neutral_options;
    // Built after the last word is read, because a keyword anywhere on the line may change these
    // values.
    surface_check_request = Surface_Check_Request{surf_check, o.surf_check_diags, facet_tol_option};
    pass_entity_colour_on(o);
}

} // namespace

int parse_catia_to_gco_options(int argc, char** argv, char* mask_name)
{
    if (argc < 3 || argv == nullptr) {
        print_screen_message("  Usage - v4toneutral CATIA_FILE_NAME gco_file_name \n");
        print_screen_message("  Keywords, an example run and what it does not do: "
                             "doc/v4toneutral.md\n");
        return 1;
    }
    reset_all_settings(mask_name);
    // Words 0 to 2 are the program, the input and the output, so keywords start at 3.
    Option_Cursor c{argc, argv, 3, mask_name, &neutral_options};
    while (c.position < argc) {
        if (argv[c.position] != nullptr) {
            apply_stage_one_keyword(c);
            // Stage one may have moved the cursor onto a value, so both tests are repeated. After
            // "component ARM" stage two is offered ARM, not component.
            if (c.position < argc && argv[c.position] != nullptr) apply_stage_two_keyword(c);
        }
        ++c.position;
    }
    pass_requests_on();
    return 0;
}

void print_pending_option_lines()
{
    // The line is an argument, not the format, so a percent sign in it prints as it stands.
    for (const std::string& line : neutral_options.pending_lines)
        print_info_message("%s", line.c_str());
    neutral_options.pending_lines.clear();
}
