/*
 * Collects the selected values into one Shared_Row_Values, some from the CATIA V4 writer's
 * settings and some from kvn_options, and prints them as option rows. The rows shared with other
 * programs come first, then the CATIA output rows, all between opening and closing the table.
 */
#include "programs/neutraltov4/kvn_option_table.h"

#include "catia4/write/write_settings.h"
#include "programs/common/catia_output_rows.h"
#include "programs/common/option_rows.h"
#include "programs/neutraltov4/kvn_options.h"
#include "runtime/mask_table.h"
#include "runtime/messages.h"

namespace {

Catia_Write_Settings& w = catia_write_settings;

constexpr int DRAFTING_ALL = 2;

} // namespace

void print_gco_to_catia_options(const char* mask_file_path)
{
    open_option_table();
    Shared_Row_Values v;
    // The masks are taken as they stand at this call, so the mask file has to be applied
    // beforehand.
    v.entity_mask = w.masks.entity;
    v.layer_mask = w.masks.layer;
    v.pt_assoc = kvn_options.pt_assoc;
    v.smart = w.smart_solids;
    v.csg_brep = kvn_options.csg_brep;
    v.mprops = kvn_options.mprops;
    // True for mode 2 alone; another drafting mode passes false.
    v.draft_all = w.drafting_mode == DRAFTING_ALL;
    v.component_mode = kvn_options.component_mode;
    v.component_name = kvn_options.component_name.c_str();
    v.struct_read = w.struct_read;
    v.max_nerr = w.max_nerr;
    v.face_feat_attr = kvn_options.face_feat_attr;
    v.validate = w.validate;
    v.polys_to_tris = kvn_options.polys_to_tris;
    v.remove_assembly = w.off_ditto;
    v.entity_messages_row = true;
    v.entity_messages = kvn_options.entity_messages;
    v.remove_axis_description = "Remove groups with axis systems";
    print_shared_option_rows(kvn_options, v, mask_file_path);
    print_catia_output_option_rows();
    close_option_table();
}
