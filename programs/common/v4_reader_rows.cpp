/*
 * Turns the settings of the CATIA V4 reader into rows of the option table, and into values for the
 * shared rows. The functions read the global settings at the moment they are called, so the
 * command line must have been parsed by then. In the first group a setting that is off or not
 * given leaves no row, while the pipelines, axis text and facet colour rows are printed whatever
 * their value. Rows that need their own cell layout pass a full format to print_option_row; the
 * others go through option_row or option_on.
 */
#include "programs/common/v4_reader_rows.h"

#include <string>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "runtime/mask_table.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

const Catia4_Driver_Settings& d = catia4_driver_settings;
const Catia4_Solid_Settings& s = catia4_solid_settings;

void print_surface_check_file_row()
{
    // A path of 49 characters still leaves a blank in the 50-wide cell. One of 50 gets a row with
    // an empty cell and follows whole on the next line, so the table's right edge stays in place.
    // An empty path prints nothing.
    const std::string& check = d.surface_check_file;
    if (!check.empty() && check.size() < V4_CHECK_FILE_COLUMN)
        print_option_row("| surf check file | %-50s |\n", check.c_str());
    else if (!check.empty())
        print_option_row(
            "| surf check file |                                                     |\n%s\n",
            check.c_str());
}

void print_font_file_row()
{
    // The same rule for a 32-wide cell: 31 characters fit, 32 go below the row.
    const std::string& fonts = d.font_file;
    if (!fonts.empty() && fonts.size() < 32)
        print_option_row("| font file     | Use font file      | %-32s |\n", fonts.c_str());
    else if (!fonts.empty())
        print_option_row(
            "| font file     | Use font file      |                                  |\n%s\n",
            fonts.c_str());
}

} // namespace

void print_v4_reader_rows(const V4_Reader_Row_Options& p)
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
    // The test is reversed: the row appears when the ditto structure is not kept.
    if (d.ditto_structure == 0) option_on("offditto", "Explode ditto/detail Structure");
    static const char* const cvm_texts[] = {
        "Set Colour Visualization Mode", "Layer Colour Visualization Mode",
        "Element Colour Visualization Mode", "View Colour Visualization Mode"};
    // The bounds guard the index: the texts are looked up by mode minus one, so mode 2 gives the
    // layer text. A further mode needs its text at the matching position and the upper bound
    // moved.
    if (d.colour_mode >= CVM_SET && d.colour_mode <= CVM_VIEW)
        option_row("cvm", option_int_text("%d", d.colour_mode).c_str(),
                   cvm_texts[d.colour_mode - 1]);
    if (d.set_read) option_on("set_read", "Process Catia SETS");
    if (s.heal_degen_surf)
        print_option_row("| heal_degen_surf | %-7g          | Heal degenerate surfaces         |\n",
                         s.heal_degen_tolerance);
    if (d.pdegen) option_on("pdegen", "Fix partially degenerate surfaces");
    if (p.show_info) option_on("show info", "Display Comment page for model");
    if (s.merge_edges) option_on("merge edges", "Merge ill defined edges in volume");
    if (s.face_colours) option_on("read face col", "Use solide face colours");
    if (d.keep_contour_form) option_on("keep cntr form", "Keep contours in original form");
    if (p.fea_analysis) option_on("FEA_ANALYSIS", "Read FEA Data contained in model");
}

void print_v4_reader_file_rows()
{
    print_surface_check_file_row();
    print_font_file_row();
    if (only_use_search_path)
        option_row("Search path", "Only use", "Use only search path directories");
    // PIPES_GROUPED has a row of its own. Of the rest, PIPELINES_GROUPED shows GROUP, padded to
    // the seven letters of UNGROUP, and any other value shows UNGROUP.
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

Shared_Row_Values v4_reader_shared_row_values()
{
    Shared_Row_Values v;
    v.entity_mask = entity_mask;
    v.layer_mask = layer_mask;
    v.smart = d.smart;
    v.csg_brep = d.csg_brep;
    // Only DRAFTING_ALL gives true; any other level counts as not all.
    v.draft_all = d.drafting_level == DRAFTING_ALL;
    v.component_mode = d.component_mode;
    v.component_name = d.component_name.c_str();
    v.struct_read = d.struct_read;
    v.face_feat_attr = s.face_feat_attr;
    v.validate = catia4_drafting_settings.validate;
    return v;
}
