// read_ug_part's set-up: the entry, the session and the part opened, the display part's colours,
// layers and views, the continuity tolerance, the entity count and the part tag.
#include <cmath>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "nx/read/displayed_view.h"
#include "nx/read/driver/display_setup.h"
#include "nx/read/driver/entity_count.h"
#include "nx/read/driver/part_session.h"
#include "nx/read/driver/read_driver_steps.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The view a work view of another kind is replaced by.
constexpr const char* NX_TOP_VIEW_NAME = "Top";

// The ref_sets list: its first name becomes the top reference set and turns ref_set on; the list
// is used up.
void take_named_reference_sets(Nx_Read_Run* run)
{
    std::vector<std::string>& names = addin_options.assembly.ref_sets;
    if (names.empty()) {
        run->top_refset = NX_NO_TOP_REFSET;
        return;
    }
    print_info_message("INFO : Named reference sets are :\n");
    for (const std::string& name : names) print_info_message("    '%s'\n", name.c_str());
    run->top_refset = names.front();
    names.clear();
    addin_options.assembly.ref_set = 1;
}

// "this_part" names the input part; a component of another name, components and subassy are
// looked up, and set ditto as they read.
bool choose_part_to_read(Nx_Read_Run* run)
{
    const int mode = catia4_driver_settings.component_mode;
    const std::string& name = catia4_driver_settings.component_name;
    run->this_part = run->part_path;
    const bool this_part = mode == COMPONENT_ONLY && name == NX_COMPONENT_THIS_PART;
    if (this_part && nx_reader_environment.debug)
        print_debug_message("INFO - component 'this_part' recognised, using '%s'\n",
                            run->part_path.c_str());
    const bool lookup = (mode == COMPONENT_ONLY && !this_part) || mode == COMPONENT_EXPLODED ||
                        mode == COMPONENT_SUBASSY;
    if (!lookup) return true;
    std::string resolved;
    const int status = open_component_part_ug(name.c_str(), run->part_path.c_str(), &resolved);
    if (status != 0) {
        print_error_message("Error - Component specified does not exist\n");
        run_status.read_status = RUN_STATUS_FAILED;
        // A positive status would read as a count of slots.
        run->result = status < 0 ? status : -1;
        return false;
    }
    run->this_part = resolved;
    ditto = mode == COMPONENT_EXPLODED ? 0 : 1;
    return true;
}

// A mask file that turns a layer off wins over part_layer; else the part's layers are the mask.
void set_up_layers()
{
    int& part_layer = addin_options.assembly.layer_mode;
    if (entity_mask[MASK_FILE_READ] != 0 && part_layer != ALL_LAYERS) {
        for (int layer = 0; layer < LAYER_MASK_ENTRIES; ++layer) {
            if (layer_mask[layer] != 0) continue;
            part_layer = ALL_LAYERS;
            print_warn_message("Warning - layer masking and 'part_layer' options both selected\n");
            print_warn_message("          these are mutually exclusive - 'part_layer' option "
                               "disabled\n");
            break;
        }
    }
    if (part_layer != ALL_LAYERS) set_part_layer_mask_ug();
}

// A work view that is not a model view (or whose type NX cannot give) is replaced by "Top".
void make_work_view_a_model_view(tag_t work_view)
{
    int type = 0, subtype = 0;
    const int status =
        report_uf_failure("UF_VIEW_ask_type", UF_VIEW_ask_type(work_view, &type, &subtype));
    if (status == 0 && type == NX_VIEW_TYPE_MODELING) return;
    set_modeling_application();
    if (uc6449(NX_TOP_VIEW_NAME) == 0) return;
    UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING);
    tag_t top = NULL_TAG;
    UF_VIEW_ask_tag_of_view_name(NX_TOP_VIEW_NAME, &top);
    make_displayed_view(top, NX_TOP_VIEW_NAME);
}

void set_up_views(const Nx_Read_Run* run)
{
    set_display_part_opt();
    ask_work_view_ug(&nx_reader_state.default_view_name, &nx_reader_state.default_view_tag);
    if (nx_reader_state.default_view_tag != NULL_TAG)
        make_work_view_a_model_view(nx_reader_state.default_view_tag);
    if (nx_reader_state.view_fitting == -1) get_view_fitting_option(&nx_reader_state.view_fitting);
    if (addin_options.view.read_views > 0 && addin_options.view.trim_section_bodies)
        count_section_views_ug(nx_read_opened_name(run->this_part).c_str(),
                               &nx_reader_state.num_section_views);
}

} // namespace

void begin_nx_read(Nx_Read_Run* run)
{
    read_nx_reader_environment();
    reset_nx_reader_state();
    // Mirror sets are known by their tags, which another part's features may reuse.
    clear_mirror_set_registry();
    reset_next_entity_cycle();
    if (addin_options.assembly.read_blank) noshow_option = 1;
    // KWL_DEBUG switches debugging on for the read (its value 2 the routine traces as well,
    // which nx_read_tracing reads from the environment record).
    if (nx_reader_environment.debug) progress_log.debug_on = 1;
    take_named_reference_sets(run);
    if (catia4_driver_settings.smart && !addin_options.assembly.ref_set) {
        addin_options.assembly.ref_set = 1;
        print_warn_message("WARNING : Reference set option HAS to be on when smart\n");
        print_warn_message("WARNING : Reference set option is now in operation\n");
    }
    open_feature_audit_file();
    // The expression cache is known by the displayed part's tag alone: a part read again may
    // have gained or changed expressions since.
    clear_parameter_expression_cache();
}

bool open_nx_part_to_read(Nx_Read_Run* run)
{
    if (start_nx_read_session() != 0) {
        run->result = -1;
        return false;
    }
    // Paths keep the host's separators; the readers that take them apart accept both.
    nx_reader_state.top_part_path = run->part_path;
    if (!choose_part_to_read(run)) return false;
    if (catia4_driver_settings.struct_read)
        for (int kind = MASK_ALL; kind <= LAST_MASK_KIND; ++kind) entity_mask[kind] = 0;
    if (open_required_part_ug(run->this_part.c_str()) != 0) {
        run->result = -1;
        return false;
    }
    return true;
}

void set_up_nx_display_part(Nx_Read_Run* run)
{
    Nx_Colour_Table& colours = nx_reader_state.colours;
    get_default_colours_ug(&colours.default_object_colour, &colours.default_create_colour);
    load_colour_table_ug(&colours.num_colours, &colours.rgb, &colours.names, &colours.has_name);
    set_up_layers();
    if (addin_options.view.read_pmi != PMI_READ_NONE || addin_options.view.read_views > 0)
        set_up_views(run);
    double& cont = addin_options.read.cont;
    if (cont < 0)
        cont = std::fabs(units_factor - NX_READ_INCH_UNITS_FACTOR) <= NX_INCH_FACTOR_SLACK
                   ? NX_CONT_INCH
                   : NX_CONT_METRIC;
}

bool count_nx_part_entities(Nx_Read_Run* run)
{
    run->saved_ditto = ditto;
    run->ditto_saved = true;
    ditto = 0;
    const int estimate =
        count_ents_ug_within(&run->tags, &run->num_ents, &run->num_sols, run->count_step_limit);
    run->estimate = estimate;
    // Only an empty count may become a drawings-only read: a count that failed (-1) stopped
    // somewhere in the part, and reading its drawings alone would drop the rest unreported.
    if (estimate == 0 && draft > 0) {
        run->drafting_only = true;
        run->estimate = NX_DRAFTING_ONLY_ESTIMATE;
    } else if (estimate < 1) {
        print_error_message("Error in counting UG entities \n");
        run_status.read_status = RUN_STATUS_FAILED;
        run->result = estimate;
        return false;
    }
    if (nx_reader_environment.debug) {
        print_debug_message("num_ents from count_ents_ug = %d\n", run->num_ents);
        print_debug_message("num_sols from count_ents_ug = %d\n", run->num_sols);
    }
    return true;
}

void put_back_count_ditto(Nx_Read_Run* run)
{
    if (!run->ditto_saved) return;
    ditto = run->saved_ditto;
    run->ditto_saved = false;
}

bool take_nx_part_tag(Nx_Read_Run* run)
{
    if (addin_options.run.internal_mode) {
        run->part = UF_PART_ask_display_part();
        if (run->part == NULL_TAG)
            print_info_message(
                "ERROR: NULL part tag from UF_PART_ask_display_part in internal mode\n");
    } else {
        run->part = UF_PART_ask_part_tag(nx_read_opened_name(run->this_part).c_str());
        if (run->part == NULL_TAG)
            print_info_message("ERROR: NULL part tag from UF_PART_ask_part_tag for part '%s'\n",
                               run->this_part.c_str());
    }
    if (run->part != NULL_TAG) return true;
    // Every later step needs the part: reading on would end in a block of nothing.
    print_error_message("Error getting part tag\n");
    run_status.read_status = RUN_STATUS_FAILED;
    run->result = -1;
    return false;
}
