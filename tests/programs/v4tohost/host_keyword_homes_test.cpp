// v4tohost's keywords beyond the ones the value rules are shown with: every spelling reaching
// the setting its reader or writer reads, numbers and names in their homes.
#include <functional>

#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/attributes/transform_settings.h"
#include "gco/drafting/capture_view.h"
#include "gco/store/settings/store_settings.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/edge_curves/surface_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "store_ops/reports/entity_colour.h"
#include "tests/programs/v4tohost/host_test_support.h"

namespace {

// A reference, not a copy: the table lambdas read through it after a parse has written the
// settings. A copy would keep the values from program start and fail the rows that expect a
// change. Its place at namespace scope also lets a lambda with an empty capture list use it.
const Nx_Write_Settings& w = nx_write_settings;
// Bound to the live object for the same reason. The writer and CSG tables read it as well as the
// reader's, because keywords such as smart set a field here.
const Catia4_Driver_Settings& d = catia4_driver_settings;
// Holds mixed kinds of field: flags, counts, tolerances, colour components and text. The number
// rows cast what they read to double and the name rows turn it into a std::string, so one struct
// serves both tables.
const Host_Options& o = host_options;

// One command line and the number it must leave in a setting. A row may pack several settings into
// that number to check them together: analyse 0.5 is read as analyse * 10 + analyse_tol, so a flag
// of 1 and a tolerance of 0.5 give 10.5. The row with x in place of the number expects 9, which
// fits a flag of 1 and a tolerance of -1.
struct Number_Case {
    // Keywords and their arguments in command line order, handed to a single parse. Order matters
    // where two words set the same field: keep_cntr_form followed by convert_cntr_form must end at
    // 0, so the later word wins.
    std::vector<std::string> words;
    // A function rather than a value, because the tables are built before the tests run. A stored
    // value would be the one from before the parse; calling this afterwards reads what the parse
    // left.
    std::function<double()> setting;
    // A double, so that flags, mode constants, counts and tolerances fit one table. Packed values
    // need weights wide enough to keep their parts apart: colour 10, 20, 30 becomes 10 * 1000000 +
    // 20 * 1000 + 30 = 10020030, which works while the lower two parts stay under 1000.
    double expected;
};

// The counterpart of Number_Case for text. The setting is copied into a std::string when it is
// called, so the comparison is by characters, exact and case sensitive, whatever kind of string
// the setting is stored as.
struct Name_Case {
    std::vector<std::string> words;
    std::function<std::string()> setting;
    std::string expected;
};

// Wraps an expression in a lambda that evaluates it at call time. Nothing is captured, so the
// expression may name only things such as globals, the three references above and constants. The
// cast surrounds the whole expression, so a sum is first worked out in its operands' own type and
// then converted; the largest, 10020030, fits a 32-bit int.
#define AT(expr)   [] { return static_cast<double>(expr); }
// Same delay for text. std::string must not be built from a null pointer, so a setting that can be
// null needs a substitute inside the expression, as the cops_data row does. Both macros are
// undefined after the last table, which keeps such short names out of the test bodies.
#define NAME(expr) [] { return std::string(expr); }

// Input, structure, files and run control.
const Number_Case run_cases[] = {
    {{"collapse_level", "3"}, AT(o.collapse_level), 3},
    {{"append_progress_file", "p.log"}, AT(progress_log.append_progress), 1},
    {{"UNIT", "feet"}, AT(units_factor), 304.8},
    {{"units", "YARDS"}, AT(units_factor), 914.4},
    {{"units", "metre"}, AT(units_factor), 1000},
    {{"confirm", "0"}, AT(confirm_number), 1},
    {{"confirm"}, AT(confirm_number), 1},
    {{"component", "A"}, AT(d.component_mode), COMPONENT_ONLY},
    {{"COMPONENTS", "A"}, AT(d.component_mode), COMPONENT_EXPLODED},
    {{"entity_list", "ents.txt"}, AT(d.component_mode), COMPONENT_LIST},
    {{"component"}, AT(d.component_mode), COMPONENT_NONE},
    {{"componentx", "A"}, AT(d.component_mode), COMPONENT_NONE}, // a family word not listed
    {{"VIEWER"}, AT(viewer_mode), 1},
    {{"print_mask"}, AT(o.print_mask), PRINT_MASK_TABLE},
    {{"PRINT_MASK_LAYER"}, AT(o.print_mask), PRINT_MASK_LAYERS},
    {{"contained", "uncontained"}, AT(w.concat_assy), 0},
    {{"CONCAT_ASSY"}, AT(w.concat_assy), 1},
    {{"concat_assy", "NO_CONCAT_ASSY"}, AT(w.concat_assy), 0},
    {{"overwrite", "use_parts"}, AT(w.delete_parts), 0},
    {{"only_use_search_path"}, AT(only_use_search_path), 1},
    {{"alt_messages_off"}, AT(o.alt_messages), 0},
    {{"ALT_MESSAGES_OFF"}, AT(o.alt_messages), 0},
    {{"no_level0_msg"}, AT(o.level0_messages), 0},
    {{"no_ent_messages", "ENT_MESSAGES"}, AT(d.entity_messages + progress_log.write_ents_on), 2},
    {{"quiet", "verbose"}, AT(quiet_mode), 0},
    {{"PROGRESS_BAR"}, AT(progress_log.monitor_marker), 1},
    {{"progress_bar_wr"}, AT(progress_log.monitor_marker), 21},
    {{"Dev_Debug"}, AT(o.print_routine), 1},
    {{"print_routine"}, AT(o.print_routine), 1},
    {{"ADD_REFASSYNAME"}, AT(add_refassyname), 1},
    {{"OFFDITTO"}, AT(d.ditto_structure), 0},
    {{"offditto"}, AT(o.remove_assembly), 1},
    {{"no_exploded_views"}, AT(o.exploded_views), 0},
    {{"keep_kw_attrs"}, AT(o.remove_kw_attrs), 0},
    {{"generate_bom_property"}, AT(o.bom_properties), 1},
    {{"create_default_visibility_state_view"}, AT(capture_view_request.on), 1},
    {{"CREATE_NAMED_VISIBILITY_STATE_VIEW", "V1"}, AT(o.visibility_view), 1},
    {{"analyse", "0.5"}, AT(o.analyse * 10 + o.analyse_tol), 10.5},
    {{"ANALYSE", "x"}, AT(o.analyse * 10 + o.analyse_tol), 9},
    {{"assy_script"}, AT(o.assy_script), 1},
    {{"ENTITY_COLOR", "10", "20", "30"},
     AT(o.entity_colour[0] * 1000000 + o.entity_colour[1] * 1000 + o.entity_colour[2]),
     10020030},
    {{"draft", "read_pmi"}, AT(d.drafting_level), DRAFTING_ALL},
};

// Reading CATIA V4 models.
const Number_Case reader_cases[] = {
    {{"MVS"}, AT(mainframe_model), 1},
    {{"ppoint", "cnode"}, AT(d.node_mode), NODE_MODE_CNODE},
    {{"PPOINTS"}, AT(d.node_mode), NODE_MODE_PPOINT},
    {{"read_attr", "missing.txt", "qex"}, AT(d.read_attributes + w.qex), 2},
    {{"prop", "5"}, AT(o.property_code), 5},
    {{"property", "0"}, AT(o.property_code), 0},
    {{"cont", "0.2"}, AT(d.cont + d.cont_tolerance), 1.2},
    {{"CONT", "x"}, AT(d.cont + d.cont_tolerance), 0},
    {{"primsurf"}, AT(d.prim_surf), 1},
    {{"dim_draw_realm", "DIM_VIEW_REALM"}, AT(catia4_drafting_settings.dim_realm), DIM_VIEW_REALM},
    {{"keep_sets"}, AT(d.set_read), 1},
    {{"SET_READ"}, AT(d.set_read), 1},
    {{"show_info"}, AT(o.show_info), 1},
    {{"MERGE_EDGES"}, AT(catia4_solid_settings.merge_edges), 1},
    {{"solid_colour", "face_colour"}, AT(catia4_solid_settings.face_colours), 1},
    {{"SOLID_COLOURS", "FACE_COLOURS"}, AT(catia4_solid_settings.face_colours), 1},
    {{"keep_cntr_form"}, AT(d.keep_contour_form), 1},
    {{"keep_cntr_form", "convert_cntr_form"}, AT(d.keep_contour_form), 0},
    {{"csg_entity", "5"}, AT(csg_entity), 5},
    {{"fea_analysis"}, AT(o.fea_analysis), 1},
    {{"group_pipes"}, AT(d.pipe_grouping), PIPES_GROUPED},
    {{"GROUP_PIPELINES"}, AT(d.pipe_grouping), PIPELINES_GROUPED},
    {{"group_pipes", "ungroup_pipelines"}, AT(d.pipe_grouping), PIPES_UNGROUPED},
    {{"use_axs_name"}, AT(d.axis_text_names), 0},
    {{"use_axs_name", "use_axs_txt_name"}, AT(d.axis_text_names), 1},
    {{"pipeline_layers"}, AT(d.pipeline_layer), 1},
    {{"facet_colour"}, AT(facet_colour_option), 1},
    {{"facet_colour", "NO_FACET_COLOUR"}, AT(facet_colour_option), 0},
    {{"gvp"}, AT(o.gvp), 1},
    {{"gvp_dont_subtract"}, AT(o.gvp * 10 + o.gvp_subtract), 10},
    {{"GVP_ABSOLUTE"}, AT(o.gvp + o.gvp_absolute), 2},
    {{"gvp_noshow"}, AT(o.gvp + o.gvp_noshow), 2},
    {{"face_feat_attr"}, AT(catia4_solid_settings.face_feat_attr), 1},
    {{"csg_brep"}, AT(d.csg_brep), 1},
    {{"mapfig"}, AT(o.map_fig), 1},
    {{"map_fig"}, AT(o.map_fig), 1},
    {{"mapfont"}, AT(o.map_font), 1},
    {{"map_fonts"}, AT(o.map_font), 1}, // a word beginning with the prefix
    {{"MAP_FONT"}, AT(o.map_font), 1},
    {{"orderdomain"}, AT(o.order_domain), 1},
    {{"ORDER_DOMAIN"}, AT(o.order_domain), 1},
    // The read leg's own homes of the switches the writer also reads.
    {{"mprops"}, AT(catia4_solid_settings.mprops * 100000 + mprops), 100000 + MPROPS_ON},
    {{"mprops", "MPROPS_OFF"}, AT(catia4_solid_settings.mprops + mprops), 0},
    {{"pt_assoc"}, AT(catia4_drafting_settings.pt_assoc + w.pt_assoc), 2},
    {{"pt_assoc", "no_pt_assoc"}, AT(catia4_drafting_settings.pt_assoc + w.pt_assoc), 0},
    {{"VALIDATE"}, AT(catia4_drafting_settings.validate), 1},
};

// Solids, faces, the kernel and the faceting.
const Number_Case solid_cases[] = {
    {{"surf_chck"}, AT(surf_check), 1},
    {{"SURF_CHCK_DIAGS"}, AT(o.surf_check_diags), 1},
    {{"surf_chck_diags_all"}, AT(o.surf_check_diags), 2},
    {{"surf_check_diags", "SURF_CHECK_DIAGS_ALL"}, AT(o.surf_check_diags), 3}, // counts up
    {{"plot_surf_check_error_pts"}, AT(o.plot_surf_check_pts), 1},
    {{"surf_chck_tol", "0.5"}, AT(o.surf_check_tol), 0.5},
    {{"plot_surf_chck_error_pts"}, AT(o.plot_surf_check_pts), 1},
    {{"make_face_force"}, AT(make_face_force), 1},
    {{"simplify_faces_cadds", "0.4"}, AT(o.simplify_faces + o.simplify_face_tol), 2.4},
    {{"SIMPLIFY_FACES_SREV"}, AT(o.simplify_faces), SIMPLIFY_SREV},
    {{"simplify_edges", "0.3"}, AT(o.simplify_edges + o.simplify_edge_tol), 1.3},
    {{"simplify_diags"}, AT(o.simplify_diags), 1},
    {{"check_tol", "0.01"}, AT(o.check_tol), 0.01},
    {{"line_tol", "12"}, AT(o.line_tol), -1},
    {{"strip_val", "3"}, AT(o.strip_val), 3},
    {{"STRIP_VOIDS"}, AT(o.strip_voids), 1},
    {{"mfclt_check"}, AT(mfclt_check), 1},
    {{"orient_open_solids"}, AT(o.orient_open_solids), 1},
    {{"create_quads", "quads_feature_angle", "30"}, AT(o.create_quads + o.quads_feature_angle), 31},
    {{"n_threads", "4"}, AT(o.n_threads), 4},
    {{"wod"}, AT(o.wod), 1},
    {{"aq"}, AT(o.any_quads * 10 + o.beautiful_quads), 10},
    {{"aq", "bq"}, AT(o.any_quads * 10 + o.beautiful_quads), 1},
    {{"any_quads"}, AT(o.any_quads * 10 + o.beautiful_quads), 10},
    {{"any_quads", "beautiful_quads"}, AT(o.any_quads * 10 + o.beautiful_quads), 1},
    {{"direct_indexing"}, AT(o.reuse_vertices), 0},
    {{"polys_to_tris_off"}, AT(o.polys_to_tris), 0},
    {{"remove_features_orig"}, AT(o.remove_features), REMOVE_FEATURES_ORIG},
    {{"remove_features"}, AT(o.remove_features), REMOVE_FEATURES_ALL},
    {{"tag_all_holes"}, AT(o.hole_tagging * 10 + o.remove_features), 31},
    {{"TAG_HOLES_XML"}, AT(o.hole_tagging), HOLE_TAGS_XML},
    {{"create_materials"}, AT(o.create_materials), 1},
    {{"create_materials", "CREATE_MATERIALS_OFF"}, AT(o.create_materials), 0},
    {{"remove_groups_with_axis_systems"}, AT(o.remove_axis_groups), 1},
    {{"remove_groups_with_axis_systems", "REMOVE_GROUPS_WITH_AXIS_SYSTEMS_OFF"},
     AT(o.remove_axis_groups),
     0},
    {{"use_iseg_n"}, AT(g_use_iseg_n), 1},
    {{"use_iseg_n", "USE_ISEG_N_OFF"}, AT(g_use_iseg_n), 0},
    {{"no_match"}, AT(no_match), 1},
    {{"check"}, AT(nocheck), 0},
    {{"check", "NOCHECK"}, AT(nocheck), 1},
    {{"filefail"}, AT(w.filefail), 1},
    {{"create_osol_topol"}, AT(create_osol_topol), 1},
    {{"sew_increm", "5", "no_sew_increm"}, AT(sew_increm), 0},
    {{"csg_shift", "2"}, AT(w.csg_shift_distance), 2},
    {{"CSGSHIFT", "0"}, AT(w.csg_shift_distance), -1},
    {{"simplify"}, AT(w.simplify * 10 + w.simplify_tolerance), 9},
    {{"tolm_diags"}, AT(tolm_diags), 1},
    {{"split_brep"}, AT(split_brep), 1},
    {{"no_brep_prep"}, AT(brep_prep), PS_BREP_PREP_OFF},
    {{"no_brep_prep", "brep_prep"}, AT(brep_prep), PS_BREP_PREP_ON},
    {{"csgfix"}, AT(csgfix), PS_CSGFIX_ON},
    {{"create_assembly"}, AT(w.ps_assy), NX_PS_ASSY_ON},
    {{"ASSEMBLY"}, AT(w.ps_assy), NX_PS_ASSY_ON},
    {{"psversion", "0"}, AT(w.ps_version), 0},
    {{"pssew"}, AT(pssew * 10 + pssew_tolerance), PS_PSSEW_ON * 10 - 1},
    {{"pssimp"}, AT(pssimp), PS_PSSIMP_ON},
    {{"pstrim"}, AT(pstrim), 1},
    {{"nomergen", "mergen"}, AT(mergen), 1},
    {{"vertex_check"}, AT(vertex_check), 1},
    {{"ps_use2d"}, AT(ps_use2d), 1},
    {{"no_fsol_fix", "fsol_fix"}, AT(w.fsol_fix), 1},
    {{"ps_fix_small"}, AT(ps_fix_small), 1},
    {{"ps_fix_small", "no_ps_fix_small"}, AT(ps_fix_small), 0},
    {{"ps_fix_osol"}, AT(ps_fix_osol), 1},
    {{"ps_fix_osol", "NO_PS_FIX_OSOL"}, AT(ps_fix_osol), 0},
    {{"no_ps_fixup", "ps_fixup"}, AT(w.ps_fixup), 1},
    {{"no_fix_degen"}, AT(fix_degen), 0},
    {{"no_fix_degen", "fix_degen"}, AT(fix_degen), 1},
    {{"no_face_edge_tol"}, AT(face_edge_tol), PS_FACE_EDGE_TOL_OFF},
    {{"fix_pdegen"}, AT(fix_pdegen), 1},
    {{"fix_pdegen", "no_fix_pdegen"}, AT(fix_pdegen), 0},
    {{"validate_solid"}, AT(validate_solid), 1},
    {{"validate_solid", "no_validate_solid"}, AT(validate_solid), 0},
    {{"keep_bodies"}, AT(keep_bodies), 1},
    {{"keep_bodies", "NO_KEEP_BODIES"}, AT(keep_bodies), 0},
    {{"no_repair_bodies"}, AT(repair_bodies), 0},
    {{"no_repair_bodies", "repair_bodies"}, AT(repair_bodies), 1},
    {{"face_monikers"}, AT(surface_monikers), 0},
    {{"face_monikers", "SURFACE_MONIKERS"}, AT(surface_monikers), 1},
    {{"report_issues", "report_issues_off"}, AT(report_issues + tolm_diags), 0},
    {{"gco_tag_map"}, AT(gco_tag_map), 1},
    {{"pstolmin", "0.00001"}, AT(pstolmin), 1e-5},
    {{"noforce", "FORCE"}, AT(force_continuity), 1},
    {{"noforce", "force_cont"}, AT(force_continuity), 1},
    {{"FACET_TOL", "0.2"}, AT(surf_facet_tol), 0.2},
    {{"sol_tol", "0.2"}, AT(readback_facet_tol), 0.2},
    {{"curve_tol", "0.3"}, AT(edge_facet_tol), 0.3},
    {{"CURVETOL", "0.3"}, AT(edge_facet_tol), 0.3},
    {{"EDGETOL", "0.3"}, AT(edge_facet_tol), 0.3},
    {{"SOLDIAGS"}, AT(solid_diags), 1},
    {{"Soltol", "0.3"}, AT(surf_facet_tol), -1}, // the faceting tests compare exactly
};

// The NX writer and PMI.
const Number_Case writer_cases[] = {
    {{"no_poly_sol", "POLY_SOL"}, AT(w.poly_sol), NX_POLY_SOL_ON},
    {{"poly_sol_off", "poly_sol_on"}, AT(w.poly_sol), NX_POLY_SOL_ON},
    {{"No_Poly_Sol"}, AT(w.poly_sol), 0},
    {{"poly_diags"}, AT(w.poly_diags), NX_POLY_DIAGS_ON},
    {{"POLY_DIAGS_ON"}, AT(w.poly_diags), NX_POLY_DIAGS_ON},
    {{"dim_diags_on"}, AT(w.dim_diags), NX_DIM_DIAGS_ON},
    {{"all_views"}, AT(w.skip_empty_views), 0},
    {{"ALL_VIEWS_ON"}, AT(w.skip_empty_views), 0},
    {{"leaf_geom_on"}, AT(w.leaf_geom), 1},
    {{"assy_close"}, AT(w.assy_close), 1},
    {{"assy_close_on", "no_assy_close"}, AT(w.assy_close), 0},
    {{"assy_close", "assy_close_off"}, AT(w.assy_close), 0},
    {{"write_attrs_off"}, AT(w.write_attrs), NX_WRITE_ATTRS_NONE},
    {{"no_write_attrs", "write_attrs_on"}, AT(w.write_attrs), NX_WRITE_ATTRS_ON},
    {{"write_attrs_all_on"}, AT(w.write_attrs), NX_WRITE_ATTRS_ALL},
    {{"no_write_attrs", "write_attrs"}, AT(w.write_attrs), NX_WRITE_ATTRS_ON},
    {{"ug_plane_create", "0.01"}, AT(w.plane_create + w.plane_create_tolerance), 1.01},
    {{"NX_PLANE_CREATE_ON"}, AT(w.plane_create), 1},
    {{"plane_create_on"}, AT(w.plane_create), 1},
    {{"nx_plane_create"}, AT(w.plane_create), 1},
    {{"ug_plane_create_on"}, AT(w.plane_create), 1},
    {{"plane_create_off"}, AT(w.plane_create), 0},
    {{"no_ug_plane_create"}, AT(w.plane_create), 0},
    {{"ug_plane_create_off"}, AT(w.plane_create), 0},
    {{"no_nx_plane_create"}, AT(w.plane_create), 0},
    {{"nx_plane_create_off"}, AT(w.plane_create), 0},
    {{"feat_diags_on"}, AT(w.feat_diags), 1},
    {{"feat_diags"}, AT(w.feat_diags), 1},
    {{"no_convert_untils"}, AT(w.convert_untils), 0},
    {{"convert_untils_off"}, AT(w.convert_untils), 0},
    {{"cmm_port_id"}, AT(w.cmm_port_id + run_status.read_status), 1},
    {{"heal_ug", "0.03"}, AT(w.heal_nx + w.heal_nx_tolerance), 1.03},
    {{"HEAL_UG_ON"}, AT(w.heal_nx + w.heal_nx_tolerance), 1.0095},
    {{"heal_nx_on", "-1"}, AT(w.heal_nx_tolerance), NX_HEAL_TOLERANCE},
    {{"no_heal_nx"}, AT(w.heal_nx), 0},
    {{"heal_nx_off"}, AT(w.heal_nx), 0},
    {{"no_heal_ug"}, AT(w.heal_nx), 0},
    {{"heal_ug_off"}, AT(w.heal_nx), 0},
    {{"keep_all_bodies_on"}, AT(w.keep_all_bodies), 1},
    {{"keep_all_bodies", "no_keep_all_bodies"}, AT(w.keep_all_bodies), 0},
    {{"keep_all_bodies", "keep_all_bodies_off"}, AT(w.keep_all_bodies), 0},
    {{"set_instance_colours_off"}, AT(w.set_instance_colours), 0},
    {{"no_set_instance_colours", "set_instance_colours"}, AT(w.set_instance_colours), 1},
    {{"no_set_instance_colours", "set_instance_colours_on"}, AT(w.set_instance_colours), 1},
    {{"write_pmi"}, AT(w.write_pmi), 1},
    {{"write_pmi_on", "no_write_pmi"}, AT(w.write_pmi), 0},
    {{"write_pmi", "write_pmi_off"}, AT(w.write_pmi), 0},
    {{"Write_Names"}, AT(w.write_names), 1},
    {{"write_names_on", "no_write_names"}, AT(w.write_names), 0},
    {{"write_names", "write_names_off"}, AT(w.write_names), 0},
    {{"keep_detail_name"}, AT(w.keep_detail_name), 1},
    {{"keep_detail_name_on", "no_keep_detail_name"}, AT(w.keep_detail_name), 0},
    {{"keep_detail_name", "keep_detail_name_off"}, AT(w.keep_detail_name), 0},
    {{"create_empty_part"}, AT(w.create_empty_part), 1},
    {{"no_append_scale"}, AT(w.no_append_scale), 1},
    {{"NO_APPEND_UNIT"}, AT(w.no_append_scale), 1},
    {{"nx_extra_save"}, AT(w.nx_extra_save), 1},
    {{"print_solid_summary_off"}, AT(w.print_solid_summary), 0},
    {{"print_solid_summary_off", "print_solid_summary"}, AT(w.print_solid_summary), 1},
    {{"NON_ASSOC"}, AT(w.non_assoc), NX_NON_ASSOC},
    {{"ASSOC"}, AT(w.non_assoc), NX_ASSOC},
    {{"associative"}, AT(w.non_assoc), NX_NON_ASSOC},
    {{"cycle_layer"}, AT(cycle_layer), 1},
    {{"BASE_LAYER", "3"}, AT(base_layer), 3},
    {{"groups_on"}, AT(w.groups), 1},
    {{"GROUPS_ON", "groups_off"}, AT(w.groups), 0},
    {{"SMART"}, AT(d.smart), 1},
    {{"write_stroked_pmi"}, AT(o.write_stroked_pmi + o.pp_pmi + o.stroke_pmi), 3},
    {{"write_stroked_pmi", "WRITE_NON_STROKED_PMI"},
     AT(o.write_stroked_pmi + o.pp_pmi + o.stroke_pmi),
     0},
    {{"stroke_pmi"}, AT(o.stroke_pmi * 10 + o.stroke_all_pmi), 10},
    {{"STROKE_ALL_PMI"}, AT(o.stroke_pmi * 10 + o.stroke_all_pmi), 11},
    {{"pp_pmi"}, AT(o.pp_pmi), 1},
    {{"stroke_debug"}, AT(o.stroke_debug), 1},
    {{"STROKE_DEBUG_ON"}, AT(o.stroke_debug), 1},
    {{"stroke_debug", "no_stroke_debug"}, AT(o.stroke_debug), 0},
    {{"stroke_debug", "STROKE_DEBUG_OFF"}, AT(o.stroke_debug), 0},
    {{"PMI_ATTR"}, AT(w.pmi_attr), 1},
};

// What the CSG solid writer reads: every spelling of its options.
const Number_Case csg_feature_cases[] = {
    {{"smart"}, AT(d.smart * 10 + w.smart_sketch), 10},
    {{"SMART"}, AT(d.smart * 10 + w.smart_sketch), 10},
    {{"smart_sketch"}, AT(d.smart * 10 + w.smart_sketch), 11},
    {{"SMART_SKETCH"}, AT(d.smart * 10 + w.smart_sketch), 11},
    {{"feat_diags"}, AT(w.feat_diags), 1},
    {{"feat_diags_on"}, AT(w.feat_diags), 1},
    {{"csgfix"}, AT(csgfix), PS_CSGFIX_ON},
    {{"CSGFIX"}, AT(csgfix), PS_CSGFIX_ON},
    {{"filefail"}, AT(w.filefail), 1},
    {{"FILEFAIL"}, AT(w.filefail), 1},
    {{"csg_prep", "0.25"}, AT(w.csg_prep * 10 + w.csg_prep_tolerance), 10.25},
    {{"CSG_PREP", "0.25"}, AT(w.csg_prep * 10 + w.csg_prep_tolerance), 10.25},
    {{"CSG_PREP"}, AT(w.csg_prep * 10 + w.csg_prep_tolerance), 9},
    {{"mprops"}, AT(mprops), MPROPS_ON},
    {{"MPROPS"}, AT(mprops), MPROPS_ON},
    {{"mprops", "mprops_off"}, AT(mprops), 0},
    {{"MPROPS", "MPROPS_OFF"}, AT(mprops), 0},
    {{"units", "inches"}, AT(units_factor), 25.4},
};

// Several rows check the second half of a keyword whose mode or flag is checked in run_cases:
// component A sets a mode there and the name here. entity_list stores its file in the same
// component_name, so the mode is what tells a component from a list. The as_ words share one
// array, and their slots don't follow the row order: as_command is 0, as_out_dir 1, as_out_type 2,
// up to AS_TOP_LEVEL_NAME at 6. A new row must take its index from the setting, not from its place
// in the table.
const Name_Case name_cases[] = {
    {{"collapse_file", "c.txt"}, NAME(o.collapse_file), "c.txt"},
    {{"append_progress_file", "p.log"}, NAME(progress_log.progress_path), "p.log"},
    {{"ENV_FILE", "e.env"}, NAME(o.env_file), "e.env"},
    {{"component", "A"}, NAME(d.component_name), "A"},
    {{"entity_list", "ents.txt"}, NAME(d.component_name), "ents.txt"},
    {{"alt_messages_dir", "msgs"}, NAME(o.alt_messages_dir), "msgs"},
    {{"cops_data", "cops.dat"}, NAME(o.cops_data ? o.cops_data : ""), "cops.dat"},
    {{"assembly_info_file", "a.inf"}, NAME(o.assembly_info_file), "a.inf"},
    {{"material_mapping_file", "m.map"}, NAME(o.material_mapping_file), "m.map"},
    {{"ATTRIBUTES_FILE", "at.txt"}, NAME(o.attributes_file), "at.txt"},
    {{"attr_file_include", "inc.txt"}, NAME(o.attr_file_include), "inc.txt"},
    {{"design_attr_file", "des.txt"}, NAME(o.design_attr_file), "des.txt"},
    {{"create_named_visibility_state_view", "V1"}, NAME(capture_view_request.name), "V1"},
    {{"as_out_dir", "out"}, NAME(o.as_strings[1]), "out"},
    {{"as_command", "cmd"}, NAME(o.as_strings[0]), "cmd"},
    {{"as_out_type", "prt"}, NAME(o.as_strings[2]), "prt"},
    {{"AS_LEAF_NODE_ARGS", "-l"}, NAME(o.as_strings[3]), "-l"},
    {{"as_top_level_args", "-t"}, NAME(o.as_strings[4]), "-t"},
    {{"as_update_file", "u.txt"}, NAME(o.as_strings[5]), "u.txt"},
    {{"as_commandx", "x"}, NAME(o.as_strings[0]), ""}, // a family word not listed
    {{"AS_TOP_LEVEL_NAME", "top"}, NAME(o.as_strings[6]), "top"},
    {{"catia_fonts", "f.fnt"}, NAME(d.font_file), "f.fnt"},
    {{"read_attr", "missing.txt"}, NAME(d.attribute_file), ""},
    {{"gvp_repfile", "r.txt"}, NAME(o.gvp_report_file), "r.txt"},
    {{"surf_check_file", "s.chk"}, NAME(d.surface_check_file), "s.chk"},
    {{"MAP_FONT_STROKED", "st.map"}, NAME(o.map_font_stroked), "st.map"},
    {{"seed_part", "s.prt"}, NAME(w.seed_part), "s.prt"},
    {{"seed_on", "s.prt"}, NAME(w.seed_part), "s.prt"},
    {{"seed_part_on", "s.prt"}, NAME(w.seed_part), "s.prt"},
    {{"SEED_ASSY_ON", "a.prt"}, NAME(w.seed_assy), "a.prt"},
    {{"assy_ref_set_on", "MODEL"}, NAME(w.assy_ref_set), "MODEL"},
    {{"tfont_file_on", "t.map"}, NAME(w.tfont_file), "t.map"},
    {{"cmm_xml_reportbasename", "cmm"}, NAME(w.cmm_report_base_name), "cmm"},
    {{"cad_prop_map_file", "p.map"}, NAME(w.cad_prop_map_file), "p.map"},
};

#undef AT
#undef NAME

// Joins a row's words into the message of a failed check, since the loops run many rows through
// the same source line and the line number alone would not tell which row failed. GoogleTest
// evaluates streamed text only on failure, so passing rows don't pay for it.
std::string words_text(const std::vector<std::string>& words)
{
    std::string t;
    // A space follows the last word too: units and YARDS give "units YARDS ". That is harmless in
    // a message, but the result should not be compared or parsed.
    for (const std::string& word : words) t += word + " ";
    return t;
}

} // namespace

// Covers input, structure, files and run control. The units rows show that units_factor is the
// number of millimetres in the unit: feet 304.8, yards 914.4, metre 1000. The confirm rows show
// that an argument of 0 ends as 1, the same as no argument.
TEST_F(HostTest, RunAndStructureKeywordsReachTheirHomes)
{
    // Rows share the process and its global settings, so they hold only if a parse starts from the
    // defaults and not from what the row before left. A row that sets a flag is often followed by
    // one that expects the flag clear.
    for (const Number_Case& c : run_cases) {
        // Fatal, because a setting read after a refused command line would say nothing about the
        // keyword. A result of 0 does not prove that the word was recognised: componentx also has
        // to return 0 while the mode stays COMPONENT_NONE. The check on the setting is what proves
        // the effect.
        ASSERT_EQ(parse(c.words), 0);
        // The margin absorbs rounding in sums such as 10 + 0.5 or 1 + 0.2 but is far too small to
        // hide a wrong flag. It also catches a tolerance narrowed to float, as 0.2 would then be
        // off by about 3e-9. A miss is not fatal, so one run reports the wrong rows together.
        EXPECT_NEAR(c.setting(), c.expected, 1e-12) << words_text(c.words);
    }
}

// Some keywords have a home on both legs, and those rows add the two: pt_assoc expects 2, one from
// the reader's drafting settings and one from the writer's, and no_pt_assoc must bring the sum
// back to 0. mprops weights the reader's flag by 100000 so that it can't be mistaken for part of
// the other value. gvp_absolute expects 2 because it turns on gvp as well as its own flag.
TEST_F(HostTest, ReaderKeywordsReachTheReadLegsHomes)
{
    // The cont rows show both outcomes of an argument: 0.2 gives flag 1 plus tolerance 0.2, so
    // 1.2, while x, which is no number, leaves the sum at 0.
    for (const Number_Case& c : reader_cases) {
        ASSERT_EQ(parse(c.words), 0);
        EXPECT_NEAR(c.setting(), c.expected, 1e-12) << words_text(c.words);
    }
}

// Many rows here pin down what happens to arguments out of range. line_tol 12 and CSGSHIFT 0 both
// leave -1 in their settings, not the number given. pssew without a tolerance expects PS_PSSEW_ON
// * 10 - 1, the mode with -1 in the tolerance's place.
TEST_F(HostTest, SolidAndKernelKeywordsReachTheirHomes)
{
    // The surf_check_diags rows depend on a fresh start for each parse: the plain word gives 1,
    // the _all word 2, and both together 3. If counts carried over from row to row, the third
    // would come to 6.
    for (const Number_Case& c : solid_cases) {
        ASSERT_EQ(parse(c.words), 0);
        // Pairs that exclude each other are packed so that one number shows both: aq gives
        // any_quads * 10 + beautiful_quads = 10, and aq followed by bq gives 1, so bq must also
        // clear any_quads.
        EXPECT_NEAR(c.setting(), c.expected, 1e-12) << words_text(c.words);
    }
}

TEST_F(HostTest, WriterAndPmiKeywordsReachTheWritersTable)
{
    // write_stroked_pmi expects 3 because it sets three flags, and WRITE_NON_STROKED_PMI after it
    // must clear all three to reach 0. A keyword that stopped setting one of them would show up as
    // 2.
    for (const Number_Case& c : writer_cases) {
        ASSERT_EQ(parse(c.words), 0);
        EXPECT_NEAR(c.setting(), c.expected, 1e-12) << words_text(c.words);
    }
}

TEST_F(HostTest, CsgFeatureKeywordsReachTheSettingsTheCsgWriterReads)
{
    for (const Number_Case& c : csg_feature_cases) {
        // The words are streamed here too, so a refused command line names its row even though the
        // loop stops at it.
        ASSERT_EQ(parse(c.words), 0) << words_text(c.words);
        EXPECT_NEAR(c.setting(), c.expected, 1e-12) << words_text(c.words);
    }
}

// Checks text settings, then the mask file's keyword apart from the table, since it begins with a
// dash and its two spellings differ only in case. The second parse there must also drop the name
// that the first one stored.
TEST_F(HostTest, NamesAndFilesAreKeptWhereTheirReadersLook)
{
    for (const Name_Case& c : name_cases) {
        ASSERT_EQ(parse(c.words), 0);
        // Compares whole strings, so a path that was cut short, changed in case or given a
        // directory would fail here.
        EXPECT_EQ(c.setting(), c.expected) << words_text(c.words);
    }
    // The mask file's short spelling is exact.
    ASSERT_EQ(parse({"-mF", "a.msk"}), 0);
    // Compares characters. EXPECT_EQ on two C strings would compare their addresses instead.
    EXPECT_STREQ(mask_name, "a.msk");
    // Returns 0 just like the spelling above, so the status can't tell the two apart; the name
    // checked next does.
    ASSERT_EQ(parse({"-mf", "a.msk"}), 0);
    EXPECT_STREQ(mask_name, "");
}
