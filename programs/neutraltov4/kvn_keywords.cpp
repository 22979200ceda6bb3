/*
 * Matches one command-line word against tables of keyword rules and runs the action of the row
 * that fits. The tables are grouped in three chains: apply_kvn_chain picks a chain by number, asks
 * its table function for table 0, 1, 2 and so on, and stops at the first table with a match or at
 * a null title. Some rows set a field here, in the writer's settings, the shared options or a
 * global. The rest pass the word on to the keyword function of the CATIA V4 writer, the write
 * driver or the read-back, so such a row takes effect only if that function knows the spelling
 * too.
 */
#include "programs/neutraltov4/kvn_keywords.h"

#include <iterator>

#include "catia4/write/driver/driver_keywords.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "store_ops/neutral_file/reader_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/common/shared_options.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A reference, not a copy: what the rows set through it lands in the one global settings object of
// the writer. Being at namespace scope, it can be used in the lambdas below without a capture.
Catia_Write_Settings& w = catia_write_settings;

// Rows whose setting the CATIA V4 writer keeps: its keyword table sets it.
constexpr auto writer = subsystem_keyword<apply_catia_write_keyword>;
// The start part belongs to the write driver.
constexpr auto driver = subsystem_keyword<apply_catia_driver_keyword>;
// The face surface trimming belongs to the read-back, whose mode the writer's
// preparation reads too.
constexpr auto readback = subsystem_keyword<apply_readback_keyword>;

// ---- chain 1: the rows whose settings the writer and the neutral file reader
// keep, before the shared tables

const Keyword_Rule writer_home_rules[] = {
    {CASE2, "smart", [](Option_Cursor&) { w.smart_solids = true; }},
    {CASE2, "smart_sketch",
     [](Option_Cursor& c) {
         // The sketch switch itself lives in the shared options, not in the writer's settings.
         c.shared->smart_sketch = 1;
         // smart_sketch implies smart, so the user need not give both words.
         w.smart_solids = true;
     }},
    {CASE2, "draft", writer},
    {CASE2, "struct_read", [](Option_Cursor&) { w.struct_read = true; }},
    {CASE2, "max_nerr", writer},
    {PREFIX_LIST, "order_domain\0orderdomain\0ORDER_DOMAIN\0ORDERDOMAIN\0", writer},
    {CASE2, "merge_sewn_edges", writer},
    {CASE2, "validate", writer},
    {CASE2, "polys_to_tris_off",
     [](Option_Cursor& c) {
         // The choice is kept in two places with opposite sense: the shared option goes to 0 while
         // the global goes to 1. Change them together, or the readers of one will disagree with
         // the readers of the other.
         c.shared->polys_to_tris = 0;
         polys_to_tris_off = 1;
     }},
    {ANY_CASE, "off_ditto", [](Option_Cursor&) { w.off_ditto = true; }},
    {ANY_CASE, "offditto", [](Option_Cursor&) { w.off_ditto = true; }},
};

// ---- chain 2: after the progress channels and the facetting tolerances

// The next word is the level whatever it is; 0 counts as 1.
void apply_debug_level(Option_Cursor& c)
{
    // With the keyword as the last word there is nothing to take: debug_level keeps its value and
    // the cursor stays where it is.
    if (c.next() == nullptr) {
        print_screen_message("DEBUG_LEVEL option specified with no value\n");
        return;
    }
    const int n = option_int(c.next());
    // "debug_level 3" gives 3 and "debug_level 0" gives 1, so this keyword cannot set the level to
    // 0. A negative number is stored as it is.
    debug_level = n == 0 ? 1 : n;
    // Taken last, because next() has to name the value until it has been read.
    c.take();
}

const Keyword_Rule solid_rules[] = {
    {CASE2, "debug_level", apply_debug_level},
    {CASE2, "mvs",
     [](Option_Cursor&) {
         // The model choice has two homes as well, a global flag and the writer's file type, and
         // both are set here.
         mainframe_model = 1;
         w.catia_file_type = CATIA_FILE_MODEL;
     }},
    {CASE2, "catia_v3", writer},
    {CASE2, "v3", writer},
    {CASE2, "catiav3", writer},
    {CASE2, "surfopt", writer},
    {CASE2, "maxtol", writer},
    {CASE2, "max_tol", writer},
    {CASE2, "model_dimension", writer},
    {CASE2, "mdim", writer},
    {CASE2, "modeldimension", writer},
};

// ---- chain 3: the CATIA V4 output, in the order the chain compares them

const Keyword_Rule output_rules[] = {
    {CASE2, "startpart", driver},
    {CASE2, "start-part", driver},
    {CASE2, "start_part", driver},
    {CASE2, "startpartprefix", driver},
    {CASE2, "start-part-prefix", driver},
    {CASE2, "start_part_prefix", driver},
    {CASE2, "vantry_min", writer},
    {CASE2, "solide", writer},
    {CASE2, "solidv", writer},
    {CASE2, "solidm", writer},
    {CASE2, "version", writer},
    {CASE2, "override_colour", writer},
    {CASE2, "override_colours", writer},
    {CASE2, "overide_colour", writer},
    {CASE2, "overide_colours", writer},
    {CASE2, "use_default_colours", writer},
    {CASE2, "use_default_colour", writer},
    {CASE2, "use_default_ditto_colours", writer},
    {CASE2, "use_default_ditto_colour", writer},
    {CASE2, "nurbs", writer},
    {CASE2, "tmp_files", writer},
    {CASE2, "no_sigtrp", writer},
    {CASE2, "create_edge_curves", writer},
    {CASE2, "simplify", writer},
    {CASE2, "vol_ids", writer},
    {CASE2, "skin_ids", writer},
    {CASE2, "fac_ids", writer},
    {CASE2, "face_ids", writer},
    {CASE2, "face_colours", writer},
    {CASE2, "solid_colours", writer},
    {CASE2, "solid_colour", writer},
    {CASE2, "session", writer},
    {CASE2, "export", writer},
    {CASE2, "export_header", writer},
    {CASE2, "plane_ids", writer},
    {CASE2, "plane_boundary", writer},
    {CASE2, "surface_boundary", writer},
    {CASE2, "surface_boundary_pick", writer},
    {CASE2, "surface_isoparms", writer},
    {CASE2, "surface_isoparms_nopick", writer},
    {CASE2, "surface_isoparms_nu", writer},
    {CASE2, "surface_isoparms_nv", writer},
    {CASE2, "face_boundary", writer},
    {CASE2, "face_boundary_pick", writer},
    {CASE2, "face_isoparms", writer},
    {CASE2, "face_isoparms_nopick", writer},
    {CASE2, "face_isoparms_nu", writer},
    {CASE2, "face_isoparms_nv", writer},
    {CASE2, "point_ids", writer},
    {CASE2, "point_type", writer},
    {CASE2, "line_type", writer},
    {CASE2, "curve_type", writer},
    {CASE2, "thickness", writer},
    {CASE2, "draw_point_type", writer},
    {CASE2, "draw_line_type", writer},
    {CASE2, "draw_curve_type", writer},
    {CASE2, "draw_thickness", writer},
    {CASE2, "catia_fonts", writer},
    {CASE2, "skins", writer},
    {CASE2, "skin", writer},
    {CASE2, "noskins", writer},
    {CASE2, "no_skins", writer},
    {CASE2, "noskin", writer},
    {CASE2, "no_skin", writer},
    {CASE2, "mask_face_surfaces", writer},
    {CASE2, "dont_mask_face_surfaces", writer},
    {CASE2, "shade_faces", writer},
    {CASE2, "shadefaces", writer},
    {CASE2, "shade_vol", writer},
    {CASE2, "shadevol", writer},
    {CASE2, "shade_skin", writer},
    {CASE2, "shadeskin", writer},
    {CASE2, "shade_surf", writer},
    {CASE2, "shadesurf", writer},
    {CASE2, "no_plane_create", writer},
    {CASE2, "vol_edge", writer},
    {CASE2, "vol_edge_nopick", writer},
    {CASE2, "vol_isoparms", writer},
    {CASE2, "vol_isoparms_pick", writer},
    {CASE2, "vol_isoparms_nu", writer},
    {CASE2, "vol_isoparms_nv", writer},
    {CASE2, "skin_boundary", writer},
    {CASE2, "skin_boundary_pick", writer},
    {CASE2, "skin_edge", writer},
    {CASE2, "skin_edge_pick", writer},
    {CASE2, "skin_isoparms", writer},
    {CASE2, "skin_isoparms_nopick", writer},
    {CASE2, "skin_isoparms_nu", writer},
    {CASE2, "skin_isoparms_nv", writer},
    {CASE2, "ps_assy", writer},
    {CASE2, "tidy", writer},
    {CASE2, "leaf_nodes", writer},
    {CASE2, "pcurve_to_arc", writer},
    {CASE2, "ident_curve_tol", writer},
    {CASE2, "catia_fillet", writer},
    {CASE2, "cat_fillet", writer},
    {CASE2, "trim_face_surfs", readback},
    {CASE2, "no_trim_face_surfs", readback},
    {CASE2, "split_brep", writer},
    {CASE2, "sew_check", writer},
    {CASE2, "use_tag", writer},
    {CASE2, "no_use_tag", writer},
    {CASE2, "nsmooth", writer},
    {CASE2, "no_nsmooth", writer},
    {CASE2, "no_routed", writer},
    {CASE2, "no_routed_inner_radius", writer},
    {CASE2, "routed", writer},
    {CASE2, "no_conic_edges", writer},
    {CASE2, "conic_centers", writer},
    {CASE2, "gvp", writer},
    {CASE2, "no_facet_colour", writer},
    {CASE2, "no_draw_symbols", writer},
    {CASE2, "draw_symbols", writer},
    {CASE2, "draw_symbol_texts", writer},
    {CASE2, "draw_layer", writer},
    {CASE2, "draw_lines", writer},
    {CASE2, "draw_2d_lines", writer},
    {CASE2, "draw_wr_0_360", writer},
    {CASE2, "draw_nfigs", writer},
    {CASE2, "draw_wr_90_90", writer},
    {EXACT, "draw_wr_geo", writer},
    {EXACT, "DRAW_WR_geo", writer},
    {CASE2, "draw_model_text", writer},
    {CASE2, "ignore_model_text", writer},
    {CASE2, "dont_draw_model_text", writer},
    {CASE2, "dreva_options", writer},
    {CASE2, "noshow_ents", writer},
};

} // namespace

// Table 0 is this program's own; being asked first, its rows win over a shared row with the same
// spelling.
Keyword_Table_View kvn_chain_one_table(int n)
{
    if (n == 0)
        return {"writer and reader settings", writer_home_rules, std::size(writer_home_rules)};
    // The shared tables follow, shifted by one: n = 1 asks for shared table 0. The chain ends
    // where the shared list gives a null title. Another table put in front needs a larger shift
    // here.
    return shared_keyword_table(n - 1);
}

// The order of these tests is the order of comparison: a word found among the channels or facet
// keywords never reaches solid_rules.
Keyword_Table_View kvn_chain_two_table(int n)
{
    if (n == 0) return channel_keyword_table();
    if (n == 1) return facet_keyword_table();
    if (n == 2) return {"solids and tolerances", solid_rules, std::size(solid_rules)};
    // The null title is what ends the loop in apply_kvn_chain; a titled table without rows would
    // not end it.
    return {nullptr, nullptr, 0};
}

// One table only, so n = 1 already ends the chain. Inside it the rows stand in the order they are
// compared.
Keyword_Table_View kvn_chain_three_table(int n)
{
    if (n == 0) return {"CATIA V4 output", output_rules, std::size(output_rules)};
    return {nullptr, nullptr, 0};
}

// At most one table acts per call: the first match returns 1, and 0 means that no table of the
// chain knew the word.
int apply_kvn_chain(int k, Option_Cursor& c)
{
    // Chains count from 1 and the array from 0, so k = 2 uses stages[1]. Raising
    // KVN_KEYWORD_CHAINS without adding a function here would leave a null pointer that the range
    // check lets through.
    const Keyword_Stage stages[KVN_KEYWORD_CHAINS] = {kvn_chain_one_table, kvn_chain_two_table,
                                                      kvn_chain_three_table};
    // Must come before stages is indexed: k = 0 would read the element before the array.
    if (k < 1 || k > KVN_KEYWORD_CHAINS) return 0;
    // For "mvs" in chain 2, tables 0 and 1 are tried, then table 2 matches and 1 is returned; an
    // unknown word goes on to n = 3, whose null title ends the loop. The table function is called
    // twice for each n, so it must give the same view both times.
    for (int n = 0; stages[k - 1](n).title != nullptr; ++n)
        if (apply_keyword_view(stages[k - 1](n), c)) return 1;
    return 0;
}
