// The settings of the add-in's option sets that no landed table keeps: what the
// in-process NX read, the PMI and view readers and the translators' writers
// consult. Settings that a subsystem already keeps (run, progress, neutral-file
// writer, faceting, kernel, CATIA V4 reader switches shared by every reader) are
// set in their own homes by the keyword rows; see addin_keywords.h.
#pragma once

#include <string>
#include <vector>

// Values that some switches store instead of 1; their consumers test for them (mprops's is the
// read-back's MPROPS_ON, parasolid/bridge/readback_settings.h).
enum Addin_Option_Code : int {
    ASSOC_DIMENSIONS_ON = 0,
    ASSOC_DIMENSIONS_OFF = 25497,
    RDDIM_DIAGS_ON = 271197,
    OLD_DIMS_ON = 30298,
    PMI_ASSOC_LIMIT_DEFAULT = 500,
    PMI_ASSOC_LIMIT_OFF = 32760,
    MAX_NERR_DEFAULT = 50,
    SCALE_DATUM_DEFAULT_SIZE = 5,
};

// Modes of the multi-valued settings, each named once.
enum Print_Mask_Mode : int { PRINT_MASK_OFF = 0, PRINT_MASK_TABLE = 1, PRINT_MASK_LAYERS = 2 };
enum Run_Mode : int { RUN_MODE_BATCH = -1, RUN_MODE_ON_DEMAND = 0, RUN_MODE_INTERACTIVE = 1 };
// The visualisation pipeline upload a run serves: none, the saved part's files (the reader stages
// them and reads no entities), or the loaded part written as a neutral file and then staged.
enum Pipeline_Mode : int { PIPELINE_OFF = 0, PIPELINE_SAVED_PART = 1, PIPELINE_LOADED_PART = 2 };
enum Simplify_Faces_Mode : int {
    SIMPLIFY_FACES_OFF = 0,
    SIMPLIFY_FACES_ANALYTIC = 1, // psurface -> srev -> analytic
    SIMPLIFY_FACES_CADDS = 2,    // psurface -> srev and tcyl
    SIMPLIFY_FACES_SREV = 3,     // psurface -> srev
};
enum Remove_Features_Mode : int { REMOVE_FEATURES_ORIG = 1, REMOVE_FEATURES_ALL = 2 };
enum Hole_Tagging_Mode : int { HOLE_TAGS = 1, HOLE_TAGS_XML = 2, HOLE_TAGS_ALL = 3 };
enum Instance_Colour_Mode : int {
    BODY_COLOURS = 0,
    INSTANCE_COLOURS = 1,
    DERIVE_INSTANCE_COLOURS = 2,
};
enum Layer_Mode : int { ALL_LAYERS = 0, VISIBLE_LAYERS = 1, TOP_PART_LAYERS = 2 };
enum Fit_View_Mode : int { FIT_VIEW_OFF = 0, FIT_VIEW_ON = 1, FIT_VIEW_AS_SAVED = 2 };
enum Child_Nodes_Mode : int { CHILD_NODES_ON = 0, CHILD_NODES_OFF = 1, CHILD_NODES_AUTO = 2 };
enum Show_Cap_Mode : int { SHOW_CAP_NEVER = 0, SHOW_CAP_ALWAYS = 1, SHOW_CAP_CHECKBOX = 2 };
enum Pmi_Read_Mode : int {
    PMI_READ_NONE = 0,
    PMI_READ_RENDERED = 1,
    PMI_READ_SEMANTIC = 2,
    PMI_READ_LINKED = 3,
};
enum Pmi_Assoc_Mode : int {
    PMI_ASSOC_UNSET = -1,
    PMI_ASSOC_NONE = 0,
    PMI_ASSOC_NEW = 1,
    PMI_ASSOC_ALL = 2
};
enum Read_Facet_Mode : int { READ_FACET_NONE = 0, READ_FACET_STANDALONE = 1, READ_FACET_ALL = 2 };
enum Create_Facet_Mode : int {
    CREATE_FACET_NONE = 0,
    CREATE_FACET_ALL = 1,
    CREATE_FACET_FAILED_SOLID = 3
};

// Fixed-width text fields, terminating zero included.
enum { ENV_FILE_SIZE = 32768, EQUIP_ID_SIZE = 256, REF_SET_NAME_MAX = 30 };

// Texts of the assembly script, in the order of their keywords and table rows.
enum Assembly_Script_Text : int {
    AS_COMMAND,
    AS_OUT_DIR,
    AS_OUT_TYPE,
    AS_LEAF_NODE_ARGS,
    AS_TOP_LEVEL_ARGS,
    AS_UPDATE_FILE,
    AS_TOP_LEVEL_NAME,
    AS_TEXT_COUNT
};

// The form of the assembly script: Windows batch ("call" before each command, "REM" comments) or
// shell ("#" comments).
enum Assembly_Script_Form : int { ASSY_SCRIPT_SHELL_FORM = 0, ASSY_SCRIPT_BATCH_FORM = 1 };

// Run control, files and messages.
struct Addin_Run_Options {
    char env_file[ENV_FILE_SIZE] = "";
    char equip_id[EQUIP_ID_SIZE] = "";
    int max_nerr = MAX_NERR_DEFAULT;
    int print_mask = PRINT_MASK_OFF;
    int alt_messages = 1;
    std::string alt_messages_dir;
    int analyse = 0;
    double analyse_tol = -1;
    int level0_messages = 1;
    int run_mode = RUN_MODE_BATCH;
    int internal_mode = 0;
    int port_no = 0;
    int pipeline_mode = PIPELINE_OFF;
    int print_routine = 0;
    int rddim_diags = 0;
    int old_dims = 0;
    std::string cops_data;
    double scale_factor = 1000;
};

// Assembly structure, reference sets, layers and groups.
struct Addin_Assembly_Options {
    int collapse_level = -1;
    std::string collapse_file;
    int from = -1, to = -1;
    int concat_assy = 0;
    int delete_parts = 0;
    int off_ditto = 0; // ditto and noditto set the read-back's ditto
    int ref_set = 1;
    std::vector<std::string> ref_sets;
    std::string single_ref_set, facet_ref_set, force_ref_set;
    int ref_set_part_name = 1;
    int unique_occ = 0;
    int read_empty_parts = 0;
    int read_jt_parts = 1;
    int read_arrangements = 0;
    int instance_colour = DERIVE_INSTANCE_COLOURS;
    int use_assy_original_layer = 1;
    std::string assembly_info_file;
    int assy_script = 0;
    double check_tol = -1;
    std::string as_texts[AS_TEXT_COUNT];
    // The file the assembly script goes to and its form; only the add-in names one (empty: none).
    std::string as_script_file;
    int as_script_form = ASSY_SCRIPT_SHELL_FORM;
    int layer_mode = VISIBLE_LAYERS;
    int groups = 0;
    int read_groups = 0;
    int remove_groups_with_axis_systems = 0;
    int read_lay_cat = 0;
    int read_blank = 0;
    int print_vismask = 0;
    int read_name = 1;
};

// Views, sections, PMI, dimensions and text.
struct Addin_View_Options {
    int read_views = -1;
    int fit_view = FIT_VIEW_AS_SAVED;
    int views_hide_child_nodes = CHILD_NODES_AUTO;
    int ignore_std_views = 0;
    int read_exploded_views = 1;
    int exploded_views = 1; // no_exploded_views sets 0
    int read_translucency = 0;
    int show_cap = SHOW_CAP_CHECKBOX;
    int xsec_org_adjust = 0;
    double xsec_org_offset = 0;
    int cut_plane_section = 0;
    int cut_plane_section_face = 0;
    int trim_section_bodies = 0;
    int keep_trim_bodies = 0;
    int pfd_views = 0;
    int pfd_views_filter = 0;
    int visibility_state_view = 0;
    std::string visibility_view_name;
    int create_datum_plane_border = 0;
    int read_datum_axis = 0;
    int read_pmi = PMI_READ_NONE;
    int read_assy_pmi = 0;
    int pmi_assoc = PMI_ASSOC_UNSET;
    int pmi_assoc_limit = PMI_ASSOC_LIMIT_DEFAULT;
    int pmi_assoc_body_prefer = 0;
    int pmi_pcurves = 0;
    int orient_pmi_in_view = 0;
    int use_pmi_text_angle = 0;
    int blank_pmi_numbers = 0;
    int check_leaders = 0;
    int check_stub = 0;
    int calc_dim_extents = 0;
    int basic_leaders = 0;
    int read_3d_ann = 1;
    // The PMI switches (pp_pmi, stroke_pmi, ...) live in addin/pmi/stroke_settings.h.
    int pmi_attr = 0;
    int map_font = 0;
    int map_fig = 0;
    int assoc = ASSOC_DIMENSIONS_OFF;
};

// Attributes, materials, solids, surfaces and facets.
struct Addin_Body_Options {
    int read_attrs = 0;
    int read_system_attrs = 0;
    int read_null_value_attrs = 0;
    int read_expressions = 0;
    int remove_kw_attrs = 1; // keep_kw_attrs sets 0
    std::string attributes_file, attr_file_include, design_attr_file, material_mapping_file;
    int create_materials = 0;
    int generate_bom_property = 0;
    double mprops_tol = -1;
    int hole_tagging = 0;
    int remove_features = 0;
    int tag_solids = 0;
    int qex = 0;
    int smart_sketch = 0;
    int merge_sewn_edges = 1;
    int surf_check_diags = 0;
    int plot_surf_check_error_pts = 0;
    double surf_check_tol = 0;
    int scale_datum_plane_face = 0;
    int datum_face_size = SCALE_DATUM_DEFAULT_SIZE;
    double datum_min_edge = -1;
    int simplify_faces = SIMPLIFY_FACES_OFF;
    int simplify_edges = 0;
    double simplify_face_tol = -1, simplify_edge_tol = -1;
    int simplify_diags = 0;
    int orient_open_solids = 0;
    double strip_val = -1;
    int strip_voids = 0;
    int heal_nx_read = 0;
    int regen_brep = 0;
    int part_cleanup = 0;
    int order_domain = 0;
    int read_facet = READ_FACET_STANDALONE;
    int create_facet = CREATE_FACET_NONE;
    int facet_solid_read = 0;
    int fsol2 = 0;
    int fsol_cgr = 1;
    int tess_output = 0;
    double line_tol = -1;
    int create_quads = 0;
    double quads_feature_angle = 0;
    int n_threads = 1;
    int wod = 0;
    int beautiful_quads = 1, any_quads = 0;
    int reuse_vertices = 1; // direct_indexing sets 0
    int polys_to_tris = 1;
};

// The NX reader's settings that no other table keeps. The reader's other switches: smart,
// struct_read and the component mode in catia4_driver_settings; ditto, draft, mprops, density,
// read_nurbs, rd_native_edge, prepsol, checksol, mergen, surf_tol, the face surface trimming and
// read_diags / jt_read_diags in the read-back's settings (parasolid/bridge/readback_settings.h);
// the masks and NOSHOW beside the mask file's reader; ugdiags in the faceting settings; debugging
// is the debug channel.
struct Addin_Read_Options {
    double cont = 0;          // continuity tolerance; negative: set from the part's units
    std::string version_text; // the text of KW_ATTR_VERSION on the design ("" unless set)
};

struct Addin_Options {
    Addin_Read_Options read;
    Addin_Run_Options run;
    Addin_Assembly_Options assembly;
    Addin_View_Options view;
    Addin_Body_Options body;
};
extern Addin_Options addin_options;

// The CADDS writer's switches; the six-digit values are what the writer tests for.
enum Cadds_Option_Code : int {
    CADDS_SIMPLIFY_ON = 240895,
    CADDS_SPLIT_BREP_ON = 220995,
    CADDS_DATABASE_ON = 70296,
    CADDS_NOREFIT2D_ON = 141196,
    CADDS_PREP_SOLS_ON = 80102,
};
enum Cadds_Structure_Form : int { CADDS_BINARY_STRUCTURE = 0, CADDS_TEXT_STRUCTURE = 1 };

struct Cadds_Options {
    int precision = 2; // single sets 1
    int structure_form = CADDS_TEXT_STRUCTURE;
    int ext_strip = 1;
    int simplify = 0;
    double simplify_tol = -1;
    int split_brep = 0;
    int cadds5 = 0;
    int asd = 0;
    int ps_attr = 0;
    int instance_attrs = 0;
    int norefit2d = 0;
    int prep_sols = 0;
    int ref_assy_write = 0;
    int vprop = 0;
    int absolute = 0;
};
extern Cadds_Options cadds_options;

// The 3D PDF output asked for, and what follows the publish keyword.
enum Pdf3d_Mode : int {
    PDF3D_NONE = -1,
    PDF3D_FILE = 0,
    PDF3D_TEMPLATE = 1,
    PDF3D_REPORT = 2,
    PDF3D_PUBLISH = 3,
};
enum Pdf3d_Publish_Type : int {
    PUBLISH_NOTHING = 0,
    PUBLISH_TEMPLATE_FILE = 1,
    PUBLISH_STD = 2,
    PUBLISH_OFF = 3,
    PUBLISH_PRC = 4,
    PUBLISH_U3D = 5,
    PUBLISH_HTML5 = 6,
};
extern int g_3dpdf_mode;
extern int g_3dpdf_publishType;
// Empty when not given.
extern std::string g_3dpdf_templateDir;
extern std::string g_3dpdf_templateFile;
extern std::string g_3dpdf_saveasArgs;

// The settings above at their shared defaults (the CADDS and 3D PDF ones too).
void reset_addin_options();
