// Pass A's NX reading keywords: assembly scope and structure, names, attributes and materials,
// PMI stroking and dimensions, solids and their preparation, and the diagnostics switches. Each
// spelling is compared as its row says: CASE2 for the keywords given in lower and upper case,
// EXACT for those in lower case only, ANY_CASE where any mixture is taken.
#include "programs/hosttov4/nxv4_reading_keywords.h"
#include "programs/hosttov4/nxv4_output_keywords.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "addin/options/addin_settings.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "addin/pmi/stroke_settings.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/settings/store_settings.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/edge_curves/surface_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/reader_settings.h"
#include "store_ops/reports/entity_colour.h"

namespace {

// These references are bound to the global settings themselves, so a row's assignment takes effect
// in the setting's home at once and nothing has to be copied out after the parse.
Addin_Run_Options& run = addin_options.run;
Addin_Assembly_Options& assy = addin_options.assembly;
Addin_View_Options& view = addin_options.view;
Addin_Body_Options& body = addin_options.body;
Catia4_Driver_Settings& driver = catia4_driver_settings;
Pmi_Stroke_Settings& pmi = pmi_stroke_settings;

constexpr int ENTITY_COLOUR_WORDS = 3;
// Excluded by nxv4_take_number: a tolerance of 9.9 is taken, one of 10 is left on the command
// line.
constexpr double SIMPLIFY_TOL_LIMIT = 10;
constexpr double EDGE_TOL_SHARE = 10; // simplify_solids: the edge tolerance is a tenth
constexpr double QUAD_ANGLE_LIMIT = 90;

// ---- assembly scope and structure

void select_component(Option_Cursor& c, int mode, const char* missing)
{
    // A missing name is reported but leaves the read status alone, and an earlier selection stays
    // in force.
    if (c.next() == nullptr) {
        nxv4_missing(missing, false);
        return;
    }
    std::string name;
    if (!nxv4_take_text(c, &name)) return;
    // Set only once the name is held, so mode and name change together. The four selecting
    // keywords share this one pair, so the last of them on the command line wins.
    driver.component_mode = mode;
    driver.component_name = std::move(name);
}

// An integer of 0 or more, consumed; a negative one is reported and left.
void apply_base_layer(Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr) {
        nxv4_missing("Error - base_layer option specified but no value supplied\n", true);
        return;
    }
    double n = 0;
    // The range is tested on the double, before the cast, so the conversion to int cannot
    // overflow. A fraction is cut off: 3.7 gives layer 3. Letters after the number are passed
    // over: "12a" gives 12.
    if (nxv4_leading_number(v, &n) && n >= 0 && n <= INT32_MAX) {
        base_layer = static_cast<int>(n);
        c.take();
        return;
    }
    // The word is not consumed, so the parser offers it next as a keyword. Unlike a missing value,
    // a bad one does not set the read status.
    std::printf("Error - base_layer invalid - %s\n", v);
}

void apply_collapse_level(Option_Cursor& c)
{
    // With no further word the level keeps its value and no message is printed. Otherwise the next
    // word is consumed whatever it holds, as it is not tested for being a number.
    if (c.next() == nullptr) return;
    assy.collapse_level = option_int(c.next());
    c.take();
}

// The write driver explodes the assembly from its own switch; the option table shows the reader's.
void remove_assembly(Option_Cursor&)
{
    // Both switches have to be set: with the reader's alone the table would show the assembly as
    // exploded while the write driver kept it.
    assy.off_ditto = 1;
    catia_write_settings.off_ditto = true;
}

// The assembly script's texts, in the order of Assembly_Script_Text.
template <int K>
void apply_as_text(Option_Cursor& c)
{
    // The slot is fixed at compile time, which gives each keyword its own plain function for the
    // table. With no word following, the text stays as it was.
    nxv4_take_text(c, &assy.as_texts[K]);
}

// ---- names, attributes, materials and colours

void apply_map_font_stroked(Option_Cursor& c)
{
    std::string path;
    // The path goes through a local string, so the font map is changed only when a word was really
    // taken.
    if (nxv4_take_text(c, &path))
        set_font_map_path(path.c_str());
    else
        nxv4_missing("  No 'map_font_stroked' filename given\n", false);
}

// Three integers, all consumed; fewer than three further words: nothing.
void apply_entity_colour(Option_Cursor& c)
{
    // Asking for the third word first rules out a partial colour: with two words left, neither is
    // consumed and both are later offered as keywords.
    if (c.next(ENTITY_COLOUR_WORDS) == nullptr) {
        nxv4_missing("ENTITY_COLOUR command line argument specified requires 3 integer args "
                     "[0-255] - ignored",
                     false);
        return;
    }
    // Starts from a fresh request, so nothing of an earlier entity_colour keyword is carried over.
    entity_colour_request = Entity_Colour_Request{};
    entity_colour_request.red = option_int(c.next(1));
    entity_colour_request.green = option_int(c.next(2));
    entity_colour_request.blue = option_int(c.next(3));
    c.take(ENTITY_COLOUR_WORDS);
}

// Switched on with face size 5; an integer of 1 or more is the size, and then a real above 0
// the shortest edge to scale, each consumed.
void apply_scale_datum(Option_Cursor& c)
{
    body.scale_datum_plane_face = 1;
    body.datum_face_size = SCALE_DATUM_DEFAULT_SIZE;
    double size = 0;
    // "scale_datum_plane_face 8 0.5" gives size 8 and shortest edge 0.5. With "0.5" alone the size
    // test fails, the default size stays, and the word is neither consumed nor tried as an edge
    // length.
    if (!nxv4_leading_number(c.next(), &size) || size < 1 || size > INT32_MAX) return;
    body.datum_face_size = static_cast<int>(size);
    // The size must be consumed before the edge is read, because nxv4_take_number looks at the
    // word after the cursor.
    c.take();
    nxv4_take_number(c, &body.datum_min_edge, 0, HUGE_VAL);
}

// ---- PMI, dimensions and views

void stroked_pmi(int on)
{
    // Preprocessing and stroking move together here, so write_non_stroked_pmi also cancels an
    // earlier pp_pmi or stroke_pmi.
    pmi.preprocess = pmi.stroke = on;
}

void apply_named_view(Option_Cursor& c)
{
    // Switched on before the name is looked for, so the state is requested even when no name
    // follows.
    view.visibility_state_view = 1;
    nxv4_take_text(c, &view.visibility_view_name);
}

// ---- solids

void apply_mprops_tol(Option_Cursor& c)
{
    // HUGE_VAL as the upper end means no real limit, since an infinite number is refused before
    // the range is tested. A value that is zero, negative or not a number leaves the tolerance
    // unchanged.
    nxv4_take_number(c, &body.mprops_tol, 0, HUGE_VAL);
}

void apply_analyse(Option_Cursor& c)
{
    run.analyse = 1;
    // Stays -1 when no usable tolerance follows; a tolerance from an earlier analyse keyword is
    // dropped as well.
    run.analyse_tol = -1;
    nxv4_take_number(c, &run.analyse_tol, 0, HUGE_VAL);
}

// Read in place: the value word is offered to the later passes as well.
void apply_surf_check_tol(Option_Cursor& c)
{
    if (c.next() == nullptr) {
        nxv4_missing("Error - surf_check_tol option specified but no value supplied\n", true);
        return;
    }
    // Neither the range nor the form of the word is tested here, unlike the tolerances read
    // through nxv4_take_number.
    body.surf_check_tol = option_real(c.next());
}

// The face mode (when not off) and edge simplification; a value in (0, 10) that follows is the
// face tolerance, and the edge tolerance (a tenth of it when a face mode is set too).
void simplify(Option_Cursor& c, int face_mode, bool edges)
{
    // The modes are set before the tolerance is looked for, so the bare keyword is enough. The OFF
    // test lets simplify_edges leave alone a face mode chosen by an earlier keyword.
    if (face_mode != SIMPLIFY_FACES_OFF) body.simplify_faces = face_mode;
    if (edges) body.simplify_edges = 1;
    double t = 0;
    if (!nxv4_take_number(c, &t, 0, SIMPLIFY_TOL_LIMIT)) return;
    if (face_mode != SIMPLIFY_FACES_OFF) body.simplify_face_tol = t;
    // "simplify_solids 0.5" gives a face tolerance of 0.5 and an edge tolerance of 0.05;
    // "simplify_edges 0.5" gives the edges 0.5 and leaves the face tolerance alone.
    if (edges) body.simplify_edge_tol = face_mode != SIMPLIFY_FACES_OFF ? t / EDGE_TOL_SHARE : t;
}

template <int Mode, bool Edges>
void apply_simplify(Option_Cursor& c)
{
    // The mode and the edge switch are template arguments because a table row holds a function
    // that receives nothing but the cursor.
    simplify(c, Mode, Edges);
}

// The family "tag_": its members in any case, each also removing inner domains the first way.
void apply_tag_words(Option_Cursor& c)
{
    // The row in solid_rules matches by the prefix alone, so the full word is settled here. A word
    // such as tag_other reaches this function and changes no setting.
    static const struct {
        const char* word;
        int mode;
    } tags[] = {{"tag_holes", HOLE_TAGS},
                {"tag_holes_xml", HOLE_TAGS_XML},
                {"tag_all_holes", HOLE_TAGS_ALL}};
    // The temporary rule carries no function: it serves only to compare the spelling. The
    // comparison has to cover the whole word, because tag_holes comes first and is also the
    // beginning of tag_holes_xml.
    for (const auto& t : tags)
        if (keyword_rule_matches(Keyword_Rule{ANY_CASE, t.word, nullptr}, c.word())) {
            body.hole_tagging = t.mode;
            // The same field as remove_features and remove_features_orig set, so whichever of
            // these words comes last decides it.
            body.remove_features = REMOVE_FEATURES_ORIG;
            return;
        }
}

void apply_quads_angle(Option_Cursor& c)
{
    // The final true admits the lower end: 0 is a valid angle, while 90 is refused and left on the
    // command line.
    nxv4_take_number(c, &body.quads_feature_angle, 0, QUAD_ANGLE_LIMIT, true);
}

void apply_n_threads(Option_Cursor& c)
{
    // As for collapse_level, nothing happens without a further word, and any word that follows is
    // consumed as the count.
    if (c.next() == nullptr) return;
    body.n_threads = option_int(c.next());
    c.take();
}

void quads(int beautiful)
{
    // The two kinds exclude each other: each call sets one flag and clears the other, so the last
    // keyword wins. create_quads is a separate switch and is not touched.
    body.beautiful_quads = beautiful;
    body.any_quads = !beautiful;
}

void polys_to_tris(int on)
{
    // One choice is kept in two places with opposite sense, so both must be written together: off
    // gives polys_to_tris 0 and polys_to_tris_off 1.
    body.polys_to_tris = on;
    polys_to_tris_off = !on;
}

// Opposite words write the same field, so the last one given counts: "concat_assy uncontained"
// ends at 0. The rows for concat_assy, delete_parts and struct_read set the reading side only; the
// parser copies those values to the writer once all words are seen.
const Keyword_Rule assembly_rules[] = {
    {CASE2, "component",
     [](Option_Cursor& c) {
         select_component(c, COMPONENT_ONLY,
                          "COMPONENT command line argument specified with no name - ignored");
     }},
    {CASE2, "components",
     [](Option_Cursor& c) {
         select_component(c, COMPONENT_EXPLODED,
                          "COMPONENTS command line argument specified with no name - ignored");
     }},
    {CASE2, "subassy",
     [](Option_Cursor& c) {
         select_component(c, COMPONENT_SUBASSY,
                          "SUBASSY command line argument specified with no name - ignored");
     }},
    {CASE2, "entity_list",
     [](Option_Cursor& c) {
         select_component(c, COMPONENT_LIST,
                          "ENTITY_LIST command line argument specified with no name - ignored");
     }},
    NXV4_SET(CASE2, "struct_read", driver.struct_read, 1),
    {CASE2, "collapse_level", apply_collapse_level},
    {CASE2, "collapse_file", [](Option_Cursor& c) { nxv4_take_text(c, &assy.collapse_file); }},
    NXV4_SET(CASE2, "concat_assy", assy.concat_assy, 1),
    NXV4_SET(CASE2, "contained", assy.concat_assy, 1),
    NXV4_SET(CASE2, "no_concat_assy", assy.concat_assy, 0),
    NXV4_SET(CASE2, "uncontained", assy.concat_assy, 0),
    NXV4_SET(CASE2, "delete_parts", assy.delete_parts, 1),
    NXV4_SET(CASE2, "overwrite", assy.delete_parts, 1),
    NXV4_SET(CASE2, "use_parts", assy.delete_parts, 0),
    NXV4_SET(CASE2, "no_overwrite", assy.delete_parts, 0),
    {ANY_CASE, "off_ditto", remove_assembly},
    {ANY_CASE, "offditto", remove_assembly},
    {EXACT, "assembly_info_file",
     [](Option_Cursor& c) { nxv4_take_text(c, &assy.assembly_info_file); }},
    NXV4_SET(CASE2, "assy_script", assy.assy_script, 1),
    {CASE2, "as_command", apply_as_text<AS_COMMAND>},
    {CASE2, "as_out_dir", apply_as_text<AS_OUT_DIR>},
    {CASE2, "as_out_type", apply_as_text<AS_OUT_TYPE>},
    {CASE2, "as_leaf_node_args", apply_as_text<AS_LEAF_NODE_ARGS>},
    {CASE2, "as_top_level_args", apply_as_text<AS_TOP_LEVEL_ARGS>},
    {CASE2, "as_update_file", apply_as_text<AS_UPDATE_FILE>},
    {CASE2, "as_top_level_name", apply_as_text<AS_TOP_LEVEL_NAME>},
    NXV4_SET(CASE2, "cycle_layer", cycle_layer, true),
    {CASE2, "base_layer", apply_base_layer},
};

// A PREFIX_LIST string packs its prefixes one after another, each closed by a zero; the literal's
// own final zero then leaves an empty entry as the end of the list. A prefix added there needs its
// own \0. keep_kw_attrs works in reverse, storing 0 in a remove switch.
const Keyword_Rule attribute_rules[] = {
    NXV4_SET(EXACT, "keep_kw_attrs", body.remove_kw_attrs, 0),
    {CASE2, "attributes_file", [](Option_Cursor& c) { nxv4_take_text(c, &body.attributes_file); }},
    {CASE2, "attr_file_include",
     [](Option_Cursor& c) { nxv4_take_text(c, &body.attr_file_include); }},
    {CASE2, "design_attr_file",
     [](Option_Cursor& c) { nxv4_take_text(c, &body.design_attr_file); }},
    {EXACT, "material_mapping_file",
     [](Option_Cursor& c) { nxv4_take_text(c, &body.material_mapping_file); }},
    NXV4_SET(EXACT, "generate_bom_property", body.generate_bom_property, 1),
    NXV4_SET(CASE2, "create_materials", body.create_materials, 1),
    NXV4_SET(CASE2, "create_materials_off", body.create_materials, 0),
    // The reader's one density switch is the read-back's.
    NXV4_SET(CASE2, "density", density, 1),
    NXV4_SET(CASE2, "groups_on", assy.groups, 1),
    NXV4_SET(CASE2, "groups_off", assy.groups, 0),
    NXV4_SET(CASE2, "remove_groups_with_axis_systems", assy.remove_groups_with_axis_systems, 1),
    NXV4_SET(CASE2, "remove_groups_with_axis_systems_off", assy.remove_groups_with_axis_systems, 0),
    NXV4_SET(CASE2, "qex", body.qex, 1),
    // Before the map_font prefixes, which would take it.
    {CASE2, "map_font_stroked", apply_map_font_stroked},
    NXV4_SET(PREFIX_LIST, "map_fig\0mapfig\0MAPFIG\0MAP_FIG\0", view.map_fig, 1),
    NXV4_SET(PREFIX_LIST, "map_font\0mapfont\0MAPFONT\0MAP_FONT\0", view.map_font, 1),
    {CASE2, "entity_colour", apply_entity_colour},
    {CASE2, "entity_color", apply_entity_colour},
    {CASE2, "scale_datum_plane_face", apply_scale_datum},
};

// stroke_all_pmi switches ordinary stroking on too, but stroke_pmi does not clear stroke_all. The
// draft row uses the shared setter instead of assigning `draft`, so that the write leg gets the
// mode as well. pt_assoc is kept in the CATIA V4 drafting settings, apart from assoc in the view
// options.
const Keyword_Rule pmi_rules[] = {
    {CASE2, "write_stroked_pmi", [](Option_Cursor&) { stroked_pmi(1); }},
    {CASE2, "write_non_stroked_pmi", [](Option_Cursor&) { stroked_pmi(0); }},
    NXV4_SET(CASE2, "stroke_pmi", pmi.stroke, 1),
    {CASE2, "stroke_all_pmi", [](Option_Cursor&) { pmi.stroke = pmi.stroke_all = 1; }},
    NXV4_SET(CASE2, "pp_pmi", pmi.preprocess, 1),
    NXV4_SET(CASE2, "stroke_debug", pmi.stroke_debug, 1),
    NXV4_SET(CASE2, "stroke_debug_on", pmi.stroke_debug, 1),
    NXV4_SET(CASE2, "no_stroke_debug", pmi.stroke_debug, 0),
    NXV4_SET(CASE2, "stroke_debug_off", pmi.stroke_debug, 0),
    NXV4_SET(CASE2, "pmi_attr", view.pmi_attr, 1),
    NXV4_SET(CASE2, "assoc", view.assoc, ASSOC_DIMENSIONS_ON),
    NXV4_SET(CASE2, "non_assoc", view.assoc, ASSOC_DIMENSIONS_OFF),
    NXV4_SET(CASE2, "pt_assoc", catia4_drafting_settings.pt_assoc, true),
    NXV4_SET(CASE2, "no_pt_assoc", catia4_drafting_settings.pt_assoc, false),
    {CASE2, "draft", [](Option_Cursor&) { set_nxv4_drafting_mode(DRAFT_ALL); }},
    NXV4_SET(EXACT, "no_exploded_views", view.exploded_views, 0),
    NXV4_SET(PREFIX2, "create_default_visibility_state", view.visibility_state_view, 1),
    {PREFIX2, "create_named_visibility_state_v", apply_named_view},
};

// The surf_check_diags rows add instead of assigning, so repeated words build up: the plain word
// given twice adds 2, as much as one surf_check_diags_all. smart_sketch turns smart on as well.
// direct_indexing works in reverse, clearing reuse_vertices.
const Keyword_Rule solid_rules[] = {
    NXV4_SET(CASE2, "smart", driver.smart, 1),
    {CASE2, "smart_sketch", [](Option_Cursor&) { driver.smart = body.smart_sketch = 1; }},
    NXV4_SET(CASE2, "csg_brep", driver.csg_brep, 1),
    NXV4_SET(CASE2, "merge_sewn_edges", body.merge_sewn_edges, 1),
    NXV4_SET(CASE2, "mprops", mprops, MPROPS_ON),
    NXV4_SET(CASE2, "mprops_off", mprops, 0),
    {CASE2, "mprops_tol", apply_mprops_tol},
    {CASE2, "analyse", apply_analyse},
    NXV4_SET(CASE2, "surf_check", surf_check, 1),
    NXV4_SET(CASE2, "surf_chck", surf_check, 1),
    {CASE2, "surf_check_diags", [](Option_Cursor&) { body.surf_check_diags += 1; }},
    {CASE2, "surf_chck_diags", [](Option_Cursor&) { body.surf_check_diags += 1; }},
    {CASE2, "surf_check_diags_all", [](Option_Cursor&) { body.surf_check_diags += 2; }},
    {CASE2, "surf_chck_diags_all", [](Option_Cursor&) { body.surf_check_diags += 2; }},
    NXV4_SET(CASE2, "plot_surf_check_error_pts", body.plot_surf_check_error_pts, 1),
    NXV4_SET(CASE2, "plot_surf_chck_error_pts", body.plot_surf_check_error_pts, 1),
    {CASE2, "surf_check_tol", apply_surf_check_tol},
    {CASE2, "surf_chck_tol", apply_surf_check_tol},
    NXV4_SET(CASE2, "face_feat_attr", catia4_solid_settings.face_feat_attr, 1),
    NXV4_SET(CASE2, "make_face_force", make_face_force, 1),
    {CASE2, "simplify_solids", apply_simplify<SIMPLIFY_FACES_ANALYTIC, true>},
    {CASE2, "simplify_faces", apply_simplify<SIMPLIFY_FACES_ANALYTIC, false>},
    {CASE2, "simplify_faces_cadds", apply_simplify<SIMPLIFY_FACES_CADDS, false>},
    {CASE2, "simplify_faces_srev", apply_simplify<SIMPLIFY_FACES_SREV, false>},
    {CASE2, "simplify_edges", apply_simplify<SIMPLIFY_FACES_OFF, true>},
    NXV4_SET(CASE2, "simplify_diags", body.simplify_diags, 1),
    // Validation also keeps the gco-id to element-number map of the CATIA V4 writer.
    {CASE2, "validate",
     [](Option_Cursor&) {
         catia4_drafting_settings.validate = true;
         catia_write_settings.validate = true;
     }},
    {CASE2, "check_tol",
     [](Option_Cursor& c) { nxv4_take_number(c, &assy.check_tol, 0, SIMPLIFY_TOL_LIMIT); }},
    {CASE2, "line_tol",
     [](Option_Cursor& c) { nxv4_take_number(c, &body.line_tol, 0, SIMPLIFY_TOL_LIMIT); }},
    {CASE2, "strip_val",
     [](Option_Cursor& c) { nxv4_take_number(c, &body.strip_val, 0, HUGE_VAL); }},
    NXV4_SET(CASE2, "strip_voids", body.strip_voids, 1),
    NXV4_SET(CASE2, "tess_output", body.tess_output, 1),
    NXV4_SET(CASE2, "mfclt_check", mfclt_check, 1),
    NXV4_SET(EXACT, "remove_features_orig", body.remove_features, REMOVE_FEATURES_ORIG),
    NXV4_SET(EXACT, "remove_features", body.remove_features, REMOVE_FEATURES_ALL),
    NXV4_SET(EXACT, "orient_open_solids", body.orient_open_solids, 1),
    {PREFIX2, "tag_", apply_tag_words},
    NXV4_SET(EXACT, "create_quads", body.create_quads, 1),
    {EXACT, "quads_feature_angle", apply_quads_angle},
    {EXACT, "n_threads", apply_n_threads},
    NXV4_SET(EXACT, "wod", body.wod, 1),
    {EXACT, "beautiful_quads", [](Option_Cursor&) { quads(1); }},
    {EXACT, "bq", [](Option_Cursor&) { quads(1); }},
    {EXACT, "any_quads", [](Option_Cursor&) { quads(0); }},
    {EXACT, "aq", [](Option_Cursor&) { quads(0); }},
    NXV4_SET(CASE2, "direct_indexing", body.reuse_vertices, 0),
    {CASE2, "polys_to_tris_off", [](Option_Cursor&) { polys_to_tris(0); }},
    NXV4_SET(CASE2, "use_iseg_n", g_use_iseg_n, 1),
    NXV4_SET(CASE2, "use_iseg_n_off", g_use_iseg_n, 0),
    // The CATIA V4 writer's face refit orders domains from its own switch.
    {PREFIX_LIST, "order_domain\0orderdomain\0ORDER_DOMAIN\0ORDERDOMAIN\0",
     [](Option_Cursor&) { body.order_domain = catia_write_settings.order_domain = true; }},
};

// The three progress_bar words write one marker, so they replace each other and the last one
// holds. dev_debug and print_routine are two spellings of one switch that differ in how their case
// is compared.
const Keyword_Rule diagnostics_rules[] = {
    NXV4_SET(ANY_CASE, "dev_debug", run.print_routine, 1),
    NXV4_SET(EXACT, "print_routine", run.print_routine, 1),
    NXV4_SET(CASE2, "viewer", viewer_mode, 1),
    NXV4_SET(CASE2, "progress_bar", progress_log.monitor_marker, MONITOR_MARKER_READ_THEN_WRITE),
    NXV4_SET(EXACT, "progress_bar_rd", progress_log.monitor_marker, MONITOR_MARKER_READ_ONLY),
    NXV4_SET(EXACT, "progress_bar_wr", progress_log.monitor_marker, MONITOR_MARKER_WRITE_ONLY),
    {CASE2, "cops_data", [](Option_Cursor& c) { nxv4_take_text(c, &run.cops_data); }},
};

// Pass A's rows as one table: the five groups above in order.
struct Pass_A_Table {
    // The size follows from the groups, so adding a row to one of them needs no change here. A
    // further group must be added both to this sum and to the list in pass_a_table: left out of
    // the sum, its rows would be written past the end of the array.
    Keyword_Rule rows[std::size(assembly_rules) + std::size(attribute_rules) +
                      std::size(pmi_rules) + std::size(solid_rules) + std::size(diagnostics_rules)];
};

const Pass_A_Table& pass_a_table()
{
    // Built on the first call and kept until the program ends. nxv4_reading_rows returns a view
    // into this table, so it must not be a temporary.
    static const Pass_A_Table table = [] {
        Pass_A_Table t{};
        Keyword_Rule* out = t.rows;
        // The order of the groups is the order in which rows are tried, so a prefix row in an
        // early group goes before the exact words of the later ones.
        for (const Keyword_Table_View& v :
             {Keyword_Table_View{"", assembly_rules, std::size(assembly_rules)},
              Keyword_Table_View{"", attribute_rules, std::size(attribute_rules)},
              Keyword_Table_View{"", pmi_rules, std::size(pmi_rules)},
              Keyword_Table_View{"", solid_rules, std::size(solid_rules)},
              Keyword_Table_View{"", diagnostics_rules, std::size(diagnostics_rules)}})
            for (size_t k = 0; k < v.count; ++k) *out++ = v.rows[k];
        return t;
    }();
    return table;
}

} // namespace

bool nxv4_leading_number(const char* word, double* value)
{
    if (word == nullptr) return false;
    char* end = nullptr;
    const double v = std::strtod(word, &end);
    // "0.5mm" gives 0.5, as strtod stops at the first character that does not fit. "abc" is
    // refused because nothing was read; "nan", "inf" and an overflowing "1e999" are refused as not
    // finite. On refusal *value is not written.
    if (end == word || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool nxv4_take_number(Option_Cursor& c, double* target, double low, double high, bool low_inclusive)
{
    double v = 0;
    if (!nxv4_leading_number(c.next(), &v)) return false;
    // The upper end is excluded in every case and the lower end unless low_inclusive is set: for 0
    // to 10, 0.001 passes while 0 and 10 fail. A refused word is not consumed and *target keeps
    // its value, so an optional number may simply be followed by the next keyword.
    if (v < low || (v == low && !low_inclusive) || v >= high) return false;
    *target = v;
    c.take();
    return true;
}

bool nxv4_take_text(Option_Cursor& c, std::string* target)
{
    // Any word will do, even one that is itself a keyword: "collapse_file smart" takes "smart" as
    // the file name and the smart switch stays as it was.
    const char* v = c.next();
    if (v == nullptr) return false;
    try {
        target->assign(v);
    } catch (const std::bad_alloc&) {
        // When memory runs out the text ends empty instead of keeping its earlier value, and the
        // word stays unconsumed.
        target->clear();
        return false;
    }
    c.take();
    return true;
}

void nxv4_missing(const char* message, bool read_status)
{
    // The text is written exactly as given, without an added line end, so a message that needs one
    // must contain it.
    std::fputs(message, stdout);
    // Parsing goes on after this: the failure is only recorded in run_status, and the parser
    // itself still returns 0.
    if (read_status) run_status.read_status = RUN_STATUS_FAILED;
}

Keyword_Table_View nxv4_reading_rows(Nxv4_Pass pass)
{
    // This table serves pass A alone; for the other passes the rows come from
    // nxv4_reading_switch_rows.
    if (pass != NXV4_PASS_A) return nxv4_reading_switch_rows(pass);
    const Pass_A_Table& t = pass_a_table();
    return Keyword_Table_View{"NX reading", t.rows, std::size(t.rows)};
}

void reset_nxv4_reading_settings()
{
    reset_addin_options();
    // The colour request is a global outside addin_options, so the call above does not cover it.
    entity_colour_request = Entity_Colour_Request{};
}

// What the NX reading keywords settle after the loop (use_tag following read_name) the parser
// does once every unit has finished.
void finish_nxv4_reading_settings() {}
