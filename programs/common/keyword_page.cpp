// The shared keywords' texts and the keyword section of the user pages.
#include "programs/common/keyword_page.h"

#include <cstring>

namespace {

// clang-format off
const Keyword_Help help[] = {
    // names and files
    {"mask", "file", "mask file", "none"},
    {"-mF", "file", "the same as mask", "none"},
    {"collapse_file", "file", "collapse file (shown in the option table)", "none"},
    {"progress_file", "file", "progress file name; a missing name sets the read status to 1", "kwcprogress and the program's two system letters, .log, in the temporary folder"},
    {"append_progress_file", "file", "progress file name, appended to; a missing name sets the read status to 1", "off"},
    {"env_file", "file", "environment file (shown in the option table); a missing name sets the read status to 1", "none"},
    {"component", "name", "geometry of the named component only (shown in the option table)", "whole model"},
    {"components", "name", "exploded geometry of the component and below (shown in the option table)", "whole model"},
    {"subassy", "name", "assembly and geometry of the component and below (shown in the option table)", "whole model"},
    {"entity_list", "file", "only the entities listed in the file (shown in the option table)", "whole model"},
    {"search_path", "folders", "folders where referenced models are looked for", "none"},
    {"alt_messages_dir", "folder", "alternative-message folder (shown in the option table)", "none"},
    {"map_font_stroked", "file", "stroked font map file (shown in the option table)", "none"},
    {"cops_data", "file", "COPS data file (shown in the option table)", "none"},
    {"as_command", "text", "assembly-script command (shown in the option table)", "none"},
    {"as_out_dir", "text", "assembly-script output folder (shown in the option table)", "none"},
    {"as_out_type", "text", "assembly-script output type (shown in the option table)", "none"},
    {"as_leaf_node_args", "text", "assembly-script leaf node arguments (shown in the option table)", "none"},
    {"as_top_level_args", "text", "assembly-script top level arguments (shown in the option table)", "none"},
    {"as_update_file", "text", "assembly-script update file (shown in the option table)", "none"},
    {"as_top_level_name", "text", "assembly-script top level name (shown in the option table)", "none"},
    {"assembly_info_file", "file", "assembly information file (shown in the option table)", "none"},
    {"material_mapping_file", "file", "material mapping file (shown in the option table)", "none"},
    {"attributes_file", "file", "attribute listing file (shown in the option table)", "none"},
    {"attr_file_include", "file", "attribute include file (shown in the option table)", "none"},
    {"design_attr_file", "file", "design attribute file (shown in the option table)", "none"},
    {"create_named_visibility_state_v", "view name", "visibility-state view of the named view", "off"},
    // numbers
    {"collapse_level", "integer", "collapse the assembly to this level (shown in the option table)", "-1"},
    {"from", "integer >= 0", "first gco id to output (shown in the option table)", "-1"},
    {"to", "integer >= 0", "last gco id to output (shown in the option table)", "-1"},
    {"units", "mm, m, metres, inches, feet, yards or a number > 0",
     "the unit of the input's coordinates, in place of the one its file states (not scaled)",
     "the file's"},
    {"unit", "as units", "the same as units", "the file's"},
    {"scale", "real > 0", "scale factor (shown in the option table)", "1000"},
    {"confirm", "integer (below 1 counts as 1)", "number of the confirm file kw_confirm<n> that receives the run's status", "0 (none)"},
    {"max_nerr", "integer", "most errors (shown in the option table)", "50"},
    {"analyse", "real > 0", "quality checks on solids with this gap tolerance", "off, -1"},
    {"mprops_tol", "real > 0", "mass properties tolerance (shown in the option table)", "-1"},
    {"surf_check_tol", "number (left for the next word too)", "surface check tolerance (shown in the option table)", "0"},
    {"surf_chck_tol", "as surf_check_tol", "the same as surf_check_tol", "0"},
    {"base_layer", "integer >= 0", "layer for out-of-range layers", "-1"},
    {"scale_datum_plane_face", "integer >= 1 [real > 0]", "datum plane scaling: face size and minimum edge length", "off, 5, -1"},
    {"check_tol", "real in (0, 10)", "validation checking tolerance (shown in the option table)", "-1"},
    {"line_tol", "real in (0, 10)", "line checking tolerance (shown in the option table)", "-1"},
    {"strip_val", "real > 0", "solid stripping comparison value (shown in the option table)", "-1"},
    {"quads_feature_angle", "real in [0, 90)", "quads feature angle (shown in the option table)", "0"},
    {"n_threads", "integer", "threads for triangles to quads (shown in the option table)", "1"},
    {"entity_colour", "three integers 0-255", "colour for all entities", "-1 -1 -1 (their own)"},
    {"entity_color", "as entity_colour", "the same as entity_colour", "-1 -1 -1"},
    {"simplify_solids", "[real in (0, 10)]", "face and edge simplification, edge tolerance a tenth of the face's", "off"},
    {"simplify_faces", "[real in (0, 10)]", "psurfaces to surfaces of revolution to analytic surfaces", "off"},
    {"simplify_faces_cadds", "[real in (0, 10)]", "psurfaces to surfaces of revolution and tabulated cylinders", "off"},
    {"simplify_faces_srev", "[real in (0, 10)]", "psurfaces to surfaces of revolution only", "off"},
    {"simplify_edges", "[real in (0, 10)]", "pcurves to arcs and lines", "off"},
    {"simplify_diags", "", "simplify statistics", "off"},
    // switches
    {"write_stroked_pmi", "", "write stroked PMI, pre-process and stroke PMI (shown in the option table)", "off"},
    {"write_non_stroked_pmi", "", "the three PMI switches off", "off"},
    {"stroke_pmi", "", "stroke PMI (shown in the option table)", "off"},
    {"stroke_all_pmi", "", "stroke all PMI (shown in the option table)", "off"},
    {"pp_pmi", "", "pre-process PMI (shown in the option table)", "off"},
    {"stroke_debug", "", "stroke debugging on (shown in the option table)", "off"},
    {"stroke_debug_on", "", "stroke debugging on", "off"},
    {"no_stroke_debug", "", "stroke debugging off", "off"},
    {"stroke_debug_off", "", "stroke debugging off", "off"},
    {"pmi_attr", "", "PMI polyline attribute processing (shown in the option table)", "off"},
    {"mprops", "", "mass properties (shown in the option table)", "off"},
    {"mprops_off", "", "no mass properties", "off"},
    {"assoc", "", "associative dimensions (shown in the option table)", "non_assoc"},
    {"non_assoc", "", "non-associative dimensions", "non_assoc"},
    {"pt_assoc", "", "point-associative dimensions (shown in the option table)", "off"},
    {"no_pt_assoc", "", "point-associative dimensions off", "off"},
    {"quiet", "", "no run header, entity list or write leg", "off"},
    {"verbose", "", "quiet off", "on"},
    {"equip_id", "", "the equipment identifier becomes the input file name (shown in the option table)", "none"},
    {"viewer", "", "processing for the viewer (also the mask defaults)", "off"},
    {"print_mask", "", "print the mask table", "off"},
    {"print_mask_layer", "", "print the mask table with the layer table", "off"},
    {"concat_assy", "", "assembly top-level name prefixed (shown in the option table)", "off"},
    {"contained", "", "the same as concat_assy", "off"},
    {"no_concat_assy", "", "concat_assy off", "off"},
    {"uncontained", "", "concat_assy off", "off"},
    {"delete_parts", "", "delete existing assembly parts (shown in the option table)", "off"},
    {"overwrite", "", "the same as delete_parts", "off"},
    {"use_parts", "", "delete_parts off", "off"},
    {"no_overwrite", "", "delete_parts off", "off"},
    {"alt_messages_off", "", "alternative messages off (shown in the option table)", "on"},
    {"no_level0_msg", "", "level-0 messages off (shown in the option table)", "on"},
    {"ent_messages", "", "per-entity messages on the read and write channels", "on"},
    {"no_ent_messages", "", "per-entity message channels off", "on"},
    {"qex", "", "Q/E/X special processing (shown in the option table)", "off"},
    {"map_fig", "", "figure mapping (shown in the option table)", "off"},
    {"map_font", "", "font mapping (shown in the option table)", "off"},
    {"order_domain", "", "order domain (shown in the option table)", "off"},
    {"csg_brep", "", "B-rep created as back-up for CSG solids (shown in the option table)", "off"},
    {"merge_sewn_edges", "", "merge sewn edges (shown in the option table)", "on"},
    {"surf_check", "", "surface check: accuracy of points on the original surfaces", "off"},
    {"surf_chck", "", "the same as surf_check", "off"},
    {"surf_check_diags", "", "surface check report level plus 1", "0"},
    {"surf_chck_diags", "", "the same as surf_check_diags", "0"},
    {"surf_check_diags_all", "", "surface check report level plus 2", "0"},
    {"surf_chck_diags_all", "", "the same as surf_check_diags_all", "0"},
    {"plot_surf_check_error_pts", "", "plot points outside the surface check tolerance (shown in the option table)", "off"},
    {"plot_surf_chck_error_pts", "", "the same as plot_surf_check_error_pts", "off"},
    {"face_feat_attr", "", "feature attributes on faces (shown in the option table)", "off"},
    {"groups_on", "", "group hierarchy (shown in the option table)", "off"},
    {"groups_off", "", "group hierarchy off", "off"},
    {"cycle_layer", "", "cycle out-of-range layers", "off"},
    {"density", "", "exchange solid density (shown in the option table)", "off"},
    {"progress_bar", "", "progress bar data for reading and writing", "off"},
    {"progress_bar_rd", "", "progress bar data for reading", "off"},
    {"progress_bar_wr", "", "progress bar data for writing", "off"},
    {"make_face_force", "", "force edge calculations to converge", "off"},
    {"assy_script", "", "produce the assembly script list (shown in the option table)", "off"},
    {"tess_output", "", "tessellate B-rep data (shown in the option table)", "off"},
    {"strip_voids", "", "strip voids in solids (shown in the option table)", "off"},
    {"mfclt_check", "", "special check on faces", "off"},
    {"no_exploded_views", "", "exploded views off (shown in the option table)", "on"},
    {"keep_kw_attrs", "", "keep the attributes added by the translator (shown in the option table)", "removed"},
    {"generate_bom_property", "", "BOM property attributes (shown in the option table)", "off"},
    {"remove_features_orig", "", "remove face inner domains, code 1 (shown in the option table)", "0"},
    {"remove_features", "", "remove face inner domains, code 2 (shown in the option table)", "0"},
    {"orient_open_solids", "", "reorient open solids (shown in the option table)", "off"},
    {"create_quads", "", "create quads (shown in the option table)", "off"},
    {"wod", "", "wod switch (shown in the option table)", "off"},
    {"beautiful_quads", "", "beautified quads (shown in the option table)", "on"},
    {"bq", "", "the same as beautiful_quads", "on"},
    {"any_quads", "", "any quads, beautified quads off (shown in the option table)", "off"},
    {"aq", "", "the same as any_quads", "off"},
    {"dev_debug", "", "print the current routine (shown in the option table)", "off"},
    {"print_routine", "", "the same as dev_debug", "off"},
    {"direct_indexing", "", "vertex reuse off (shown in the option table)", "reuse on"},
    {"polys_to_tris_off", "", "polygons to triangle strips off (shown in the option table)", "on"},
    {"off_ditto", "", "remove the assembly structure (shown in the option table)", "off"},
    {"offditto", "", "the same as off_ditto", "off"},
    {"tag_holes", "", "hole tagging, code 1 (shown in the option table)", "off"},
    {"tag_holes_xml", "", "hole tagging, code 2 (shown in the option table)", "off"},
    {"tag_all_holes", "", "hole tagging, code 3 (shown in the option table)", "off"},
    {"create_materials", "", "material entities (shown in the option table)", "off"},
    {"create_materials_off", "", "material entities off", "off"},
    {"remove_groups_with_axis_systems", "", "remove groups with axis systems (shown in the option table)", "off"},
    {"remove_groups_with_axis_systems_off", "", "remove_groups_with_axis_systems off", "off"},
    {"create_default_visibility_state", "", "visibility-state view of the active view", "off"},
    {"use_iseg_n", "", "run segments to n rather than n-1", "off"},
    {"use_iseg_n_off", "", "use_iseg_n off", "off"},
    // facetting tolerances
    {"force", "", "force continuity", "on"},
    {"force_cont", "", "the same as force", "on"},
    {"noforce", "", "force continuity off", "on"},
    {"soltol", "real > 0", "facet tolerance (facet section and surface check)", "-1 (0.1 mm)"},
    {"sol_tol", "real > 0", "the same as soltol", "-1"},
    {"facet_tol", "real > 0", "the same as soltol", "-1"},
    {"edgetol", "real > 0", "edge tolerance", "-1"},
    {"edge_tol", "real > 0", "the same as edgetol", "-1"},
    {"curve_tol", "real > 0", "the same as edgetol", "-1"},
    {"curvetol", "real > 0", "the same as edgetol", "-1"},
    {"soldiags", "", "solid diagnostics", "off"},
    {"soldiag", "", "the same as soldiags", "off"},
    // progress channels
    {"noprogress", "", "every progress channel off", "channels on as below"},
    {"summary", "", "header, footer, entity list, errors and options only", "channels on as below"},
    {"header", "", "run header channel on", "on"},
    {"noheader", "", "run header channel off", "on"},
    {"footer", "", "footer channel on", "on"},
    {"nofooter", "", "footer channel off", "on"},
    {"listents", "", "entity list channel on", "on"},
    {"nolistents", "", "entity list channel off", "on"},
    {"readents", "", "read-entities channel on", "on"},
    {"noreadents", "", "read-entities channel off", "on"},
    {"writeents", "", "write-entities channel on", "on"},
    {"nowriteents", "", "write-entities channel off", "on"},
    {"errors", "", "errors channel on", "on"},
    {"noerrors", "", "errors channel off", "on"},
    {"warnings", "", "warnings channel on", "on"},
    {"nowarnings", "", "warnings channel off", "on"},
    {"info", "", "info channel on", "on"},
    {"noinfo", "", "info channel off", "on"},
    {"debug", "", "debug channel on", "off"},
    {"nodebug", "", "debug channel off", "off"},
    {"classify", "", "classify mode on", "off"},
    {"noclassify", "", "classify mode off", "off"},
    {"screenprint", "", "screen channel on", "on"},
    {"noscreenprint", "", "screen channel off", "on"},
    {"options", "", "option table on", "on"},
    {"nooptions", "", "option table off", "on"},
    {"progress_xml", "", "XML progress file", "plain text"},
    {"noprogress_xml", "", "plain text progress file", "plain text"},
};
// clang-format on

std::string code(const char* text)
{
    // The left operand is made a std::string because two plain C strings cannot be joined with +.
    // The conversion stops at the first NUL, so for a prefix list, whose words stand one after
    // another in the same text, only the first word is quoted. matching relies on this when it
    // walks such a list word by word.
    return std::string("`") + text + "`";
}

// How the row matches a word.
std::string matching(const Keyword_Rule& rule)
{
    // The cell only describes the kind of rule; the comparison itself is made by matching_rule. If
    // the way a kind compares changes there, its wording has to change here too, or the page will
    // promise users something the parser does not do. A new kind needs its own case, or its cell
    // stays empty.
    switch (rule.match) {
    case CASE2: return "lower or upper case";
    case EXACT: return "as shown";
    case ANY_CASE: return "any case";
    // The word "it" refers to the keyword column of the same row, so this text makes sense only
    // beside that column. A row with the text abc would tell the user that abcd is accepted as
    // well.
    case PREFIX2: return "words beginning with it, lower or upper case";
    // The text of this kind holds several prefixes, each ended by a NUL, with an empty string
    // after the last one. The braces are needed because a std::string is declared inside the case.
    case PREFIX_LIST: {
        std::string words;
        // Each step jumps over one word and its NUL and stops at the empty string. With the text
        // "ab\0cd\0", p starts at ab, moves 3 characters to cd and 3 more to the NUL that the
        // compiler adds, giving `ab`, `cd`. A list written without its own last NUL would send p
        // past the end of the array, because the step after the last word skips the only
        // terminator.
        for (const char* p = rule.text; *p; p += std::strlen(p) + 1)
            words += (words.empty() ? "" : ", ") + code(p);
        // All prefixes are listed, including the first, because the keyword column shows just that
        // one and the user would not learn of the others.
        return "words beginning with " + words;
    }
    }
    // Reached only by a match value that has no case above; the row is still printed, with an
    // empty cell in the matches column.
    return "";
}

// True when a table before the n-th of the stage has a row for the text.
bool shadowed(Keyword_Stage stage, int n, const char* text)
{
    // Only tables of the same stage with a lower number are asked, in the order in which the stage
    // numbers them. Table 0 therefore has nothing before it and keeps all its rows, and for n of 2
    // the tables 0 and 1 are searched. The test uses matching_rule rather than comparing texts, so
    // an earlier row that accepts the word by another rule, such as a prefix, hides the later row
    // too.
    for (int k = 0; k < n; ++k)
        if (matching_rule(stage(k), text) != nullptr) return true;
    // Rows of the same table and tables of other stages are not considered, so a keyword found in
    // two stages is described under both.
    return false;
}

// Appends one table of the stage to the page as a Markdown heading and a five-column table. The
// texts come from lookup and not directly from the shared table, so a program with keywords of its
// own can pass a function that searches its own texts first and then calls shared_keyword_help.
// The label goes in brackets after the title: a title T with the label "stage 1" gives the heading
// T (stage 1).
void add_table(std::string* page, Keyword_Stage stage, int n, const std::string& label,
               const Keyword_Help* (*lookup)(const char* keyword))
{
    // The view must have a title, as the caller checks before calling, because a null title cannot
    // be made into a std::string. The line breaks around the heading leave a blank line after the
    // previous table and before the new one, which keeps Markdown from joining them. The column
    // names, the separator line and the rows below must keep the same number of cells.
    const Keyword_Table_View view = stage(n);
    *page += "\n### " + std::string(view.title) + " (" + label + ")\n\n";
    *page += "| keyword | matches | value | meaning | default |\n|---|---|---|---|---|\n";
    // Rows keep the order of the keyword table, so the page can be compared with it from top to
    // bottom. The heading is already written by now, so a table whose rows are all left out still
    // appears, with its column names and no rows.
    for (size_t k = 0; k < view.count; ++k) {
        const Keyword_Rule& rule = view.rows[k];
        // If tables 0 and 2 of a stage both have a row for the same word, it is shown under table
        // 0 only. Showing it twice could give the user two meanings for one word, the second of
        // which never takes effect. For a prefix list the first word decides for the whole row.
        if (shadowed(stage, n, rule.text)) continue;
        // Null when no text exists for the keyword. The row is then printed with a question mark
        // for value, meaning and default, so a keyword added to a table without a help text stays
        // visible on the page instead of disappearing. The texts are copied in unescaped, so they
        // must not contain a vertical bar, which would start a new cell.
        const Keyword_Help* h = lookup(rule.text);
        *page += "| " + code(rule.text) + " | " + matching(rule) + " | " + (h ? h->value : "?") +
                 " | " + (h ? h->meaning : "?") + " | " + (h ? h->initial : "?") + " |\n";
    }
}

} // namespace

// Finds the text by a linear search of the help table, which needs no sorting, so its entries can
// stay grouped by subject. The pointer refers to a constant table that lives as long as the
// program; the caller must not free it. The keyword must not be null.
const Keyword_Help* shared_keyword_help(const char* keyword)
{
    // The whole word has to agree, including its case: "unit" finds its own entry and not the one
    // for "units", while "Units" finds nothing. An entry must therefore be spelled exactly like
    // the row's text in the keyword tables, even when that row accepts other spellings. If a
    // keyword were entered twice, the first entry would win.
    for (const Keyword_Help& h : help)
        if (std::strcmp(h.keyword, keyword) == 0) return &h;
    return nullptr;
}

// Walks through the stages in order and through the tables of each, leaving the layout to
// add_table. The parameter help hides the table of the same name in this function, so the texts
// come only from the function passed in; a caller that wants the shared ones has to pass
// shared_keyword_help or a function that calls it.
std::string keyword_page_section(const Keyword_Stage* stages, int stage_count,
                                 const Keyword_Help* (*help)(const char* keyword),
                                 const char* stage_word)
{
    std::string page;
    // Each stage marks its end with a view whose title is null; without one the inner loop would
    // not stop. Stages are counted from 0 here but from 1 in the headings. With two stages of
    // three and one tables, the page gets three headings marked stage 1 and then one marked stage
    // 2. add_table asks the stage for the same numbers again, so a stage must give the same view
    // each time it is called with the same number.
    for (int s = 0; s < stage_count; ++s)
        for (int n = 0; stages[s](n).title != nullptr; ++n)
            add_table(&page, stages[s], n, std::string(stage_word) + " " + std::to_string(s + 1),
                      help);
    // Empty when stage_count is 0 or no stage has a table; otherwise it begins with a blank line,
    // so it can be put straight after other text that ends with a line break.
    return page;
}
