#include "programs/v4tohost/host_options.h"

#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "gco/attributes/transform_settings.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "store_ops/reports/surface_check_summary.h"

Host_Options host_options;

namespace {

// Every setting back to its default: the registered tables', the writer's, the program's.
void reset_all_settings(char* mask_name)
{
    mask_name[0] = '\0';
    reset_run_settings();
    reset_nx_write_settings();
    host_options = Host_Options{};
    clear_mask_lists();
    quiet_mode = 0;
    // Segments run to n - 1 unless use_iseg_n is given.
    g_use_iseg_n = 0;
    catia4_driver_settings.drafting_level = DRAFTING_UNSET;
}

// The environment, read once per parse: the text-font file, the progress channels, then the
// variables each subsystem reads.
void apply_environment()
{
    apply_nx_write_environment();
    apply_progress_environment();
    apply_settings_table_environments();
}

// What the end-of-read steps take from the options.
void pass_requests_on()
{
    const Host_Options& o = host_options;
    surface_check_request = Surface_Check_Request{surf_check, o.surf_check_diags, surf_facet_tol};
    nx_write_settings.surf_check_tolerance = o.surf_check_tol;
    nx_write_settings.plot_surf_check_errors = o.plot_surf_check_pts;
    pass_entity_colour_on(o);
}

} // namespace

int parse_catia_to_nx_options(int argc, char** argv, char* mask_name)
{
    if (argc < 3 || argv == nullptr) {
        print_screen_message("%s", HOST_USAGE);
        return 1;
    }
    reset_all_settings(mask_name);
    apply_environment();
    Option_Cursor c{argc, argv, 3, mask_name, &host_options};
    for (int start = 3; start < argc; start = c.position + 1) {
        c.position = start;
        if (argv[c.position] != nullptr) apply_first_pass(c);
        if (c.position < argc && argv[c.position] != nullptr) apply_second_pass(c);
        if (c.position < argc && argv[c.position] != nullptr) apply_third_pass(c);
    }
    pass_requests_on();
    return 0;
}

void print_pending_option_notes()
{
    for (const std::string& line : host_options.pending_notes)
        print_info_message("%s", line.c_str());
    host_options.pending_notes.clear();
}
