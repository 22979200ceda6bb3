/*
 * Prints the option table rows for the settings that both programs share. print_shared_option_rows
 * calls the section printers in table order; they test the settings and hand the rows that are due
 * to row, on, more or span, which build a format and send it to the options channel. The values
 * come from Shared_Options, from the Shared_Row_Values the calling program fills in, and from
 * globals such as units_factor and quiet_mode. No setting is changed here, so the command line has
 * to be read in full before the rows are printed. The option functions near the end lend the same
 * row builders to other code.
 */
#include "programs/common/option_rows.h"

#include <cstdio>

#include "gco/attributes/transform_settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "gco/store/settings/store_settings.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/edge_curves/surface_settings.h"
#include "runtime/mask_table.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A column of the given width: one blank, the text, blanks to fill; a text
// too long for its blanks gives them up rather than widen the row.
std::string column(const char* text, size_t width)
{
    // In a 15-character column simplify_faces, 14 long, gets its leading blank and no fill;
    // remove_features, exactly 15, gets no blank; a longer text is cut to its first 15 characters.
    std::string t = text;
    if (t.size() < width) t.insert(t.begin(), ' ');
    t.resize(width, ' ');
    return t;
}

// Literal text inside a format.
std::string literal(const std::string& text)
{
    std::string out;
    // A percent sign is doubled so that the print call shows it instead of looking for an
    // argument. This runs after column, so the width counts the sign once: a 15-character text
    // with one sign takes 16 characters in the format and prints as 15.
    for (char c : text) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

// An ordinary row: option, value and description columns (73 characters).
// The option and description are part of the format and the value its one
// argument: the XML form of the options channel takes them apart that way.
void row(const char* option, const char* value, const char* description)
{
    std::string format = "|";
    // The widths add up to 73 with the bars: 1 + 15 + 1 + 20 + 1 + 34 + 1. The value is already
    // padded by column, which is why its %s has no width, and a value past 20 characters is cut.
    format += literal(column(option, 15)) + "|%s|" + literal(column(description, 34)) + "|\n";
    print_option_message(format.c_str(), column(value, 20).c_str());
}

void on(const char* option, const char* description)
{
    row(option, "ON", description);
}

void more(const char* description)
{
    row("", "", description);
}

// A value that spans the value and description columns.
void span(const char* option, const char* value)
{
    std::string format = "|";
    // Also 73 characters: 1 + 15 + 1, a blank, 53, a blank and the bar. The 53 is a minimum width,
    // so a longer path is printed whole and pushes the last bar to the right, where row would cut
    // it.
    format += literal(column(option, 15)) + "| %-53s |\n";
    print_option_message(format.c_str(), value);
}

std::string fmt_int(const char* format, int v)
{
    // The format must use up exactly one int. snprintf stops at 63 characters and a NUL, and
    // returning a string copies the text out of the local buffer.
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string fmt_real(const char* format, double v)
{
    // With %-7g a value keeps six significant digits: 25.4 gives 25.4 and three blanks, 39370.0787
    // gives 39370.1.
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

void print_general_rows(const Shared_Options& o, const Shared_Row_Values& v, const char* mask_name)
{
    if (mask_name != nullptr && mask_name[0] != '\0') span("mask", mask_name);
    if (o.print_mask != 0)
        print_mask_table(v.entity_mask, v.layer_mask, o.print_mask == PRINT_MASK_LAYERS);
    if (o.from_id >= 0)
        row("from", fmt_int("%-7d", o.from_id).c_str(), "ZID id to start output from");
    if (o.to_id >= 0) row("to", fmt_int("%-7d", o.to_id).c_str(), "ZID id to end output at");
    if (units_factor != 1.0)
        row("units", fmt_real("%-7g", units_factor).c_str(), "Units Factor (1.0 = mm.)");
    if (o.scale_factor != SCALE_FACTOR_DEFAULT)
        row("scale", fmt_real("%-7g", o.scale_factor).c_str(), "Scale Factor (Default 1000)");
    if (o.assoc == ASSOC_DIMENSIONS) on("assoc", "Produce Associative Dimensions");
    if (v.pt_assoc) on("pt assoc dim", "Allow point associative dims");
    if (v.smart) on("smart solids", "Feature processing enabled");
    if (v.smart && v.csg_brep) on("Brep back-up", "Breps created as back-up for CSG");
    if (o.smart_sketch) on("smart sketch", "Use sketches for feature creation");
    if (quiet_mode) on("quiet", "Suppress selective screen output");
    if (v.mprops) on("mprops", "Print Mass Properties");
    if (o.stroke_all_pmi) on("Stroke all PMI", "Stroke ALL PMI data");
    // The keyword stroke_all_pmi sets both flags, so the second test keeps the table to one of the
    // two rows.
    if (o.stroke_pmi && !o.stroke_all_pmi) on("Stroke PMI", "Stroke PMI data");
    if (o.pp_pmi) on("PreProc PMI", "Pre-process PMI data");
    if (o.pmi_attr) on("PMI attr", "PMI polyline attr processing");
    if (o.density) on("Density", "Exchange Solid Density");
    if (confirm_number > 0) on("confirm", "Create file containing exit code");
}

void print_selection_rows(const Shared_Options& o, const Shared_Row_Values& v)
{
    if (v.draft_all) on("draft", "Process ALL drafts");
    if (v.draft_name != nullptr) row("draft", v.draft_name, "Name of draft to process");
    static const char* const component_rows[][2] = {
        {"component", "Geometry from component only"},
        {"components", "Exploded geom from comp and below"},
        {"subassy", "Assembly/geom from comp and below"},
        {"entity_list", "Entities specified in file only"},
    };
    // component_mode minus 1 picks the row, so SELECT_COMPONENT has to be 1 and the next three
    // codes must follow in the order of the table. The range test keeps 0, no selection, and
    // unknown codes away from the array.
    if (v.component_mode >= SELECT_COMPONENT && v.component_mode <= SELECT_ENTITY_LIST) {
        const auto& r = component_rows[v.component_mode - 1];
        row(r[0], v.component_name, r[1]);
    }
    if (v.struct_read) on("struct_read", "Read structure only (no geometry)");
    if (viewer_mode) on("viewer", "Processing for Oculane");
    if (v.max_nerr != MAX_NERR_DEFAULT)
        row("max no. err's", fmt_int("%-18d", v.max_nerr).c_str(), "Maximnum number of err's");
    row("concat_assy", o.concat_assy ? "ON" : "OFF",
        o.concat_assy ? "Assy toplevel name prefixed" : "Assy toplevel name NOT prefixed");
    row("delete_parts", o.delete_parts ? "ON" : "OFF",
        o.delete_parts ? "Delete existing assembly parts" : "Use pre-existing assembly parts");
    if (search_path_option != nullptr) span("search_path", search_path_option);
    if (!o.map_font_stroked.empty()) span("Stroked map", o.map_font_stroked.c_str());
    if (!o.env_file.empty()) span("env_file", o.env_file.c_str());
}

void print_check_rows(const Shared_Options& o, const Shared_Row_Values& v)
{
    if (o.analyse) on("analyse option", "Perform quality checks on solids");
    // apply_analyse stores -1 when the keyword comes without a usable tolerance, and these two
    // rows are then left out.
    if (o.analyse && o.analyse_tol > 0.0) {
        row("analyse tol", fmt_real("%-7g", o.analyse_tol).c_str(), "Upper limit for gaps");
        more("Lower limit for entity magnitude");
    }
    // Two conditions: the program must ask for this row, and the messages must be off.
    // entity_messages_row starts false, so a program that leaves it alone never prints the row.
    if (v.entity_messages_row && !v.entity_messages)
        row("ent_messages", "OFF", "No entity conversion messages");
    if (o.qex) on("QEX option", "Q/E/X special processing required");
    if (o.map_fig) {
        on("Figure mapping", "Sub Figures will be mapped to");
        for (const char* t : {"target system according to", "mapping file defined by env",
                              "KW_PATTERN_MAP_FILE  or", "KW_EXTREF_MAP_FILE (Plant Design)"})
            more(t);
    }
    if (o.map_font) {
        on("Font mapping", "Curve fonts will be mapped to");
        for (const char* t :
             {"target system according to", "mapping file defined by env", "KW_FONT_MAP_FILE"})
            more(t);
    }
    if (surf_check) {
        on("Surf_Check", "Check accuracy of points stored");
        more("on original surfaces against new");
        // The diagnostic keywords add 1 or 2 to the level. From 0, one surf_check_diags gives 1
        // and the summary row; a second one, or surf_check_diags_all, gives 2 and the full row.
        if (o.surf_check_diags > 1) on("Surf_Check Info", "Full Surf Check Report");
        if (o.surf_check_diags == 1) on("Surf_Check Info", "Summary Surf Check Report");
        if (o.surf_check_tol > 0.0)
            row("Surf_Check_Tol", fmt_real("%-15.10g", o.surf_check_tol).c_str(),
                "Surf Checking tolerance");
        if (o.plot_surf_check_pts) {
            on("Surf Check Pts", "Plot any points outside of the");
            more("Surf Checking tolerance");
        }
    }
    if (v.face_feat_attr) on("Face Feat Attr", "Add feature attributes to faces");
    if (o.groups) on("Hierarchy", "Create Group hierarchy");
    if (cycle_layer) on("Cycle Layers", "Cycle out of range layers");
    if (base_layer >= 0)
        row("Base Layer", fmt_int("%-18d", base_layer).c_str(), "Out of range layers to base lay");
    if (progress_log.monitor_marker > 0) on("Progress Bar", "Output progress bar data");
    if (o.cops_data != nullptr) {
        row("COPS data file", "Required", "Create COPS data in defined file");
        print_option_row("|               | %-54s|\n", o.cops_data);
    }
    if (make_face_force) on("make_face_force", "Force edge calcs to converge");
}

void print_simplify_rows(const Shared_Options& o, const Shared_Row_Values& v)
{
    static const char* const face_texts[] = {"Simplify Psurf->Srev->Analytic",
                                             "Simplify Psurf->Srev & Tcyl", "Simplify Psurf->Srev"};
    // The code minus 1 indexes the three texts, so the codes must run from 1 to 3 in the order
    // listed.
    if (o.simplify_faces >= SIMPLIFY_ANALYTIC && o.simplify_faces <= SIMPLIFY_SREV)
        on("simplify_faces", face_texts[o.simplify_faces - 1]);
    if (o.simplify_faces != 0)
        row("simp_faces_tol", fmt_real("%-7g", o.simplify_face_tol).c_str(),
            "Simplify Faces Tolerance");
    if (o.simplify_edges) {
        on("simplify_edges", "Simplify Pcurve->Arc & Lines");
        row("simp_edges_tol", fmt_real("%-7g", o.simplify_edge_tol).c_str(),
            "Simplify Edges Tolerance");
    }
    if (o.simplify_diags) on("simplify_diags", "Output simplify statistics");
    if (v.validate) {
        on("validate", "Translation verify/validate");
        if (o.check_tol > 0.0)
            row("check_tol", fmt_real("%-7g", o.check_tol).c_str(),
                "Validation checking tolerance");
    }
    if (o.assy_script) on("assy_script", "Produce assy script list and end");
    static const char* const as_names[] = {"as_command",     "as_out_dir",     "as_out_type",
                                           "leaf_node_args", "top_level_args", "as_update_file",
                                           "top_level_name"};
    // as_names and as_strings share their index with the apply_as_string rows: as_leaf_node_args
    // stores string 3, shown here as leaf_node_args. At 17 characters the full keyword would be
    // cut by the 15-character column. A new string needs a name, a keyword row and a larger loop
    // limit.
    for (int k = 0; k < 7; ++k)
        if (!o.as_strings[k].empty()) span(as_names[k], o.as_strings[k].c_str());
    if (o.tess_output) on("tess_output", "Tessellate Brep data");
    if (o.line_tol > 0.0)
        row("line_tol", fmt_real("%-7g", o.line_tol).c_str(), "Line checking tolerance");
    if (o.strip_val > 0.0)
        row("strip value", fmt_real("%-7g", o.strip_val).c_str(),
            "Solid stripping comparison value");
    if (o.strip_voids) on("strip_voids", "Strip out voids in solids");
}

void print_output_rows(const Shared_Options& o, const Shared_Row_Values& v)
{
    // A name too long for the option column is spread over two rows, as append_ and progress_file
    // here; the second row leaves its value blank.
    if (progress_log.append_progress) {
        on("append_", "Open existing progress file and");
        row("progress_file", "", "append to it.");
    }
    if (mfclt_check) on("mfclt_check", "Special check on faces");
    // The first component alone tells whether a colour was given. 255 0 10 is shown as three
    // numbers padded to three characters each, 11 in all with the blanks between them.
    if (o.entity_colour[0] >= 0) {
        char v[64];
        std::snprintf(v, sizeof v, "%-3d %-3d %-3d", o.entity_colour[0], o.entity_colour[1],
                      o.entity_colour[2]);
        row("entity colour", v, "Colour all entities");
    }
    if (o.mprops_tol > 0.0)
        row("Mprops tol", fmt_real("%-7g", o.mprops_tol).c_str(), "Mprops calculation tolerance");
    if (!o.assembly_info_file.empty()) span("assy info file", o.assembly_info_file.c_str());
    // Inverted: the row appears when exploded_views is 0, the value no_exploded_views stores.
    // remove_kw_attrs and keep_kw_attrs work the same way.
    if (!o.exploded_views) {
        on("no_exploded_", "Do not process any exploded view");
        row("views", "", "data.");
    }
    if (!o.remove_kw_attrs) on("keep_kw_attrs", "Keep attrs added by Quillon");
    if (!o.material_mapping_file.empty()) {
        on("material_", "Use material names to lookup");
        row("mapping_file", "", "material values from named file.");
    }
    if (o.bom_properties) on("BOM properties", "Add BOM property attributes");
    // The hole tagging keywords set this code too, so the row can appear without
    // remove_features_orig on the command line.
    if (o.remove_features == REMOVE_FEATURES_ORIG)
        on("remove_features", "Remove face inner domains");
    // Written out as one format, because column would cut the 18-character name to
    // orient_open_sol.
    if (o.orient_open_solids)
        print_option_row(
            "|orient_open_solids| ON                 | Reorient open solids          |\n");
}

void print_datum_and_quads_rows(const Shared_Options& o, const Shared_Row_Values& v)
{
    if (o.scale_datum) {
        row("scale_datum", fmt_int("%-7d", o.datum_face_size).c_str(),
            "Target datum plane face size");
        print_option_row(
            "|    _plane_face|                    |                                  |\n");
        const bool given = o.datum_min_edge > 0.0;
        // Without a minimum edge the row shows 1 km in the current unit: factors are millimetres
        // per unit, so 1000000 / 25.4 gives 39370.1 for inches and 1000000 / 1000 gives 1000 for
        // metres. The shown value is not stored.
        const double shown = given ? o.datum_min_edge : 1000000.0 / units_factor;
        row("datum_plane_min", fmt_real("%-7g", shown).c_str(), "Minimum edge length to scale");
        print_option_message(
            given ? "| _edge         |                    |                                  |\n"
                  : "| _edge         |                    | (default 1km in current units)   |\n");
    }
    if (o.create_quads) {
        on("Create Quads", "Create Quads");
        row("Feat. Ang", fmt_real("%-7g", o.quads_feature_angle).c_str(), "Quads Feature Angle");
        row("Num. Threads", fmt_int("%-6d", o.n_threads).c_str(),
            "Num. threads for tri. to. quads");
        row("Any Quads", o.any_quads ? "ON" : "OFF", "Any Quads");
        row("Beautiful Quad", o.beautiful_quads ? "ON" : "OFF",
            o.beautiful_quads ? "Beautify quads" : "Beaufity quads");
    }
    if (o.print_routine) on("Dev Debug", "Print current routine");
    if (!o.reuse_vertices) on("Direct Indexing", "Don't reuse vertices");
    if (v.polys_to_tris) on("Polys to tris", "Convert polygons to tristrips");
    if (o.collapse_level >= 0)
        row("Collapse_level", fmt_int("%-6d", o.collapse_level).c_str(),
            "Collapse assembly to level");
    if (!o.collapse_file.empty()) span("collapse_file", o.collapse_file.c_str());
    if (v.remove_assembly) on("off_ditto", "Remove Assembly Structure");
    if (o.hole_tagging == HOLE_TAGS) on("tag_holes", "Add pnts to identify unique holes");
    if (o.hole_tagging == HOLE_TAGS_ALL) on("tag_all_holes", "Add pnts to identify all holes");
}

void print_structure_rows(const Shared_Options& o, const Shared_Row_Values& v)
{
    if (o.create_materials) {
        on("create_", "Create material entities - to be");
        row("materials", "", "referenced by solids etc");
    } else {
        row("create_", "OFF", "Dont create material entities -");
        row("materials", "", "store colours on solids");
    }
    if (!o.attributes_file.empty()) {
        on("dump_attribute", "Create file listing attributes");
        row("_file", "", "");
    }
    row("remove_axis_", o.remove_axis_groups ? "ON " : "OFF", v.remove_axis_description);
    row("system_groups", "", "");
    if (o.visibility_view) {
        // create_default_visibility_state clears the name, which is shown as Active View; the
        // create_named_visibility_state_v keyword stores one, which is shown as it is.
        print_option_row("| create_default| %s | Creates a view where the entity  |\n",
                         o.visibility_view_name.empty() ? "Active View"
                                                        : o.visibility_view_name.c_str());
        row("_visibility", "", "visibility is controled by the");
        row("_state_view", "", "as opened hide / show state");
    }
    if (!o.design_attr_file.empty()) {
        on("design_attr", "Add attributes to design entity");
        row("_file", "", "from given file");
    }
    if (g_use_iseg_n) on("g_use_iseg_n", "Run seg to np rather than np-1");
}

} // namespace

// This and the next five functions only forward to the local helpers, so rows a program adds
// itself line up with the shared ones.
void option_row(const char* option, const char* value, const char* description)
{
    row(option, value, description);
}

void option_on(const char* option, const char* description)
{
    on(option, description);
}

void option_more(const char* description)
{
    more(description);
}

void option_span(const char* option, const char* value)
{
    span(option, value);
}

std::string option_int_text(const char* format, int v)
{
    return fmt_int(format, v);
}

std::string option_real_text(const char* format, double v)
{
    return fmt_real(format, v);
}

// Call order is row order, so moving a call moves its block in the table. mask_name may be null or
// empty; its row is then left out. The mask pointers in v are used only when print_mask is not 0.
void print_shared_option_rows(const Shared_Options& o, const Shared_Row_Values& v,
                              const char* mask_name)
{
    print_general_rows(o, v, mask_name);
    print_selection_rows(o, v);
    print_check_rows(o, v);
    print_simplify_rows(o, v);
    print_output_rows(o, v);
    print_datum_and_quads_rows(o, v);
    print_structure_rows(o, v);
}
