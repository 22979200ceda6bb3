/*
 * Holds the keyword tables for the settings both programs share and the functions their rows run.
 * A parser hands the cursor to apply_shared_keyword, which tries names and files, then numbers,
 * then switches; the facetting tolerances and progress channels have tables of their own. A row's
 * function looks at values with next and moves the cursor with take, so a value it leaves in place
 * can be tried as a keyword afterwards. Results go to the Shared_Options behind the cursor or to
 * globals such as progress_log and units_factor. pass_entity_colour_on belongs after the parse,
 * since it copies the colour as it then stands.
 */
#include "programs/common/shared_options.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "gco/attributes/transform_settings.h"
#include "gco/drafting/capture_view.h"
#include "gco/store/settings/store_settings.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/edge_curves/surface_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "store_ops/reports/entity_colour.h"

namespace {

Shared_Options& o(Option_Cursor& c)
{
    return *c.shared;
}

// ---- table 1: names and files

void apply_mask(Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr) {
        print_screen_message("MASK option specified with no file defined\n");
        return;
    }
    // Taken before the length test: a refused name is still this keyword's value and must not be
    // tried as a keyword itself.
    c.take();
    // A longer name would be cut into another file's name: refused whole.
    if (std::strlen(v) >= MASK_NAME_SIZE) {
        print_screen_message("Error - mask file name too long - ignored\n");
        return;
    }
    std::snprintf(c.mask_name, MASK_NAME_SIZE, "%s", v);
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
    // Set only after the name is stored, so a refused name does not turn appending on.
    if (append) progress_log.append_progress = 1;
}

// The four selection keywords share one mode and one name, so the last of them on the command line
// wins. The texts passed as missing carry no newline; the format adds it.
void apply_component(Option_Cursor& c, int mode, const char* missing)
{
    const char* v = c.next();
    if (v == nullptr) {
        print_screen_message("%s\n", missing);
        return;
    }
    o(c).component_mode = mode;
    o(c).component_name = v;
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

// A row's apply is a plain function pointer with no room for an argument, so the index is a
// template parameter and each keyword gets its own function. An absent value is passed over
// without a message.
template <int K>
void apply_as_string(Option_Cursor& c)
{
    take_name_value(c, &o(c).as_strings[K], nullptr, false);
}

template <std::string Shared_Options::*Field>
void take_file(Option_Cursor& c)
{
    take_name_value(c, &(o(c).*Field), nullptr, false);
}

// CASE2 compares whole words, so component does not catch components and their order is free. The
// lambdas capture nothing, which lets them convert to the function pointer a row holds; what they
// need comes through the cursor or a global.
const Keyword_Rule name_rules[] = {
    {CASE2, "mask", apply_mask},
    {EXACT, "-mF", apply_mask},
    {CASE2, "collapse_file", take_file<&Shared_Options::collapse_file>},
    {CASE2, "progress_file", [](Option_Cursor& c) { apply_progress_name(c, false); }},
    {CASE2, "append_progress_file", [](Option_Cursor& c) { apply_progress_name(c, true); }},
    {CASE2, "env_file",
     [](Option_Cursor& c) {
         take_name_value(c, &o(c).env_file,
                         "Error - 'env_file' option specified but no filename supplied\n", true);
     }},
    {CASE2, "component",
     [](Option_Cursor& c) {
         apply_component(c, SELECT_COMPONENT,
                         "COMPONENT command line argument specified with no name - ignored");
     }},
    {CASE2, "components",
     [](Option_Cursor& c) {
         apply_component(c, SELECT_COMPONENTS,
                         "COMPONENTS command line argument specified with no name - ignored");
     }},
    {CASE2, "subassy",
     [](Option_Cursor& c) {
         apply_component(c, SELECT_SUBASSY,
                         "SUBASSY command line argument specified with no name - ignored");
     }},
    {CASE2, "entity_list",
     [](Option_Cursor& c) {
         apply_component(c, SELECT_ENTITY_LIST,
                         "ENTITY_LIST command line argument specified with no name - ignored");
     }},
    {CASE2, "search_path", apply_search_path},
    {CASE2, "alt_messages_dir",
     [](Option_Cursor& c) {
         take_name_value(c, &o(c).alt_messages_dir,
                         "ALT_MESSAGES_DIR argument specified with no name - ignored\n", false);
     }},
    {CASE2, "map_font_stroked",
     [](Option_Cursor& c) {
         take_name_value(c, &o(c).map_font_stroked, "  No 'map_font_stroked' filename given\n",
                         false);
     }},
    {CASE2, "cops_data",
     [](Option_Cursor& c) {
         if (c.next() == nullptr) return;
         // Holds a pointer into the command line rather than a copy, so the words must outlive the
         // settings. Null means no COPS file was asked for, and print_check_rows tests for that.
         o(c).cops_data = c.next();
         c.take();
     }},
    {CASE2, "as_command", apply_as_string<0>},
    {CASE2, "as_out_dir", apply_as_string<1>},
    {CASE2, "as_out_type", apply_as_string<2>},
    {CASE2, "as_leaf_node_args", apply_as_string<3>},
    {CASE2, "as_top_level_args", apply_as_string<4>},
    {CASE2, "as_update_file", apply_as_string<5>},
    {CASE2, "as_top_level_name", apply_as_string<6>},
    {EXACT, "assembly_info_file", take_file<&Shared_Options::assembly_info_file>},
    {EXACT, "material_mapping_file", take_file<&Shared_Options::material_mapping_file>},
    {CASE2, "attributes_file", take_file<&Shared_Options::attributes_file>},
    {CASE2, "attr_file_include", take_file<&Shared_Options::attr_file_include>},
    {CASE2, "design_attr_file", take_file<&Shared_Options::design_attr_file>},
    {PREFIX2, "create_named_visibility_state_v",
     [](Option_Cursor& c) {
         if (c.next() == nullptr) return;
         // Both the settings and capture_view_request get the switch and the name, so the option
         // table and whoever reads the request see the same view. Without a name nothing is
         // switched on.
         o(c).visibility_view = capture_view_request.on = 1;
         o(c).visibility_view_name = capture_view_request.name = c.next();
         c.take();
     }},
};

// ---- table 2: numbers

struct Unit_Word {
    const char* word;
    double factor;
};
// Factors are millimetres per unit: a foot is 12 x 25.4 = 304.8 and a yard 3 x 304.8 = 914.4. The
// comparison is exact, so Feet is not found, reads as 0 in option_real and ends in the error
// message.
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
    // The readers take the option's unit in place of their file's.
    for (const Unit_Word& u : unit_words)
        if (std::strcmp(v, u.word) == 0) {
            units_factor = units_option = u.factor;
            return;
        }
    // Names are tried first because option_real reads a word without a leading number as 0. The
    // value 2.5 sets 2.5 mm per unit; 0 and -1 are refused and the word stays for the next keyword
    // test.
    const double f = option_real(v);
    if (f > 0.0) {
        units_factor = units_option = f;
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
        o(c).scale_factor = f;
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
    // print_general_rows takes a number above 0 as a request, so the keyword must leave at least
    // 1: confirm 3 gives 3, confirm 0 and confirm abc both give 1.
    confirm_number = n < 1 ? 1 : n;
}

void apply_analyse(Option_Cursor& c)
{
    o(c).analyse = 1;
    // Drops the limit of an earlier analyse keyword and marks none given; take_real_in overwrites
    // it only with a positive, finite number. So analyse 0.01 stores 0.01, while analyse quiet
    // stores -1 and leaves quiet to be read.
    o(c).analyse_tol = -1.0;
    take_real_in(c, &o(c).analyse_tol, 0.0, HUGE_VAL);
}

void apply_surf_check_tol(Option_Cursor& c)
{
    if (c.next() == nullptr) {
        print_screen_message("Error - surf_check_tol option specified but no value supplied\n");
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    o(c).surf_check_tol = option_real(c.next()); // read, not taken
}

void apply_base_layer(Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr) {
        print_screen_message("Error - base_layer option specified but no value supplied\n");
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    // 0 is a valid layer, so a word without a number also selects layer 0 and is taken; a negative
    // one is reported and left in place.
    const int n = option_int(v);
    if (n < 0) {
        print_screen_message("Error - base_layer invalid - %s\n", v);
        return;
    }
    base_layer = n;
    c.take();
}

// The keyword works alone with the default size; a size of 1 or more may follow, and an edge
// length only after a size. scale_datum_plane_face 500 2.5 sets 500 and 2.5;
// scale_datum_plane_face 0.5 reads size 0, keeps the default and leaves 0.5 untaken.
void apply_scale_datum(Option_Cursor& c)
{
    o(c).scale_datum = 1;
    o(c).datum_face_size = SCALE_DATUM_DEFAULT_SIZE;
    if (c.next() == nullptr) return;
    const int size = option_int(c.next());
    if (size < 1) return;
    o(c).datum_face_size = size;
    c.take();
    take_real_in(c, &o(c).datum_min_edge, 0.0, HUGE_VAL);
}

void apply_entity_colour(Option_Cursor& c)
{
    // If the third word ahead exists, so do the two before it, so one test covers the three
    // values.
    if (c.next(3) == nullptr) {
        print_screen_message("ENTITY_COLOUR command line argument specified requires 3 integer "
                             "args [0-255] - ignored\n");
        return;
    }
    for (int k = 0; k < 3; ++k) o(c).entity_colour[k] = option_int(c.next(k + 1));
    c.take(3);
}

template <double Shared_Options::*Field>
void take_positive(Option_Cursor& c)
{
    // Both bounds are exclusive: 0 is refused, and HUGE_VAL lets through finite values of whatever
    // size.
    take_real_in(c, &(o(c).*Field), 0.0, HUGE_VAL);
}

template <double Shared_Options::*Field>
void take_below_ten(Option_Cursor& c)
{
    take_real_in(c, &(o(c).*Field), 0.0, 10.0);
}

template <int Shared_Options::*Field>
void take_int(Option_Cursor& c)
{
    take_int_value(c, &(o(c).*Field), INT32_MIN);
}

// The rows that call apply_simplify_keyword differ only in the face code and the edge flag they
// pass: simplify_solids asks for faces and edges, while a face code of 0 with the flag set asks
// for edges alone.
const Keyword_Rule number_rules[] = {
    {CASE2, "collapse_level", take_int<&Shared_Options::collapse_level>},
    {CASE2, "from",
     [](Option_Cursor& c) {
         take_gco_id_bound(c, &o(c).from_id, "Error - FROM parameter invalid - %s\n",
                           "Error - FROM option specified but no value supplied\n");
     }},
    {CASE2, "to",
     [](Option_Cursor& c) {
         take_gco_id_bound(c, &o(c).to_id, "Error - TO parameter invalid - %s\n",
                           "Error - TO option specified but no value supplied\n");
     }},
    {CASE2, "units", apply_units},
    {CASE2, "unit", apply_units},
    {CASE2, "scale", apply_scale},
    {CASE2, "confirm", apply_confirm},
    {CASE2, "max_nerr",
     [](Option_Cursor& c) { take_int_value(c, &o(c).max_nerr, MAX_NERR_DEFAULT); }},
    {CASE2, "analyse", apply_analyse},
    {CASE2, "mprops_tol", take_positive<&Shared_Options::mprops_tol>},
    {CASE2, "surf_check_tol", apply_surf_check_tol},
    {CASE2, "surf_chck_tol", apply_surf_check_tol},
    {CASE2, "base_layer", apply_base_layer},
    {CASE2, "scale_datum_plane_face", apply_scale_datum},
    {CASE2, "check_tol", take_below_ten<&Shared_Options::check_tol>},
    {CASE2, "line_tol", take_below_ten<&Shared_Options::line_tol>},
    {CASE2, "strip_val", take_positive<&Shared_Options::strip_val>},
    {EXACT, "quads_feature_angle",
     [](Option_Cursor& c) {
         // 0 itself is allowed: the range is [0, 90).
         if (c.next() == nullptr) return;
         // take_real_in would refuse 0, as its lower bound is exclusive, so the range is tested
         // here; an angle of 90 or more is neither stored nor taken.
         const double v = option_real(c.next());
         if (v >= 0.0 && v < 90.0) {
             o(c).quads_feature_angle = v;
             c.take();
         }
     }},
    {EXACT, "n_threads", take_int<&Shared_Options::n_threads>},
    {CASE2, "entity_colour", apply_entity_colour},
    {CASE2, "entity_color", apply_entity_colour},
    {CASE2, "simplify_solids",
     [](Option_Cursor& c) { apply_simplify_keyword(c, SIMPLIFY_ANALYTIC, 1); }},
    {CASE2, "simplify_faces",
     [](Option_Cursor& c) { apply_simplify_keyword(c, SIMPLIFY_ANALYTIC, 0); }},
    {CASE2, "simplify_faces_cadds",
     [](Option_Cursor& c) { apply_simplify_keyword(c, SIMPLIFY_CADDS, 0); }},
    {CASE2, "simplify_faces_srev",
     [](Option_Cursor& c) { apply_simplify_keyword(c, SIMPLIFY_SREV, 0); }},
    {CASE2, "simplify_edges", [](Option_Cursor& c) { apply_simplify_keyword(c, 0, 1); }},
    {CASE2, "simplify_diags", [](Option_Cursor& c) { o(c).simplify_diags = 1; }},
};

// ---- table 3: switches

void set_entity_messages(Option_Cursor& c, int on)
{
    o(c).entity_messages = on;
    progress_log.read_ents_on = progress_log.write_ents_on = on;
}

void set_quads(Option_Cursor& c, int beautiful)
{
    o(c).beautiful_quads = beautiful;
    o(c).any_quads = beautiful ? 0 : 1;
}

using S = Shared_Options;

// A prefix list carries a written \0 after its last text besides the literal's own NUL, which
// gives the empty text that ends the list. Prefix rows also match longer words, so map_figures is
// read as map_fig; a new keyword that starts with such a text belongs above its row or in an
// earlier table.
const Keyword_Rule switch_rules[] = {
    {CASE2, "write_stroked_pmi", [](Option_Cursor& c) { set_stroked_pmi(c, 1); }},
    {CASE2, "write_non_stroked_pmi", [](Option_Cursor& c) { set_stroked_pmi(c, 0); }},
    {CASE2, "stroke_pmi", shared_switch<&S::stroke_pmi, 1>},
    {CASE2, "stroke_all_pmi", [](Option_Cursor& c) { o(c).stroke_pmi = o(c).stroke_all_pmi = 1; }},
    {CASE2, "pp_pmi", shared_switch<&S::pp_pmi, 1>},
    {CASE2, "stroke_debug", shared_switch<&S::stroke_debug, 1>},
    {CASE2, "stroke_debug_on", shared_switch<&S::stroke_debug, 1>},
    {CASE2, "no_stroke_debug", shared_switch<&S::stroke_debug, 0>},
    {CASE2, "stroke_debug_off", shared_switch<&S::stroke_debug, 0>},
    {CASE2, "pmi_attr", shared_switch<&S::pmi_attr, 1>},
    {CASE2, "mprops", shared_switch<&S::mprops, MASS_PROPERTIES_ON>},
    {CASE2, "mprops_off", shared_switch<&S::mprops, 0>},
    {CASE2, "assoc", shared_switch<&S::assoc, ASSOC_DIMENSIONS>},
    {CASE2, "non_assoc", shared_switch<&S::assoc, NON_ASSOC_DIMENSIONS>},
    {CASE2, "pt_assoc", shared_switch<&S::pt_assoc, 1>},
    {CASE2, "no_pt_assoc", shared_switch<&S::pt_assoc, 0>},
    {CASE2, "quiet", global_switch<&quiet_mode, 1>},
    {CASE2, "verbose", global_switch<&quiet_mode, 0>},
    {CASE2, "equip_id",
     [](Option_Cursor& c) {
         // The id is the first argument of the program, wherever the keyword stands, so the cursor
         // is not moved.
         if (c.argc > 1 && c.argv[1] != nullptr) o(c).equip_id = c.argv[1];
     }},
    {CASE2, "viewer", global_switch<&viewer_mode, 1>},
    {CASE2, "print_mask", shared_switch<&S::print_mask, PRINT_MASK_TABLE>},
    {CASE2, "print_mask_layer", shared_switch<&S::print_mask, PRINT_MASK_LAYERS>},
    {CASE2, "concat_assy", shared_switch<&S::concat_assy, 1>},
    {CASE2, "contained", shared_switch<&S::concat_assy, 1>},
    {CASE2, "no_concat_assy", shared_switch<&S::concat_assy, 0>},
    {CASE2, "uncontained", shared_switch<&S::concat_assy, 0>},
    {CASE2, "delete_parts", shared_switch<&S::delete_parts, 1>},
    {CASE2, "overwrite", shared_switch<&S::delete_parts, 1>},
    {CASE2, "use_parts", shared_switch<&S::delete_parts, 0>},
    {CASE2, "no_overwrite", shared_switch<&S::delete_parts, 0>},
    {CASE2, "alt_messages_off", shared_switch<&S::alt_messages, 0>},
    {CASE2, "no_level0_msg", shared_switch<&S::level0_messages, 0>},
    {CASE2, "ent_messages", [](Option_Cursor& c) { set_entity_messages(c, 1); }},
    {CASE2, "no_ent_messages", [](Option_Cursor& c) { set_entity_messages(c, 0); }},
    {CASE2, "qex", shared_switch<&S::qex, 1>},
    {PREFIX_LIST, "map_fig\0mapfig\0MAPFIG\0MAP_FIG\0", shared_switch<&S::map_fig, 1>},
    {PREFIX_LIST, "map_font\0mapfont\0MAPFONT\0MAP_FONT\0", shared_switch<&S::map_font, 1>},
    {PREFIX_LIST, "order_domain\0orderdomain\0ORDER_DOMAIN\0ORDERDOMAIN\0",
     shared_switch<&S::order_domain, 1>},
    {CASE2, "csg_brep", shared_switch<&S::csg_brep, 1>},
    {CASE2, "merge_sewn_edges", shared_switch<&S::merge_sewn_edges, 1>},
    {CASE2, "surf_check", global_switch<&surf_check, 1>},
    {CASE2, "surf_chck", global_switch<&surf_check, 1>},
    {CASE2, "surf_check_diags", [](Option_Cursor& c) { o(c).surf_check_diags += 1; }},
    {CASE2, "surf_chck_diags", [](Option_Cursor& c) { o(c).surf_check_diags += 1; }},
    {CASE2, "surf_check_diags_all", [](Option_Cursor& c) { o(c).surf_check_diags += 2; }},
    {CASE2, "surf_chck_diags_all", [](Option_Cursor& c) { o(c).surf_check_diags += 2; }},
    {CASE2, "plot_surf_check_error_pts", shared_switch<&S::plot_surf_check_pts, 1>},
    {CASE2, "plot_surf_chck_error_pts", shared_switch<&S::plot_surf_check_pts, 1>},
    {CASE2, "face_feat_attr", shared_switch<&S::face_feat_attr, 1>},
    {CASE2, "groups_on", shared_switch<&S::groups, 1>},
    {CASE2, "groups_off", shared_switch<&S::groups, 0>},
    {CASE2, "cycle_layer", [](Option_Cursor&) { cycle_layer = true; }},
    {CASE2, "density", shared_switch<&S::density, 1>},
    {CASE2, "progress_bar",
     [](Option_Cursor&) { progress_log.monitor_marker = MONITOR_MARKER_READ_THEN_WRITE; }},
    {EXACT, "progress_bar_rd",
     [](Option_Cursor&) { progress_log.monitor_marker = MONITOR_MARKER_READ_ONLY; }},
    {EXACT, "progress_bar_wr",
     [](Option_Cursor&) { progress_log.monitor_marker = MONITOR_MARKER_WRITE_ONLY; }},
    {CASE2, "make_face_force", global_switch<&make_face_force, 1>},
    {CASE2, "assy_script", shared_switch<&S::assy_script, 1>},
    {CASE2, "tess_output", shared_switch<&S::tess_output, 1>},
    {CASE2, "strip_voids", shared_switch<&S::strip_voids, 1>},
    {CASE2, "mfclt_check", global_switch<&mfclt_check, 1>},
    {EXACT, "no_exploded_views", shared_switch<&S::exploded_views, 0>},
    {EXACT, "keep_kw_attrs", shared_switch<&S::remove_kw_attrs, 0>},
    {EXACT, "generate_bom_property", shared_switch<&S::bom_properties, 1>},
    {EXACT, "remove_features_orig", shared_switch<&S::remove_features, REMOVE_FEATURES_ORIG>},
    {EXACT, "remove_features", shared_switch<&S::remove_features, REMOVE_FEATURES_ALL>},
    {EXACT, "orient_open_solids", shared_switch<&S::orient_open_solids, 1>},
    {EXACT, "create_quads", shared_switch<&S::create_quads, 1>},
    {EXACT, "wod", shared_switch<&S::wod, 1>},
    {EXACT, "beautiful_quads", [](Option_Cursor& c) { set_quads(c, 1); }},
    {EXACT, "bq", [](Option_Cursor& c) { set_quads(c, 1); }},
    {EXACT, "any_quads", [](Option_Cursor& c) { set_quads(c, 0); }},
    {EXACT, "aq", [](Option_Cursor& c) { set_quads(c, 0); }},
    {ANY_CASE, "dev_debug", shared_switch<&S::print_routine, 1>},
    {EXACT, "print_routine", shared_switch<&S::print_routine, 1>},
    {CASE2, "direct_indexing", shared_switch<&S::reuse_vertices, 0>},
    {CASE2, "polys_to_tris_off", shared_switch<&S::polys_to_tris, 0>},
    {ANY_CASE, "off_ditto", shared_switch<&S::remove_assembly, 1>},
    {ANY_CASE, "offditto", shared_switch<&S::remove_assembly, 1>},
    {ANY_CASE, "tag_holes", [](Option_Cursor& c) { set_hole_tags(c, HOLE_TAGS); }},
    {ANY_CASE, "tag_holes_xml", [](Option_Cursor& c) { set_hole_tags(c, HOLE_TAGS_XML); }},
    {ANY_CASE, "tag_all_holes", [](Option_Cursor& c) { set_hole_tags(c, HOLE_TAGS_ALL); }},
    {CASE2, "create_materials", shared_switch<&S::create_materials, 1>},
    {CASE2, "create_materials_off", shared_switch<&S::create_materials, 0>},
    {CASE2, "remove_groups_with_axis_systems", shared_switch<&S::remove_axis_groups, 1>},
    {CASE2, "remove_groups_with_axis_systems_off", shared_switch<&S::remove_axis_groups, 0>},
    {PREFIX2, "create_default_visibility_state",
     [](Option_Cursor& c) {
         o(c).visibility_view = capture_view_request.on = 1;
         // Clears the name an earlier create_named_visibility_state_v keyword may have left; an
         // empty name makes print_structure_rows show Active View.
         o(c).visibility_view_name.clear();
         capture_view_request.name.clear();
     }},
    {CASE2, "use_iseg_n", global_switch<&g_use_iseg_n, 1>},
    {CASE2, "use_iseg_n_off", global_switch<&g_use_iseg_n, 0>},
};

// ---- the progress channels

using Channel = int Progress_Log::*;

template <Channel C, int V>
void channel(Option_Cursor&)
{
    progress_log.*C = V;
}

void set_channels(int header_group, int detail_group)
{
    // noprogress passes 0 and 0, summary 1 and 0. screen_on, xml_mode and classify_mode are left
    // as they are. The words act in order: summary debug ends with debug on, debug summary with it
    // off.
    Progress_Log& l = progress_log;
    l.header_on = l.footer_on = l.list_ents_on = l.errors_on = l.options_on = header_group;
    l.debug_on = l.write_ents_on = l.read_ents_on = l.warnings_on = l.info_on = detail_group;
}

// One use makes two rows, the first storing 1 and the second 0. The last brace has no comma
// because the table supplies it after each use.
#define CHANNEL_WORDS(on, off, member)                                                             \
    {CASE2, on, channel<&Progress_Log::member, 1>},                                                \
    {                                                                                              \
        CASE2, off, channel<&Progress_Log::member, 0>                                              \
    }

const Keyword_Rule channel_rules[] = {
    {CASE2, "noprogress", [](Option_Cursor&) { set_channels(0, 0); }},
    {CASE2, "summary", [](Option_Cursor&) { set_channels(1, 0); }},
    CHANNEL_WORDS("header", "noheader", header_on),
    CHANNEL_WORDS("footer", "nofooter", footer_on),
    CHANNEL_WORDS("listents", "nolistents", list_ents_on),
    CHANNEL_WORDS("readents", "noreadents", read_ents_on),
    CHANNEL_WORDS("writeents", "nowriteents", write_ents_on),
    CHANNEL_WORDS("errors", "noerrors", errors_on),
    CHANNEL_WORDS("warnings", "nowarnings", warnings_on),
    CHANNEL_WORDS("info", "noinfo", info_on),
    CHANNEL_WORDS("debug", "nodebug", debug_on),
    CHANNEL_WORDS("classify", "noclassify", classify_mode),
    CHANNEL_WORDS("screenprint", "noscreenprint", screen_on),
    CHANNEL_WORDS("options", "nooptions", options_on),
    CHANNEL_WORDS("progress_xml", "noprogress_xml", xml_mode),
};

#undef CHANNEL_WORDS

// ---- the facetting tolerances

void apply_soltol(Option_Cursor& c)
{
    // The value goes to a local first, because set_facet_tolerance has two globals to write; an
    // absent or invalid value leaves -1 and neither changes.
    double t = -1.0;
    take_tolerance(c, &t, "SOLTOL option specified with no tolerance value\n",
                   "Invalid SOLTOL supplied\n");
    if (t > 0.0) set_facet_tolerance(t);
}

void apply_edgetol(Option_Cursor& c)
{
    take_tolerance(c, &edge_facet_tol, "EDGETOL option specified with no tolerance value\n",
                   "Invalid EDGE_TOL supplied\n");
}

const Keyword_Rule facet_rules[] = {
    {CASE2, "force", global_switch<&force_continuity, 1>},
    {CASE2, "force_cont", global_switch<&force_continuity, 1>},
    {CASE2, "noforce", global_switch<&force_continuity, 0>},
    {CASE2, "soltol", apply_soltol},
    {CASE2, "sol_tol", apply_soltol},
    {CASE2, "facet_tol", apply_soltol},
    {CASE2, "edgetol", apply_edgetol},
    {CASE2, "edge_tol", apply_edgetol},
    {CASE2, "curve_tol", apply_edgetol},
    {CASE2, "curvetol", apply_edgetol},
    {CASE2, "soldiags", global_switch<&solid_diags, 1>},
    {CASE2, "soldiag", global_switch<&solid_diags, 1>},
};

} // namespace

// target is a string, so the name is copied and does not depend on the command line afterwards.
// missing may be null for no message, and status marks the run as failed when the name is absent.
// An earlier name is kept in that case.
void take_name_value(Option_Cursor& c, std::string* target, const char* missing, bool status)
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

// Reads an optional value: a number strictly between low and high is stored and taken; otherwise
// the target keeps its value, the cursor stays and nothing is printed. With 0 and 10, 0.5 is
// taken, while 10 and a word such as quiet, which reads as 0, are left for the keyword tables.
void take_real_in(Option_Cursor& c, double* target, double low, double high)
{
    if (c.next() == nullptr) return;
    const double v = option_real(c.next());
    if (v > low && v < high) {
        *target = v;
        c.take();
    }
}

// The next word is taken whatever it holds, and one without a number stores 0. With no next word,
// missing is stored unless it is INT32_MIN, which leaves the target alone and so cannot serve as a
// default.
void take_int_value(Option_Cursor& c, int* target, int missing)
{
    if (c.next() == nullptr) {
        if (missing != INT32_MIN) *target = missing;
        return;
    }
    *target = option_int(c.next());
    c.take();
}

// invalid is itself the format and must hold one %s for the word, while missing is printed as
// plain text. from 120 stores 120; from -5 is reported, leaves the bound as it was and is not
// taken. Only an absent value fails the run.
void take_gco_id_bound(Option_Cursor& c, int* target, const char* invalid, const char* missing)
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

// Differs from take_real_in in that it reports a bad or absent value and has no upper bound. A
// refused value stays ahead of the cursor, so its word can be tried as a keyword next, and the run
// status is not touched.
void take_tolerance(Option_Cursor& c, double* target, const char* missing, const char* invalid)
{
    if (c.next() == nullptr) {
        print_screen_message("%s", missing);
        return;
    }
    const double v = option_real(c.next());
    if (v > 0.0) {
        *target = v;
        c.take();
    } else {
        print_screen_message("%s", invalid);
    }
}

void apply_simplify_keyword(Option_Cursor& c, int face_code, bool edges)
{
    Shared_Options& s = o(c);
    // The switches go on before the tolerance is looked at, so the keyword works without one and
    // the tolerances then keep their values.
    if (face_code != 0) s.simplify_faces = face_code;
    if (edges) s.simplify_edges = 1;
    double t = -1.0;
    take_real_in(c, &t, 0.0, 10.0);
    if (t <= 0.0) return;
    if (face_code != 0) s.simplify_face_tol = t;
    // With faces and edges together the edges get a tenth: simplify_solids 0.05 stores 0.05 for
    // faces and 0.005 for edges. simplify_edges 0.05 has face code 0 and stores 0.05 for edges.
    if (edges) s.simplify_edge_tol = face_code != 0 ? t / 10.0 : t;
}

// The three flags move together, so write_non_stroked_pmi also clears what pp_pmi or stroke_pmi
// set earlier, and a later one of those can set its flag again.
void set_stroked_pmi(Option_Cursor& c, int on)
{
    o(c).write_stroked_pmi = o(c).pp_pmi = o(c).stroke_pmi = on;
}

// Tagging brings the code of remove_features_orig with it and replaces that of an earlier
// remove_features; one given later replaces the code but keeps the tags.
void set_hole_tags(Option_Cursor& c, int holes)
{
    o(c).remove_features = REMOVE_FEATURES_ORIG;
    o(c).hole_tagging = holes;
}

// Table numbers follow the order in apply_shared_keyword, so a listing shows first the rows that
// are tried first; keep the two in step. The null title from 3 on tells a caller to stop counting.
Keyword_Table_View shared_keyword_table(int n)
{
    if (n == 0) return {"names and files", name_rules, std::size(name_rules)};
    if (n == 1) return {"numbers", number_rules, std::size(number_rules)};
    if (n == 2) return {"switches", switch_rules, std::size(switch_rules)};
    return {nullptr, nullptr, 0};
}

void pass_entity_colour_on(const Shared_Options& o)
{
    entity_colour_request = Entity_Colour_Request{};
    entity_colour_request.red = o.entity_colour[0];
    entity_colour_request.green = o.entity_colour[1];
    entity_colour_request.blue = o.entity_colour[2];
}

// Both globals get the value, so code reading either sees the same tolerance; the keywords soltol,
// sol_tol and facet_tol end here.
void set_facet_tolerance(double t)
{
    surf_facet_tol = t;
    facet_tol_option = t;
}

// Built on the same array that apply_facet_keyword searches, so the listed keywords and the
// accepted ones cannot drift apart; the channel pair works the same way.
Keyword_Table_View facet_keyword_table()
{
    return {"facetting tolerances", facet_rules, std::size(facet_rules)};
}

int apply_facet_keyword(Option_Cursor& c)
{
    return apply_keyword_rules(facet_rules, c);
}

Keyword_Table_View channel_keyword_table()
{
    return {"progress channels", channel_rules, std::size(channel_rules)};
}

// The || stops at the first table with a match, so one word runs one row at most. A result of 1
// means the word was recognised, even when its value was absent or refused.
int apply_shared_keyword(Option_Cursor& c)
{
    // map_font_stroked is a name keyword, tested before the map_font family.
    return apply_keyword_rules(name_rules, c) || apply_keyword_rules(number_rules, c) ||
           apply_keyword_rules(switch_rules, c);
}

int apply_channel_keyword(Option_Cursor& c)
{
    return apply_keyword_rules(channel_rules, c);
}
