// The environment variables the NX writer reads: taken once per write, at the start of the
// writer's driver (read_nx_write_environment), and only read afterwards. Each entry keeps
// whether the variable was set and its text; an unset variable has an empty text.
#pragma once

#include <string>

struct Nx_Env_Text {
    bool set = false;
    std::string value;

    const char* c_str() const { return value.c_str(); }
};

// The numbered font character map variables read: KW_FONT_CHAR_MAP_FILE_<n> and
// KW_FONT_MAP_NAME_<n> for n 2 up to this.
constexpr int NX_ENV_FONT_MAPS_MAX = 10;

struct Nx_Write_Environment {
    // Diagnostics: KWL_DEBUG (any value), and its value when it is a number (some traces ask for
    // more than 1).
    bool debug = false;
    int debug_level = 0;

    // Driver set-up.
    Nx_Env_Text def_proj_angle;     // KW_DEF_PROJ_ANGLE
    Nx_Env_Text set_draw_origin;    // KW_SET_DRAW_ORIGIN "x y"
    Nx_Env_Text adjust_draw_frame;  // KW_ADJUST_DRAW_FRAME, a factor
    Nx_Env_Text scale_dim_text;     // KW_SCALE_DIM_TEXT, a factor
    Nx_Env_Text default_char;       // KW_DEFAULT_CHAR
    bool no_alloc = false;          // KWL_NOALLOC
    Nx_Env_Text leaf_geom_max_loop; // KWL_LEAF_GEOM_MAXLOOP
    Nx_Env_Text alloc_factor;       // KWL_ALLOC_FACTOR, slots per extra ditto copy

    // Mapping files and their tables.
    Nx_Env_Text lay_map_file;       // KW_LAY_MAP_FILE
    Nx_Env_Text lay_thick_map_file; // KW_LAY_THICK_MAP_FILE
    Nx_Env_Text lay_lfont_map_file; // KW_LAY_LFONT_MAP_FILE
    Nx_Env_Text fontid_aspect_map;  // KW_FONTID_ASPECT_MAPFILE
    Nx_Env_Text font_map_num;       // KW_FONT_MAP_NUM
    Nx_Env_Text font_map_name;      // KW_FONT_MAP_NAME
    Nx_Env_Text font_char_map_file; // KW_FONT_CHAR_MAP_FILE
    // Index n (2..NX_ENV_FONT_MAPS_MAX): KW_FONT_CHAR_MAP_FILE_<n>, KW_FONT_MAP_NAME_<n>; index 0
    // and 1 stay unset (map 1 is the two above).
    Nx_Env_Text numbered_char_map_file[NX_ENV_FONT_MAPS_MAX + 1];
    Nx_Env_Text numbered_font_map_name[NX_ENV_FONT_MAPS_MAX + 1];
    Nx_Env_Text attr_line_font;     // KW_ATTR_LINE_FONT, an attribute title
    Nx_Env_Text data_property_file; // KWCDATAPROP
    Nx_Env_Text autoann_attr_map;   // KWC_AUTOANN_ATTR_MAP
    Nx_Env_Text attr_map;           // KWC_ATTR_MAP
    Nx_Env_Text create_non_assoc;   // KW_UG_CREATE_NON_ASSOCIATIVE

    // Dimension colours.
    Nx_Env_Text dim_assort_rgb;        // KWL_DIM_ASSORT_RGBCOL
    Nx_Env_Text dim_assoc_rgb;         // KWL_DIM_ASSOC_RGBCOL
    Nx_Env_Text dim_pt_assoc_rgb;      // KWL_DIM_PT_ASSOC_RGBCOL
    bool retain_dim_colour = false;    // KW_RETAIN_DIM_COLOUR
    bool label_assorted_green = false; // KW_SET_LABEL_ASSORTED_GREEN
    Nx_Env_Text def_no_colour;         // KW_DEF_NO_COLOUR, an NX colour number

    // The dimension writers.
    Nx_Env_Text create_abc_font_file;    // KW_CREATE_ABC_FONT_FILE ("ON": the font calibration)
    bool use_frame_graphics = false;     // KWL_USE_FRAME_GRAPHICS: no framed-label attempt
    bool ignore_fake = false;            // KWL_IGNORE_FAKE (counts only with qex)
    bool set_inspection_dims = false;    // KWL_SET_INSPECTION_DIMS (counts only with qex)
    bool no_point_assoc_dims = false;    // KWL_NO_POINT_ASSOC_DIMS
    bool reapply_label_prefs = false;    // KW_REAPPLY_LABEL_PREFS
    bool adjust_step_char_width = false; // KW_ADJUST_STEP_CHAR_WIDTH: fit annotation spacing
    Nx_Env_Text step_gap_fix;            // KW_UG_STEP_GAP_FIX, the fitting rule ("STEP", other)
    bool plot_dim_cog_pt = false;        // KW_PLOT_DIM_COG_PT: a point at the PMI centre
    bool plot_dim_extent_pts = false;    // KW_PLOT_DIM_EXTENT_PTS: points at the stored extents

    // The associative dimension writers; those marked qex count only with the qex option.
    Nx_Env_Text non_assoc_ids;           // KW_NON_ASSOC_IDS (qex): source ids made non-associative
    bool no_suffix_process = false;      // KWL_NO_SUFFIX_PROCESS (qex)
    bool no_apptext_process = false;     // KWL_NO_APPTEXT_PROCESS (qex)
    bool use_tol_origin = false;         // KWL_USE_TOL_ORIGIN (qex)
    bool reapply_dim_prefs = false;      // KWL_REAPPLY_DIM_PREFS (qex)
    bool use_dim_view_for_datum = false; // KW_USE_DIM_VIEW_FOR_DATUM
    bool no_dogleg_rdim = false;         // KWL_NO_DOGLEG_RDIM (qex)
    Nx_Env_Text min_rad_text_angle;      // KWL_MIN_RAD_TEXT_ANGLE (qex), degrees
    Nx_Env_Text max_num_dim_line;        // KWL_MAX_NUM_DIM_LINE (qex), a count
    bool allow_all_datum_views = false;  // KW_ALLOW_ALL_DATUM_VIEWS
    bool ignore_value_factor = false;    // KWL_IGNORE_VALUE_FACTOR
    Nx_Env_Text adjust_prefix_origin;    // KWL_ADJUST_PREFIX_ORIGIN, a factor
    Nx_Env_Text suffix_1line_tol_hgt;    // KWL_SUFFIX_1LINE_TOL_HGT, a factor
    Nx_Env_Text suffix_2line_tol_hgt;    // KWL_SUFFIX_2LINE_TOL_HGT, a factor
    bool allow_any_hgt_suffix = false;   // KW_ALLOW_ANY_HGT_SUFFIX
    Nx_Env_Text simplify_tol;            // KWL_SIMPLIFY_TOL, model millimetres
    bool ignore_angdim_tol = false;      // KWL_IGNORE_ANGDIM_TOL (qex)
    Nx_Env_Text angular_dim_tol;         // KWL_ANGULAR_DIM_TOL (qex), a radius ratio
    Nx_Env_Text angular_dim_arrow_tol;   // KWL_ANGULAR_DIM_ARROW_TOL (qex), of the arc radius
    bool check_arrow_pos = false;        // KWL_CHECK_ARROW_POS
    Nx_Env_Text ord_offset_fac;          // KWL_ORD_OFFSET_FAC, a factor
    bool text_origin = false;            // KWL_TEXT_ORIGIN
    bool ord_nodisp_origin = false;      // KWL_ORD_NODISP_ORIGIN
    bool create_new_ord = false;         // KWL_CREATE_NEW_ORD
    Nx_Env_Text tol_adjust_fac;          // KWL_TOL_ADJUST_FAC, a factor
    Nx_Env_Text tol_text_size_fac;       // KWL_TOL_TEXT_SIZE_FAC, a factor
    // The drafting text writers; those marked qex count only with the qex option.
    Nx_Env_Text line_space_fac;     // KWL_LINE_SPACE_FAC (qex) line spacing divisor, 1.5 unset
    Nx_Env_Text app_line_space_fac; // KWL_APP_LINE_SPACE_FAC (qex) the same for appended text
    Nx_Env_Text tol_line_space;     // KWL_TOL_LINE_SPACE (qex) the tolerance text's line spacing
    Nx_Env_Text
        min_text0_aspect; // KWL_MIN_TEXT0_ASPECT (qex) smallest aspect a sub-text gives a kind, 0.1 unset
    Nx_Env_Text
        one_line_apptext_size_fac; // KWL_1LINE_APPTEXT_SIZE_FAC (qex) one-line tolerance text divisor
    bool no_txt_gap_adjust = false; // KWL_NO_TXT_GAP_ADJUST (qex) the gap from spacing and aspect
    Nx_Env_Text
        txt_gap_aspect_fac;      // KWL_TXT_GAP_ASPECT_FAC (qex, with the above) multiplies that gap
    Nx_Env_Text txt_aspect_fac;  // KWL_TXT_ASPECT_FAC (qex) aspect of "qex_" fonts of aspect 1
    Nx_Env_Text default_font_id; // KW_DEFAULT_FONT_ID (qex) the font number of every text kind
    bool align_dim_text = false; // KWL_ALIGN_DIM_TEXT (qex, ordinates) by-angle text aligned
    Nx_Env_Text
        txt_to_dimline_fac; // KWL_TXT_TO_DIMLIME_FAC text height over text-to-line distance, 10 unset
    bool use_dim_angle = false;  // KWL_USE_DIM_ANGLE (qex) by-angle text keeps its angle
    bool box_basic_dims = false; // KW_BOX_BASIC_DIMS (qex) four frame lines make a basic dimension
    Nx_Env_Text tfont_dir;       // KW_TFONT_DIR the folder of ABC font width files
    Nx_Env_Text
        default_font; // KW_DEFAULT_FONT (qex) the NX font of unmapped numbers, "qex_latin" unset
    bool tfont_debug = false; // KWL_TFONT_DEBUG font mapping traces
    bool newline_chk_use_font_ht =
        false;            // KWL_NEWLINE_CHK_USE_FONT_HT note line pitch the font height
    Nx_Env_Text use_font; // KW_USE_FONT the font the calibration measures
    // The framed text writers and labels.
    Nx_Env_Text line_depth_incr;        // KW_LINE_DEPTH_INCR line-depth tolerance factor, 0.1 unset
    bool set_frame_font_to_def = false; // KW_SET_FRAME_FONT_TO_DEF framed texts take one font
    bool attach_label_to_dwg_pos = false; // KWL_ATTACH_LABEL_TO_DWG_POS (qex) no datum leaders
    Nx_Env_Text text_leader;              // KW_TEXT_LEADER (qex) text-above-leader value
    bool print_dim2_label = false;        // KWL_PRINT_DIM2_LABEL (with KWL_DEBUG) label dumps
    Nx_Env_Text max_num_label_leaders;    // KWL_MAX_NUM_LABEL_LEADERS most leaders of a label
    Nx_Env_Text max_num_frames;           // KWL_MAX_NUM_FRAMES most frame lines of a label
    bool nopreprocess_label = false;      // KWL_NOPREPROCESS_LABEL (qex) no label preprocessing
    bool no_vert_label_leaders = false;   // KWL_NO_VERT_LABEL_LEADERS also at 90 degrees
    Nx_Env_Text default_frame_font_id;    // KW_DEFAULT_FRAME_FONT_ID (qex) framed appended font
    // The cross hatch writer; those marked qex count only with the qex option.
    bool no_xhat_on_nbnd_change = false; // KWL_NO_XHAT_ON_NBND_CHANGE lost boundary: assorted
    bool ignore_xhat_tol = false;        // KWL_IGNORE_XHAT_TOL (qex) no centre of gravity test
    Nx_Env_Text xhat_min_line_len;       // KWL_XHAT_MIN_LINE_LEN (qex) of the longest, 0.01 unset
    Nx_Env_Text xhat_min_lines;          // KWL_XHAT_MIN_LINES (qex) fewest lines compared, 5 unset
    bool no_xhat_if_min_line = false;    // KWL_NO_XHAT_IF_MIN_LINE too few lines reject
    Nx_Env_Text xhat_offset_tol;         // KWL_XHAT_OFFSET_TOL (qex) of the distance, 0.5 unset
    Nx_Env_Text xhat_box_length;         // KWL_XHAT_BOX_LENGTH (qex) of the middle line, 0.5 unset
    Nx_Env_Text xhat_nline_diff_fac;     // KW_XHAT_NLINE_DIFF_FAC (qex) line count difference
    // The GD&T writers.
    bool create_display_instance = false; // KW_CREATE_DISPLAY_INSTANCE: GD&T display instances

    // Master model and display state at the end.
    bool master_model = false;      // KW_MASTER_MODEL
    bool all_dwgs_in_1part = false; // KW_ALL_DWGS_IN_1PART
    Nx_Env_Text def_model_view;     // KW_DEF_MODEL_VIEW

    // Parts, seeds, load options and the work view.
    Nx_Env_Text load_options;      // UGII_LOAD_OPTIONS
    Nx_Env_Text master_seed_part;  // KW_MASTER_SEED_PART
    Nx_Env_Text drawing_seed_part; // KW_DRAWING_SEED_PART
    Nx_Env_Text qex_seed_dir;      // QEX_UGII_SEED_PART, a folder
    Nx_Env_Text seed_dir;          // KWL_UGII_SEED_DIR
    bool del_seed_dwgs = false;    // KW_DEL_SEED_DWGS
    Nx_Env_Text view_settings;     // KWC_UG_VIEW_SETTINGS
    bool silhouette_off = false;   // KWC_UG_SILHOUETTE_OFF
    bool no_set_view_hlr = false;  // KWL_NO_SET_VIEW_HLR (counts only with qex)

    // Switches of the facet, palette and entity-attribute writers.
    bool print_colours = false;         // KWL_PRINT_COLOURS
    bool print_facet_pts = false;       // KWL_PRINT_FACET_PTS
    bool facet_no_normals = false;      // KWL_FACET_NO_NORMALS
    bool no_chinese_attrs = false;      // KWL_NO_CHINESE_ATTRS
    bool del_if_no_autoann_map = false; // KW_DEL_IF_NO_AUTOANN_MAP
    Nx_Env_Text attr_line_font_num;     // KW_ATTR_LINE_FONT_NUM, an NX line font

    // Blanking of new points, coordinate systems and planes (with the qex option on).
    bool blank_points = false;     // KW_BLANK_POINTS
    bool blank_wcs_symbol = false; // KW_BLANK_WCS_SYMBOL
    bool blank_planes = false;     // KW_BLANK_PLANES

    // The body checks of the solid writers (the converters' own variables are read with their
    // files, nx/write/bodies/converter; DEBUG_FIX_SOLID with the bridge's open-solid settings).
    Nx_Env_Text surf_chck_tol;         // KWL_SURF_CHCK_TOL
    bool create_err_pts = false;       // KWL_CREATE_ERR_PTS
    bool create_facet_pts = false;     // KWL_CREATE_FACET_PTS
    bool do_individual_solids = false; // KW_DO_INDIVIDUAL_SOLIDS

    // Drawing parts' presentation and drawing patterns.
    Nx_Env_Text lay_vis_file;          // KW_LAY_VIS_FILE, the layer visibility mapping file
    Nx_Env_Text dwg_prefix;            // KW_DWG_PREFIX, drawing part suffixes ("dr" unset)
    Nx_Env_Text aux_dwg_prefix;        // KW_AUX_DWG_PREFIX, suffixes of auxiliary drawings
    Nx_Env_Text dwg_prefix_map_file;   // KW_DWG_PREFIX_MAP_FILE, the drawing prefix mapping file
    Nx_Env_Text migrate_patt_map_file; // KW_MIGRATE_PATT_MAP_FILE, a pattern mapping file
    Nx_Env_Text pattern_layer;         // KWL_PATTERN_LAYER, a layer number
    Nx_Env_Text patt_autoscale;        // KWL_PATT_AUTOSCALE, an auto-scale mode 1 or 2
    Nx_Env_Text ugii_patdir;           // UGII_PATDIR, the folder of pattern parts
    // Drawing patterns of dittos.
    Nx_Env_Text pattern_map_file;          // KW_PATTERN_MAP_FILE, the pattern mapping file
    Nx_Env_Text qex_ignore_patt_transform; // KWL_QEX_IGNORE_PATT_TRANSFORM, the transform file
    Nx_Env_Text qex_attr_pattern;          // KW_QEX_ATTR_PATTERN, text of pattern file names
    Nx_Env_Text pattern_group_name;        // KW_PATTERN_GROUP_NAME, the patterns' group
    bool no_groups = false;                // KW_NO_GROUPS
    bool patt_org_disp_off = false;        // KW_PATT_ORG_DISP_OFF: origin markers hidden
    bool patt_noname = false;              // KWL_PATT_NONAME: no pattern name in messages
    // Title-block attributes of drawing parts.
    bool no_chop_attr_len = false; // KW_NO_CHOP_ATTR_LEN: a value too long is kept, not cut
    bool noautoann_props = false;  // KW_NOAUTOANN_PROPS: no attributes from title-block notes
    Nx_Env_Text cadds_search_path; // KW_CADDS_SEARCH_PATH, folders cut off an equipment id
    // The general search paths, taken when KW_CADDS_SEARCH_PATH is not set.
    Nx_Env_Text general_search_path; // KW_SEARCH_PATH
    Nx_Env_Text voz_path;            // VOZ_PATH

    // Master-model drawing parts: what is exported, what the master keeps.
    bool view_vis = false;               // KWL_VIEW_VIS (qex): warned as not implemented
    Nx_Env_Text silhoette;               // KWL_SILHOETTE (qex), an integer, 1 unset
    Nx_Env_Text hiddenedge;              // KWL_HIDDENEDGE (qex)
    Nx_Env_Text smoothedge;              // KWL_SMOOTHEDGE (qex)
    bool no_del_master_dwgs = false;     // KWL_NO_DEL_MASTER_DWGS
    bool always_del_master_dwgs = false; // KWL_ALWAYS_DEL_MASTER_DWGS
    bool no_export = false;              // KWL_NO_EXPORT
    bool no_export_views = false;        // KWL_NO_EXPORT_VIEWS: the drawing alone
    bool no_export_view_ents = false;    // KWL_NO_EXPORT_VIEW_ENTS: the drawing and its views
    bool no_export_draw_view = false;    // KWL_NO_EXPORT_DRAW_VIEW (all drawings in one part)
    Nx_Env_Text assy_layer;              // KWL_ASSY_LAYER (qex), the component's layer, -1 unset
    Nx_Env_Text export_option;           // KWL_EXPORT_OPTION, 1..5 select the export modes
    bool ungroup_objs = false;           // KW_UNGROUP_OBJS: the master's groups dissolved
    bool no_export_groups = false;       // KW_NO_EXPORT_GROUPS
    bool no_master_col = false;          // KW_NO_MASTER_COL: the colour table not copied
};

extern Nx_Write_Environment nx_write_environment;

// Reads every variable above from the process environment into nx_write_environment.
void read_nx_write_environment();
// One variable: whether it is set, and its text.
Nx_Env_Text nx_env_text(const char* name);
