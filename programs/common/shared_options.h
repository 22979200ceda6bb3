// The settings of the first keyword stage that the CATIA V4 to neutral file
// and the neutral file to CATIA V4 programs share: their keyword tables, with
// the settings that no step of either program reads but the option table shows,
// and the table of the progress channels. Each program tries its own rows
// first (a keyword whose setting has another home in that program: a reader's
// or a writer's), then these.
#pragma once

#include <string>

#include "programs/common/keyword_rules.h"

// Codes the keywords store.
enum Shared_Option_Code : int {
    ASSOC_DIMENSIONS = 0,
    NON_ASSOC_DIMENSIONS = 25497,
    MASS_PROPERTIES_ON = 11295,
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
    SELECT_COMPONENT = 1,
    SELECT_COMPONENTS = 2,
    SELECT_SUBASSY = 3,
    SELECT_ENTITY_LIST = 4,
};

constexpr int SCALE_DATUM_DEFAULT_SIZE = 5;
constexpr int MAX_NERR_DEFAULT = 50;
constexpr double SCALE_FACTOR_DEFAULT = 1000.0;

struct Shared_Options {
    // Files and names.
    std::string collapse_file, env_file, alt_messages_dir, map_font_stroked;
    const char* cops_data = nullptr; // the argument itself
    std::string as_strings[7];       // as_command ... as_top_level_name
    std::string assembly_info_file, material_mapping_file, attributes_file, attr_file_include,
        design_attr_file, equip_id;
    int visibility_view = 0;
    std::string visibility_view_name;
    int component_mode = 0; // a Shared_Option_Code SELECT_*, 0 none
    std::string component_name;
    // Numbers.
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
    // Switches.
    int write_stroked_pmi = 0, stroke_pmi = 0, stroke_all_pmi = 0, pp_pmi = 0, stroke_debug = 0,
        pmi_attr = 0, smart_sketch = 0, assoc = NON_ASSOC_DIMENSIONS, print_mask = 0,
        concat_assy = 0, delete_parts = 0, alt_messages = 1, level0_messages = 1, qex = 0,
        map_fig = 0, map_font = 0, order_domain = 0, merge_sewn_edges = 1, surf_check_diags = 0,
        plot_surf_check_pts = 0, groups = 0, density = 0, assy_script = 0, tess_output = 0,
        strip_voids = 0, exploded_views = 1, remove_kw_attrs = 1, bom_properties = 0,
        remove_features = 0, orient_open_solids = 0, create_quads = 0, wod = 0, beautiful_quads = 1,
        any_quads = 0, print_routine = 0, reuse_vertices = 1, polys_to_tris = 1,
        remove_assembly = 0, hole_tagging = 0, create_materials = 0, remove_axis_groups = 0,
        mprops = 0, pt_assoc = 0, csg_brep = 0, face_feat_attr = 0, entity_messages = 1;
};

// Size of the mask file name buffer of a main routine.
constexpr int MASK_NAME_SIZE = 1024;

// The three tables of the first stage (names and files, numbers, switches) and
// the progress channels' table. The n-th table, its title null past the last.
Keyword_Table_View shared_keyword_table(int n);
Keyword_Table_View channel_keyword_table();

// The facetting tolerances and switches of the second stage (force, soltol,
// edgetol, soldiags and their spellings).
Keyword_Table_View facet_keyword_table();

// 1 when a row of the three shared tables matched the word at the cursor.
int apply_shared_keyword(Option_Cursor& c);
int apply_channel_keyword(Option_Cursor& c);
int apply_facet_keyword(Option_Cursor& c);

// The colour the entity summary gives every entity: the entity_colour words (-1 each unset).
void pass_entity_colour_on(const Shared_Options& o);

// The facet tolerance serves both the facet section and the surface check.
void set_facet_tolerance(double t);

// A switch row: the shared setting takes the value.
template <int Shared_Options::*Field, int V>
void shared_switch(Option_Cursor& c)
{
    c.shared->*Field = V;
}
// A switch row whose setting is a global of its home.
template <int* Setting, int V>
void global_switch(Option_Cursor&)
{
    *Setting = V;
}

// The simplify_ rows: the face code (SIMPLIFY_*, 0 none) and whether edges are simplified too;
// a tolerance inside (0, 10) is taken, the edges' a tenth of the faces' when both are.
void apply_simplify_keyword(Option_Cursor& c, int face_code, bool edges);
// write_stroked_pmi (1) and write_non_stroked_pmi (0): the three stroked PMI switches.
void set_stroked_pmi(Option_Cursor& c, int on);
// The tag_ rows: the original features removed, the holes tagged (HOLE_TAGS_*).
void set_hole_tags(Option_Cursor& c, int holes);

// Rows of the keyword value rules both programs use.
// A copy of the next word, or the message (and read status 1 when asked) without one.
void take_name_value(Option_Cursor& c, std::string* target, const char* missing, bool status);
// A real inside (low, high) is stored and taken; anything else is left alone.
void take_real_in(Option_Cursor& c, double* target, double low, double high);
// A whole number taken whatever the word; with no word the missing value
// (INT32_MIN: nothing).
void take_int_value(Option_Cursor& c, int* target, int missing);
// A gco id of 0 or more taken; a negative one reported with invalid (the word as its argument)
// and left; none: missing and read status 1.
void take_gco_id_bound(Option_Cursor& c, int* target, const char* invalid, const char* missing);
// A tolerance above 0 taken; none or one not above 0 reported.
void take_tolerance(Option_Cursor& c, double* target, const char* missing, const char* invalid);
