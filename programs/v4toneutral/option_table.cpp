/*
 * Sets the entity and layer masks to the program's defaults before a mask file is applied, and
 * prints the option table from the global settings of the reader, the writer and the program. The
 * masks are shared globals that reset_neutral_masks overwrites; printing gathers the values first
 * and writes the rows between opening and closing the table.
 */
#include "programs/v4toneutral/option_table.h"

#include <cstdio>
#include <string>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/settings/store_settings.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/edge_curves/surface_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "programs/common/v4_reader_rows.h"
#include "programs/v4toneutral/neutral_options.h"
#include "runtime/mask_table.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/writer_settings.h"

namespace {

const Neutral_Options& o = neutral_options;
const Catia4_Driver_Settings& d = catia4_driver_settings;
const Catia4_Solid_Settings& s = catia4_solid_settings;
const Catia4_Drafting_Settings& f = catia4_drafting_settings;

void print_neutral_file_rows()
{
    print_set_mask_rows();
    print_ent_tag_mask_rows();
    if (neutral_file_form == KVN_FORM_TEXT)
        option_on("ascii", "Produce ASCII ZID file");
    else
        option_on("binary", "Produce BINARY ZID file");
    // A tolerance of zero or less is shown as the default.
    if (facet_section_on && surf_facet_tol > 0.0)
        option_row("kvn_prep tol", option_real_text("%-7g", surf_facet_tol).c_str(),
                   "Prepare rendering data");
    else if (facet_section_on)
        option_row("kvn_prep", "ON (default tol)", "Prepare rendering data");
    static const char* const unit_rows[][2] = {{"MM", "Set model units as MM"},
                                               {"INCH", "Set model units as INCHES"},
                                               {"M", "Set model units as METERS"}};
    // The range check keeps the index, code less one, inside unit_rows; other codes print no row.
    if (force_units_code >= KVN_UNITS_MM && force_units_code <= KVN_UNITS_M)
        option_row("force_units", unit_rows[force_units_code - 1][0],
                   unit_rows[force_units_code - 1][1]);
}

} // namespace

int reset_neutral_masks(const char* mask_name)
{
    // Switches every entity mask on, so the exceptions below must come after it.
    for (int k = 0; k <= LAST_MASK_KIND; ++k) entity_mask[k] = 1;
    entity_mask[MASK_CSG] = 0;
    if (viewer_mode) {
        entity_mask[MASK_SOLID] = 1;
        entity_mask[MASK_DRAW] = 0;
        entity_mask[MASK_BREP] = 1;
    }
    entity_mask[MASK_ISOL] = 1;
    for (int& flag : layer_mask) flag = 1;
    // Read after the defaults so that the file can override them. Its success value 1 becomes 0;
    // other results are returned unchanged.
    const int read = read_mask_file(mask_name);
    if (read == 1) {
        // Set again so that MASK_ISOL stays on whatever the file says.
        entity_mask[MASK_ISOL] = 1;
        return 0;
    }
    return read;
}

void print_neutral_options(const char* mask_name)
{
    open_option_table();
    Shared_Row_Values v = v4_reader_shared_row_values();
    v.pt_assoc = f.pt_assoc;
    v.mprops = s.mprops;
    const auto& drafts = catia4_drafting_settings.drafts;
    // draft_name points into the settings' own string, so drafts must not change before the rows
    // are printed.
    if (d.drafting_level == 1 && !drafts.empty()) v.draft_name = drafts.front().name.c_str();
    v.max_nerr = o.max_nerr;
    v.polys_to_tris = o.polys_to_tris;
    v.remove_assembly = o.remove_assembly;
    print_shared_option_rows(o, v, mask_name);
    print_v4_reader_rows({o.show_info, o.fea_analysis});
    print_v4_reader_file_rows();
    print_neutral_file_rows();
    close_option_table();
}
