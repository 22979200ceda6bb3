#include "programs/v4tohost/host_option_table.h"

#include <string>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "programs/common/option_rows.h"
#include "programs/v4tohost/host_options.h"
#include "programs/v4tohost/host_table_rows.h"
#include "runtime/mask_table.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

const Host_Options& o = host_options;
const Catia4_Driver_Settings& d = catia4_driver_settings;
const Catia4_Solid_Settings& s = catia4_solid_settings;

void print_reader_rows()
{
    if (catia_model_number > 0)
        option_row("model", option_int_text("%-7d", catia_model_number).c_str(),
                   "CATIA model number to process");
    if (d.cont)
        option_row("cont", option_real_text("%-7g", d.cont_tolerance).c_str(),
                   "Tolerance for Continuity Checks");
    if (debug_level > 0)
        option_row("debug_level", option_int_text("%-7d", debug_level).c_str(),
                   "Level of Debugging Messages");
    if (d.prim_surf) option_on("prim_surf", "Redefine Primitive Surfaces");
    if (d.ditto_structure == 0) option_on("offditto", "Explode ditto/detail Structure");
    static const char* const cvm_texts[] = {
        "Set Colour Visualization Mode", "Layer Colour Visualization Mode",
        "Element Colour Visualization Mode", "View Colour Visualization Mode"};
    if (d.colour_mode >= CVM_SET && d.colour_mode <= CVM_VIEW)
        option_row("cvm", option_int_text("%d", d.colour_mode).c_str(),
                   cvm_texts[d.colour_mode - 1]);
    if (d.set_read) option_on("set_read", "Process Catia SETS");
    if (s.heal_degen_surf)
        print_option_row("| heal_degen_surf | %-7g          | Heal degenerate surfaces         |\n",
                         s.heal_degen_tolerance);
    if (d.pdegen) option_on("pdegen", "Fix partially degenerate surfaces");
    if (o.show_info) option_on("show info", "Display Comment page for model");
    if (s.merge_edges) option_on("merge edges", "Merge ill defined edges in volume");
    if (s.face_colours) option_on("read face col", "Use solide face colours");
    if (d.keep_contour_form) option_on("keep cntr form", "Keep contours in original form");
    if (o.fea_analysis) option_on("FEA_ANALYSIS", "Read FEA Data contained in model");
}

void print_file_rows()
{
    const std::string& check = d.surface_check_file;
    if (!check.empty() && check.size() < HOST_CHECK_FILE_COLUMN)
        print_option_row("| surf check file | %-50s |\n", check.c_str());
    else if (!check.empty())
        print_option_row(
            "| surf check file |                                                     |\n%s\n",
            check.c_str());
    const std::string& fonts = d.font_file;
    if (!fonts.empty() && fonts.size() < 32)
        print_option_row("| font file     | Use font file      | %-32s |\n", fonts.c_str());
    else if (!fonts.empty())
        print_option_row(
            "| font file     | Use font file      |                                  |\n%s\n",
            fonts.c_str());
    if (only_use_search_path)
        option_row("Search path", "Only use", "Use only search path directories");
    if (d.pipe_grouping == PIPES_GROUPED)
        option_row("Pipelines", "group_pipes", "Maintain pipe groups");
    else
        print_option_row("| Pipelines     | %s            | Group pipeline segments in detail|\n",
                         d.pipe_grouping == PIPELINES_GROUPED ? "GROUP  " : "UNGROUP");
    option_row("Axis Txt name", d.axis_text_names ? "ON" : "OFF",
               d.axis_text_names ? "Use name from Text ent not Axis"
                                 : "Use name from Axis not Text ent");
    if (d.pipeline_layer) option_on("pipeline_layer", "Use pipeline layer for pipe segs");
    if (d.read_attributes) {
        option_on("Props", "Read user properties / attributes");
        if (!d.attribute_file.empty()) print_option_row("| %70s |\n", d.attribute_file.c_str());
    }
    option_row("facet_colour", facet_colour_option ? "ON " : "OFF",
               "Read facet colour on SOLIDM's");
}

} // namespace

void print_options_table(const char* mask_name)
{
    open_option_table();
    print_host_shared_rows(mask_name);
    print_reader_rows();
    print_file_rows();
    print_set_mask_rows();
    print_ent_tag_mask_rows();
    print_writer_rows();
    print_kernel_rows();
    close_option_table();
}
