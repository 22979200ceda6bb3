/*
 * Takes one snapshot of the environment variables that steer the NX writer and keeps it in a
 * global, so that the rest of the writer reads fields instead of calling getenv. Each variable is
 * kept in one of two ways: as text with a flag for whether it was set, or as a bare switch that is
 * true when the variable exists. The readers fill a local structure group by group, and it
 * replaces the global in one assignment at the end. Code that uses the global must therefore run
 * after read_nx_write_environment.
 */
#include "nx/write/settings/nx_write_environment.h"

#include <cstdio>
#include <cstdlib>

// Holds its default values until read_nx_write_environment has run; later changes to the
// environment do not show here.
Nx_Write_Environment nx_write_environment;

// The flag keeps an unset variable apart from one set to an empty text: the second gives set =
// true with an empty value. The text is copied, because the storage behind getenv may change with
// later environment calls.
Nx_Env_Text nx_env_text(const char* name)
{
    Nx_Env_Text t;
    const char* v = std::getenv(name);
    if (v == nullptr) return t;
    t.set = true;
    t.value = v;
    return t;
}

namespace {

Nx_Env_Text text_of(const char* name)
{
    return nx_env_text(name);
}

// Presence alone counts, not the value: KW_NO_GROUPS=0, or even an empty KW_NO_GROUPS, still turns
// no_groups on. To switch such an option off, the variable has to be removed.
bool is_set(const char* name)
{
    return std::getenv(name) != nullptr;
}

void read_driver_variables(Nx_Write_Environment& e)
{
    const Nx_Env_Text debug = text_of("KWL_DEBUG");
    e.debug = debug.set;
    // The level is the leading number of the text: "2" gives 2, "3x" gives 3 and "on" gives 0.
    // Debug stays on in all three cases, since it depends only on the variable being set.
    e.debug_level = debug.set ? std::atoi(debug.c_str()) : 0;
    e.def_proj_angle = text_of("KW_DEF_PROJ_ANGLE");
    e.set_draw_origin = text_of("KW_SET_DRAW_ORIGIN");
    e.adjust_draw_frame = text_of("KW_ADJUST_DRAW_FRAME");
    e.scale_dim_text = text_of("KW_SCALE_DIM_TEXT");
    e.default_char = text_of("KW_DEFAULT_CHAR");
    e.no_alloc = is_set("KWL_NOALLOC");
    e.leaf_geom_max_loop = text_of("KWL_LEAF_GEOM_MAXLOOP");
    e.alloc_factor = text_of("KWL_ALLOC_FACTOR");
}

// File names and maps are stored as given; nothing is opened or checked here, so a wrong path goes
// unnoticed until the value is used.
void read_mapping_variables(Nx_Write_Environment& e)
{
    e.lay_map_file = text_of("KW_LAY_MAP_FILE");
    e.lay_thick_map_file = text_of("KW_LAY_THICK_MAP_FILE");
    e.lay_lfont_map_file = text_of("KW_LAY_LFONT_MAP_FILE");
    e.fontid_aspect_map = text_of("KW_FONTID_ASPECT_MAPFILE");
    e.font_map_num = text_of("KW_FONT_MAP_NUM");
    e.font_map_name = text_of("KW_FONT_MAP_NAME");
    e.font_char_map_file = text_of("KW_FONT_CHAR_MAP_FILE");
    // Numbering starts at 2 because the first map has the name without a number. The arrays are
    // indexed by that number itself, so entry 2 belongs to KW_FONT_CHAR_MAP_FILE_2, and entries 0
    // and 1 are not filled by this loop.
    for (int n = 2; n <= NX_ENV_FONT_MAPS_MAX; ++n) {
        // The longest prefix used here has 22 characters; with up to 11 for an int and the closing
        // zero, 34 of the 48 bytes are needed. A longer prefix has to be weighed against this
        // size, or snprintf would cut the name short and another variable would be looked up.
        char name[48];
        std::snprintf(name, sizeof name, "KW_FONT_CHAR_MAP_FILE_%d", n);
        e.numbered_char_map_file[n] = text_of(name);
        std::snprintf(name, sizeof name, "KW_FONT_MAP_NAME_%d", n);
        e.numbered_font_map_name[n] = text_of(name);
    }
    e.attr_line_font = text_of("KW_ATTR_LINE_FONT");
    e.data_property_file = text_of("KWCDATAPROP");
    e.autoann_attr_map = text_of("KWC_AUTOANN_ATTR_MAP");
    e.attr_map = text_of("KWC_ATTR_MAP");
    e.create_non_assoc = text_of("KW_UG_CREATE_NON_ASSOCIATIVE");
}

// Beside the colours, this group feeds the session set-up: read_load_options, create_new_part_ug
// and setup_work_view_ug take their load options file, seed parts and view values from here.
void read_colour_and_part_variables(Nx_Write_Environment& e)
{
    e.dim_assort_rgb = text_of("KWL_DIM_ASSORT_RGBCOL");
    e.dim_assoc_rgb = text_of("KWL_DIM_ASSOC_RGBCOL");
    e.dim_pt_assoc_rgb = text_of("KWL_DIM_PT_ASSOC_RGBCOL");
    e.retain_dim_colour = is_set("KW_RETAIN_DIM_COLOUR");
    e.label_assorted_green = is_set("KW_SET_LABEL_ASSORTED_GREEN");
    e.def_no_colour = text_of("KW_DEF_NO_COLOUR");
    e.master_model = is_set("KW_MASTER_MODEL");
    e.all_dwgs_in_1part = is_set("KW_ALL_DWGS_IN_1PART");
    e.def_model_view = text_of("KW_DEF_MODEL_VIEW");
    e.load_options = text_of("UGII_LOAD_OPTIONS");
    e.master_seed_part = text_of("KW_MASTER_SEED_PART");
    e.drawing_seed_part = text_of("KW_DRAWING_SEED_PART");
    // Both folders are recorded, and find_seed makes the choice: it uses this one whenever it is
    // set and turns to seed_dir only when it is not.
    e.qex_seed_dir = text_of("QEX_UGII_SEED_PART");
    e.seed_dir = text_of("KWL_UGII_SEED_DIR");
    // The switch alone deletes nothing: delete_seed_drawings also wants the qex setting to be
    // non-zero.
    e.del_seed_dwgs = is_set("KW_DEL_SEED_DWGS");
    // Kept as raw digits. apply_view_settings checks each one against the range of its position,
    // so bad characters are dropped there and not here.
    e.view_settings = text_of("KWC_UG_VIEW_SETTINGS");
    e.silhouette_off = is_set("KWC_UG_SILHOUETTE_OFF");
    e.no_set_view_hlr = is_set("KWL_NO_SET_VIEW_HLR");
}

// A new on/off option belongs with is_set, and one whose value matters with text_of; read through
// is_set, a value such as a font number would be lost.
void read_writer_switches(Nx_Write_Environment& e)
{
    e.print_colours = is_set("KWL_PRINT_COLOURS");
    e.print_facet_pts = is_set("KWL_PRINT_FACET_PTS");
    e.facet_no_normals = is_set("KWL_FACET_NO_NORMALS");
    e.no_chinese_attrs = is_set("KWL_NO_CHINESE_ATTRS");
    e.del_if_no_autoann_map = is_set("KW_DEL_IF_NO_AUTOANN_MAP");
    e.blank_points = is_set("KW_BLANK_POINTS");
    e.blank_wcs_symbol = is_set("KW_BLANK_WCS_SYMBOL");
    e.blank_planes = is_set("KW_BLANK_PLANES");
    // A variable of its own, apart from KW_ATTR_LINE_FONT, which read_mapping_variables stores in
    // attr_line_font.
    e.attr_line_font_num = text_of("KW_ATTR_LINE_FONT_NUM");
}

// The names must match letter for letter, prefix included, and the prefix does not follow from the
// field: reapply_label_prefs has KW_ here, while reapply_dim_prefs in the next reader has KWL_. A
// mistyped name raises no error; the option simply stays unset.
void read_dimension_variables(Nx_Write_Environment& e)
{
    e.create_abc_font_file = text_of("KW_CREATE_ABC_FONT_FILE");
    e.use_frame_graphics = is_set("KWL_USE_FRAME_GRAPHICS");
    e.ignore_fake = is_set("KWL_IGNORE_FAKE");
    e.set_inspection_dims = is_set("KWL_SET_INSPECTION_DIMS");
    e.no_point_assoc_dims = is_set("KWL_NO_POINT_ASSOC_DIMS");
    e.reapply_label_prefs = is_set("KW_REAPPLY_LABEL_PREFS");
    e.adjust_step_char_width = is_set("KW_ADJUST_STEP_CHAR_WIDTH");
    e.step_gap_fix = text_of("KW_UG_STEP_GAP_FIX");
    e.plot_dim_cog_pt = is_set("KW_PLOT_DIM_COG_PT");
    e.plot_dim_extent_pts = is_set("KW_PLOT_DIM_EXTENT_PTS");
}

// Tolerances, factors and limits stay text, with no conversion or range check. The code that uses
// one must test set first and convert it itself, which lets it tell an unset factor from one given
// as 0.
void read_assoc_dimension_variables(Nx_Write_Environment& e)
{
    e.non_assoc_ids = text_of("KW_NON_ASSOC_IDS");
    e.no_suffix_process = is_set("KWL_NO_SUFFIX_PROCESS");
    e.no_apptext_process = is_set("KWL_NO_APPTEXT_PROCESS");
    e.use_tol_origin = is_set("KWL_USE_TOL_ORIGIN");
    e.reapply_dim_prefs = is_set("KWL_REAPPLY_DIM_PREFS");
    e.use_dim_view_for_datum = is_set("KW_USE_DIM_VIEW_FOR_DATUM");
    e.no_dogleg_rdim = is_set("KWL_NO_DOGLEG_RDIM");
    e.min_rad_text_angle = text_of("KWL_MIN_RAD_TEXT_ANGLE");
    e.max_num_dim_line = text_of("KWL_MAX_NUM_DIM_LINE");
    e.allow_all_datum_views = is_set("KW_ALLOW_ALL_DATUM_VIEWS");
    e.ignore_value_factor = is_set("KWL_IGNORE_VALUE_FACTOR");
    e.adjust_prefix_origin = text_of("KWL_ADJUST_PREFIX_ORIGIN");
    e.suffix_1line_tol_hgt = text_of("KWL_SUFFIX_1LINE_TOL_HGT");
    e.suffix_2line_tol_hgt = text_of("KWL_SUFFIX_2LINE_TOL_HGT");
    e.allow_any_hgt_suffix = is_set("KW_ALLOW_ANY_HGT_SUFFIX");
    e.simplify_tol = text_of("KWL_SIMPLIFY_TOL");
    e.ignore_angdim_tol = is_set("KWL_IGNORE_ANGDIM_TOL");
    e.angular_dim_tol = text_of("KWL_ANGULAR_DIM_TOL");
    e.angular_dim_arrow_tol = text_of("KWL_ANGULAR_DIM_ARROW_TOL");
    e.check_arrow_pos = is_set("KWL_CHECK_ARROW_POS");
    e.ord_offset_fac = text_of("KWL_ORD_OFFSET_FAC");
    e.text_origin = is_set("KWL_TEXT_ORIGIN");
    e.ord_nodisp_origin = is_set("KWL_ORD_NODISP_ORIGIN");
    e.create_new_ord = is_set("KWL_CREATE_NEW_ORD");
    e.tol_adjust_fac = text_of("KWL_TOL_ADJUST_FAC");
    e.tol_text_size_fac = text_of("KWL_TOL_TEXT_SIZE_FAC");
    e.create_display_instance = is_set("KW_CREATE_DISPLAY_INSTANCE");
}

void read_drafting_text_variables(Nx_Write_Environment& e)
{
    e.line_space_fac = text_of("KWL_LINE_SPACE_FAC");
    e.app_line_space_fac = text_of("KWL_APP_LINE_SPACE_FAC");
    e.tol_line_space = text_of("KWL_TOL_LINE_SPACE");
    e.min_text0_aspect = text_of("KWL_MIN_TEXT0_ASPECT");
    // The field spells out the number because a C++ name cannot begin with a digit.
    e.one_line_apptext_size_fac = text_of("KWL_1LINE_APPTEXT_SIZE_FAC");
    e.no_txt_gap_adjust = is_set("KWL_NO_TXT_GAP_ADJUST");
    e.txt_gap_aspect_fac = text_of("KWL_TXT_GAP_ASPECT_FAC");
    e.txt_aspect_fac = text_of("KWL_TXT_ASPECT_FAC");
    e.default_font_id = text_of("KW_DEFAULT_FONT_ID");
    e.align_dim_text = is_set("KWL_ALIGN_DIM_TEXT");
    e.txt_to_dimline_fac = text_of("KWL_TXT_TO_DIMLIME_FAC");
    e.use_dim_angle = is_set("KWL_USE_DIM_ANGLE");
    e.box_basic_dims = is_set("KW_BOX_BASIC_DIMS");
    e.tfont_dir = text_of("KW_TFONT_DIR");
    e.default_font = text_of("KW_DEFAULT_FONT");
    e.tfont_debug = is_set("KWL_TFONT_DEBUG");
    e.newline_chk_use_font_ht = is_set("KWL_NEWLINE_CHK_USE_FONT_HT");
    e.use_font = text_of("KW_USE_FONT");
    e.line_depth_incr = text_of("KW_LINE_DEPTH_INCR");
    e.set_frame_font_to_def = is_set("KW_SET_FRAME_FONT_TO_DEF");
    e.attach_label_to_dwg_pos = is_set("KWL_ATTACH_LABEL_TO_DWG_POS");
    e.text_leader = text_of("KW_TEXT_LEADER");
    e.print_dim2_label = is_set("KWL_PRINT_DIM2_LABEL");
    e.max_num_label_leaders = text_of("KWL_MAX_NUM_LABEL_LEADERS");
    e.max_num_frames = text_of("KWL_MAX_NUM_FRAMES");
    e.nopreprocess_label = is_set("KWL_NOPREPROCESS_LABEL");
    e.no_vert_label_leaders = is_set("KWL_NO_VERT_LABEL_LEADERS");
    // Separate from default_font_id above: setting one does not fill in the other.
    e.default_frame_font_id = text_of("KW_DEFAULT_FRAME_FONT_ID");
}

// Switches and limits are recorded independently. ignore_xhat_tol and xhat_offset_tol can both be
// set, and which of them counts is not decided here.
void read_crosshatch_variables(Nx_Write_Environment& e)
{
    e.no_xhat_on_nbnd_change = is_set("KWL_NO_XHAT_ON_NBND_CHANGE");
    e.ignore_xhat_tol = is_set("KWL_IGNORE_XHAT_TOL");
    e.xhat_min_line_len = text_of("KWL_XHAT_MIN_LINE_LEN");
    e.xhat_min_lines = text_of("KWL_XHAT_MIN_LINES");
    e.no_xhat_if_min_line = is_set("KWL_NO_XHAT_IF_MIN_LINE");
    e.xhat_offset_tol = text_of("KWL_XHAT_OFFSET_TOL");
    e.xhat_box_length = text_of("KWL_XHAT_BOX_LENGTH");
    e.xhat_nline_diff_fac = text_of("KW_XHAT_NLINE_DIFF_FAC");
}

// surf_chck_tol is the one value in this group; the others are switches that even an empty
// variable turns on.
void read_body_check_variables(Nx_Write_Environment& e)
{
    e.surf_chck_tol = text_of("KWL_SURF_CHCK_TOL");
    e.create_err_pts = is_set("KWL_CREATE_ERR_PTS");
    e.create_facet_pts = is_set("KWL_CREATE_FACET_PTS");
    e.do_individual_solids = is_set("KW_DO_INDIVIDUAL_SOLIDS");
}

void read_drawing_part_variables(Nx_Write_Environment& e)
{
    e.lay_vis_file = text_of("KW_LAY_VIS_FILE");
    e.dwg_prefix = text_of("KW_DWG_PREFIX");
    e.aux_dwg_prefix = text_of("KW_AUX_DWG_PREFIX");
    e.dwg_prefix_map_file = text_of("KW_DWG_PREFIX_MAP_FILE");
    e.migrate_patt_map_file = text_of("KW_MIGRATE_PATT_MAP_FILE");
    e.pattern_layer = text_of("KWL_PATTERN_LAYER");
    e.patt_autoscale = text_of("KWL_PATT_AUTOSCALE");
    e.ugii_patdir = text_of("UGII_PATDIR");
    e.pattern_map_file = text_of("KW_PATTERN_MAP_FILE");
    e.qex_ignore_patt_transform = text_of("KWL_QEX_IGNORE_PATT_TRANSFORM");
    e.qex_attr_pattern = text_of("KW_QEX_ATTR_PATTERN");
    e.pattern_group_name = text_of("KW_PATTERN_GROUP_NAME");
    e.no_groups = is_set("KW_NO_GROUPS");
    e.patt_org_disp_off = is_set("KW_PATT_ORG_DISP_OFF");
    e.patt_noname = is_set("KWL_PATT_NONAME");
    e.no_chop_attr_len = is_set("KW_NO_CHOP_ATTR_LEN");
    e.noautoann_props = is_set("KW_NOAUTOANN_PROPS");
    // The search paths are kept as single strings, exactly as set, and are not split into folders
    // here.
    e.cadds_search_path = text_of("KW_CADDS_SEARCH_PATH");
    e.general_search_path = text_of("KW_SEARCH_PATH");
    e.voz_path = text_of("VOZ_PATH");
}

// Opposite switches are not reconciled: with both variables present, no_del_master_dwgs and
// always_del_master_dwgs are both true, and the code that reads them has to settle the order.
void read_master_model_variables(Nx_Write_Environment& e)
{
    e.view_vis = is_set("KWL_VIEW_VIS");
    e.silhoette = text_of("KWL_SILHOETTE");
    e.hiddenedge = text_of("KWL_HIDDENEDGE");
    e.smoothedge = text_of("KWL_SMOOTHEDGE");
    e.no_del_master_dwgs = is_set("KWL_NO_DEL_MASTER_DWGS");
    e.always_del_master_dwgs = is_set("KWL_ALWAYS_DEL_MASTER_DWGS");
    e.no_export = is_set("KWL_NO_EXPORT");
    e.no_export_views = is_set("KWL_NO_EXPORT_VIEWS");
    e.no_export_view_ents = is_set("KWL_NO_EXPORT_VIEW_ENTS");
    e.no_export_draw_view = is_set("KWL_NO_EXPORT_DRAW_VIEW");
    e.assy_layer = text_of("KWL_ASSY_LAYER");
    e.export_option = text_of("KWL_EXPORT_OPTION");
    e.ungroup_objs = is_set("KW_UNGROUP_OBJS");
    e.no_export_groups = is_set("KW_NO_EXPORT_GROUPS");
    e.no_master_col = is_set("KW_NO_MASTER_COL");
}

} // namespace

void read_nx_write_environment()
{
    // Starting from a fresh structure means that a second call also resets options whose variables
    // have since been removed; filling the global directly would keep their old values.
    Nx_Write_Environment e;
    // The readers may run in any order, since each fills its own fields and none looks at what
    // another has stored. A new reader has to be added to this list, or its fields keep their
    // defaults.
    read_driver_variables(e);
    read_mapping_variables(e);
    read_colour_and_part_variables(e);
    read_writer_switches(e);
    read_dimension_variables(e);
    read_assoc_dimension_variables(e);
    read_drafting_text_variables(e);
    read_crosshatch_variables(e);
    read_body_check_variables(e);
    read_master_model_variables(e);
    read_drawing_part_variables(e);
    nx_write_environment = e;
}
