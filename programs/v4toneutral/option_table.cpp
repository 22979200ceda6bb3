#include "programs/v4toneutral/option_table.h"

#include <cstdio>
#include <string>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/attributes/transform_settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "gco/store/settings/store_settings.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/edge_curves/surface_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "programs/common/option_rows.h"
#include "programs/v4toneutral/neutral_options.h"
#include "runtime/mask_table.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"

namespace {

const Neutral_Options& o = neutral_options;
const Catia4_Driver_Settings& d = catia4_driver_settings;
const Catia4_Solid_Settings& s = catia4_solid_settings;
const Catia4_Drafting_Settings& f = catia4_drafting_settings;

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
    if (!check.empty() && check.size() < 50)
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

void print_neutral_file_rows()
{
    print_set_mask_rows();
    print_ent_tag_mask_rows();
    if (neutral_file_form == KVN_FORM_TEXT)
        option_on("ascii", "Produce ASCII ZID file");
    else
        option_on("binary", "Produce BINARY ZID file");
    if (facet_section_on && surf_facet_tol > 0.0)
        option_row("kvn_prep tol", option_real_text("%-7g", surf_facet_tol).c_str(),
                   "Prepare rendering data");
    else if (facet_section_on)
        option_row("kvn_prep", "ON (default tol)", "Prepare rendering data");
    static const char* const unit_rows[][2] = {{"MM", "Set model units as MM"},
                                               {"INCH", "Set model units as INCHES"},
                                               {"M", "Set model units as METERS"}};
    if (force_units_code >= KVN_UNITS_MM && force_units_code <= KVN_UNITS_M)
        option_row("force_units", unit_rows[force_units_code - 1][0],
                   unit_rows[force_units_code - 1][1]);
}

} // namespace

int reset_neutral_masks(const char* mask_name)
{
    for (int k = 0; k <= LAST_MASK_KIND; ++k) entity_mask[k] = 1;
    entity_mask[MASK_CSG] = 0;
    if (viewer_mode) {
        entity_mask[MASK_SOLID] = 1;
        entity_mask[MASK_DRAW] = 0;
        entity_mask[MASK_BREP] = 1;
    }
    entity_mask[MASK_ISOL] = 1;
    for (int& flag : layer_mask) flag = 1;
    const int read = read_mask_file(mask_name);
    if (read == 1) {
        entity_mask[MASK_ISOL] = 1;
        return 0;
    }
    return read;
}

void print_neutral_options(const char* mask_name)
{
    open_option_table();
    Shared_Row_Values v;
    v.entity_mask = entity_mask;
    v.layer_mask = layer_mask;
    v.pt_assoc = f.pt_assoc;
    v.smart = d.smart;
    v.csg_brep = d.csg_brep;
    v.mprops = s.mprops;
    v.draft_all = d.drafting_level == 2;
    const auto& drafts = catia4_drafting_settings.drafts;
    if (d.drafting_level == 1 && !drafts.empty()) v.draft_name = drafts.front().name.c_str();
    v.component_mode = d.component_mode;
    v.component_name = d.component_name.c_str();
    v.struct_read = d.struct_read;
    v.max_nerr = o.max_nerr;
    v.face_feat_attr = s.face_feat_attr;
    v.validate = f.validate;
    v.polys_to_tris = o.polys_to_tris;
    v.remove_assembly = o.remove_assembly;
    print_shared_option_rows(o, v, mask_name);
    print_reader_rows();
    print_file_rows();
    print_neutral_file_rows();
    close_option_table();
}
