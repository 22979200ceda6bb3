// Groups 2, 3 and 4 of the add-in's keyword loop: the switches of the read
// (assembly, layers, views, PMI, attributes, bodies and facets), compared in
// any case unless a row says otherwise, and the progress channel switches.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "addin/options/addin_keywords.h"
#include "addin/options/addin_settings.h"
#include "addin/pmi/stroke_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Rows tie each option word either to a constant stored straight into a setting or to a handler
// that is given the argument cursor. A handler peeks at the following word with next() and
// consumes it with take() or a helper that takes; a word that is only peeked at is left to be
// tested as a keyword in its turn. The settings are globals shared by the tables, so the order of
// the words matters: a later word overwrites an earlier one, and some handlers look at what
// earlier words left behind. The tables stay private to an unnamed namespace and are handed out as
// four Keyword_Group objects at the end.
Addin_Run_Options& run = addin_options.run;
Addin_Assembly_Options& assy = addin_options.assembly;
Addin_View_Options& view = addin_options.view;
Addin_Body_Options& body = addin_options.body;
Progress_Log& channels = progress_log;

// ---- progress channels (exact lower- and upper-case pairs)

void no_progress(Addin_Option_Cursor&)
{
    // Ten channels are cleared here. classify_mode, screen_on and xml_mode are not among them, so
    // "screenprint noprogress" still leaves screen_on at 1.
    channels.header_on = channels.footer_on = channels.list_ents_on = channels.errors_on =
        channels.warnings_on = 0;
    channels.info_on = channels.read_ents_on = channels.write_ents_on = channels.debug_on =
        channels.options_on = 0;
}

// Writes all ten channels that no_progress writes, five on and five off, so the result does not
// depend on earlier words. "debug summary" ends with debug off, while "summary debug" ends with
// the summary channels plus debug.
void summary_progress(Addin_Option_Cursor&)
{
    channels.header_on = channels.footer_on = channels.list_ents_on = channels.errors_on =
        channels.options_on = 1;
    // These have to be cleared explicitly, or a channel switched on by an earlier word would stay
    // on inside the summary.
    channels.warnings_on = channels.info_on = channels.debug_on = channels.read_ents_on =
        channels.write_ents_on = 0;
}

// Adjacent string literals are joined, so PROGRESS_PAIR("header", header_on) gives the rows
// "header" storing 1 and "noheader" storing 0. The word must therefore be a literal, and there is
// no underscore after "no", unlike the "no_" words of the other groups.
#define PROGRESS_PAIR(word, field)                                                                 \
    ADDIN_SET(CASE2, word, &channels.field, 1), ADDIN_SET(CASE2, "no" word, &channels.field, 0)

const Keyword_Row progress_rows[] = {
    ADDIN_DO(CASE2, "noprogress", no_progress), ADDIN_DO(CASE2, "summary", summary_progress),
    PROGRESS_PAIR("header", header_on),         PROGRESS_PAIR("footer", footer_on),
    PROGRESS_PAIR("listents", list_ents_on),    PROGRESS_PAIR("readents", read_ents_on),
    PROGRESS_PAIR("writeents", write_ents_on),  PROGRESS_PAIR("errors", errors_on),
    PROGRESS_PAIR("warnings", warnings_on),     PROGRESS_PAIR("info", info_on),
    PROGRESS_PAIR("debug", debug_on),           PROGRESS_PAIR("classify", classify_mode),
    PROGRESS_PAIR("screenprint", screen_on),    PROGRESS_PAIR("options", options_on),
    PROGRESS_PAIR("progress_xml", xml_mode),
};

// ---- group 2: views, sections, PMI flags, assembly, colours and facets

// A number read in place: the value word is then tested as a keyword as well.
void apply_xsec_org_adjust(Addin_Option_Cursor& c)
{
    // As the value is not consumed, "xsec_org_adjust fit_view" hands "fit_view" to lenient_double
    // and then still acts on it as a switch.
    if (c.next() == nullptr) {
        missing_value("XSEC origin adjust command line argument specified with no value - "
                      "ignored\n",
                      false);
        // A missing value also cancels an adjustment that an earlier word had switched on; the
        // offset itself keeps its old number.
        view.xsec_org_adjust = 0;
        return;
    }
    view.xsec_org_adjust = 1;
    view.xsec_org_offset = lenient_double(c.next());
}

// Stores the limit from the following word, which stays in the list and is tested as a keyword
// afterwards, just as with the section origin above.
void apply_pmi_assoc_limit(Addin_Option_Cursor& c)
{
    if (c.next() == nullptr) {
        // The message carries the default as literal text, so it has to be edited together with
        // PMI_ASSOC_LIMIT_DEFAULT.
        missing_value("pmi_assoc_limit arg specified with no value - default = 500 assumed\n",
                      false);
        view.pmi_assoc_limit = PMI_ASSOC_LIMIT_DEFAULT;
        return;
    }
    // One field holds the limit, the default and PMI_ASSOC_LIMIT_OFF alike, so the last limit word
    // decides: "pmi_assoc_limit 200 no_pmi_assoc_limit" ends as off, and the reverse order ends
    // with 200.
    view.pmi_assoc_limit = lenient_int(c.next());
}

// Sets two fields, which is why its words need a handler and not a plain store. Clearing
// facet_solid_read overrides an earlier facet_solid_read word, whereas one given later switches it
// on again. The no_create_facet words put back only create_facet, not this flag.
void facets_for_failed_solids(Addin_Option_Cursor&)
{
    body.create_facet = CREATE_FACET_FAILED_SOLID;
    body.facet_solid_read = 0;
}

// Gives two rows for one mode, the bare word and the word with "_on" joined to it. The "off"
// spellings are written out in the table because off is not zero here: switching instance colours
// off means choosing BODY_COLOURS.
#define INSTANCE_COLOUR(word, mode)                                                                \
    ADDIN_SET(ANY_CASE, word, &assy.instance_colour, mode),                                        \
        ADDIN_SET(ANY_CASE, word "_on", &assy.instance_colour, mode)

// Many spellings lead to one field, and choices that exclude each other share it, so the last word
// wins: "read_facet read_facet_all" ends as READ_FACET_ALL, and "fsol2 fsol" ends with fsol2 at 0.
// A new mode should write the same field as its rivals, or both could be in force together. Some
// words are plain synonyms: read_subassy_pmi drives read_assy_pmi, heal_ug_read drives
// heal_nx_read, and show_cap_asis stores the same value as show_cap_checkbox.
const Keyword_Row group2_rows[] = {
    ADDIN_SET(ANY_CASE, "views_hide_child_nodes_on", &view.views_hide_child_nodes, CHILD_NODES_ON),
    ADDIN_SET(ANY_CASE, "views_hide_child_nodes_off", &view.views_hide_child_nodes,
              CHILD_NODES_OFF),
    ADDIN_SET(ANY_CASE, "views_hide_child_nodes_auto", &view.views_hide_child_nodes,
              CHILD_NODES_AUTO),
    ADDIN_ON_OFF("fit_view", &view.fit_view),
    ADDIN_SET(ANY_CASE, "fit_view_as_saved", &view.fit_view, FIT_VIEW_AS_SAVED),
    ADDIN_SET(ANY_CASE, "fit_view_as_saved_on", &view.fit_view, FIT_VIEW_AS_SAVED),
    ADDIN_ON_OFF("ignore_std_views", &view.ignore_std_views),
    ADDIN_ON_OFF("read_views", &view.read_views),
    ADDIN_ON_OFF("read_exploded_views", &view.read_exploded_views),
    ADDIN_ON_OFF("read_translucency", &view.read_translucency),
    ADDIN_ON_OFF("show_cap", &view.show_cap),
    ADDIN_SET(ANY_CASE, "show_cap_asis", &view.show_cap, SHOW_CAP_CHECKBOX),
    ADDIN_SET(ANY_CASE, "show_cap_checkbox", &view.show_cap, SHOW_CAP_CHECKBOX),
    ADDIN_DO(ANY_CASE, "xsec_org_adjust", apply_xsec_org_adjust),
    ADDIN_DO(ANY_CASE, "xsec_org_adjust_on", apply_xsec_org_adjust),
    ADDIN_SET(ANY_CASE, "no_xsec_org_adjust", &view.xsec_org_adjust, 0),
    ADDIN_SET(ANY_CASE, "xsec_org_adjust_off", &view.xsec_org_adjust, 0),
    ADDIN_SET(ANY_CASE, "cut_plane_section", &view.cut_plane_section, 1),
    ADDIN_SET(ANY_CASE, "cut_plane_sec", &view.cut_plane_section, 1),
    ADDIN_SET(ANY_CASE, "no_cut_plane_section", &view.cut_plane_section, 0),
    ADDIN_SET(ANY_CASE, "no_cut_plane_sec", &view.cut_plane_section, 0),
    ADDIN_SET(ANY_CASE, "cut_plane_section_face", &view.cut_plane_section_face, 1),
    ADDIN_SET(ANY_CASE, "cut_plane_sec_face", &view.cut_plane_section_face, 1),
    ADDIN_SET(ANY_CASE, "no_cut_plane_section_face", &view.cut_plane_section_face, 0),
    ADDIN_SET(ANY_CASE, "no_cut_plane_sec_face", &view.cut_plane_section_face, 0),
    ADDIN_ON_OFF("trim_section_bodies", &view.trim_section_bodies),
    ADDIN_ON_OFF("keep_trim_bodies", &view.keep_trim_bodies),
    ADDIN_ON_OFF("create_datum_plane_border", &view.create_datum_plane_border),
    ADDIN_ON_OFF("read_datum_axis", &view.read_datum_axis),
    ADDIN_DO(ANY_CASE, "pmi_assoc_limit", apply_pmi_assoc_limit),
    ADDIN_DO(ANY_CASE, "pmi_assoc_limit_on", apply_pmi_assoc_limit),
    ADDIN_SET(ANY_CASE, "no_pmi_assoc_limit", &view.pmi_assoc_limit, PMI_ASSOC_LIMIT_OFF),
    ADDIN_SET(ANY_CASE, "pmi_assoc_limit_off", &view.pmi_assoc_limit, PMI_ASSOC_LIMIT_OFF),
    ADDIN_ON_OFF("pmi_assoc_body_prefer", &view.pmi_assoc_body_prefer),
    ADDIN_ON_OFF("pmi_pcurves", &view.pmi_pcurves),
    ADDIN_ON_OFF("orient_pmi_in_view", &view.orient_pmi_in_view),
    ADDIN_ON_OFF("check_leaders", &view.check_leaders),
    ADDIN_ON_OFF("check_stub", &view.check_stub),
    ADDIN_ON_OFF("calc_dim_extents", &view.calc_dim_extents),
    ADDIN_ON_OFF("basic_leaders", &view.basic_leaders),
    ADDIN_SET(ANY_CASE, "blank_pmi_numbers", &view.blank_pmi_numbers, 1),
    ADDIN_ON_OFF("read_assy_pmi", &view.read_assy_pmi),
    ADDIN_ON_OFF("read_subassy_pmi", &view.read_assy_pmi),
    ADDIN_SET(ANY_CASE, "print_vismask", &assy.print_vismask, 1),
    ADDIN_SET(ANY_CASE, "print_vismask_on", &assy.print_vismask, 1),
    ADDIN_ON_OFF("unique_occ", &assy.unique_occ),
    ADDIN_ON_OFF("read_empty_parts", &assy.read_empty_parts),
    ADDIN_ON_OFF("read_arrangements", &assy.read_arrangements),
    INSTANCE_COLOUR("use_instance_colour", INSTANCE_COLOURS),
    INSTANCE_COLOUR("use_instance_color", INSTANCE_COLOURS),
    INSTANCE_COLOUR("use_body_colour", BODY_COLOURS),
    INSTANCE_COLOUR("use_body_color", BODY_COLOURS),
    ADDIN_SET(ANY_CASE, "no_use_instance_colour", &assy.instance_colour, BODY_COLOURS),
    ADDIN_SET(ANY_CASE, "no_use_instance_color", &assy.instance_colour, BODY_COLOURS),
    ADDIN_SET(ANY_CASE, "use_instance_colour_off", &assy.instance_colour, BODY_COLOURS),
    ADDIN_SET(ANY_CASE, "use_instance_color_off", &assy.instance_colour, BODY_COLOURS),
    INSTANCE_COLOUR("derive_instance_colour", DERIVE_INSTANCE_COLOURS),
    INSTANCE_COLOUR("derive_instance_color", DERIVE_INSTANCE_COLOURS),
    ADDIN_ON_OFF("read_groups", &assy.read_groups),
    ADDIN_ON_OFF("read_blank", &assy.read_blank),
    ADDIN_ON_OFF("read_name", &assy.read_name),
    ADDIN_ON_OFF("read_names", &assy.read_name),
    ADDIN_DO(ANY_CASE, "upload_WQX",
             [](Addin_Option_Cursor&) {
                 // Two option blocks change at once here, the run's pipeline mode and the
                 // assembly's reference set flag.
                 run.pipeline_mode = PIPELINE_SAVED_PART;
                 // Only the flag is dropped. Names already held in assy.ref_sets stay, and a
                 // ref_set word given later sets the flag to 1 again while the pipeline mode
                 // remains.
                 assy.ref_set = 0;
             }),
    ADDIN_SET(ANY_CASE, "read_facet", &body.read_facet, READ_FACET_STANDALONE),
    ADDIN_SET(ANY_CASE, "read_facets", &body.read_facet, READ_FACET_STANDALONE),
    ADDIN_SET(ANY_CASE, "read_facets_on", &body.read_facet, READ_FACET_STANDALONE),
    ADDIN_SET(ANY_CASE, "read_facet_on", &body.read_facet, READ_FACET_STANDALONE),
    ADDIN_SET(ANY_CASE, "no_read_facet", &body.read_facet, READ_FACET_NONE),
    ADDIN_SET(ANY_CASE, "no_read_facets", &body.read_facet, READ_FACET_NONE),
    ADDIN_SET(ANY_CASE, "read_facets_off", &body.read_facet, READ_FACET_NONE),
    ADDIN_SET(ANY_CASE, "read_facet_off", &body.read_facet, READ_FACET_NONE),
    ADDIN_SET(ANY_CASE, "read_facet_all", &body.read_facet, READ_FACET_ALL),
    ADDIN_SET(ANY_CASE, "read_facets_all", &body.read_facet, READ_FACET_ALL),
    ADDIN_SET(ANY_CASE, "read_all_facet", &body.read_facet, READ_FACET_ALL),
    ADDIN_SET(ANY_CASE, "read_all_facets", &body.read_facet, READ_FACET_ALL),
    ADDIN_SET(ANY_CASE, "read_all_facet_on", &body.read_facet, READ_FACET_ALL),
    ADDIN_SET(ANY_CASE, "read_all_facets_on", &body.read_facet, READ_FACET_ALL),
    ADDIN_SET(ANY_CASE, "read_facets_all_on", &body.read_facet, READ_FACET_ALL),
    ADDIN_SET(ANY_CASE, "read_facet_all_on", &body.read_facet, READ_FACET_ALL),
    ADDIN_SET(ANY_CASE, "create_facet", &body.create_facet, CREATE_FACET_ALL),
    ADDIN_SET(ANY_CASE, "create_facets", &body.create_facet, CREATE_FACET_ALL),
    ADDIN_SET(ANY_CASE, "create_facets_on", &body.create_facet, CREATE_FACET_ALL),
    ADDIN_SET(ANY_CASE, "create_facet_on", &body.create_facet, CREATE_FACET_ALL),
    ADDIN_DO(ANY_CASE, "create_facet_failed_solid", facets_for_failed_solids),
    ADDIN_DO(ANY_CASE, "create_facet_for_failed_solid", facets_for_failed_solids),
    ADDIN_DO(ANY_CASE, "create_facets_failed_solid", facets_for_failed_solids),
    ADDIN_DO(ANY_CASE, "create_facet_failed_brep", facets_for_failed_solids),
    ADDIN_DO(ANY_CASE, "create_facets_failed_solid_on", facets_for_failed_solids),
    ADDIN_DO(ANY_CASE, "create_facet_failed_solid_on", facets_for_failed_solids),
    ADDIN_SET(ANY_CASE, "no_create_facet", &body.create_facet, CREATE_FACET_NONE),
    ADDIN_SET(ANY_CASE, "no_create_facets", &body.create_facet, CREATE_FACET_NONE),
    ADDIN_SET(ANY_CASE, "create_facets_off", &body.create_facet, CREATE_FACET_NONE),
    ADDIN_SET(ANY_CASE, "create_facet_off", &body.create_facet, CREATE_FACET_NONE),
    ADDIN_ON_OFF("facet_solid_read", &body.facet_solid_read),
    ADDIN_SET(ANY_CASE, "fsol2", &body.fsol2, 1),
    ADDIN_SET(ANY_CASE, "fsol2_on", &body.fsol2, 1),
    ADDIN_SET(ANY_CASE, "fsol", &body.fsol2, 0),
    ADDIN_SET(ANY_CASE, "fsol_on", &body.fsol2, 0),
    ADDIN_ON_OFF("fsol_cgr", &body.fsol_cgr),
    ADDIN_ON_OFF("regen_brep", &body.regen_brep),
    ADDIN_ON_OFF("part_cleanup", &body.part_cleanup),
    ADDIN_ON_OFF("heal_ug_read", &body.heal_nx_read),
    ADDIN_ON_OFF("heal_nx_read", &body.heal_nx_read),
};

// ---- group 3: attributes, run mode, reference sets and visible layers

// Only while attributes are read; otherwise the word is ignored.
void apply_attr_detail(int* target)
{
    // The test is made when the word is met, not after all words are read, so order counts.
    // Starting with read_attrs at 0, "read_attrs read_system_attrs" sets both flags, but
    // "read_system_attrs read_attrs" sets only read_attrs. Switching attributes off later does not
    // clear a detail flag that is already set.
    if (body.read_attrs == 1) *target = 1;
}

// Without a following word the port keeps whatever it held before. With one, the number is stored
// and the word remains in the list as the next keyword to be tested.
void apply_port_no(Addin_Option_Cursor& c)
{
    if (c.next() == nullptr) {
        missing_value("PORT_NO command line argument specified with no value - ignored\n", false);
        return;
    }
    run.port_no = lenient_int(c.next()); // read in place, not consumed
}

// The names between vertical bars, replacing an earlier list.
void split_ref_sets(const char* value)
{
    // Cleared before parsing, so that a second list replaces the first one instead of adding to
    // it.
    assy.ref_sets.clear();
    try {
        // There is no loop condition: the exit is the break after the last name. Moving p onto the
        // bar and letting ++p step past it starts the next name. "A|B||C" gives "A", "B", "" and
        // "C"; empty names are kept, so "A|" gives "A" and "", and an empty value gives one empty
        // name.
        for (const char* p = value;; ++p) {
            const char* bar = std::strchr(p, '|');
            // The last name has no bar behind it, so its length runs to the end of the string.
            const size_t n = bar != nullptr ? static_cast<size_t>(bar - p) : std::strlen(p);
            assy.ref_sets.emplace_back(p, n);
            if (bar == nullptr) break;
            p = bar;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is handled here and leaves an empty list, never a part of the
        // names, so a half-read selection cannot be taken for the whole one. The caller is not
        // told and goes on as usual.
        assy.ref_sets.clear();
    }
}

// Unlike the port number, the list is consumed, so a reference set whose name happens to equal a
// keyword is not acted on as a switch.
void apply_ref_sets(Addin_Option_Cursor& c)
{
    if (c.next() == nullptr) {
        missing_value("REF_SETS command line argument specified with no names - ignored\n", false);
        return;
    }
    // The split has to come before take(), because next() refers to a different word once this one
    // has been consumed.
    split_ref_sets(c.next());
    c.take();
    // The messages appear only when there is a ref_set to cancel. "ref_set ref_sets A|B" ends with
    // ref_set at 0, the names A and B in the list, and both lines printed.
    if (assy.ref_set != 1) return;
    assy.ref_set = 0;
    std::fputs("REF_SET arg disabled ignored\n", stdout);
    std::fputs("'ref_sets' & 'ref_set' args are mutually exclusive - ref_set disabled\n", stdout);
}

// Two synonyms for one stored value, mostly a word and its "_on" form, or a "no_" word and its
// "_off" form. Both arguments are full spellings; nothing is joined on here.
#define ANY_CASE_WORDS_2(a, b, target, value)                                                      \
    ADDIN_SET(ANY_CASE, a, target, value), ADDIN_SET(ANY_CASE, b, target, value)

// The attribute detail words call a handler because they depend on read_attrs, while the plain
// switches are direct stores. The layer words at the end write assy.layer_mode, the field that the
// all_layers and top_layer words of group 4 write too, so the last layer word wins across both
// tables.
const Keyword_Row group3_rows[] = {
    ADDIN_SET(ANY_CASE, "read_attrs", &body.read_attrs, 1),
    ADDIN_SET(ANY_CASE, "attr_on", &body.read_attrs, 1),
    ADDIN_SET(ANY_CASE, "read_attrs_on", &body.read_attrs, 1),
    ADDIN_SET(ANY_CASE, "no_read_attrs", &body.read_attrs, 0),
    ADDIN_SET(ANY_CASE, "attr_off", &body.read_attrs, 0),
    ADDIN_SET(ANY_CASE, "read_attrs_off", &body.read_attrs, 0),
    ADDIN_DO(ANY_CASE, "read_system_attrs",
             [](Addin_Option_Cursor&) { apply_attr_detail(&body.read_system_attrs); }),
    ADDIN_DO(ANY_CASE, "attrs_system_on",
             [](Addin_Option_Cursor&) { apply_attr_detail(&body.read_system_attrs); }),
    ADDIN_DO(ANY_CASE, "read_null_value_attrs",
             [](Addin_Option_Cursor&) { apply_attr_detail(&body.read_null_value_attrs); }),
    ADDIN_DO(ANY_CASE, "attrs_null_value_on",
             [](Addin_Option_Cursor&) { apply_attr_detail(&body.read_null_value_attrs); }),
    ANY_CASE_WORDS_2("read_expressions", "expressions_on", &body.read_expressions, 1),
    ADDIN_SET(ANY_CASE, "read_expressions_on", &body.read_expressions, 1),
    ANY_CASE_WORDS_2("no_read_expressions", "expressions_off", &body.read_expressions, 0),
    ADDIN_SET(ANY_CASE, "read_expressions_off", &body.read_expressions, 0),
    ADDIN_SET(EXACT, "interACTIVE", &run.run_mode, RUN_MODE_INTERACTIVE),
    ADDIN_SET(EXACT, "ondemand", &run.run_mode, RUN_MODE_ON_DEMAND),
    ADDIN_SET(ANY_CASE, "internal", &run.internal_mode, 1),
    ADDIN_DO(ANY_CASE, "port_no", apply_port_no),
    ANY_CASE_WORDS_2("ref_set", "ref_set_on", &assy.ref_set, 1),
    ANY_CASE_WORDS_2("no_ref_set", "ref_set_off", &assy.ref_set, 0),
    ADDIN_DO(ANY_CASE, "ref_sets", apply_ref_sets),
    ADDIN_DO(ANY_CASE, "ref_sets_on", apply_ref_sets),
    ADDIN_SET(ANY_CASE, "rddim_diags", &run.rddim_diags, RDDIM_DIAGS_ON),
    ADDIN_SET(ANY_CASE, "old_dims", &run.old_dims, OLD_DIMS_ON),
    ADDIN_ON_OFF("use_assy_original_layer", &assy.use_assy_original_layer),
    ANY_CASE_WORDS_2("part_layer", "part_layer_on", &assy.layer_mode, VISIBLE_LAYERS),
    ANY_CASE_WORDS_2("part_layers", "part_layers_on", &assy.layer_mode, VISIBLE_LAYERS),
    ANY_CASE_WORDS_2("vis_layer", "vis_layer_on", &assy.layer_mode, VISIBLE_LAYERS),
    ANY_CASE_WORDS_2("vis_layers", "vis_layers_on", &assy.layer_mode, VISIBLE_LAYERS),
};

// ---- group 4: layers, PMI read modes, named reference sets, bodies

void read_pmi_mode(int mode)
{
    // The mode is replaced outright, so of several PMI words the last one decides.
    view.read_pmi = mode;
    // A negative read_views counts as not chosen yet, and asking for PMI then turns views on. From
    // -1 it becomes 1, while a 0 stored earlier stays 0, so an explicit choice is respected. The
    // no_read_pmi words store the mode directly and do not take this step back: after "read_pmi
    // no_read_pmi" the views remain on.
    if (mode != PMI_READ_NONE && view.read_views < 0) view.read_views = 1;
}

// Chooses the same mode as read_gdt but also switches off stroking and its preprocessing. No row
// in these tables turns those two back on, so they stay off even if a later read_pmi changes the
// mode.
void read_semantic_pmi(Addin_Option_Cursor&)
{
    read_pmi_mode(PMI_READ_SEMANTIC);
    pmi_stroke_settings.stroke = pmi_stroke_settings.preprocess = 0;
}

// A name of at most 30 characters; a longer one is consumed and refused.
void apply_ref_set_name(Addin_Option_Cursor& c, std::string* target, const char* too_long,
                        const char* missing)
{
    // Three outcomes are possible: with no word the target keeps its earlier name, an overlong
    // name empties the target, and otherwise the name is taken from the cursor into it.
    const char* v = c.next();
    if (v == nullptr) {
        missing_value(missing, false);
        return;
    }
    // The comparison is strict, so a name of exactly the maximum length passes: 30 characters are
    // accepted and 31 refused. strlen counts bytes, so a character stored in several bytes uses up
    // more than one of them.
    if (std::strlen(v) > REF_SET_NAME_MAX) {
        // Consumed although refused, so that the name is not tested as a keyword next.
        c.take();
        // An earlier valid name is dropped as well, so the run does not carry on with a set that
        // the user meant to replace.
        target->clear();
        std::fputs(too_long, stdout);
        return;
    }
    take_text(c, target);
}

// The three handlers that follow differ only in the field they fill and in their messages, and
// each field is independent of the others. The texts spell out the limit of 30, so they must
// change together with REF_SET_NAME_MAX.
void apply_single_ref_set(Addin_Option_Cursor& c)
{
    apply_ref_set_name(c, &assy.single_ref_set,
                       "Error - Single reference set name more than 30 characters\n",
                       "Error - Single reference set option specified but no ref set supplied\n");
}

void apply_facet_ref_set(Addin_Option_Cursor& c)
{
    apply_ref_set_name(
        c, &assy.facet_ref_set,
        "Error - FACET replacement reference set name more than 30 characters\n",
        "Error - FACET replacement reference set option specified but no ref set supplied\n");
}

void apply_force_ref_set(Addin_Option_Cursor& c)
{
    apply_ref_set_name(c, &assy.force_ref_set,
                       "Error - FORCE reference set name more than 30 characters\n",
                       "Error - FORCE reference set option specified but no ref set supplied\n");
}

// The mode is set before the value is judged, so this word switches face box trimming on even when
// its value is missing or invalid.
void apply_trim_face_surfs_tol(Addin_Option_Cursor& c)
{
    const char* v = c.next();
    face_surf_trim_mode = FACE_SURF_TRIM_FACE_BOX;
    if (v == nullptr) {
        // The "default" printed is the current content of face_surf_trim_tol. If an earlier word
        // had set it to 0.2, then 0.2 is what is reported and kept.
        std::printf("Warning - %s option specified but no value supplied, default %f assumed\n",
                    c.word(), face_surf_trim_tol);
        return;
    }
    // HUGE_VAL as the upper bound means that only the lower bound limits the value in practice.
    // The word was saved in v beforehand so that the message can quote it.
    if (!take_number_in(c, &face_surf_trim_tol, 0.0, HUGE_VAL))
        std::printf("Error - %s value invalid - %s, default %f assumed\n", c.word(), v,
                    face_surf_trim_tol);
}

// Here a missing value and a bad one differ: with nothing following, the tolerance keeps its
// earlier setting, whereas an unusable value switches the trimming off.
void apply_trim_infinite_surfs_tol(Addin_Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr) {
        std::printf("Error - %s option specified but no value supplied\n", c.word());
        return;
    }
    double t = 0;
    // The number goes into a local first, so a rejected one never reaches the setting. Zero is
    // accepted, and a NaN would fail the comparison and count as invalid.
    if (number_word(v, &t) && t >= 0) {
        infinite_surf_trim_tol = t;
        c.take();
        return;
    }
    // -1 marks the trimming as off, which no accepted value can collide with since those are 0 or
    // more. For "-0.5" the result is -1, not -0.5. The rejected word is not consumed, so it is
    // tested as a keyword next.
    infinite_surf_trim_tol = -1;
    std::printf("Error - %s value invalid - %s, infinite surface trimming switched OFF\n", c.word(),
                v);
}

// A missing value marks the whole read as failed, while an invalid one is only reported and leaves
// the read status as it was.
void apply_surf_tol(Addin_Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr) {
        std::printf("Error - %s option specified but no value supplied\n", c.word());
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    if (!take_number_in(c, &surf_tol, 0.0, HUGE_VAL))
        std::printf("Error - %s value invalid - %s\n", c.word(), v);
}

// After "trim_face_surfs_tol 0.1 trim_face_surfs" the mode is still FACE_SURF_TRIM_FACE_BOX. With
// no_trim_face_surfs between the two, the mode has gone back to FACE_SURF_TRIM_SURFACE_BOX, so the
// last word selects FACE_SURF_TRIM_FIT_FACE.
void apply_trim_face_surfs(Addin_Option_Cursor&)
{
    // Only from off, so that an extension tolerance given before stays in force.
    if (face_surf_trim_mode == FACE_SURF_TRIM_SURFACE_BOX)
        face_surf_trim_mode = FACE_SURF_TRIM_FIT_FACE;
}

// The rows call read_pmi_mode instead of storing the mode, because views may have to be switched
// on too. The lambdas capture nothing, so the mode passed in must be a constant and not a local
// variable.
#define PMI_MODE(word, mode)                                                                       \
    ADDIN_DO(ANY_CASE, word, [](Addin_Option_Cursor&) { read_pmi_mode(mode); }),                   \
        ADDIN_DO(ANY_CASE, word "_on", [](Addin_Option_Cursor&) { read_pmi_mode(mode); })

// The pfd filter words also switch pfd_views on, so that the filter has views to work on.
// read_native_surfaces is simply the opposite of read_nurbs, on the same flag. Among the rows
// compared in two spellings, the two trimming tolerance words still match in any case:
// "Trim_Face_Surfs_Tol" is recognised, "Trim_Face_Surfs" is not.
const Keyword_Row group4_rows[] = {
    ANY_CASE_WORDS_2("all_layers", "all_layers_on", &assy.layer_mode, ALL_LAYERS),
    ANY_CASE_WORDS_2("all_layer", "all_layer_on", &assy.layer_mode, ALL_LAYERS),
    ANY_CASE_WORDS_2("top_layer", "top_layer_on", &assy.layer_mode, TOP_PART_LAYERS),
    ADDIN_ON_OFF("use_pmi_text_angle", &view.use_pmi_text_angle),
    ADDIN_ON_OFF("read_jt_parts", &assy.read_jt_parts),
    ANY_CASE_WORDS_2("publish_for_disclosure_views", "publish_for_disclosure_views_on",
                     &view.pfd_views, 1),
    ANY_CASE_WORDS_2("pfd_views", "pfd_views_on", &view.pfd_views, 1),
    ADDIN_DO(ANY_CASE, "publish_for_disclosure_views_filter",
             [](Addin_Option_Cursor&) { view.pfd_views_filter = view.pfd_views = 1; }),
    ADDIN_DO(ANY_CASE, "publish_for_disclosure_views_filter_on",
             [](Addin_Option_Cursor&) { view.pfd_views_filter = view.pfd_views = 1; }),
    ADDIN_DO(ANY_CASE, "pfd_views_filter",
             [](Addin_Option_Cursor&) { view.pfd_views_filter = view.pfd_views = 1; }),
    ADDIN_DO(ANY_CASE, "pfd_views_filter_on",
             [](Addin_Option_Cursor&) { view.pfd_views_filter = view.pfd_views = 1; }),
    ANY_CASE_WORDS_2("tag_solids", "tag_solids_on", &body.tag_solids, 1),
    PMI_MODE("read_pmi", PMI_READ_RENDERED),
    PMI_MODE("read_gdt", PMI_READ_SEMANTIC),
    PMI_MODE("read_linked_pmi", PMI_READ_LINKED),
    ANY_CASE_WORDS_2("no_read_pmi", "read_pmi_off", &view.read_pmi, PMI_READ_NONE),
    ADDIN_DO(ANY_CASE, "read_pmi_2", read_semantic_pmi),
    ADDIN_DO(ANY_CASE, "read_semantic_pmi", read_semantic_pmi),
    ANY_CASE_WORDS_2("pmi_assoc", "pmi_assoc_on", &view.pmi_assoc, PMI_ASSOC_NEW),
    ANY_CASE_WORDS_2("pmi_assoc_all", "pmi_assoc_all_on", &view.pmi_assoc, PMI_ASSOC_ALL),
    ANY_CASE_WORDS_2("no_pmi_assoc", "pmi_assoc_off", &view.pmi_assoc, PMI_ASSOC_NONE),
    ADDIN_ON_OFF("read_lay_cat", &assy.read_lay_cat),
    ADDIN_SET(ANY_CASE, "noread_lay_cat", &assy.read_lay_cat, 0),
    ADDIN_ON_OFF("read_3d_ann", &view.read_3d_ann),
    ADDIN_SET(ANY_CASE, "noread_3d_ann", &view.read_3d_ann, 0),
    ADDIN_ON_OFF("ref_set_part_name", &assy.ref_set_part_name),
    ADDIN_SET(ANY_CASE, "noref_set_part_name", &assy.ref_set_part_name, 0),
    ADDIN_DO(ANY_CASE, "single_ref_set", apply_single_ref_set),
    ADDIN_DO(ANY_CASE, "single_ref_set_on", apply_single_ref_set),
    ADDIN_DO(ANY_CASE, "facet_ref_set", apply_facet_ref_set),
    ADDIN_DO(ANY_CASE, "facet_ref_set_on", apply_facet_ref_set),
    ADDIN_DO(ANY_CASE, "force_ref_set", apply_force_ref_set),
    ADDIN_DO(ANY_CASE, "force_ref_set_on", apply_force_ref_set),
    // Compared in their lower- and upper-case spellings from here on.
    ADDIN_SET(CASE2, "ugdiags", &face_split_diags, 1),
    ADDIN_SET(CASE2, "ditto", &ditto, 1),
    ADDIN_SET(CASE2, "noditto", &ditto, 0),
    ADDIN_DO(ANY_CASE, "trim_face_surfs_tol", apply_trim_face_surfs_tol),
    ADDIN_DO(ANY_CASE, "trim_infinite_surfs_tol", apply_trim_infinite_surfs_tol),
    ADDIN_DO(CASE2, "trim_face_surfs", apply_trim_face_surfs),
    ADDIN_SET(CASE2, "no_trim_face_surfs", &face_surf_trim_mode, FACE_SURF_TRIM_SURFACE_BOX),
    ADDIN_SET(CASE2, "prepsol", &prepsol, PREPSOL_FULL),
    ADDIN_SET(CASE2, "liteprep", &prepsol, PREPSOL_LITE),
    ADDIN_SET(CASE2, "noprep", &prepsol, PREPSOL_NONE),
    ADDIN_SET(CASE2, "checksol", &checksol, 1),
    ADDIN_SET(CASE2, "nochecksol", &checksol, 0),
    ADDIN_SET(CASE2, "rd_native_edge", &rd_native_edge, 1),
    ADDIN_SET(CASE2, "no_rd_native_edge", &rd_native_edge, 0),
    ADDIN_SET(CASE2, "read_nurbs", &read_nurbs, 1),
    ADDIN_SET(CASE2, "no_read_nurbs", &read_nurbs, 0),
    ADDIN_SET(CASE2, "read_native_surfaces", &read_nurbs, 0),
    ADDIN_SET(CASE2, "no_mergen", &mergen, 0),
    ADDIN_DO(CASE2, "surf_tol", apply_surf_tol),
    ADDIN_DO(CASE2, "surftol", apply_surf_tol),
    ADDIN_SET(CASE2, "read_diags", &read_diags, 1),
    ADDIN_SET(CASE2, "jt_read_diags", &jt_read_diags, 1),
};

} // namespace

// A const object at namespace scope is local to its file in C++ unless an extern declaration has
// been seen first, so these definitions need one ahead of them for other files to link to them.
// Rows added to a table need no change here, as no count is given.
const Keyword_Group progress_switch_group = keyword_group(progress_rows);
const Keyword_Group addin_group3 = keyword_group(group3_rows);
const Keyword_Group addin_group4 = keyword_group(group4_rows);

const Keyword_Group addin_group2 = keyword_group(group2_rows);
