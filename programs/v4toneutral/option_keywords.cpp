#include "programs/v4toneutral/option_keywords.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "fixer/core/fixer_settings.h"
#include "gco/drafting/capture_view.h"
#include "gco/store/store_settings.h"
#include "gco/neutral_file/writer_settings.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/edge_curves/surface_settings.h"
#include "gco/attributes/transform_settings.h"
#include "programs/v4toneutral/neutral_options.h"
#include "programs/v4toneutral/option_rules.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

Neutral_Options& o = neutral_options;

// ---- table 1: names and files

// A copy of the value, or the message (and read status 1 when asked) without one.
void take_name(Option_Cursor& c, std::string* target, const char* missing, bool status)
{
    const char* v = c.next();
    if (v == nullptr) {
        if (missing != nullptr) print_screen_message("%s", missing);
        if (status) run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    *target = v;
    c.take();
}

void apply_mask(Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr) {
        print_screen_message("MASK option specified with no file defined\n");
        return;
    }
    std::snprintf(c.mask_name, MASK_NAME_SIZE, "%s", v);
    c.take();
}

// The progress file name: kept only when it fits the log's path.
void apply_progress_name(Option_Cursor& c, bool append)
{
    const char* v = c.next();
    if (v == nullptr) {
        print_screen_message(append ? "Error - 'append_progress_file' option specified but no "
                                      "filename supplied\n"
                                    : "Error - 'progress_file' option specified but no "
                                      "filename supplied\n");
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    c.take();
    if (std::strlen(v) >= sizeof progress_log.progress_path) {
        print_screen_message("Error - progress file name too long - ignored\n");
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    std::snprintf(progress_log.progress_path, sizeof progress_log.progress_path, "%s", v);
    if (append) progress_log.append_progress = 1;
}

void apply_component(Option_Cursor& c, int mode, const char* missing)
{
    const char* v = c.next();
    if (v == nullptr) {
        print_screen_message("%s\n", missing);
        return;
    }
    catia4_driver_settings.component_mode = mode;
    catia4_driver_settings.component_name = v;
    c.take();
}

void apply_search_path(Option_Cursor& c)
{
    if (c.next() == nullptr) {
        print_screen_message("  No search path given\n");
        return;
    }
    set_search_path_option(c.next());
    c.take();
}

void apply_as_string(Option_Cursor& c, int k)
{
    take_name(c, &o.as_strings[k], nullptr, false);
}

const Keyword_Rule name_rules[] = {
    {CASE2, "mask", apply_mask},
    {EXACT, "-mF", apply_mask},
    {CASE2, "collapse_file", [](Option_Cursor& c) { take_name(c, &o.collapse_file, nullptr, 0); }},
    {CASE2, "progress_file", [](Option_Cursor& c) { apply_progress_name(c, false); }},
    {CASE2, "append_progress_file", [](Option_Cursor& c) { apply_progress_name(c, true); }},
    {CASE2, "env_file",
     [](Option_Cursor& c) {
         take_name(c, &o.env_file, "Error - 'env_file' option specified but no filename supplied\n",
                   true);
     }},
    {CASE2, "component",
     [](Option_Cursor& c) {
         apply_component(c, COMPONENT_ONLY,
                         "COMPONENT command line argument specified with no name - ignored");
     }},
    {CASE2, "components",
     [](Option_Cursor& c) {
         apply_component(c, COMPONENT_EXPLODED,
                         "COMPONENTS command line argument specified with no name - ignored");
     }},
    {CASE2, "subassy",
     [](Option_Cursor& c) {
         apply_component(c, COMPONENT_SUBASSY,
                         "SUBASSY command line argument specified with no name - ignored");
     }},
    {CASE2, "entity_list",
     [](Option_Cursor& c) {
         apply_component(c, COMPONENT_LIST,
                         "ENTITY_LIST command line argument specified with no name - ignored");
     }},
    {CASE2, "search_path", apply_search_path},
    {CASE2, "alt_messages_dir",
     [](Option_Cursor& c) {
         take_name(c, &o.alt_messages_dir,
                   "ALT_MESSAGES_DIR argument specified with no name - ignored\n", false);
     }},
    {CASE2, "map_font_stroked",
     [](Option_Cursor& c) {
         take_name(c, &o.map_font_stroked, "  No 'map_font_stroked' filename given\n", false);
     }},
    {CASE2, "cops_data",
     [](Option_Cursor& c) {
         if (c.next() == nullptr) return;
         o.cops_data = c.next();
         c.take();
     }},
    {CASE2, "as_command", [](Option_Cursor& c) { apply_as_string(c, 0); }},
    {CASE2, "as_out_dir", [](Option_Cursor& c) { apply_as_string(c, 1); }},
    {CASE2, "as_out_type", [](Option_Cursor& c) { apply_as_string(c, 2); }},
    {CASE2, "as_leaf_node_args", [](Option_Cursor& c) { apply_as_string(c, 3); }},
    {CASE2, "as_top_level_args", [](Option_Cursor& c) { apply_as_string(c, 4); }},
    {CASE2, "as_update_file", [](Option_Cursor& c) { apply_as_string(c, 5); }},
    {CASE2, "as_top_level_name", [](Option_Cursor& c) { apply_as_string(c, 6); }},
    {EXACT, "assembly_info_file",
     [](Option_Cursor& c) { take_name(c, &o.assembly_info_file, nullptr, false); }},
    {EXACT, "material_mapping_file",
     [](Option_Cursor& c) { take_name(c, &o.material_mapping_file, nullptr, false); }},
    {CASE2, "attributes_file",
     [](Option_Cursor& c) { take_name(c, &o.attributes_file, nullptr, false); }},
    {CASE2, "attr_file_include",
     [](Option_Cursor& c) { take_name(c, &o.attr_file_include, nullptr, false); }},
    {CASE2, "design_attr_file",
     [](Option_Cursor& c) { take_name(c, &o.design_attr_file, nullptr, false); }},
    {PREFIX2, "create_named_visibility_state_v",
     [](Option_Cursor& c) {
         if (c.next() == nullptr) return;
         o.visibility_view = capture_view_request.on = 1;
         o.visibility_view_name = capture_view_request.name = c.next();
         c.take();
     }},
};

// ---- table 2: numbers

void apply_from_to(Option_Cursor& c, int* target, const char* invalid, const char* missing)
{
    const char* v = c.next();
    if (v == nullptr) {
        print_screen_message("%s", missing);
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    const int n = option_int(v);
    if (n < 0) {
        print_screen_message(invalid, v);
        return;
    }
    *target = n;
    c.take();
}

struct Unit_Word {
    const char* word;
    double factor;
};
const Unit_Word unit_words[] = {
    {"mm", 1.0},        {"MM", 1.0},       {"m", 1000.0},     {"M", 1000.0},    {"metres", 1000.0},
    {"METRES", 1000.0}, {"metre", 1000.0}, {"METRE", 1000.0}, {"inches", 25.4}, {"INCHES", 25.4},
    {"feet", 304.8},    {"FEET", 304.8},   {"yards", 914.4},  {"YARDS", 914.4},
};

// A named unit is not taken (the word is then read as a keyword); a number is.
void apply_units(Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr) {
        print_screen_message("Error - Units option specified but no value supplied\n");
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    for (const Unit_Word& u : unit_words)
        if (std::strcmp(v, u.word) == 0) {
            units_factor = u.factor;
            return;
        }
    const double f = option_real(v);
    if (f > 0.0) {
        units_factor = f;
        c.take();
        return;
    }
    print_screen_message("Error - Units value invalid - %s\n", v);
}

void apply_scale(Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr) {
        print_screen_message("Error - Scale option specified but no value supplied\n");
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    const double f = option_real(v);
    if (f > 0.0) {
        o.scale_factor = f;
        c.take();
        return;
    }
    print_screen_message("Error - Scale value invalid - %s\n", v);
}

// The next word is always taken; below 1 counts as 1.
void apply_confirm(Option_Cursor& c)
{
    int n = 1;
    if (c.next() != nullptr) {
        n = option_int(c.next());
        c.take();
    }
    confirm_number = n < 1 ? 1 : n;
}

// A real inside (low, high) is stored and taken; anything else is left alone.
void take_real_in(Option_Cursor& c, double* target, double low, double high)
{
    if (c.next() == nullptr) return;
    const double v = option_real(c.next());
    if (v > low && v < high) {
        *target = v;
        c.take();
    }
}

void apply_analyse(Option_Cursor& c)
{
    o.analyse = 1;
    o.analyse_tol = -1.0;
    take_real_in(c, &o.analyse_tol, 0.0, HUGE_VAL);
}

void apply_surf_check_tol(Option_Cursor& c)
{
    if (c.next() == nullptr) {
        print_screen_message("Error - surf_check_tol option specified but no value supplied\n");
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    o.surf_check_tol = option_real(c.next()); // read, not taken
}

void apply_base_layer(Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr) {
        print_screen_message("Error - base_layer option specified but no value supplied\n");
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    const int n = option_int(v);
    if (n < 0) {
        print_screen_message("Error - base_layer invalid - %s\n", v);
        return;
    }
    base_layer = n;
    c.take();
}

void apply_scale_datum(Option_Cursor& c)
{
    o.scale_datum = 1;
    o.datum_face_size = SCALE_DATUM_DEFAULT_SIZE;
    if (c.next() == nullptr) return;
    const int size = option_int(c.next());
    if (size < 1) return;
    o.datum_face_size = size;
    c.take();
    take_real_in(c, &o.datum_min_edge, 0.0, HUGE_VAL);
}

void apply_entity_colour(Option_Cursor& c)
{
    if (c.next(3) == nullptr) {
        print_screen_message("ENTITY_COLOUR command line argument specified requires 3 integer "
                             "args [0-255] - ignored\n");
        return;
    }
    for (int k = 0; k < 3; ++k) o.entity_colour[k] = option_int(c.next(k + 1));
    c.take(3);
}

void apply_int_any(Option_Cursor& c, int* target, int missing)
{
    if (c.next() == nullptr) {
        if (missing != INT32_MIN) *target = missing;
        return;
    }
    *target = option_int(c.next());
    c.take();
}

void apply_simplify(Option_Cursor& c, int face_code, bool edges)
{
    if (face_code != 0) o.simplify_faces = face_code;
    if (edges) o.simplify_edges = 1;
    double t = -1.0;
    take_real_in(c, &t, 0.0, 10.0);
    if (t <= 0.0) return;
    if (face_code != 0) o.simplify_face_tol = t;
    if (edges) o.simplify_edge_tol = face_code != 0 ? t / 10.0 : t;
}

const Keyword_Rule number_rules[] = {
    {CASE2, "collapse_level",
     [](Option_Cursor& c) { apply_int_any(c, &o.collapse_level, INT32_MIN); }},
    {CASE2, "from",
     [](Option_Cursor& c) {
         apply_from_to(c, &o.from_id, "Error - FROM parameter invalid - %s\n",
                       "Error - FROM option specified but no value supplied\n");
     }},
    {CASE2, "to",
     [](Option_Cursor& c) {
         apply_from_to(c, &o.to_id, "Error - TO parameter invalid - %s\n",
                       "Error - TO option specified but no value supplied\n");
     }},
    {CASE2, "units", apply_units},
    {CASE2, "unit", apply_units},
    {CASE2, "scale", apply_scale},
    {CASE2, "confirm", apply_confirm},
    {CASE2, "max_nerr", [](Option_Cursor& c) { apply_int_any(c, &o.max_nerr, MAX_NERR_DEFAULT); }},
    {CASE2, "analyse", apply_analyse},
    {CASE2, "mprops_tol", [](Option_Cursor& c) { take_real_in(c, &o.mprops_tol, 0.0, HUGE_VAL); }},
    {CASE2, "surf_check_tol", apply_surf_check_tol},
    {CASE2, "surf_chck_tol", apply_surf_check_tol},
    {CASE2, "base_layer", apply_base_layer},
    {CASE2, "scale_datum_plane_face", apply_scale_datum},
    {CASE2, "check_tol", [](Option_Cursor& c) { take_real_in(c, &o.check_tol, 0.0, 10.0); }},
    {CASE2, "line_tol", [](Option_Cursor& c) { take_real_in(c, &o.line_tol, 0.0, 10.0); }},
    {CASE2, "strip_val", [](Option_Cursor& c) { take_real_in(c, &o.strip_val, 0.0, HUGE_VAL); }},
    {EXACT, "quads_feature_angle",
     [](Option_Cursor& c) {
         // 0 itself is allowed: the range is [0, 90).
         if (c.next() == nullptr) return;
         const double v = option_real(c.next());
         if (v >= 0.0 && v < 90.0) {
             o.quads_feature_angle = v;
             c.take();
         }
     }},
    {EXACT, "n_threads", [](Option_Cursor& c) { apply_int_any(c, &o.n_threads, INT32_MIN); }},
    {CASE2, "entity_colour", apply_entity_colour},
    {CASE2, "entity_color", apply_entity_colour},
    {CASE2, "simplify_solids", [](Option_Cursor& c) { apply_simplify(c, SIMPLIFY_ANALYTIC, 1); }},
    {CASE2, "simplify_faces", [](Option_Cursor& c) { apply_simplify(c, SIMPLIFY_ANALYTIC, 0); }},
    {CASE2, "simplify_faces_cadds", [](Option_Cursor& c) { apply_simplify(c, SIMPLIFY_CADDS, 0); }},
    {CASE2, "simplify_faces_srev", [](Option_Cursor& c) { apply_simplify(c, SIMPLIFY_SREV, 0); }},
    {CASE2, "simplify_edges", [](Option_Cursor& c) { apply_simplify(c, 0, 1); }},
    {CASE2, "simplify_diags", [](Option_Cursor&) { o.simplify_diags = 1; }},
};

// ---- table 3: switches

constexpr auto solids = subsystem_keyword<apply_catia4_solid_keyword>;
constexpr auto drafting = subsystem_keyword<apply_catia4_drafting_keyword>;

void set_pmi(int on)
{
    o.write_stroked_pmi = o.pp_pmi = o.stroke_pmi = on;
}

void set_tags(int holes)
{
    o.remove_features = REMOVE_FEATURES_ORIG;
    o.hole_tagging = holes;
}

const Keyword_Rule switch_rules[] = {
    {CASE2, "write_stroked_pmi", [](Option_Cursor&) { set_pmi(1); }},
    {CASE2, "write_non_stroked_pmi", [](Option_Cursor&) { set_pmi(0); }},
    {CASE2, "stroke_pmi", [](Option_Cursor&) { o.stroke_pmi = 1; }},
    {CASE2, "stroke_all_pmi", [](Option_Cursor&) { o.stroke_pmi = o.stroke_all_pmi = 1; }},
    {CASE2, "pp_pmi", [](Option_Cursor&) { o.pp_pmi = 1; }},
    {CASE2, "stroke_debug", [](Option_Cursor&) { o.stroke_debug = 1; }},
    {CASE2, "stroke_debug_on", [](Option_Cursor&) { o.stroke_debug = 1; }},
    {CASE2, "no_stroke_debug", [](Option_Cursor&) { o.stroke_debug = 0; }},
    {CASE2, "stroke_debug_off", [](Option_Cursor&) { o.stroke_debug = 0; }},
    {CASE2, "pmi_attr", [](Option_Cursor&) { o.pmi_attr = 1; }},
    {CASE2, "mprops", solids},
    {CASE2, "mprops_off", solids},
    {CASE2, "smart", [](Option_Cursor&) { catia4_driver_settings.smart = 1; }},
    {CASE2, "smart_sketch",
     [](Option_Cursor&) { o.smart_sketch = catia4_driver_settings.smart = 1; }},
    {CASE2, "assoc", [](Option_Cursor&) { o.assoc = ASSOC_DIMENSIONS; }},
    {CASE2, "non_assoc", [](Option_Cursor&) { o.assoc = NON_ASSOC_DIMENSIONS; }},
    {CASE2, "pt_assoc", drafting},
    {CASE2, "no_pt_assoc", drafting},
    {CASE2, "quiet", [](Option_Cursor&) { quiet_mode = 1; }},
    {CASE2, "verbose", [](Option_Cursor&) { quiet_mode = 0; }},
    {CASE2, "equip_id",
     [](Option_Cursor& c) {
         if (c.argc > 1 && c.argv[1] != nullptr) o.equip_id = c.argv[1];
     }},
    {CASE2, "draft", [](Option_Cursor&) { catia4_driver_settings.drafting_level = 2; }},
    {CASE2, "struct_read", [](Option_Cursor&) { catia4_driver_settings.struct_read = 1; }},
    {CASE2, "viewer", [](Option_Cursor&) { viewer_mode = 1; }},
    {CASE2, "print_mask", [](Option_Cursor&) { o.print_mask = PRINT_MASK_TABLE; }},
    {CASE2, "print_mask_layer", [](Option_Cursor&) { o.print_mask = PRINT_MASK_LAYERS; }},
    {CASE2, "concat_assy", [](Option_Cursor&) { o.concat_assy = 1; }},
    {CASE2, "contained", [](Option_Cursor&) { o.concat_assy = 1; }},
    {CASE2, "no_concat_assy", [](Option_Cursor&) { o.concat_assy = 0; }},
    {CASE2, "uncontained", [](Option_Cursor&) { o.concat_assy = 0; }},
    {CASE2, "delete_parts", [](Option_Cursor&) { o.delete_parts = 1; }},
    {CASE2, "overwrite", [](Option_Cursor&) { o.delete_parts = 1; }},
    {CASE2, "use_parts", [](Option_Cursor&) { o.delete_parts = 0; }},
    {CASE2, "no_overwrite", [](Option_Cursor&) { o.delete_parts = 0; }},
    {CASE2, "alt_messages_off", [](Option_Cursor&) { o.alt_messages = 0; }},
    {CASE2, "no_level0_msg", [](Option_Cursor&) { o.level0_messages = 0; }},
    {CASE2, "ent_messages",
     [](Option_Cursor&) {
         catia4_driver_settings.entity_messages = 1;
         progress_log.read_ents_on = progress_log.write_ents_on = 1;
     }},
    {CASE2, "no_ent_messages",
     [](Option_Cursor&) {
         catia4_driver_settings.entity_messages = 1;
         progress_log.read_ents_on = progress_log.write_ents_on = 0;
     }},
    {CASE2, "qex", [](Option_Cursor&) { o.qex = 1; }},
    {PREFIX_LIST, "map_fig\0mapfig\0MAPFIG\0MAP_FIG\0", [](Option_Cursor&) { o.map_fig = 1; }},
    {PREFIX_LIST, "map_font\0mapfont\0MAPFONT\0MAP_FONT\0", [](Option_Cursor&) { o.map_font = 1; }},
    {PREFIX_LIST, "order_domain\0orderdomain\0ORDER_DOMAIN\0ORDERDOMAIN\0",
     [](Option_Cursor&) { o.order_domain = 1; }},
    {CASE2, "csg_brep", [](Option_Cursor&) { catia4_driver_settings.csg_brep = 1; }},
    {CASE2, "merge_sewn_edges", [](Option_Cursor&) { o.merge_sewn_edges = 1; }},
    {CASE2, "surf_check", [](Option_Cursor&) { surf_check = 1; }},
    {CASE2, "surf_chck", [](Option_Cursor&) { surf_check = 1; }},
    {CASE2, "surf_check_diags", [](Option_Cursor&) { o.surf_check_diags += 1; }},
    {CASE2, "surf_chck_diags", [](Option_Cursor&) { o.surf_check_diags += 1; }},
    {CASE2, "surf_check_diags_all", [](Option_Cursor&) { o.surf_check_diags += 2; }},
    {CASE2, "surf_chck_diags_all", [](Option_Cursor&) { o.surf_check_diags += 2; }},
    {CASE2, "plot_surf_check_error_pts", [](Option_Cursor&) { o.plot_surf_check_pts = 1; }},
    {CASE2, "plot_surf_chck_error_pts", [](Option_Cursor&) { o.plot_surf_check_pts = 1; }},
    {CASE2, "face_feat_attr", solids},
    {CASE2, "groups_on", [](Option_Cursor&) { o.groups = 1; }},
    {CASE2, "groups_off", [](Option_Cursor&) { o.groups = 0; }},
    {CASE2, "cycle_layer", [](Option_Cursor&) { cycle_layer = true; }},
    {CASE2, "density", [](Option_Cursor&) { o.density = 1; }},
    {CASE2, "progress_bar",
     [](Option_Cursor&) { progress_log.monitor_marker = MONITOR_MARKER_READ_THEN_WRITE; }},
    {EXACT, "progress_bar_rd",
     [](Option_Cursor&) { progress_log.monitor_marker = MONITOR_MARKER_READ_ONLY; }},
    {EXACT, "progress_bar_wr",
     [](Option_Cursor&) { progress_log.monitor_marker = MONITOR_MARKER_WRITE_ONLY; }},
    {CASE2, "make_face_force", [](Option_Cursor&) { make_face_force = 1; }},
    {CASE2, "validate", drafting},
    {CASE2, "assy_script", [](Option_Cursor&) { o.assy_script = 1; }},
    {CASE2, "tess_output", [](Option_Cursor&) { o.tess_output = 1; }},
    {CASE2, "strip_voids", [](Option_Cursor&) { o.strip_voids = 1; }},
    {CASE2, "mfclt_check", [](Option_Cursor&) { mfclt_check = 1; }},
    {EXACT, "no_exploded_views", [](Option_Cursor&) { o.exploded_views = 0; }},
    {EXACT, "keep_kw_attrs", [](Option_Cursor&) { o.remove_kw_attrs = 0; }},
    {EXACT, "generate_bom_property", [](Option_Cursor&) { o.bom_properties = 1; }},
    {EXACT, "remove_features_orig",
     [](Option_Cursor&) { o.remove_features = REMOVE_FEATURES_ORIG; }},
    {EXACT, "remove_features", [](Option_Cursor&) { o.remove_features = REMOVE_FEATURES_ALL; }},
    {EXACT, "orient_open_solids", [](Option_Cursor&) { o.orient_open_solids = 1; }},
    {EXACT, "create_quads", [](Option_Cursor&) { o.create_quads = 1; }},
    {EXACT, "wod", [](Option_Cursor&) { o.wod = 1; }},
    {EXACT, "beautiful_quads", [](Option_Cursor&) { o.beautiful_quads = 1, o.any_quads = 0; }},
    {EXACT, "bq", [](Option_Cursor&) { o.beautiful_quads = 1, o.any_quads = 0; }},
    {EXACT, "any_quads", [](Option_Cursor&) { o.any_quads = 1, o.beautiful_quads = 0; }},
    {EXACT, "aq", [](Option_Cursor&) { o.any_quads = 1, o.beautiful_quads = 0; }},
    {ANY_CASE, "dev_debug", [](Option_Cursor&) { o.print_routine = 1; }},
    {EXACT, "print_routine", [](Option_Cursor&) { o.print_routine = 1; }},
    {CASE2, "direct_indexing", [](Option_Cursor&) { o.reuse_vertices = 0; }},
    {CASE2, "polys_to_tris_off", [](Option_Cursor&) { o.polys_to_tris = 0; }},
    {ANY_CASE, "off_ditto", [](Option_Cursor&) { o.remove_assembly = 1; }},
    {ANY_CASE, "offditto", [](Option_Cursor&) { o.remove_assembly = 1; }},
    {ANY_CASE, "tag_holes", [](Option_Cursor&) { set_tags(HOLE_TAGS); }},
    {ANY_CASE, "tag_holes_xml", [](Option_Cursor&) { set_tags(HOLE_TAGS_XML); }},
    {ANY_CASE, "tag_all_holes", [](Option_Cursor&) { set_tags(HOLE_TAGS_ALL); }},
    {CASE2, "create_materials", [](Option_Cursor&) { o.create_materials = 1; }},
    {CASE2, "create_materials_off", [](Option_Cursor&) { o.create_materials = 0; }},
    {CASE2, "remove_groups_with_axis_systems", [](Option_Cursor&) { o.remove_axis_groups = 1; }},
    {CASE2, "remove_groups_with_axis_systems_off",
     [](Option_Cursor&) { o.remove_axis_groups = 0; }},
    {PREFIX2, "create_default_visibility_state",
     [](Option_Cursor&) {
         o.visibility_view = capture_view_request.on = 1;
         o.visibility_view_name.clear();
         capture_view_request.name.clear();
     }},
    {CASE2, "use_iseg_n", [](Option_Cursor&) { g_use_iseg_n = 1; }},
    {CASE2, "use_iseg_n_off", [](Option_Cursor&) { g_use_iseg_n = 0; }},
};

} // namespace

double option_real(const char* word)
{
    return word != nullptr ? std::strtod(word, nullptr) : 0.0;
}

int option_int(const char* word)
{
    return word != nullptr ? static_cast<int>(std::strtol(word, nullptr, 10)) : 0;
}

Keyword_Table_View stage_one_keyword_table(int n)
{
    if (n == 0) return {"names and files", name_rules, std::size(name_rules)};
    if (n == 1) return {"numbers", number_rules, std::size(number_rules)};
    if (n == 2) return {"switches", switch_rules, std::size(switch_rules)};
    return {nullptr, nullptr, 0};
}

int apply_stage_one_keyword(Option_Cursor& c)
{
    // map_font_stroked is a name keyword, tested before the map_font family.
    return apply_keyword_rules(name_rules, c) || apply_keyword_rules(number_rules, c) ||
           apply_keyword_rules(switch_rules, c);
}
