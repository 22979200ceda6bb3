// Every keyword of v4toneutral reaches the setting its reader reads: each row
// parses the keyword (with a value where it takes one) and reads that setting,
// at its default without the keyword and at the keyword's value with it. The
// rows cover every row of the parser's keyword tables.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "fixer/core/fixer_settings.h"
#include "gco/attributes/transform_settings.h"
#include "gco/drafting/capture_view.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "gco/store/settings/store_settings.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/edge_curves/surface_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "programs/v4toneutral/option_keywords.h"
#include "tests/programs/program_test_support.h"

namespace {

// Each row of the table below names some keywords and one setting; the parser runs without the
// words and then with them, and the setting is read as text after each run and compared with the
// two texts in the row. The five short names here are references to the program's global settings,
// not copies, so a read made after a later parse sees what that parse stored. A copy would keep
// the values from program start and rows that expect a change would fail. Being const, they let a
// row read a setting but not alter it. A last test turns the direction round and asks that every
// keyword of the parser's tables appears in some row.
const Neutral_Options& o = neutral_options;
const Catia4_Driver_Settings& d = catia4_driver_settings;
const Catia4_Solid_Settings& s = catia4_solid_settings;
const Catia4_Drafting_Settings& f = catia4_drafting_settings;
const Progress_Log& l = progress_log;

// The overloads of text turn a setting of whichever type into the string that the rows hold, so
// one comparison serves numbers, switches and names. A type that fits several overloads equally
// well, such as size_t, does not compile, which is why the read_tag row casts the list's size to
// int.
std::string text(double v)
{
    // 64 bytes are ample, as %g with its default precision writes at most 13 characters for a
    // finite number, such as -1.23457e-308.
    char b[64];
    // %g keeps six significant digits and drops trailing zeros, so 1.0 gives "1" and 304.8 gives
    // "304.8". The rounding also hides the error of a value held in single precision: 0.1 stored
    // that way still prints as 0.1. The expected texts in the rows must be written in this form,
    // "0.5" and not "0.50".
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}
std::string text(int v)
{
    // Integers take the same %g path, so they too are limited to six digits: 231097 comes out
    // whole, but 1000000 would become "1e+06". Keep this in mind when adding a row with a larger
    // number.
    return text(static_cast<double>(v));
}
std::string text(bool v)
{
    // Gives the same "1" and "0" as an int switch, so a row reads alike whether its setting is a
    // bool or an int.
    return v ? "1" : "0";
}
// Serves the settings held as std::string; without it they would fit no overload, as a std::string
// converts neither to a number nor to a char pointer.
std::string text(const std::string& v)
{
    return v;
}
// This overload must stay even though a char pointer could also become a std::string. In overload
// resolution the built-in conversion from pointer to bool beats the one to std::string, so without
// it a name such as "WHEEL" would be printed as "1". Character arrays come here as well, since
// they decay to pointers.
std::string text(const char* v)
{
    // Building a std::string from a null pointer is undefined, so null is turned into an empty
    // text. A row that expects "" therefore accepts both an unset pointer and an empty name.
    return v != nullptr ? v : "";
}

using Read = std::string (*)();
// Wraps the expression in a lambda so that it is evaluated at each call, not when the table is
// built; the same row can then be read before and after the keywords are parsed. The lambda
// captures nothing, which is what lets it convert to the plain function pointer Read. Expressions
// may thus use just globals, such as the references above, and no local variables.
#define SETTING(expr) [] { return text(expr); }

// One row checks one setting, but its words may hold several keywords, parsed in order. The pairs
// show that a later keyword undoes an earlier one: "quiet" alone expects 1, and "quiet" with
// "verbose" expects 0. The pair alone would prove little, as 0 is also the default, so the row
// with the single keyword belongs beside it.
struct Row {
    // Holds the words as the command line would give them, values included, so entity_colour is
    // followed by three numbers. The first word also names the row in failure messages, so the
    // list must not be empty.
    std::vector<const char*> words; // the keyword first
    // Null means that the setting is the mask_name buffer of the test fixture, which the test then
    // reads itself. An expression may fold several settings into one text: the "summary" row reads
    // warnings_on * 10 + errors_on and expects 11 to become 1, which means warnings off and errors
    // still on. The heal_degen_surf row multiplies the tolerance by -1 while its switch is off, so
    // "-0.1" becoming "0.02" checks switch and tolerance together.
    Read read;
    // Null skips the check of the default, as the progress_file row does. An empty string is not
    // the same: it demands that the setting is empty.
    const char* initial; // without the keyword
    // Must not be null, as it is compared in every row. It is the stored result and need not equal
    // the word that was passed: "units" with "feet" stores 304.8, and "simplify_solids" with "0.5"
    // stores an edge tolerance of 0.05. A value that is not taken shows as the default, as for
    // "cont" with "nan", which stays at -1.
    const char* value;   // with it
};

// clang-format off
const Row rows[] = {
    // names and files
    {{"mask", "m.msk"}, nullptr, "", "m.msk"}, // the main routine's buffer, read below
    {{"-mF", "n.msk"}, nullptr, "", "n.msk"},
    {{"collapse_file", "c.txt"}, SETTING(o.collapse_file), "", "c.txt"},
    {{"progress_file", "p.log"}, SETTING(l.progress_path), nullptr, "p.log"},
    {{"append_progress_file", "p.log"}, SETTING(l.append_progress), "0", "1"},
    {{"env_file", "e.env"}, SETTING(o.env_file), "", "e.env"},
    {{"component", "WHEEL"}, SETTING(d.component_mode), "0", "1"},
    {{"components", "WHEEL"}, SETTING(d.component_name), "", "WHEEL"},
    {{"subassy", "WHEEL"}, SETTING(d.component_mode), "0", "3"},
    {{"entity_list", "ids.txt"}, SETTING(d.component_mode), "0", "4"},
    {{"search_path", "/parts"}, SETTING(search_path_option), "", "/parts"},
    {{"alt_messages_dir", "/msg"}, SETTING(o.alt_messages_dir), "", "/msg"},
    {{"map_font_stroked", "s.map"}, SETTING(o.map_font_stroked), "", "s.map"},
    {{"cops_data", "c.dat"}, SETTING(o.cops_data), "", "c.dat"},
    {{"as_command", "x"}, SETTING(o.as_strings[0]), "", "x"},
    {{"as_out_dir", "x"}, SETTING(o.as_strings[1]), "", "x"},
    {{"as_out_type", "x"}, SETTING(o.as_strings[2]), "", "x"},
    {{"as_leaf_node_args", "x"}, SETTING(o.as_strings[3]), "", "x"},
    {{"as_top_level_args", "x"}, SETTING(o.as_strings[4]), "", "x"},
    {{"as_update_file", "x"}, SETTING(o.as_strings[5]), "", "x"},
    {{"as_top_level_name", "x"}, SETTING(o.as_strings[6]), "", "x"},
    {{"assembly_info_file", "a.txt"}, SETTING(o.assembly_info_file), "", "a.txt"},
    {{"material_mapping_file", "m.txt"}, SETTING(o.material_mapping_file), "", "m.txt"},
    {{"attributes_file", "a.txt"}, SETTING(o.attributes_file), "", "a.txt"},
    {{"attr_file_include", "a.txt"}, SETTING(o.attr_file_include), "", "a.txt"},
    {{"design_attr_file", "a.txt"}, SETTING(o.design_attr_file), "", "a.txt"},
    {{"create_named_visibility_state_view", "Top"}, SETTING(capture_view_request.name), "", "Top"},
    // numbers
    {{"collapse_level", "3"}, SETTING(o.collapse_level), "-1", "3"},
    {{"from", "5"}, SETTING(o.from_id), "-1", "5"},
    {{"to", "9"}, SETTING(o.to_id), "-1", "9"},
    {{"units", "feet"}, SETTING(units_factor), "1", "304.8"},
    {{"unit", "2.5"}, SETTING(units_factor), "1", "2.5"},
    {{"scale", "10"}, SETTING(o.scale_factor), "1000", "10"},
    {{"confirm", "4"}, SETTING(confirm_number), "0", "4"},
    {{"max_nerr", "7"}, SETTING(o.max_nerr), "50", "7"},
    {{"analyse", "0.2"}, SETTING(o.analyse_tol), "-1", "0.2"},
    {{"mprops_tol", "0.3"}, SETTING(o.mprops_tol), "-1", "0.3"},
    {{"surf_check_tol", "0.01"}, SETTING(o.surf_check_tol), "0", "0.01"},
    {{"surf_chck_tol", "0.02"}, SETTING(o.surf_check_tol), "0", "0.02"},
    {{"base_layer", "12"}, SETTING(base_layer), "-1", "12"},
    {{"scale_datum_plane_face", "8", "0.5"}, SETTING(o.datum_min_edge), "-1", "0.5"},
    {{"check_tol", "0.4"}, SETTING(o.check_tol), "-1", "0.4"},
    {{"line_tol", "0.6"}, SETTING(o.line_tol), "-1", "0.6"},
    {{"strip_val", "2"}, SETTING(o.strip_val), "-1", "2"},
    {{"quads_feature_angle", "30"}, SETTING(o.quads_feature_angle), "0", "30"},
    {{"n_threads", "4"}, SETTING(o.n_threads), "1", "4"},
    {{"entity_colour", "1", "2", "3"}, SETTING(o.entity_colour[2]), "-1", "3"},
    {{"entity_color", "4", "5", "6"}, SETTING(o.entity_colour[0]), "-1", "4"},
    {{"simplify_solids", "0.5"}, SETTING(o.simplify_edge_tol), "-1", "0.05"},
    {{"simplify_faces"}, SETTING(o.simplify_faces), "0", "1"},
    {{"simplify_faces_cadds"}, SETTING(o.simplify_faces), "0", "2"},
    {{"simplify_faces_srev", "0.2"}, SETTING(o.simplify_face_tol), "-1", "0.2"},
    {{"simplify_edges", "0.3"}, SETTING(o.simplify_edge_tol), "-1", "0.3"},
    {{"simplify_diags"}, SETTING(o.simplify_diags), "0", "1"},
    // switches
    {{"write_stroked_pmi"}, SETTING(o.write_stroked_pmi), "0", "1"},
    {{"stroke_pmi", "write_non_stroked_pmi"}, SETTING(o.stroke_pmi), "0", "0"},
    {{"stroke_pmi"}, SETTING(o.stroke_pmi), "0", "1"},
    {{"stroke_all_pmi"}, SETTING(o.stroke_all_pmi), "0", "1"},
    {{"pp_pmi"}, SETTING(o.pp_pmi), "0", "1"},
    {{"stroke_debug"}, SETTING(o.stroke_debug), "0", "1"},
    {{"stroke_debug_on"}, SETTING(o.stroke_debug), "0", "1"},
    {{"no_stroke_debug"}, SETTING(o.stroke_debug), "0", "0"},
    {{"stroke_debug_off"}, SETTING(o.stroke_debug), "0", "0"},
    {{"pmi_attr"}, SETTING(o.pmi_attr), "0", "1"},
    {{"mprops"}, SETTING(s.mprops), "0", "1"},
    {{"mprops", "mprops_off"}, SETTING(s.mprops), "0", "0"},
    {{"smart"}, SETTING(d.smart), "0", "1"},
    {{"smart_sketch"}, SETTING(o.smart_sketch), "0", "1"},
    {{"assoc"}, SETTING(o.assoc), "25497", "0"},
    {{"assoc", "non_assoc"}, SETTING(o.assoc), "25497", "25497"},
    {{"pt_assoc"}, SETTING(f.pt_assoc), "0", "1"},
    {{"pt_assoc", "no_pt_assoc"}, SETTING(f.pt_assoc), "0", "0"},
    {{"quiet"}, SETTING(quiet_mode), "0", "1"},
    {{"quiet", "verbose"}, SETTING(quiet_mode), "0", "0"},
    {{"equip_id"}, SETTING(o.equip_id), "", "in.model"},
    {{"draft"}, SETTING(d.drafting_level), "-1", "2"},
    {{"struct_read"}, SETTING(d.struct_read), "0", "1"},
    {{"viewer"}, SETTING(viewer_mode), "0", "1"},
    {{"print_mask"}, SETTING(o.print_mask), "0", "1"},
    {{"print_mask_layer"}, SETTING(o.print_mask), "0", "2"},
    {{"concat_assy"}, SETTING(o.concat_assy), "0", "1"},
    {{"contained"}, SETTING(o.concat_assy), "0", "1"},
    {{"contained", "no_concat_assy"}, SETTING(o.concat_assy), "0", "0"},
    {{"contained", "uncontained"}, SETTING(o.concat_assy), "0", "0"},
    {{"delete_parts"}, SETTING(o.delete_parts), "0", "1"},
    {{"overwrite"}, SETTING(o.delete_parts), "0", "1"},
    {{"overwrite", "use_parts"}, SETTING(o.delete_parts), "0", "0"},
    {{"overwrite", "no_overwrite"}, SETTING(o.delete_parts), "0", "0"},
    {{"alt_messages_off"}, SETTING(o.alt_messages), "1", "0"},
    {{"no_level0_msg"}, SETTING(o.level0_messages), "1", "0"},
    {{"ent_messages"}, SETTING(l.read_ents_on), "1", "1"},
    {{"no_ent_messages"}, SETTING(l.write_ents_on), "1", "0"},
    {{"qex"}, SETTING(o.qex), "0", "1"},
    {{"mapfig_on"}, SETTING(o.map_fig), "0", "1"},
    {{"MAP_FONT"}, SETTING(o.map_font), "0", "1"},
    {{"order_domain"}, SETTING(o.order_domain), "0", "1"},
    {{"csg_brep"}, SETTING(d.csg_brep), "0", "1"},
    {{"merge_sewn_edges"}, SETTING(o.merge_sewn_edges), "1", "1"},
    {{"surf_check"}, SETTING(surf_check), "0", "1"},
    {{"surf_chck"}, SETTING(surf_check), "0", "1"},
    {{"surf_check_diags"}, SETTING(o.surf_check_diags), "0", "1"},
    {{"surf_chck_diags", "surf_check_diags"}, SETTING(o.surf_check_diags), "0", "2"},
    {{"surf_check_diags_all"}, SETTING(o.surf_check_diags), "0", "2"},
    {{"surf_chck_diags_all"}, SETTING(o.surf_check_diags), "0", "2"},
    {{"plot_surf_check_error_pts"}, SETTING(o.plot_surf_check_pts), "0", "1"},
    {{"plot_surf_chck_error_pts"}, SETTING(o.plot_surf_check_pts), "0", "1"},
    {{"face_feat_attr"}, SETTING(s.face_feat_attr), "0", "1"},
    {{"groups_on"}, SETTING(o.groups), "0", "1"},
    {{"groups_on", "groups_off"}, SETTING(o.groups), "0", "0"},
    {{"cycle_layer"}, SETTING(cycle_layer), "0", "1"},
    {{"density"}, SETTING(o.density), "0", "1"},
    {{"progress_bar"}, SETTING(l.monitor_marker), "0", "1"},
    {{"progress_bar_rd"}, SETTING(l.monitor_marker), "0", "11"},
    {{"progress_bar_wr"}, SETTING(l.monitor_marker), "0", "21"},
    {{"make_face_force"}, SETTING(make_face_force), "0", "1"},
    {{"validate"}, SETTING(f.validate), "0", "1"},
    {{"assy_script"}, SETTING(o.assy_script), "0", "1"},
    {{"tess_output"}, SETTING(o.tess_output), "0", "1"},
    {{"strip_voids"}, SETTING(o.strip_voids), "0", "1"},
    {{"mfclt_check"}, SETTING(mfclt_check), "0", "1"},
    {{"no_exploded_views"}, SETTING(o.exploded_views), "1", "0"},
    {{"keep_kw_attrs"}, SETTING(o.remove_kw_attrs), "1", "0"},
    {{"generate_bom_property"}, SETTING(o.bom_properties), "0", "1"},
    {{"remove_features_orig"}, SETTING(o.remove_features), "0", "1"},
    {{"remove_features"}, SETTING(o.remove_features), "0", "2"},
    {{"orient_open_solids"}, SETTING(o.orient_open_solids), "0", "1"},
    {{"create_quads"}, SETTING(o.create_quads), "0", "1"},
    {{"wod"}, SETTING(o.wod), "0", "1"},
    {{"aq", "beautiful_quads"}, SETTING(o.any_quads), "0", "0"},
    {{"aq", "bq"}, SETTING(o.beautiful_quads), "1", "1"},
    {{"any_quads"}, SETTING(o.beautiful_quads), "1", "0"},
    {{"aq"}, SETTING(o.any_quads), "0", "1"},
    {{"Dev_Debug"}, SETTING(o.print_routine), "0", "1"},
    {{"print_routine"}, SETTING(o.print_routine), "0", "1"},
    {{"direct_indexing"}, SETTING(o.reuse_vertices), "1", "0"},
    {{"polys_to_tris_off"}, SETTING(o.polys_to_tris), "1", "0"},
    {{"Off_Ditto"}, SETTING(o.remove_assembly), "0", "1"},
    {{"OffDitto"}, SETTING(o.remove_assembly), "0", "1"},
    {{"tag_holes"}, SETTING(o.hole_tagging), "0", "1"},
    {{"TAG_HOLES_XML"}, SETTING(o.hole_tagging), "0", "2"},
    {{"tag_all_holes"}, SETTING(o.remove_features), "0", "1"},
    {{"create_materials"}, SETTING(o.create_materials), "0", "1"},
    {{"create_materials", "create_materials_off"}, SETTING(o.create_materials), "0", "0"},
    {{"remove_groups_with_axis_systems"}, SETTING(o.remove_axis_groups), "0", "1"},
    {{"remove_groups_with_axis_systems", "remove_groups_with_axis_systems_off"}, SETTING(o.remove_axis_groups), "0", "0"},
    {{"create_default_visibility_state"}, SETTING(capture_view_request.on), "0", "1"},
    {{"use_iseg_n"}, SETTING(g_use_iseg_n), "0", "1"},
    {{"use_iseg_n", "use_iseg_n_off"}, SETTING(g_use_iseg_n), "0", "0"},
    // progress channels
    {{"noprogress"}, SETTING(l.screen_on + l.info_on + l.header_on), "3", "1"},
    {{"summary"}, SETTING(l.warnings_on * 10 + l.errors_on), "11", "1"},
    {{"noheader"}, SETTING(l.header_on), "1", "0"},
    {{"noheader", "header"}, SETTING(l.header_on), "1", "1"},
    {{"nofooter"}, SETTING(l.footer_on), "1", "0"},
    {{"nofooter", "footer"}, SETTING(l.footer_on), "1", "1"},
    {{"nolistents"}, SETTING(l.list_ents_on), "1", "0"},
    {{"nolistents", "listents"}, SETTING(l.list_ents_on), "1", "1"},
    {{"noreadents"}, SETTING(l.read_ents_on), "1", "0"},
    {{"noreadents", "readents"}, SETTING(l.read_ents_on), "1", "1"},
    {{"nowriteents"}, SETTING(l.write_ents_on), "1", "0"},
    {{"nowriteents", "writeents"}, SETTING(l.write_ents_on), "1", "1"},
    {{"noerrors"}, SETTING(l.errors_on), "1", "0"},
    {{"noerrors", "errors"}, SETTING(l.errors_on), "1", "1"},
    {{"nowarnings"}, SETTING(l.warnings_on), "1", "0"},
    {{"nowarnings", "warnings"}, SETTING(l.warnings_on), "1", "1"},
    {{"noinfo"}, SETTING(l.info_on), "1", "0"},
    {{"noinfo", "info"}, SETTING(l.info_on), "1", "1"},
    {{"debug"}, SETTING(l.debug_on), "0", "1"},
    {{"debug", "nodebug"}, SETTING(l.debug_on), "0", "0"},
    {{"classify"}, SETTING(l.classify_mode), "0", "1"},
    {{"classify", "noclassify"}, SETTING(l.classify_mode), "0", "0"},
    {{"noscreenprint"}, SETTING(l.screen_on), "1", "0"},
    {{"noscreenprint", "screenprint"}, SETTING(l.screen_on), "1", "1"},
    {{"nooptions"}, SETTING(l.options_on), "1", "0"},
    {{"nooptions", "options"}, SETTING(l.options_on), "1", "1"},
    {{"progress_xml"}, SETTING(l.xml_mode), "0", "1"},
    {{"progress_xml", "noprogress_xml"}, SETTING(l.xml_mode), "0", "0"},
    // reader keywords
    {{"model", "3"}, SETTING(catia_model_number), "1", "3"},
    {{"mvs"}, SETTING(mainframe_model), "0", "1"},
    {{"ppoint", "cnode"}, SETTING(d.node_mode), "51095", "51095"},
    {{"ppoint"}, SETTING(d.node_mode), "51095", "61095"},
    {{"read_attr"}, SETTING(d.read_attributes), "0", "1"},
    {{"props"}, SETTING(d.read_attributes), "0", "1"},
    {{"prop", "12"}, SETTING(o.property_code), "36902", "12"},
    {{"cont", "0.5"}, SETTING(d.cont_tolerance), "-1", "0.5"},
    {{"cont", "nan"}, SETTING(d.cont_tolerance), "-1", "-1"},
    {{"debug_level", "4"}, SETTING(debug_level), "0", "4"},
    {{"prim_surf"}, SETTING(d.prim_surf), "0", "1"},
    {{"PRIMSURF"}, SETTING(d.prim_surf), "0", "1"},
    {{"offditto"}, SETTING(d.ditto_structure), "1", "0"},
    {{"off_ditto"}, SETTING(d.ditto_structure), "1", "0"},
    {{"cvm", "view"}, SETTING(d.colour_mode), "0", "4"},
    {{"dim_draw_realm", "dim_view_realm"}, SETTING(f.dim_realm), "231097", "231097"},
    {{"dim_draw_realm"}, SETTING(f.dim_realm), "231097", "0"},
    {{"set_read"}, SETTING(d.set_read), "0", "1"},
    {{"keep_sets"}, SETTING(d.set_read), "0", "1"},
    {{"heal_degen_surf", "0.02"}, SETTING(s.heal_degen_tolerance * (s.heal_degen_surf ? 1 : -1)), "-0.1", "0.02"},
    {{"show_info"}, SETTING(o.show_info), "1", "1"},
    {{"read_set", "pipes"}, SETTING(set_mask_list.default_state), "1", "0"},
    {{"read_tag", "bolt"}, SETTING(static_cast<int>(ent_tag_mask_list.names.size())), "0", "1"},
    {{"merge_edges"}, SETTING(s.merge_edges), "0", "1"},
    {{"surf_check_file", "a.fcp"}, SETTING(d.surface_check_file), "", "a.fcp"},
    {{"catia_fonts", "f.txt"}, SETTING(d.font_file), "", "f.txt"},
    {{"only_use_search_path"}, SETTING(only_use_search_path), "0", "1"},
    {{"solid_colours", "face_colours"}, SETTING(s.face_colours), "1", "1"},
    {{"solid_colours", "face_colour"}, SETTING(s.face_colours), "1", "1"},
    {{"solid_colours"}, SETTING(s.face_colours), "1", "0"},
    {{"SOLID_COLOUR"}, SETTING(s.face_colours), "1", "0"},
    {{"keep_cntr_form", "convert_cntr_form"}, SETTING(d.keep_contour_form), "0", "0"},
    {{"keep_cntr_form"}, SETTING(d.keep_contour_form), "0", "1"},
    {{"csg_entity", "7"}, SETTING(csg_entity), "0", "7"},
    {{"fea_analysis"}, SETTING(o.fea_analysis), "0", "1"},
    {{"pdegen", "0.5"}, SETTING(d.pdegen_tolerance), "-1", "0.5"},
    {{"group_pipes"}, SETTING(d.pipe_grouping), "0", "2"},
    {{"group_pipelines"}, SETTING(d.pipe_grouping), "0", "1"},
    {{"group_pipes", "ungroup_pipelines"}, SETTING(d.pipe_grouping), "0", "0"},
    {{"use_axs_name", "use_axs_txt_name"}, SETTING(d.axis_text_names), "1", "1"},
    {{"use_axs_name"}, SETTING(d.axis_text_names), "1", "0"},
    {{"PIPELINE_LAYERS"}, SETTING(d.pipeline_layer), "0", "1"},
    {{"facet_colour"}, SETTING(facet_colour_option), "0", "1"},
    {{"facet_colour", "no_facet_colours"}, SETTING(facet_colour_option), "0", "0"},
    {{"read_pmi"}, SETTING(entity_mask[MASK_TEXT]), "1", "1"},
    {{"tmz"}, SETTING(o.model_prep_mode), "0", "1"},
    {{"tmz_dont_subtract"}, SETTING(o.tmz_subtract), "1", "0"},
    {{"tmz_absolute"}, SETTING(o.tmz_absolute), "0", "1"},
    {{"tmz_noshow"}, SETTING(o.tmz_noshow), "0", "1"},
    {{"tmz_repfile", "r.txt"}, SETTING(o.tmz_repfile), "", "r.txt"},
    {{"tmz_outfile", "o.model"}, SETTING(o.tmz_outfile), "", "o.model"},
    {{"noshow"}, SETTING(noshow_option), "0", "1"},
    {{"add_refassyname"}, SETTING(add_refassyname), "0", "1"},
    {{"ascii"}, SETTING(neutral_file_form), "0", "1"},
    {{"ascii", "binary"}, SETTING(neutral_file_form), "0", "0"},
    {{"zfa_prep"}, SETTING(facet_section_on), "0", "1"},
    {{"kvn_prep", "0.05"}, SETTING(surf_facet_tol), "-1", "0.05"},
    {{"KVN_prep"}, SETTING(facet_section_on), "0", "1"},
    {{"force_units_mm"}, SETTING(force_units_code), "0", "1"},
    {{"force_units_inch"}, SETTING(force_units_code), "0", "2"},
    {{"force_units_m"}, SETTING(force_units_code), "0", "3"},
    {{"noforce", "force"}, SETTING(force_continuity), "1", "1"},
    {{"noforce", "force_cont"}, SETTING(force_continuity), "1", "1"},
    {{"noforce"}, SETTING(force_continuity), "1", "0"},
    {{"soltol", "0.2"}, SETTING(facet_tol_option), "-1", "0.2"},
    {{"sol_tol", "0.3"}, SETTING(surf_facet_tol), "-1", "0.3"},
    {{"facet_tol", "0.4"}, SETTING(facet_tol_option), "-1", "0.4"},
    {{"edgetol", "0.1"}, SETTING(edge_facet_tol), "-1", "0.1"},
    {{"edge_tol", "0.2"}, SETTING(edge_facet_tol), "-1", "0.2"},
    {{"curve_tol", "0.3"}, SETTING(edge_facet_tol), "-1", "0.3"},
    {{"curvetol", "0.4"}, SETTING(edge_facet_tol), "-1", "0.4"},
    {{"soldiags"}, SETTING(solid_diags), "0", "1"},
    {{"soldiag"}, SETTING(solid_diags), "0", "1"},
};
// clang-format on

#undef SETTING

// Whether any row's words use the table row (by its keyword matching a word).
bool row_is_tested(const Keyword_Rule& rule)
{
    // All words of a row are tried, not just the first, because some keywords appear only as the
    // second of a pair, such as "no_pt_assoc" after "pt_assoc". The matching is left to the
    // parser's own keyword_rule_matches, so a table row counts as covered by the same rule under
    // which it would accept the word.
    for (const Row& r : rows)
        for (const char* w : r.words)
            if (keyword_rule_matches(rule, w)) return true;
    // Reached when no word of any row matches; the caller then reports the keyword as lacking a
    // row.
    return false;
}

} // namespace

// Walks the table in one test. A parse that fails ends the whole test at that row, while a setting
// with the wrong value is reported and the following rows still run.
TEST_F(ProgramTest, EveryKeywordSetsTheSettingItsReaderReads)
{
    for (const Row& r : rows) {
        // Adds the row's first word to each failure message, as the compared texts alone, often
        // just 0 and 1, would not tell which row failed. Rows that share a first word are told
        // apart by the expected text.
        SCOPED_TRACE(r.words[0]);
        // The rows hold char pointers, and parse is given a vector of strings, so the words are
        // copied for each row.
        std::vector<std::string> words(r.words.begin(), r.words.end());
        // Keeps what the two parses print out of the test output. googletest allows one stdout
        // capture at a time, so each pass of the loop has to end its own before the next begins.
        testing::internal::CaptureStdout();
        // Parsing with no words puts the settings back to their defaults, which the rows rely on:
        // the "quiet" row leaves quiet_mode at 1, and the row after it expects to start from 0.
        // Without this call the outcome of a row would depend on the rows before it.
        ASSERT_EQ(parse({}), 0);
        // Copied into a string at once, because the second parse stores its result in the same
        // place. Rows with a null read take the mask name from the fixture's buffer.
        const std::string initial = r.read ? r.read() : std::string(mask_name);
        ASSERT_EQ(parse(words), 0);
        // Read in the same way as the initial value, so the two texts differ only through the
        // words of the row.
        const std::string value = r.read ? r.read() : std::string(mask_name);
        // The captured text is dropped; the call is needed to give stdout back before the
        // comparisons report anything and before the next row starts a new capture.
        testing::internal::GetCapturedStdout();
        // The default is checked as well as the result, so a keyword that seems to work only
        // because its setting already had that value shows up in the row's two texts.
        if (r.initial != nullptr) {
            EXPECT_EQ(initial, r.initial);
        }
        // Compares as strings, so the text must match to the character: a setting of 0.05 meets
        // "0.05" but not "0.050".
        EXPECT_EQ(value, r.value);
    }
}

// Guards the table against falling behind the parser: a keyword added to either of its tables
// without a row above fails here. It does not look at the settings themselves, so it says that a
// keyword is mentioned and leaves its effect to the test before.
TEST_F(ProgramTest, TheSettingRowsCoverEveryKeywordRowOfTheProgram)
{
    // The parser works in two stages with a table function for each. Both functions have the same
    // signature, which lets them stand in one list and be called through the same variable.
    for (auto table : {stage_one_keyword_table, stage_two_keyword_table}) {
        // Each function hands out numbered tables, and a view with a null title marks the end, so
        // the count of tables is not repeated here and a new one is picked up without a change.
        for (int n = 0; table(n).title != nullptr; ++n) {
            const Keyword_Table_View view = table(n);
            // The end of the rows comes from view.count, unlike the end of the tables. A failed
            // check goes on to the next keyword, so one run names all the keywords that lack a
            // row.
            for (size_t k = 0; k < view.count; ++k)
                EXPECT_TRUE(row_is_tested(view.rows[k])) << view.title << ": " << view.rows[k].text;
        }
    }
}
