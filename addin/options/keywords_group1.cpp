// Group 1 of the add-in's keyword loop: run control, files, messages, units,
// and the value-taking keywords of the read. Compared case-sensitively: the
// lower-case and the upper-case spelling, unless a row says otherwise.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "addin/options/addin_keywords.h"
#include "addin/options/addin_settings.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "addin/pmi/stroke_settings.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/settings/store_settings.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/edge_curves/surface_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "store_ops/reports/entity_colour.h"

namespace {

// These are references, not copies: a write through one of the short names lands in the shared
// settings object itself, and the rows below can hand out the address of a field.
Addin_Run_Options& run = addin_options.run;
Addin_Assembly_Options& assy = addin_options.assembly;
Addin_View_Options& view = addin_options.view;
Addin_Body_Options& body = addin_options.body;
Catia4_Driver_Settings& driver = catia4_driver_settings;
Pmi_Stroke_Settings& pmi = pmi_stroke_settings;

// Takes the command-line word first and the spelling second, the reverse of keyword_matches. The
// whole word must match, so the handlers that a prefix or substring row leads to use this to tell
// the exact keywords apart.
bool is(const char* word, const char* lower)
{
    return keyword_matches(CASE2, lower, word);
}

// ---- run, files and messages

void apply_mask(Addin_Option_Cursor& c)
{
    // next() only looks at the following word and gives null when there is none; take() is what
    // consumes it. A handler that returns without taking leaves the word to be read as a keyword.
    const char* v = c.next();
    if (v == nullptr) {
        // The flag after the text goes with its wording throughout this group: true for the
        // messages that begin with "Error", false for the milder ones.
        missing_value("MASK option specified with no file defined\n", false);
        return;
    }
    // The path goes to the buffer the cursor points at, not to addin_options, so c.mask must be
    // set before a mask keyword with a value is handled.
    take_path(c, *c.mask, MASK_PATH_SIZE, "mask file");
}

// Serves both progress-file keywords; append chooses the message and whether the append switch is
// raised. The plain keyword does not lower that switch, so it stays up if append_progress_file
// came earlier.
void apply_progress_file(Addin_Option_Cursor& c, bool append)
{
    const char* v = c.next();
    if (v == nullptr) {
        missing_value(append ? "Error - 'append_progress_file' option specified but no filename "
                               "supplied\n"
                             : "Error - 'progress_file' option specified but no filename "
                               "supplied\n",
                      true);
        return;
    }
    // The word is consumed even if the copy below then refuses the path. v was fetched beforehand
    // because next() looks at a later word once this one is taken.
    c.take();
    // The copy stands first in the condition so that it runs for both keywords; append mode is
    // raised only when the path was accepted.
    if (copy_progress_path(v) && append) progress_log.append_progress = 1;
}

void apply_env_file(Addin_Option_Cursor& c)
{
    if (c.next() == nullptr) {
        missing_value("Error - 'env_file' option specified but no filename supplied\n", true);
        return;
    }
    // sizeof gives the whole field, terminating zero included, because env_file is an array and
    // not a pointer.
    take_path(c, run.env_file, sizeof run.env_file, "env_file");
}

// The part name, cut to the field: the identifier is informative only.
void apply_equip_id(Addin_Option_Cursor& c)
{
    // A cursor without a part name gives an empty identifier; a null pointer must not reach the %s
    // below. snprintf keeps at most 255 characters and the terminating zero.
    const char* part = c.part_name != nullptr ? c.part_name : "";
    std::snprintf(run.equip_id, sizeof run.equip_id, "%s", part);
}

// The number is optional and at least 1: "confirm 5" gives 5, while "confirm 0" and a bare
// "confirm" at the end of the line give 1. A following word is consumed whatever it holds.
void apply_confirm(Addin_Option_Cursor& c)
{
    int number = 1;
    if (c.next() != nullptr) {
        number = lenient_int(c.next());
        c.take();
    }
    confirm_number = number < 1 ? 1 : number;
}

// With no word after it the keyword puts the default of 50 back, replacing a limit set earlier on
// the line. Otherwise the next word is consumed and its integer stored without a range test.
void apply_max_nerr(Addin_Option_Cursor& c)
{
    if (c.next() == nullptr) {
        run.max_nerr = MAX_NERR_DEFAULT;
        return;
    }
    run.max_nerr = lenient_int(c.next());
    c.take();
}

void apply_search_path(Addin_Option_Cursor& c)
{
    if (c.next() == nullptr) {
        missing_value("  No search path given\n", false);
        return;
    }
    set_search_path_option(c.next());
    c.take();
}

// Reached for words that begin with "alt_messages". The bare word matches neither branch and
// changes nothing, so it does not turn the messages on again after alt_messages_off.
void apply_alt_messages(Addin_Option_Cursor& c)
{
    const char* w = c.word();
    if (is(w, "alt_messages_off")) {
        run.alt_messages = 0;
    } else if (is(w, "alt_messages_dir")) {
        // The message is for an absent name only. When take_text refuses a word that is there,
        // nothing is printed here.
        if (!take_text(c, &run.alt_messages_dir) && c.next() == nullptr)
            missing_value("ALT_MESSAGES_DIR argument specified with no name - ignored\n", false);
    }
}

void apply_analyse(Addin_Option_Cursor& c)
{
    run.analyse = 1;
    // The tolerance goes back to -1 before the optional number is looked for, so a repeated
    // "analyse" does not inherit the number of an earlier one. HUGE_VAL leaves the range without a
    // practical upper limit.
    run.analyse_tol = -1;
    take_number_in(c, &run.analyse_tol, 0.0, HUGE_VAL);
}

void apply_ent_messages(Addin_Option_Cursor& c)
{
    // The row matches on a substring, so words other than the two keywords can arrive here; -1
    // marks such a word and leaves the settings alone.
    int on = -1;
    if (is(c.word(), "ent_messages")) on = 1;
    if (is(c.word(), "no_ent_messages")) on = 0;
    if (on < 0) return;
    driver.entity_messages = on;
    // Reading and writing are switched together with the driver's own flag, so the three always
    // agree after either keyword.
    progress_log.read_ents_on = progress_log.write_ents_on = on;
}

void apply_cops_data(Addin_Option_Cursor& c)
{
    take_text(c, &run.cops_data);
}

// Three plain integers, all consumed; fewer than three words: nothing.
void apply_entity_colour(Addin_Option_Cursor& c)
{
    // Looking three words ahead is enough to know that the first two exist as well. The test comes
    // before the reset below, so an incomplete request leaves an earlier colour in force.
    if (c.next(3) == nullptr) {
        missing_value("ENTITY_COLOUR command line argument specified requires 3 integer args "
                      "[0-255] - ignored",
                      false);
        return;
    }
    // Starting from a fresh request puts its other fields back to their initial values too, so
    // nothing of an earlier entity_colour survives.
    entity_colour_request = Entity_Colour_Request{};
    // The offsets count from the current word, so the three are read first and consumed in one
    // step. For "entity_colour 255 0 10" they give red 255, green 0 and blue 10.
    entity_colour_request.red = lenient_int(c.next(1));
    entity_colour_request.green = lenient_int(c.next(2));
    entity_colour_request.blue = lenient_int(c.next(3));
    c.take(3);
}

// ---- units and scale

struct Unit_Word {
    const char* word;
    // Millimetres in one of the unit: 1 for mm, 25.4 for inches, 1000 for metres.
    double factor;
};

const Unit_Word unit_words[] = {
    {"mm", 1},        {"m", 1000},     {"metres", 1000}, {"metre", 1000},
    {"inches", 25.4}, {"feet", 304.8}, {"yards", 914.4},
};

// Accepts a unit word or a positive factor. "units inches" sets 25.4 and leaves "inches" in place;
// "units 0.5" sets 0.5 and consumes the number. A value that is neither is reported and left in
// place, with the factor unchanged.
void apply_units(Addin_Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr) {
        missing_value("Error - Units option specified but no value supplied\n", true);
        return;
    }
    // A unit word sets the factor but stays in place, read as a keyword next.
    for (const Unit_Word& u : unit_words)
        if (is(v, u.word)) {
            units_factor = u.factor;
            return;
        }
    // The number is parsed into a local first, so a zero or negative value never reaches
    // units_factor.
    double factor = 0;
    if (number_word(v, &factor) && factor > 0) {
        units_factor = factor;
        c.take();
        return;
    }
    std::printf("Error - Units value invalid - %s\n", v);
}

// Follows the number rule of apply_units but knows no unit words: only a positive number is stored
// and consumed. After a refusal the earlier factor, 1000 by default, still holds.
void apply_scale(Addin_Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr) {
        missing_value("Error - Scale option specified but no value supplied\n", true);
        return;
    }
    double scale = 0;
    if (number_word(v, &scale) && scale > 0) {
        run.scale_factor = scale;
        c.take();
        return;
    }
    std::printf("Error - Scale value invalid - %s\n", v);
}

// ---- assembly selection and levels

void apply_component(Addin_Option_Cursor& c, int mode, const char* missing)
{
    if (c.next() == nullptr) {
        missing_value(missing, false);
        return;
    }
    // Mode and name are written as a pair, so component, components, subassy and entity_list share
    // one selection and the last one given with a name wins. A keyword without a name returns
    // above and leaves the earlier pair whole.
    driver.component_mode = mode;
    driver.component_name = c.next();
    c.take();
}

// The row matches a prefix, so the whole word is tested here to separate "component" from
// "components"; a longer word with the same beginning selects nothing.
void apply_component_words(Addin_Option_Cursor& c)
{
    if (is(c.word(), "component"))
        apply_component(c, COMPONENT_ONLY,
                        "COMPONENT command line argument specified with no name - ignored");
    else if (is(c.word(), "components"))
        apply_component(c, COMPONENT_EXPLODED,
                        "COMPONENTS command line argument specified with no name - ignored");
}

// Unlike from and to, this takes negative numbers as well, and says nothing when the value is
// missing.
void apply_collapse_level(Addin_Option_Cursor& c)
{
    if (c.next() == nullptr) return;
    assy.collapse_level = lenient_int(c.next());
    c.take();
}

// An integer of 0 or more; anything else stays in place.
void apply_level(Addin_Option_Cursor& c, int* target, const char* invalid, const char* missing)
{
    // The target is written only after the value has passed: "from 3" stores 3 and consumes it,
    // while "from -1" is reported, leaves the target as it was and stays on the line.
    const char* v = c.next();
    if (v == nullptr) {
        missing_value(missing, true);
        return;
    }
    int level = 0;
    if (integer_word(v, &level) && level >= 0) {
        *target = level;
        c.take();
        return;
    }
    // The caller's text is itself the printf format, so it must hold exactly one %s and no other
    // conversion.
    std::printf(invalid, v);
}

// Two substring rows lead here, and "uncontained" also holds "contained" just as "no_concat_assy"
// holds "concat_assy". The whole-word tests are what keep the negative forms from switching the
// option on.
void apply_concat(Addin_Option_Cursor& c)
{
    const char* w = c.word();
    if (is(w, "concat_assy") || is(w, "contained")) assy.concat_assy = 1;
    if (is(w, "no_concat_assy") || is(w, "uncontained")) assy.concat_assy = 0;
}

// One of its rows looks for "_parts" anywhere in the word, so unrelated words such as
// "read_jt_parts" fit the pattern too; they must fall through these tests without changing
// anything.
void apply_overwrite(Addin_Option_Cursor& c)
{
    const char* w = c.word();
    if (is(w, "delete_parts") || is(w, "overwrite")) assy.delete_parts = 1;
    if (is(w, "use_parts") || is(w, "no_overwrite")) assy.delete_parts = 0;
}

// Only the exact word print_mask_layer selects the layer form; whatever else begins with
// "print_mask", the bare keyword included, selects the table.
void apply_print_mask(Addin_Option_Cursor& c)
{
    run.print_mask = is(c.word(), "print_mask_layer") ? PRINT_MASK_LAYERS : PRINT_MASK_TABLE;
}

// ---- PMI stroking and dimensions

void apply_stroked_pmi(Addin_Option_Cursor& c)
{
    int on = -1;
    if (is(c.word(), "write_stroked_pmi")) on = 1;
    if (is(c.word(), "write_non_stroked_pmi")) on = 0;
    // Both switches move together here, whereas pp_pmi raises only the first and stroke_pmi only
    // the second. The write_ keywords therefore override either of them if they come later.
    if (on >= 0) pmi.preprocess = pmi.stroke = on;
}

void apply_stroke_debug(Addin_Option_Cursor& c)
{
    const char* w = c.word();
    if (is(w, "stroke_debug") || is(w, "stroke_debug_on")) pmi.stroke_debug = 1;
    if (is(w, "no_stroke_debug") || is(w, "stroke_debug_off")) pmi.stroke_debug = 0;
}

// The tolerance keyword does not switch mprops on; it has to be asked for separately. A word that
// begins with "mprops" and is neither special form switches it on with the code its consumer tests
// for.
void apply_mprops(Addin_Option_Cursor& c)
{
    const char* w = c.word();
    if (is(w, "mprops_off"))
        mprops = 0;
    else if (is(w, "mprops_tol"))
        take_number_in(c, &body.mprops_tol, 0.0, HUGE_VAL);
    else
        mprops = MPROPS_ON;
}

// Words beginning with "smart" all turn the driver's switch on, so smart_sketch implies smart and
// adds its own setting.
void apply_smart(Addin_Option_Cursor& c)
{
    driver.smart = 1;
    if (is(c.word(), "smart_sketch")) body.smart_sketch = 1;
}

// ASSOC_DIMENSIONS_ON is 0 and the off code is not, so view.assoc must be compared with the codes
// and not used as a truth value. The two pt_assoc words set a separate switch in the drafting
// settings and leave view.assoc alone.
void apply_assoc(Addin_Option_Cursor& c)
{
    const char* w = c.word();
    if (is(w, "non_assoc")) view.assoc = ASSOC_DIMENSIONS_OFF;
    if (is(w, "assoc")) view.assoc = ASSOC_DIMENSIONS_ON;
    if (is(w, "pt_assoc")) catia4_drafting_settings.pt_assoc = true;
    if (is(w, "no_pt_assoc")) catia4_drafting_settings.pt_assoc = false;
}

// The stroking layer keeps the map path: the option writes it there, nowhere else.
void apply_map_font_stroked(Addin_Option_Cursor& c)
{
    std::string path;
    if (take_text(c, &path))
        set_font_map_path(path.c_str());
    else if (c.next() == nullptr)
        missing_value("  No 'map_font_stroked' filename given\n", false);
}

// ---- surfaces, solids and the rest of group 1

void apply_surf_check_tol(Addin_Option_Cursor& c)
{
    if (c.next() == nullptr) {
        missing_value("Error - surf_check_tol option specified but no value supplied\n", true);
        return;
    }
    // Read in place: the value word is then tested as a keyword too.
    body.surf_check_tol = lenient_double(c.next());
}

void apply_cycle_layer(Addin_Option_Cursor&)
{
    cycle_layer = true;
}

// Two optional values follow: a whole size of at least 1, then a minimum edge.
// "scale_datum_plane_face 8 0.5" gives size 8 and edge 0.5; with no usable size the default of 5
// stands and the edge is not looked for.
void apply_scale_datum(Addin_Option_Cursor& c)
{
    body.scale_datum_plane_face = 1;
    body.datum_face_size = SCALE_DATUM_DEFAULT_SIZE;
    int size = 0;
    if (!integer_word(c.next(), &size) || size < 1) return;
    body.datum_face_size = size;
    // The size must be consumed first, so that the call below looks at the word after it.
    c.take();
    take_number_in(c, &body.datum_min_edge, 0.0, HUGE_VAL);
}

// The mode is set whatever follows; a number in (0, 10) is its tolerance.
void apply_simplify(Addin_Option_Cursor& c, int face_mode, bool edges)
{
    // SIMPLIFY_FACES_OFF as the argument means "leave the faces alone", not "switch them off":
    // simplify_edges after simplify_faces keeps the face mode already chosen.
    if (face_mode != SIMPLIFY_FACES_OFF) body.simplify_faces = face_mode;
    if (edges) body.simplify_edges = 1;
    double t = -1;
    if (!take_number_in(c, &t, 0.0, 10.0)) return;
    if (face_mode != SIMPLIFY_FACES_OFF) body.simplify_face_tol = t;
    // When one number serves both, the edges get a tenth of it: "simplify_solids 0.5" sets 0.5 for
    // faces and 0.05 for edges, while "simplify_edges 0.5" gives the edges the full 0.5.
    if (edges) body.simplify_edge_tol = face_mode != SIMPLIFY_FACES_OFF ? t / 10 : t;
}

// The three face keywords and simplify_solids write the same mode field, so the last one on the
// line decides it. simplify_diags takes no value.
void apply_simplify_words(Addin_Option_Cursor& c)
{
    const char* w = c.word();
    if (is(w, "simplify_faces"))
        apply_simplify(c, SIMPLIFY_FACES_ANALYTIC, false);
    else if (is(w, "simplify_faces_cadds"))
        apply_simplify(c, SIMPLIFY_FACES_CADDS, false);
    else if (is(w, "simplify_faces_srev"))
        apply_simplify(c, SIMPLIFY_FACES_SREV, false);
    else if (is(w, "simplify_edges"))
        apply_simplify(c, SIMPLIFY_FACES_OFF, true);
    else if (is(w, "simplify_solids"))
        apply_simplify(c, SIMPLIFY_FACES_ANALYTIC, true);
    else if (is(w, "simplify_diags"))
        body.simplify_diags = 1;
}

// The position of a keyword is its Assembly_Script_Text value, so the order must follow that enum.
// A new text needs an entry in both at the same place, or values would land in the wrong slot.
const char* const as_keywords[AS_TEXT_COUNT] = {
    "as_command",        "as_out_dir",     "as_out_type",       "as_leaf_node_args",
    "as_top_level_args", "as_update_file", "as_top_level_name",
};

void apply_as_words(Addin_Option_Cursor& c)
{
    // The index found here also picks the destination: "as_out_dir" is entry 1, so its text goes
    // to as_texts[AS_OUT_DIR]. Other words beginning with "as_" run through the loop and change
    // nothing.
    for (int k = 0; k < AS_TEXT_COUNT; ++k)
        if (is(c.word(), as_keywords[k])) {
            take_text(c, &assy.as_texts[k]);
            return;
        }
}

void apply_strip_words(Addin_Option_Cursor& c)
{
    if (is(c.word(), "strip_val"))
        take_number_in(c, &body.strip_val, 0.0, HUGE_VAL);
    else if (is(c.word(), "strip_voids"))
        body.strip_voids = 1;
}

// The prefix row brings both the on and the off form here; since whole words are compared, the off
// form does not pass the first test.
void apply_create_materials(Addin_Option_Cursor& c)
{
    if (is(c.word(), "create_materials")) body.create_materials = 1;
    if (is(c.word(), "create_materials_off")) body.create_materials = 0;
}

void apply_remove_features(Addin_Option_Cursor& c)
{
    // The comparison is with the exact lower-case word. Each other word that the prefix row lets
    // through, the bare keyword included, selects REMOVE_FEATURES_ALL.
    body.remove_features = std::strcmp(c.word(), "remove_features_orig") == 0 ? REMOVE_FEATURES_ORIG
                                                                              : REMOVE_FEATURES_ALL;
}

void apply_tag_words(Addin_Option_Cursor& c)
{
    static const struct {
        const char* word;
        int mode;
    } tags[] = {{"tag_holes", HOLE_TAGS},
                {"tag_holes_xml", HOLE_TAGS_XML},
                {"tag_all_holes", HOLE_TAGS_ALL}};
    // Case is ignored here, but the row's own prefix test comes first, so only the part after
    // "tag_" can be in mixed case.
    for (const auto& t : tags)
        if (keyword_matches(ANY_CASE, t.word, c.word())) {
            body.hole_tagging = t.mode;
            // Tagging holes also selects a remove-features mode, replacing REMOVE_FEATURES_ALL if
            // that was set earlier. A remove_features word later on the line can change it again
            // without touching the tagging.
            body.remove_features = REMOVE_FEATURES_ORIG;
            return;
        }
}

void apply_axis_groups(Addin_Option_Cursor& c)
{
    if (is(c.word(), "remove_groups_with_axis_systems")) assy.remove_groups_with_axis_systems = 1;
    if (is(c.word(), "remove_groups_with_axis_systems_off"))
        assy.remove_groups_with_axis_systems = 0;
}

// This and any_quads write both flags, so after either keyword exactly one of the two is set and
// the later keyword wins.
void beautiful_quads(Addin_Option_Cursor&)
{
    body.beautiful_quads = 1;
    body.any_quads = 0;
}

void any_quads(Addin_Option_Cursor&)
{
    body.beautiful_quads = 0;
    body.any_quads = 1;
}

void apply_named_view(Addin_Option_Cursor& c)
{
    // The switch goes on before the name is looked for, so the keyword takes effect even when no
    // name follows it.
    view.visibility_state_view = 1;
    take_text(c, &view.visibility_view_name);
}

// Order matters where patterns overlap: a wide row hides narrower ones below it. map_font_stroked
// stands above the map_font prefix because that prefix fits it as well, and would only raise the
// map_font switch. Put a new exact keyword above a prefix or substring row that also matches it.
const Keyword_Row run_rows[] = {
    ADDIN_DO(CASE2, "mask", apply_mask),
    ADDIN_DO(EXACT, "-mF", apply_mask),
    ADDIN_DO(CASE2, "collapse_level", apply_collapse_level),
    ADDIN_DO(CASE2, "collapse_file",
             [](Addin_Option_Cursor& c) { take_text(c, &assy.collapse_file); }),
    ADDIN_DO(CASE2, "from",
             [](Addin_Option_Cursor& c) {
                 // from and to are checked one at a time and not against each other; a limit that
                 // is not given keeps its default of -1, a value the keyword itself does not
                 // accept.
                 apply_level(c, &assy.from, "Error - FROM parameter invalid - %s\n",
                             "Error - FROM option specified but no value supplied\n");
             }),
    ADDIN_DO(CASE2, "to",
             [](Addin_Option_Cursor& c) {
                 apply_level(c, &assy.to, "Error - TO parameter invalid - %s\n",
                             "Error - TO option specified but no value supplied\n");
             }),
    ADDIN_DO(CASE2, "progress_file", [](Addin_Option_Cursor& c) { apply_progress_file(c, false); }),
    ADDIN_DO(CASE2, "equip_id", apply_equip_id),
    ADDIN_DO(CASE2, "env_file", apply_env_file),
    ADDIN_DO(CASE2, "units", apply_units),
    ADDIN_DO(CASE2, "unit", apply_units),
    ADDIN_DO(CASE2, "scale", apply_scale),
    ADDIN_DO(CONTAINS2, "_stroked_pmi", apply_stroked_pmi),
    ADDIN_SET(CASE2, "stroke_pmi", &pmi.stroke, 1),
    ADDIN_DO(CASE2, "stroke_all_pmi",
             [](Addin_Option_Cursor&) { pmi.stroke = pmi.stroke_all = 1; }),
    ADDIN_SET(CASE2, "pp_pmi", &pmi.preprocess, 1),
    ADDIN_DO(CONTAINS2, "stroke_debug", apply_stroke_debug),
    ADDIN_SET(CASE2, "pmi_attr", &view.pmi_attr, 1),
    ADDIN_DO(PREFIX2, "mprops", apply_mprops),
    ADDIN_DO(PREFIX2, "smart", apply_smart),
    ADDIN_DO(CONTAINS2, "assoc", apply_assoc),
    ADDIN_SET(CASE2, "quiet", &quiet_mode, 1),
    ADDIN_SET(CASE2, "verbose", &quiet_mode, 0),
    ADDIN_DO(CASE2, "confirm", apply_confirm),
    ADDIN_SET(CASE2, "draft", &draft, DRAFT_ALL),
    ADDIN_DO(PREFIX2, "component", apply_component_words),
    ADDIN_DO(CASE2, "subassy",
             [](Addin_Option_Cursor& c) {
                 apply_component(c, COMPONENT_SUBASSY,
                                 "SUBASSY command line argument specified with no name - ignored");
             }),
    ADDIN_DO(CASE2, "entity_list",
             [](Addin_Option_Cursor& c) {
                 apply_component(
                     c, COMPONENT_LIST,
                     "ENTITY_LIST command line argument specified with no name - ignored");
             }),
    ADDIN_SET(CASE2, "struct_read", &driver.struct_read, 1),
    ADDIN_SET(CASE2, "viewer", &viewer_mode, 1),
    ADDIN_DO(CASE2, "max_nerr", apply_max_nerr),
    ADDIN_DO(PREFIX2, "print_mask", apply_print_mask),
    ADDIN_DO(CONTAINS2, "concat_assy", apply_concat),
    ADDIN_DO(CONTAINS2, "contained", apply_concat),
    ADDIN_DO(CONTAINS2, "_parts", apply_overwrite),
    ADDIN_DO(CONTAINS2, "overwrite", apply_overwrite),
    ADDIN_DO(CASE2, "search_path", apply_search_path),
    // Every word beginning "alt_messages" stops here: the rows below never see it.
    ADDIN_DO(PREFIX2, "alt_messages", apply_alt_messages),
    ADDIN_DO(CASE2, "analyse", apply_analyse),
    ADDIN_SET(CASE2, "no_level0_msg", &run.level0_messages, 0),
    ADDIN_DO(CONTAINS2, "ent_messages", apply_ent_messages),
    ADDIN_SET(CASE2, "qex", &body.qex, 1),
    ADDIN_SET(PREFIX2, "map_fig", &view.map_fig, 1),
    ADDIN_SET(PREFIX2, "mapfig", &view.map_fig, 1),
    ADDIN_DO(CASE2, "map_font_stroked", apply_map_font_stroked),
    ADDIN_SET(PREFIX2, "map_font", &view.map_font, 1),
    ADDIN_SET(PREFIX2, "mapfont", &view.map_font, 1),
    ADDIN_SET(PREFIX2, "order_domain", &body.order_domain, 1),
    ADDIN_SET(PREFIX2, "orderdomain", &body.order_domain, 1),
    ADDIN_SET(CASE2, "csg_brep", &driver.csg_brep, 1),
    ADDIN_SET(CASE2, "merge_sewn_edges", &body.merge_sewn_edges, 1),
    ADDIN_SET(CASE2, "surf_check", &surf_check, 1),
    ADDIN_SET(CASE2, "surf_chck", &surf_check, 1),
    ADDIN_DO(CASE2, "surf_check_diags", [](Addin_Option_Cursor&) { body.surf_check_diags += 1; }),
    ADDIN_DO(CASE2, "surf_chck_diags", [](Addin_Option_Cursor&) { body.surf_check_diags += 1; }),
    ADDIN_DO(CASE2, "surf_check_diags_all",
             [](Addin_Option_Cursor&) { body.surf_check_diags += 2; }),
    ADDIN_DO(CASE2, "surf_chck_diags_all",
             [](Addin_Option_Cursor&) { body.surf_check_diags += 2; }),
    ADDIN_SET(CASE2, "plot_surf_check_error_pts", &body.plot_surf_check_error_pts, 1),
    ADDIN_SET(CASE2, "plot_surf_chck_error_pts", &body.plot_surf_check_error_pts, 1),
    ADDIN_DO(CASE2, "surf_check_tol", apply_surf_check_tol),
    ADDIN_DO(CASE2, "surf_chck_tol", apply_surf_check_tol),
    ADDIN_DO(CASE2, "face_feat_attr",
             [](Addin_Option_Cursor&) { catia4_solid_settings.face_feat_attr = 1; }),
    ADDIN_SET(CASE2, "groups_on", &assy.groups, 1),
    ADDIN_SET(CASE2, "groups_off", &assy.groups, 0),
    ADDIN_DO(CASE2, "cycle_layer", apply_cycle_layer),
    ADDIN_DO(CASE2, "base_layer",
             [](Addin_Option_Cursor& c) {
                 // The target belongs to another settings home, but the rule is the same as for
                 // from and to: 0 is accepted and a negative layer is reported.
                 apply_level(c, &base_layer, "Error - base_layer invalid - %s\n",
                             "Error - base_layer option specified but no value supplied\n");
             }),
    ADDIN_SET(CASE2, "density", &density, 1),
    ADDIN_SET(CASE2, "progress_bar", &progress_log.monitor_marker, MONITOR_MARKER_READ_THEN_WRITE),
    ADDIN_SET(EXACT, "progress_bar_rd", &progress_log.monitor_marker, MONITOR_MARKER_READ_ONLY),
    ADDIN_SET(EXACT, "progress_bar_wr", &progress_log.monitor_marker, MONITOR_MARKER_WRITE_ONLY),
    ADDIN_DO(CASE2, "cops_data", apply_cops_data),
    ADDIN_SET(CASE2, "make_face_force", &make_face_force, 1),
    ADDIN_DO(CASE2, "scale_datum_plane_face", apply_scale_datum),
    ADDIN_DO(PREFIX2, "simplify_", apply_simplify_words),
    ADDIN_DO(CASE2, "validate",
             [](Addin_Option_Cursor&) { catia4_drafting_settings.validate = true; }),
    ADDIN_SET(CASE2, "assy_script", &assy.assy_script, 1),
    ADDIN_DO(PREFIX2, "as_", apply_as_words),
    ADDIN_SET(CASE2, "tess_output", &body.tess_output, 1),
    ADDIN_DO(CASE2, "check_tol",
             [](Addin_Option_Cursor& c) { take_number_in(c, &assy.check_tol, 0, 10); }),
    ADDIN_DO(CASE2, "line_tol",
             [](Addin_Option_Cursor& c) { take_number_in(c, &body.line_tol, 0, 10); }),
    ADDIN_DO(PREFIX2, "strip_", apply_strip_words),
    ADDIN_DO(CASE2, "append_progress_file",
             [](Addin_Option_Cursor& c) { apply_progress_file(c, true); }),
    ADDIN_SET(CASE2, "mfclt_check", &mfclt_check, 1),
    ADDIN_DO(CASE2, "entity_colour", apply_entity_colour),
    ADDIN_DO(CASE2, "entity_color", apply_entity_colour),
    ADDIN_DO(EXACT, "assembly_info_file",
             [](Addin_Option_Cursor& c) { take_text(c, &assy.assembly_info_file); }),
    ADDIN_DO(EXACT, "material_mapping_file",
             [](Addin_Option_Cursor& c) { take_text(c, &body.material_mapping_file); }),
    ADDIN_DO(PREFIX2, "create_materials", apply_create_materials),
    ADDIN_SET(EXACT, "generate_bom_property", &body.generate_bom_property, 1),
    ADDIN_DO(PREFIX, "remove_features", apply_remove_features),
    ADDIN_DO(PREFIX2, "tag_", apply_tag_words),
    ADDIN_SET(EXACT, "orient_open_solids", &body.orient_open_solids, 1),
    ADDIN_SET(EXACT, "create_quads", &body.create_quads, 1),
    ADDIN_DO(EXACT, "quads_feature_angle",
             [](Addin_Option_Cursor& c) {
                 double a = 0;
                 // Zero is allowed and 90 is not: 89.5 is stored and consumed, while 90 leaves the
                 // earlier angle and stays on the line without a message.
                 if (number_word(c.next(), &a) && a >= 0 && a < 90) {
                     body.quads_feature_angle = a;
                     c.take();
                 }
             }),
    ADDIN_DO(EXACT, "n_threads",
             [](Addin_Option_Cursor& c) {
                 // A missing count is passed over silently and leaves the number of threads as it
                 // was, 1 by default.
                 if (c.next() == nullptr) return;
                 body.n_threads = lenient_int(c.next());
                 c.take();
             }),
    ADDIN_SET(EXACT, "wod", &body.wod, 1),
    ADDIN_DO(EXACT, "beautiful_quads", beautiful_quads),
    ADDIN_DO(EXACT, "bq", beautiful_quads),
    ADDIN_DO(EXACT, "any_quads", any_quads),
    ADDIN_DO(EXACT, "aq", any_quads),
    ADDIN_SET(CASE2, "direct_indexing", &body.reuse_vertices, 0),
    ADDIN_SET(CASE2, "polys_to_tris_off", &body.polys_to_tris, 0),
    ADDIN_SET(EXACT, "keep_kw_attrs", &body.remove_kw_attrs, 0),
    ADDIN_SET(EXACT, "no_exploded_views", &view.exploded_views, 0),
    ADDIN_DO(CASE2, "attributes_file",
             [](Addin_Option_Cursor& c) { take_text(c, &body.attributes_file); }),
    ADDIN_DO(CASE2, "attr_file_include",
             [](Addin_Option_Cursor& c) { take_text(c, &body.attr_file_include); }),
    ADDIN_DO(CASE2, "design_attr_file",
             [](Addin_Option_Cursor& c) { take_text(c, &body.design_attr_file); }),
    ADDIN_DO(PREFIX2, "remove_groups_with_axis_systems", apply_axis_groups),
    ADDIN_SET(PREFIX2, "create_default_visibility_state", &view.visibility_state_view, 1),
    ADDIN_DO(PREFIX2, "create_named_visibility_state_v", apply_named_view),
    ADDIN_SET(ANY_CASE, "off_ditto", &assy.off_ditto, 1),
    ADDIN_SET(ANY_CASE, "offditto", &assy.off_ditto, 1),
    ADDIN_SET(ANY_CASE, "dev_debug", &run.print_routine, 1),
    ADDIN_SET(EXACT, "print_routine", &run.print_routine, 1),
    ADDIN_SET(CASE2, "use_iseg_n", &g_use_iseg_n, 1),
    ADDIN_SET(CASE2, "use_iseg_n_off", &g_use_iseg_n, 0),
};

} // namespace

// A const object at namespace scope is private to its source unless an extern declaration comes
// before it, so other sources can reach the group only while an included header declares it. No
// row count is passed; a new row needs only its line in the table.
const Keyword_Group addin_group1 = keyword_group(run_rows);
