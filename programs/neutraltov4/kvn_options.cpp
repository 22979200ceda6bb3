#include "programs/neutraltov4/kvn_options.h"

#include "catia4/write/write_settings.h"
#include "gco/drafting/capture_view.h"
#include "geometry/curves/geometry_settings.h"
#include "programs/neutraltov4/kvn_keywords.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/reader_settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "store_ops/reports/entity_colour.h"
#include "store_ops/reports/surface_check_summary.h"

Shared_Options kvn_options;

namespace {

// The first keyword follows the program name and the three positional arguments.
constexpr int FIRST_KEYWORD = 4;

// Every registered table back to its defaults, then this program's own
// settings and the defaults it takes differently from the other programs.
void reset_all_settings(char* mask_file_path)
{
    mask_file_path[0] = '\0';
    reset_run_settings();
    kvn_options = Shared_Options{};
    capture_view_request = Capture_View_Request{};
    entity_colour_request = Entity_Colour_Request{};
    surface_check_request = Surface_Check_Request{};
    quiet_mode = 0;
    reset_reader_settings();
    // This program runs segments to n - 1, writes no tag names and gives faces
    // their solid's colour unless asked otherwise.
    g_use_iseg_n = 0;
    catia_write_settings.use_tag = false;
    catia_write_settings.face_colours = false;
}

// What the steps after the read take from the options: the entity summary
// colours every entity when the colour is given; the writer names detail models
// and structure items after the assembly option.
void pass_requests_on()
{
    pass_entity_colour_on(kvn_options);
    catia_write_settings.concat_assy = kvn_options.concat_assy != 0;
    // The detail models use files already there unless delete_parts.
    catia_write_settings.delete_parts = kvn_options.delete_parts != 0;
}

} // namespace

int parse_gco_to_catia_options(int argc, char** argv, char* mask_file_path)
{
    if (argc < FIRST_KEYWORD || argv == nullptr) {
        // The screen switch of the environment counts before anything is reset.
        apply_progress_environment();
        print_screen_message("  Usage - neutraltov4 KVN_file_name CATDATA-filename CATIA-TITLE\n");
        print_screen_message("  Keywords, an example run and what it does not do: "
                             "doc/neutraltov4.md\n");
        return 1;
    }
    reset_all_settings(mask_file_path);
    apply_settings_environment();
    Option_Cursor c{argc, argv, FIRST_KEYWORD, mask_file_path, &kvn_options};
    for (; c.position < argc; ++c.position) {
        for (int k = 1; k <= KVN_KEYWORD_CHAINS; ++k)
            if (argv[c.position] != nullptr) apply_kvn_chain(k, c);
    }
    pass_requests_on();
    return 0;
}
