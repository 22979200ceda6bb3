// The first pass of a turn: the families (a group of keywords entered by a prefix or a
// contained text, inside which only the listed words act), the rows whose settings have a home
// in a reader or a writer, then the rows both batch programs share.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/v4tohost/host_options.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// These references name the global settings objects themselves, so a keyword handled here changes
// the shared state directly and no later copying step is needed.
Catia4_Driver_Settings& d = catia4_driver_settings;
Nx_Write_Settings& w = nx_write_settings;
Host_Options& o = host_options;

// BEGINS compares at the start of the word only. CONTAINS looks anywhere in it, so that one text
// also admits the negated form: "overwrite" lets in "no_overwrite" too.
enum Family_Entry { BEGINS, CONTAINS };

// A family: its entry texts (NUL-separated, the list ends with "\0") and its rows.
struct Family {
    Family_Entry entry;
    const char* texts;
    const Keyword_Rule* rows;
    // Needed because rows is a bare pointer, which no longer knows the length of its array.
    size_t count;
};

// True when one of the family's entry texts fits the word. The comparison is case-sensitive, which
// is why the lists give a text in small letters and again in capitals; a word such as "Component"
// enters no family by either spelling.
bool enters(const Family& f, const char* word)
{
    // Steps over each text and its NUL: from "component" the pointer moves 9 + 1 = 10 characters
    // on to "COMPONENT". The literal's own closing NUL then follows the last written one and reads
    // as an empty text, which ends the loop. An entry list without its final "\0" would lose that
    // end mark.
    for (const char* t = f.texts; *t; t += std::strlen(t) + 1) {
        if (f.entry == BEGINS && std::strncmp(word, t, std::strlen(t)) == 0) return true;
        if (f.entry == CONTAINS && std::strstr(word, t) != nullptr) return true;
    }
    return false;
}

// Serves the keywords that select by name; they differ only in the mode and in the message for a
// missing name. Without a following word neither the mode nor the name changes, so an earlier
// choice stays in force.
void apply_component(Option_Cursor& c, int mode, const char* missing)
{
    if (c.next() == nullptr) {
        print_screen_message("%s", missing);
        return;
    }
    d.component_mode = mode;
    // next() looks at the following word without using it up, so it can be asked again here;
    // take() comes last, once the name has been stored.
    d.component_name = c.next();
    c.take();
}

// Keeps three switches in step: the reader's own setting and the progress log's flags for the read
// and the write leg. Changing one alone would make the legs report differently.
void set_entity_messages(int on)
{
    d.entity_messages = on;
    progress_log.read_ents_on = progress_log.write_ents_on = on;
}

// Makes a separate function for each pairing of field and value, both fixed at compile time, so a
// table row can hold it as a plain handler. The cursor is unused, so such a keyword takes no
// following word.
template <int Nx_Write_Settings::*Field, int V>
void writer(Option_Cursor&)
{
    w.*Field = V;
}

const Keyword_Rule component_rows[] = {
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
};
// Both keywords set the same field, so the later one on the command line replaces the earlier.
const Keyword_Rule print_mask_rows[] = {
    {CASE2, "print_mask", shared_switch<&Shared_Options::print_mask, PRINT_MASK_TABLE>},
    {CASE2, "print_mask_layer", shared_switch<&Shared_Options::print_mask, PRINT_MASK_LAYERS>},
};
// Two spellings for each state: "contained" equals "concat_assy" and "uncontained" equals
// "no_concat_assy". The negated words contain the positive ones, so the family's entry texts need
// not name them.
const Keyword_Rule concat_rows[] = {
    {CASE2, "concat_assy", writer<&Nx_Write_Settings::concat_assy, 1>},
    {CASE2, "contained", writer<&Nx_Write_Settings::concat_assy, 1>},
    {CASE2, "no_concat_assy", writer<&Nx_Write_Settings::concat_assy, 0>},
    {CASE2, "uncontained", writer<&Nx_Write_Settings::concat_assy, 0>},
};
// Two pairs of synonyms over one field: "delete_parts" and "overwrite" store 1, "use_parts" and
// "no_overwrite" store 0.
const Keyword_Rule parts_rows[] = {
    {CASE2, "delete_parts", writer<&Nx_Write_Settings::delete_parts, 1>},
    {CASE2, "overwrite", writer<&Nx_Write_Settings::delete_parts, 1>},
    {CASE2, "use_parts", writer<&Nx_Write_Settings::delete_parts, 0>},
    {CASE2, "no_overwrite", writer<&Nx_Write_Settings::delete_parts, 0>},
};
const Keyword_Rule alt_message_rows[] = {
    {CASE2, "alt_messages_off", shared_switch<&Shared_Options::alt_messages, 0>},
    {CASE2, "alt_messages_dir",
     [](Option_Cursor& c) {
         take_name_value(c, &c.shared->alt_messages_dir,
                         "ALT_MESSAGES_DIR argument specified with no name - ignored\n", false);
     }},
};
const Keyword_Rule ent_message_rows[] = {
    {CASE2, "ent_messages", [](Option_Cursor&) { set_entity_messages(1); }},
    {CASE2, "no_ent_messages", [](Option_Cursor&) { set_entity_messages(0); }},
};
// These handlers pass the cursor on to the subsystem's own keyword function, which lets a setting
// kept by a reader be changed without this table knowing its field.
constexpr auto solids = subsystem_keyword<apply_catia4_solid_keyword>;
constexpr auto drafting = subsystem_keyword<apply_catia4_drafting_keyword>;

// The reader attaches the source's mass properties that the writer compares with its own.
void set_mass_properties(Option_Cursor& c, int code)
{
    // Stored before the solid reader sees the keyword. Both steps are needed, since the code kept
    // here and the reader's own setting are separate; the cursor is still on the same word for the
    // second step.
    mprops = code;
    solids(c);
}

// Point associativity: the drafting reader's dimension values and the writer's dimensions.
void set_pt_assoc(Option_Cursor& c, int on)
{
    // The writer's flag is set here, while the drafting reader works out its own side from the
    // same keyword.
    w.pt_assoc = on;
    drafting(c);
}

const Keyword_Rule mprops_rows[] = {
    {CASE2, "mprops", [](Option_Cursor& c) { set_mass_properties(c, MPROPS_ON); }},
    {CASE2, "mprops_off", [](Option_Cursor& c) { set_mass_properties(c, 0); }},
    {CASE2, "mprops_tol",
     [](Option_Cursor& c) { take_real_in(c, &c.shared->mprops_tol, 0.0, HUGE_VAL); }},
};
// The solids and faces keywords with SIMPLIFY_ANALYTIC differ only in the last argument, 1 against
// 0. "simplify_edges" passes 0 in place of a SIMPLIFY_ code, and "simplify_diags" leaves the
// simplification itself alone and sets only its own switch.
const Keyword_Rule simplify_rows[] = {
    {CASE2, "simplify_solids",
     [](Option_Cursor& c) { apply_simplify_keyword(c, SIMPLIFY_ANALYTIC, 1); }},
    {CASE2, "simplify_faces",
     [](Option_Cursor& c) { apply_simplify_keyword(c, SIMPLIFY_ANALYTIC, 0); }},
    {CASE2, "simplify_faces_cadds",
     [](Option_Cursor& c) { apply_simplify_keyword(c, SIMPLIFY_CADDS, 0); }},
    {CASE2, "simplify_faces_srev",
     [](Option_Cursor& c) { apply_simplify_keyword(c, SIMPLIFY_SREV, 0); }},
    {CASE2, "simplify_edges", [](Option_Cursor& c) { apply_simplify_keyword(c, 0, 1); }},
    {CASE2, "simplify_diags", shared_switch<&Shared_Options::simplify_diags, 1>},
};
const Keyword_Rule strip_rows[] = {
    {CASE2, "strip_val",
     [](Option_Cursor& c) { take_real_in(c, &c.shared->strip_val, 0.0, HUGE_VAL); }},
    {CASE2, "strip_voids", shared_switch<&Shared_Options::strip_voids, 1>},
};
// The family has just the small-letter entry text and its rows ask for EXACT, so the word in
// capitals does not enter here and goes on to the later tables.
const Keyword_Rule remove_feature_rows[] = {
    {EXACT, "remove_features_orig",
     shared_switch<&Shared_Options::remove_features, REMOVE_FEATURES_ORIG>},
    {EXACT, "remove_features",
     shared_switch<&Shared_Options::remove_features, REMOVE_FEATURES_ALL>},
};
const Keyword_Rule tag_rows[] = {
    {ANY_CASE, "tag_holes", [](Option_Cursor& c) { set_hole_tags(c, HOLE_TAGS); }},
    {ANY_CASE, "tag_holes_xml", [](Option_Cursor& c) { set_hole_tags(c, HOLE_TAGS_XML); }},
    {ANY_CASE, "tag_all_holes", [](Option_Cursor& c) { set_hole_tags(c, HOLE_TAGS_ALL); }},
};
const Keyword_Rule material_rows[] = {
    {CASE2, "create_materials", shared_switch<&Shared_Options::create_materials, 1>},
    {CASE2, "create_materials_off", shared_switch<&Shared_Options::create_materials, 0>},
};
const Keyword_Rule axis_group_rows[] = {
    {CASE2, "remove_groups_with_axis_systems",
     shared_switch<&Shared_Options::remove_axis_groups, 1>},
    {CASE2, "remove_groups_with_axis_systems_off",
     shared_switch<&Shared_Options::remove_axis_groups, 0>},
};
// Two independent settings share this family because their words all contain "assoc": non_assoc
// belongs to the writer alone, while pt_assoc goes to the writer and the drafting reader.
const Keyword_Rule assoc_rows[] = {
    {CASE2, "non_assoc", writer<&Nx_Write_Settings::non_assoc, NX_NON_ASSOC>},
    {CASE2, "assoc", writer<&Nx_Write_Settings::non_assoc, NX_ASSOC>},
    {CASE2, "pt_assoc", [](Option_Cursor& c) { set_pt_assoc(c, 1); }},
    {CASE2, "no_pt_assoc", [](Option_Cursor& c) { set_pt_assoc(c, 0); }},
};
const Keyword_Rule smart_rows[] = {
    {CASE2, "smart", [](Option_Cursor&) { d.smart = 1; }},
    {CASE2, "smart_sketch",
     [](Option_Cursor&) {
         // The sketch option implies the plain one, so the reader's smart flag is raised along
         // with the writer's.
         w.smart_sketch = 1;
         d.smart = 1;
     }},
};
const Keyword_Rule stroked_pmi_rows[] = {
    {CASE2, "write_stroked_pmi", [](Option_Cursor& c) { set_stroked_pmi(c, 1); }},
    {CASE2, "write_non_stroked_pmi", [](Option_Cursor& c) { set_stroked_pmi(c, 0); }},
};
const Keyword_Rule stroke_debug_rows[] = {
    {CASE2, "stroke_debug", shared_switch<&Shared_Options::stroke_debug, 1>},
    {CASE2, "stroke_debug_on", shared_switch<&Shared_Options::stroke_debug, 1>},
    {CASE2, "no_stroke_debug", shared_switch<&Shared_Options::stroke_debug, 0>},
    {CASE2, "stroke_debug_off", shared_switch<&Shared_Options::stroke_debug, 0>},
};

// Takes the row count from the array itself, so adding a row to a table needs no second change.
// The rows argument must be a real array; std::size does not accept a pointer.
#define FAMILY(entry, texts, rows)                                                                 \
    {                                                                                              \
        entry, texts, rows, std::size(rows)                                                        \
    }
// Order matters, because the first family that fits takes the word. "strip_parts", for instance,
// contains "_parts" and so goes to the parts family, although "strip_" stands further down.
const Family families[] = {
    FAMILY(BEGINS, "component\0COMPONENT\0", component_rows),
    FAMILY(BEGINS, "print_mask\0PRINT_MASK\0", print_mask_rows),
    FAMILY(CONTAINS, "concat_assy\0CONCAT_ASSY\0contained\0CONTAINED\0", concat_rows),
    FAMILY(CONTAINS, "_parts\0_PARTS\0overwrite\0OVERWRITE\0", parts_rows),
    FAMILY(BEGINS, "alt_messages\0ALT_MESSAGES\0", alt_message_rows),
    FAMILY(CONTAINS, "ent_messages\0ENT_MESSAGES\0", ent_message_rows),
    FAMILY(BEGINS, "mprops\0MPROPS\0", mprops_rows),
    FAMILY(BEGINS, "simplify_\0SIMPLIFY_\0", simplify_rows),
    FAMILY(BEGINS, "strip_\0STRIP_\0", strip_rows),
    FAMILY(BEGINS, "remove_features\0", remove_feature_rows),
    FAMILY(BEGINS, "tag_\0TAG_\0", tag_rows),
    FAMILY(BEGINS, "create_materials\0CREATE_MATERIALS\0", material_rows),
    FAMILY(BEGINS, "remove_groups_with_axis_systems\0REMOVE_GROUPS_WITH_AXIS_SYSTEMS\0",
           axis_group_rows),
    FAMILY(CONTAINS, "assoc\0ASSOC\0", assoc_rows),
    FAMILY(BEGINS, "smart\0SMART\0", smart_rows),
    FAMILY(CONTAINS, "_stroked_pmi\0_STROKED_PMI\0", stroked_pmi_rows),
    FAMILY(CONTAINS, "stroke_debug\0STROKE_DEBUG\0", stroke_debug_rows),
};
#undef FAMILY

// The surface check tolerance takes its value.
void apply_surf_check_tol(Option_Cursor& c)
{
    // Unlike the name keywords above, a missing value here also marks the read status as failed;
    // the tolerance keeps its earlier value.
    if (c.next() == nullptr) {
        print_screen_message("Error - surf_check_tol option specified but no value supplied\n");
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    c.shared->surf_check_tol = option_real(c.next());
    c.take();
}

// A missing search path is a message now and a note for the progress file.
void apply_search_path(Option_Cursor& c)
{
    if (c.next() == nullptr) {
        print_screen_message("  No search path given\n");
        o.pending_notes.emplace_back("  No search path given\n");
        return;
    }
    set_search_path_option(c.next());
    c.take();
}

// Three words must follow; the message runs on into the next output line.
void apply_entity_colour(Option_Cursor& c)
{
    // Asks for the third word ahead, so the colour is set from three words or not at all. With
    // only two left, nothing is stored or taken.
    if (c.next(3) == nullptr) {
        print_screen_message("ENTITY_COLOUR command line argument specified requires 3 integer "
                             "args [0-255] - ignored");
        return;
    }
    // The words ahead are counted from 1 and the colour entries from 0, hence k + 1.
    for (int k = 0; k < 3; ++k) o.entity_colour[k] = option_int(c.next(k + 1));
    c.take(3);
}

// Builds both messages for the bound named by upper, so that "from" and "to" share one routine and
// differ only in target and name.
void apply_gco_id_bound(Option_Cursor& c, int* target, const char* upper)
{
    char invalid[64], missing[80];
    // The doubled percent sign leaves a "%s" in the finished text, as in "Error - FROM parameter
    // invalid - %s", where the rejected word can be filled in later.
    std::snprintf(invalid, sizeof invalid, "Error - %s parameter invalid - %%s\n", upper);
    std::snprintf(missing, sizeof missing, "Error - %s option specified but no value supplied\n",
                  upper);
    take_gco_id_bound(c, target, invalid, missing);
}

constexpr auto bridge = subsystem_keyword<apply_bridge_keyword>;

// Rows whose settings a reader or a writer keeps.
const Keyword_Rule home_rows[] = {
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
    {CASE2, "from", [](Option_Cursor& c) { apply_gco_id_bound(c, &w.from_gco_id, "FROM"); }},
    {CASE2, "to", [](Option_Cursor& c) { apply_gco_id_bound(c, &w.to_gco_id, "TO"); }},
    {CASE2, "max_nerr",
     [](Option_Cursor& c) { take_int_value(c, &w.max_nerr, NX_MAX_NERR_DEFAULT); }},
    // The whole of word 1, the input's name; the keyword takes no value.
    {CASE2, "equip_id", [](Option_Cursor& c) { w.equip_id = c.argv[1] ? c.argv[1] : ""; }},
    {CASE2, "entity_colour", apply_entity_colour},
    {CASE2, "entity_color", apply_entity_colour},
    {CASE2, "draft", [](Option_Cursor&) { d.drafting_level = DRAFTING_ALL; }},
    {CASE2, "struct_read", [](Option_Cursor&) { d.struct_read = 1; }},
    {CASE2, "scale", bridge},
    {CASE2, "search_path", apply_search_path},
    {CASE2, "surf_check_tol", apply_surf_check_tol},
    {CASE2, "surf_chck_tol", apply_surf_check_tol},
    {CASE2, "qex", writer<&Nx_Write_Settings::qex, 1>},
    {CASE2, "groups_on", writer<&Nx_Write_Settings::groups, 1>},
    {CASE2, "groups_off", writer<&Nx_Write_Settings::groups, 0>},
    {CASE2, "pmi_attr", writer<&Nx_Write_Settings::pmi_attr, 1>},
    {CASE2, "tess_output", writer<&Nx_Write_Settings::tess_output, 1>},
    {CASE2, "density", [](Option_Cursor&) { density = 1; }},
    {CASE2, "csg_brep", [](Option_Cursor&) { d.csg_brep = 1; }},
    {CASE2, "face_feat_attr", solids},
    {CASE2, "validate", drafting},
};

} // namespace

// Offers the current word to the families, then to home_rows, then to the shared rows, and stops
// at the first that claims it. For example, "no_concat_assy" enters the concat family by its
// contained text, and its row sets the writer's field to 0.
void apply_first_pass(Option_Cursor& c)
{
    for (const Family& f : families) {
        if (!enters(f, c.word())) continue;
        apply_keyword_view(Keyword_Table_View{"", f.rows, f.count}, c);
        // Leaves even when no row of the family acted, so an unlisted word with a family's prefix
        // never reaches home_rows or the shared rows.
        return;
    }
    // A keyword found here ends the pass, so a row of the same name among the shared rows would
    // not be reached.
    if (apply_keyword_rules(home_rows, c)) return;
    apply_shared_keyword(c);
}
