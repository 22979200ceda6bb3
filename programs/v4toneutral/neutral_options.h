// The command line of v4toneutral: the settings only this program keeps (most
// of them are shown in the option table and read by nothing else), and the
// parser that fills them and the shared settings of the reader and writer.
#pragma once

#include <string>
#include <vector>

// Codes the keywords store.
enum Neutral_Option_Code : int {
    ASSOC_DIMENSIONS = 0,
    NON_ASSOC_DIMENSIONS = 25497,
    PROPERTY_CODE_DEFAULT = 36902,
    PRINT_MASK_TABLE = 1,
    PRINT_MASK_LAYERS = 2,
    SIMPLIFY_ANALYTIC = 1,
    SIMPLIFY_CADDS = 2,
    SIMPLIFY_SREV = 3,
    REMOVE_FEATURES_ORIG = 1,
    REMOVE_FEATURES_ALL = 2,
    HOLE_TAGS = 1,
    HOLE_TAGS_XML = 2,
    HOLE_TAGS_ALL = 3,
    MODEL_PREP_NONE = 0,
    MODEL_PREP_TMZ = 1,
    MODEL_PREP_SURFACE_CHECK = 2,
};

constexpr int SCALE_DATUM_DEFAULT_SIZE = 5;
constexpr int MAX_NERR_DEFAULT = 50;
constexpr double SCALE_FACTOR_DEFAULT = 1000.0;

struct Neutral_Options {
    // Files and names (table 1).
    std::string collapse_file, env_file, alt_messages_dir, map_font_stroked;
    const char* cops_data = nullptr; // the argument itself
    std::string as_strings[7];       // as_command ... as_top_level_name
    std::string assembly_info_file, material_mapping_file, attributes_file, attr_file_include,
        design_attr_file, equip_id;
    int visibility_view = 0;
    std::string visibility_view_name;
    // Numbers (table 2).
    int collapse_level = -1, from_id = -1, to_id = -1, max_nerr = MAX_NERR_DEFAULT;
    double scale_factor = SCALE_FACTOR_DEFAULT;
    int analyse = 0;
    double analyse_tol = -1, mprops_tol = -1, surf_check_tol = 0, check_tol = -1, line_tol = -1,
           strip_val = -1, quads_feature_angle = 0;
    int scale_datum = 0, datum_face_size = SCALE_DATUM_DEFAULT_SIZE;
    double datum_min_edge = -1;
    int n_threads = 1;
    int entity_colour[3] = {-1, -1, -1};
    int simplify_faces = 0, simplify_edges = 0, simplify_diags = 0;
    double simplify_face_tol = -1, simplify_edge_tol = -1;
    // Switches (table 3).
    int write_stroked_pmi = 0, stroke_pmi = 0, stroke_all_pmi = 0, pp_pmi = 0, stroke_debug = 0,
        pmi_attr = 0, smart_sketch = 0, assoc = NON_ASSOC_DIMENSIONS, print_mask = 0,
        concat_assy = 0, delete_parts = 0, alt_messages = 1, level0_messages = 1, qex = 0,
        map_fig = 0, map_font = 0, order_domain = 0, merge_sewn_edges = 1, surf_check_diags = 0,
        plot_surf_check_pts = 0, groups = 0, density = 0, assy_script = 0, tess_output = 0,
        strip_voids = 0, exploded_views = 1, remove_kw_attrs = 1, bom_properties = 0,
        remove_features = 0, orient_open_solids = 0, create_quads = 0, wod = 0, beautiful_quads = 1,
        any_quads = 0, print_routine = 0, reuse_vertices = 1, polys_to_tris = 1,
        remove_assembly = 0, hole_tagging = 0, create_materials = 0, remove_axis_groups = 0;
    // Reader keywords (table 5) whose settings no reader keeps (the rest set
    // the readers' own settings through their keyword tables).
    int property_code = PROPERTY_CODE_DEFAULT, show_info = 1, fea_analysis = 0,
        model_prep_mode = MODEL_PREP_NONE, tmz_subtract = 1, tmz_absolute = 0, tmz_noshow = 0;
    std::string tmz_repfile, tmz_outfile;
    // Lines about a missing value that belong to the progress file, which is
    // not open while the options are read.
    std::vector<std::string> pending_lines;
};

extern Neutral_Options neutral_options;

// Size of the mask file name buffer of the main routine.
constexpr int MASK_NAME_SIZE = 1024;

// 0, or 1 for a usage error (fewer than three arguments: nothing is reset).
// The mask file name goes to mask_name (MASK_NAME_SIZE bytes).
int parse_catia_to_gco_options(int argc, char** argv, char* mask_name);

// Writes the lines kept for the progress file on its info channel.
void print_pending_option_lines();
