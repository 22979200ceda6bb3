/*
 * Prints the current option settings as a table of fixed-width rows. The public functions named
 * after an export go through print_table, which opens the table, prints the rows shared by the
 * exports, adds the target's own tail and closes it. The row functions read global settings at the
 * moment of the call, so the option words must have been parsed by then. Many rows appear when a
 * setting differs from its quiet value, while others print either an ON or an OFF form. One
 * function also writes: rows_views clears the exploded view read when views are not read.
 */
#include "addin/options/option_tables.h"
#include "addin/pmi/fonts/stroke_fonts.h"

#include <cstdio>
#include <string>

#include "addin/options/addin_settings.h"
#include "addin/pmi/stroke_settings.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/settings/store_settings.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/edge_curves/surface_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/mask_table.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "store_ops/reports/entity_colour.h"

namespace {

// These are references and not copies, so the rows show what the settings hold when the table is
// printed. They are const, so a row function cannot change a setting through them by accident;
// rows_views names addin_options itself for its one write.
const Addin_Run_Options& run = addin_options.run;
const Addin_Assembly_Options& assy = addin_options.assembly;
const Addin_View_Options& view = addin_options.view;
const Addin_Body_Options& body = addin_options.body;
const Catia4_Driver_Settings& driver = catia4_driver_settings;

// A row printed when its switch is on.
void row_if(bool on, const char* row)
{
    // The row goes through "%s" as an argument, so a percent sign in its text would be printed and
    // not read as a format. The switch is a bool: a number passed here counts as on for anything
    // but zero, negative numbers included.
    if (on) print_option_row("%s", row);
}

// One of two whole rows.
void row_either(bool on, const char* on_row, const char* off_row)
{
    // Something is printed in both cases, so this suits settings whose off state needs a row;
    // row_if stays silent instead.
    print_option_row("%s", on ? on_row : off_row);
}

// ---- body, entries 1 to 10: mask, range, units, dimensions, PMI, selection

void rows_general(const char* mask)
{
    // Null and empty both mean that no mask file was named. As in printf, 53 is a minimum width: a
    // shorter name is padded up to the right border and a longer one moves it.
    if (mask != nullptr && mask[0] != '\0')
        print_option_message("| mask          | %-53s |\n", mask);
    // One call serves both settings: the last argument is true for PRINT_MASK_LAYERS and false for
    // PRINT_MASK_TABLE. Any other value prints no mask table.
    if (run.print_mask == PRINT_MASK_TABLE || run.print_mask == PRINT_MASK_LAYERS)
        print_mask_table(entity_mask, layer_mask, run.print_mask == PRINT_MASK_LAYERS);
    // Zero is a valid limit and gets a row; a negative number means that no limit is set. The
    // value fields add up to one column width: 7 characters and 12 blanks here, 18 and 1 in the
    // text rows, both 19.
    if (assy.from >= 0)
        print_option_message(
            "| from          | %-7d            | ZID id to start output from      |\n", assy.from);
    if (assy.to >= 0)
        print_option_message(
            "| to            | %-7d            | ZID id to end output at          |\n", assy.to);
    // An exact comparison works, since 1 is held exactly in floating point; any other factor,
    // however close, gets a row.
    if (units_factor != 1)
        print_option_message(
            "| units         | %-7g            | Units Factor (1.0 = mm.)         |\n",
            units_factor);
    // The row is left out at the default of 1000. %-7g shows six significant digits: 25.4 fills
    // four places and is padded by three, and 1234.5678 prints as 1234.57, the full seven.
    if (run.scale_factor != 1000)
        print_option_message(
            "| scale         | %-7g            | Scale Factor (Default 1000)      |\n",
            run.scale_factor);
    row_if(view.assoc == ASSOC_DIMENSIONS_ON,
           "| assoc         | ON                 | Produce Associative Dimensions   |\n");
    row_if(catia4_drafting_settings.pt_assoc,
           "| pt assoc dim  | ON                 | Allow point associative dims     |\n");
    // The Brep back-up row belongs to smart solids: with smart off, csg_brep is not reported even
    // when it is set.
    if (driver.smart) {
        print_option_row(
            "%s", "| smart solids  | ON                 | Feature processing enabled       |\n");
        row_if(driver.csg_brep,
               "| Brep back-up  | ON                 | Breps created as back-up for CSG |\n");
    }
    row_if(body.smart_sketch,
           "| smart sketch  | ON                 | Use sketches for feature creation|\n");
    row_if(quiet_mode,
           "| quiet         | ON                 | Suppress selective screen output |\n");
    row_if(mprops != 0,
           "| mprops        | ON                 | Print Mass Properties            |\n");
}

void rows_pmi_and_selection(const char* one_draft)
{
    const Pmi_Stroke_Settings& pmi = pmi_stroke_settings;
    // stroke_all covers the plain stroke switch, so with both set the first row alone is printed.
    // The 3D PDF defaults set stroke and preprocess, which gives the plain stroke row and the
    // pre-process row unless option words change them.
    if (pmi.stroke_all)
        print_option_row(
            "%s", "| Stroke all PMI| ON                 | Stroke ALL PMI data              |\n");
    else
        row_if(pmi.stroke,
               "| Stroke PMI    | ON                 | Stroke PMI data                  |\n");
    row_if(pmi.preprocess,
           "| PreProc PMI   | ON                 | Pre-process PMI data             |\n");
    row_if(view.pmi_attr,
           "| PMI attr      | ON                 | PMI polyline attr processing     |\n");
    row_if(density, "| Density       | ON                 | Exchange Solid Density           |\n");
    row_if(confirm_number > 0,
           "| confirm       | ON                 | Create file containing exit code |\n");
    const auto& drafts = catia4_drafting_settings.drafts;
    // The all-drafts row and the name row are separate tests, so both can appear in one table.
    if (draft == DRAFT_ALL)
        print_option_row(
            "%s", "| draft         | ON                 | Process ALL drafts               |\n");
    // A name passed by the caller wins. Without one, the first listed draft stands in, but only at
    // drafting level 1 and with a list that is not empty, since front() on an empty list is
    // undefined. The pointer refers into the settings' own string, which nothing here changes
    // before it is printed.
    if (one_draft == nullptr && driver.drafting_level == 1 && !drafts.empty())
        one_draft = drafts.front().name.c_str();
    if (one_draft != nullptr)
        print_option_message("| draft         | %-18s | Name of draft to process         |\n",
                             one_draft);
    // The rows stand in the order of the component modes, starting with COMPONENT_ONLY, and each
    // takes the component name as its one argument. A new mode inside the range needs a row at the
    // same place.
    static const char* const component_rows[] = {
        "| component     | %-18s | Geometry from component only     |\n",
        "| components    | %-18s | Exploded geom from comp and below|\n",
        "| subassy       | %-18s | Assembly/geom from comp and below|\n",
        "| entity_list   | %-18s | Entities specified in file only  |\n",
    };
    // The range test keeps the index inside the table: COMPONENT_ONLY gives 0 and each higher mode
    // the next row. A mode outside the range prints nothing.
    if (driver.component_mode >= COMPONENT_ONLY && driver.component_mode <= COMPONENT_LIST)
        print_option_message(component_rows[driver.component_mode - COMPONENT_ONLY],
                             driver.component_name.c_str());
    row_if(driver.struct_read,
           "| struct_read   | ON                 | Read structure only (no geometry)|\n");
    row_if(viewer_mode,
           "| viewer        | ON                 | Processing for Oculane           |\n");
    // Printed when the limit was changed from its default, whether up or down.
    if (run.max_nerr != MAX_NERR_DEFAULT)
        print_option_message("| max no. err's | %-18d | Maximnum number of err's         |\n",
                             run.max_nerr);
}

// ---- entries 11 to 16: assembly, files, analysis, messages, mapping

void rows_assembly_and_files()
{
    // Only the value 1 counts as on for these two settings; any other number prints the OFF row,
    // so each of them gives a row in every table. The CADDS defaults set concat_assy to 1, so that
    // table says ON unless an option word changes it.
    row_either(assy.concat_assy == 1,
               "| concat_assy   | ON                 | Assy toplevel name prefixed      |\n",
               "| concat_assy   | OFF                | Assy toplevel name NOT prefixed  |\n");
    row_either(assy.delete_parts == 1,
               "| delete_parts  | ON                 | Delete existing assembly parts   |\n",
               "| delete_parts  | OFF                | Use pre-existing assembly parts  |\n");
    // This setting and the font map path are pointers, where null means not given; an empty text
    // would still print a row. env_file is a fixed array and is tested by its first character.
    if (search_path_option != nullptr)
        print_option_message("| search_path   | %-53s |\n", search_path_option);
    if (stroke_fonts.map_path != nullptr)
        print_option_message("| Stroked map   | %-53s |\n", stroke_fonts.map_path);
    if (run.env_file[0] != '\0') print_option_message("| env_file      | %-53s |\n", run.env_file);
    if (run.analyse) {
        print_option_row(
            "%s", "| analyse option| ON                 | Perform quality checks on solids |\n");
        // The tolerance rows depend on analyse, and a tolerance of zero or less is not shown. The
        // second row carries no value: it continues the explanation, as one number serves both as
        // the limit for gaps and as the limit for entity magnitude.
        if (run.analyse_tol > 0) {
            print_option_message(
                "| analyse tol   | %-7g            | Upper limit for gaps             |\n",
                run.analyse_tol);
            print_option_message(
                "|               |                    | Lower limit for entity magnitude |\n");
        }
    }
    // The test is turned round: messages being on is the silent case, and the row appears at
    // exactly 0.
    row_if(driver.entity_messages == 0,
           "| ent_messages  | OFF                | No entity conversion messages    |\n");
    row_if(body.qex, "| QEX option    | ON                 | Q/E/X special processing required|\n");
}

void rows_mapping_and_checks()
{
    // One setting gives five rows: the text is split to stay inside the right-hand column, and the
    // rows have to keep this order to read as a sentence. The environment variables are named, but
    // their values are not shown.
    if (view.map_fig) {
        print_option_row(
            "%s", "| Figure mapping| ON                 | Sub Figures will be mapped to    |\n");
        print_option_row(
            "%s", "|               |                    | target system according to       |\n");
        print_option_row(
            "%s", "|               |                    | mapping file defined by env      |\n");
        print_option_row(
            "%s", "|               |                    | KW_PATTERN_MAP_FILE  or          |\n");
        print_option_row(
            "%s", "|               |                    | KW_EXTREF_MAP_FILE (Plant Design)|\n");
    }
    // Same scheme with four rows and its own variable; both mappings can be reported together.
    if (view.map_font) {
        print_option_row(
            "%s", "| Font mapping  | ON                 | Curve fonts will be mapped to    |\n");
        print_option_row(
            "%s", "|               |                    | target system according to       |\n");
        print_option_row(
            "%s", "|               |                    | mapping file defined by env      |\n");
        print_option_row(
            "%s", "|               |                    | KW_FONT_MAP_FILE                 |\n");
    }
    // The rest of the function belongs to surf_check, so a row that does not depend on it has to
    // go above this line, or it is lost when the check is off.
    if (!surf_check) return;
    print_option_row("%s",
                     "| Surf_Check    | ON                 | Check accuracy of points stored  |\n");
    print_option_row("%s",
                     "|               |                    | on original surfaces against new |\n");
    // Above 1 is the full report and exactly 1 the summary; 0 and below print no row.
    if (body.surf_check_diags > 1)
        print_option_row(
            "%s", "|Surf_Check Info| ON                 | Full Surf Check Report           |\n");
    else if (body.surf_check_diags == 1)
        print_option_row(
            "%s", "|Surf_Check Info| ON                 | Summary Surf Check Report        |\n");
    // Ten significant digits instead of the usual six. A small value still fits: 0.00001234567891
    // prints as 1.234567891e-05, which is 15 characters, and 15 plus 4 blanks gives the 19 of the
    // other rows.
    if (body.surf_check_tol > 0)
        print_option_message("| Surf_Check_Tol| %-15.10g    | Surf Checking tolerance          |\n",
                             body.surf_check_tol);
    if (body.plot_surf_check_error_pts) {
        print_option_row(
            "%s", "| Surf Check Pts| ON                 | Plot any points outside of the   |\n");
        print_option_row(
            "%s", "|               |                    | Surf Checking tolerance          |\n");
    }
}

// ---- entries 18 to 25: layers, COPS, simplification, validation, scripts, colour

void rows_layers_and_simplify()
{
    row_if(catia4_solid_settings.face_feat_attr,
           "| Face Feat Attr| ON                 | Add feature attributes to faces  |\n");
    row_if(assy.groups,
           "| Hierarchy     | ON                 | Create Group hierarchy           |\n");
    row_if(cycle_layer,
           "| Cycle Layers  | ON                 | Cycle out of range layers        |\n");
    // Layer 0 counts as a base layer; a negative number means that none is set. The test does not
    // look at cycle_layer, so both rows can appear.
    if (base_layer >= 0)
        print_option_message("| Base Layer    | %-18d | Out of range layers to base lay  |\n",
                             base_layer);
    row_if(progress_log.monitor_marker > 0,
           "| Progress Bar  | ON                 | Output progress bar data         |\n");
    if (!run.cops_data.empty()) {
        print_option_row(
            "%s", "| COPS data file| Required           | Create COPS data in defined file |\n");
        // A width of 54 with no blank before the border takes the same room as the 53 and a blank
        // used by the other path rows.
        print_option_message("|               | %-54s|\n", run.cops_data.c_str());
    }
    row_if(make_face_force,
           "|make_face_force| ON                 | Force edge calcs to converge     |\n");
    // The row order must follow the values from SIMPLIFY_FACES_ANALYTIC up to SIMPLIFY_FACES_SREV,
    // because the mode is turned into the index.
    static const char* const face_rows[] = {
        "| simplify_faces| ON                 | Simplify Psurf->Srev->Analytic   |\n",
        "| simplify_faces| ON                 | Simplify Psurf->Srev & Tcyl      |\n",
        "| simplify_faces| ON                 | Simplify Psurf->Srev             |\n",
    };
    // The tolerance goes with the mode: outside the range neither row is printed, whatever
    // simplify_face_tol holds. Inside it the first mode gives index 0.
    if (body.simplify_faces >= SIMPLIFY_FACES_ANALYTIC &&
        body.simplify_faces <= SIMPLIFY_FACES_SREV) {
        print_option_row("%s", face_rows[body.simplify_faces - SIMPLIFY_FACES_ANALYTIC]);
        print_option_message(
            "| simp_faces_tol| %-7g            | Simplify Faces Tolerance         |\n",
            body.simplify_face_tol);
    }
    if (body.simplify_edges) {
        print_option_row(
            "%s", "| simplify_edges| ON                 | Simplify Pcurve->Arc & Lines     |\n");
        print_option_message(
            "| simp_edges_tol| %-7g            | Simplify Edges Tolerance         |\n",
            body.simplify_edge_tol);
    }
    // Independent of the two settings above, so the statistics row can appear with no
    // simplification chosen.
    row_if(body.simplify_diags,
           "| simplify_diags| ON                 | Output simplify statistics       |\n");
}

void rows_validation_and_scripts()
{
    if (catia4_drafting_settings.validate) {
        print_option_row(
            "%s", "| validate      | ON                 | Translation verify/validate      |\n");
        // check_tol is shown under validate alone, and only when it is above zero.
        if (assy.check_tol > 0)
            print_option_message(
                "| check_tol     | %-7g            | Validation checking tolerance    |\n",
                assy.check_tol);
    }
    row_if(assy.assy_script,
           "| assy_script   | ON                 | Produce assy script list and end |\n");
    // The array takes its size from AS_TEXT_COUNT and its order from assy.as_texts: entry k is the
    // format for text k. If the count grows without a new row here, the last entries are null and
    // would be passed on as a format, so the two have to change together.
    static const char* const as_rows[AS_TEXT_COUNT] = {
        "| as_command    | %-53s |\n", "| as_out_dir    | %-53s |\n", "| as_out_type   | %-53s |\n",
        "| leaf_node_args| %-53s |\n", "| top_level_args| %-53s |\n", "| as_update_file| %-53s |\n",
        "| top_level_name| %-53s |\n",
    };
    for (int k = 0; k < AS_TEXT_COUNT; ++k)
        if (!assy.as_texts[k].empty()) print_option_message(as_rows[k], assy.as_texts[k].c_str());
    row_if(body.tess_output,
           "| tess_output   | ON                 | Tessellate Brep data             |\n");
    // Here, for the strip value and for the Mprops tolerance, zero or less leaves the row out.
    if (body.line_tol > 0)
        print_option_message(
            "| line_tol      | %-7g            | Line checking tolerance          |\n",
            body.line_tol);
    if (body.strip_val > 0)
        print_option_message(
            "| strip value   | %-7g            | Solid stripping comparison value |\n",
            body.strip_val);
    row_if(body.strip_voids,
           "| strip_voids   | ON                 | Strip out voids in solids        |\n");
    // One setting on two rows; the label itself is split into "append_" and "progress_file", so
    // the rows have to stay together.
    if (progress_log.append_progress) {
        print_option_row(
            "%s", "| append_       | ON                 | Open existing progress file and  |\n");
        print_option_row(
            "%s", "| progress_file |                    | append to it.                    |\n");
    }
    row_if(mfclt_check,
           "| mfclt_check   | ON                 | Special check on faces           |\n");
    const Entity_Colour_Request& colour = entity_colour_request;
    // Red alone tells whether a colour was requested; green and blue are printed as they stand.
    // Three fields of 3, two single blanks and 8 closing blanks make up the 19 of the value
    // column, so a 0 is padded to the same room as 255.
    if (colour.red >= 0)
        print_option_message(
            "| entity colour | %-3d %-3d %-3d        | Colour all entities              |\n",
            colour.red, colour.green, colour.blue);
    if (body.mprops_tol > 0)
        print_option_message(
            "| Mprops tol    | %-7g            | Mprops calculation tolerance     |\n",
            body.mprops_tol);
    // The name is the switch and is printed too, unlike the material mapping file, whose rows
    // report its use without naming it.
    if (!assy.assembly_info_file.empty())
        print_option_message("| assy info file| %-53s |\n", assy.assembly_info_file.c_str());
}

// ---- entries 26 to 37: views, materials, datum planes, quads, the rest

void rows_materials_and_datums()
{
    // Reversed sense: the row reports that exploded views are left out, so it prints at 0. This is
    // a different field from read_exploded_views, which rows_views reports.
    if (view.exploded_views == 0) {
        print_option_row(
            "%s", "| no_exploded_  | ON                 | Do not process any exploded view |\n");
        print_option_row(
            "%s", "| views         |                    | data.                            |\n");
    }
    // Also reversed: the option is named for keeping and the field for removing, so 0 is the ON
    // case.
    row_if(body.remove_kw_attrs == 0,
           "| keep_kw_attrs | ON                 | Keep attrs added by Quillon      |\n");
    if (!body.material_mapping_file.empty()) {
        print_option_row(
            "%s", "| material_     | ON                 | Use material names to lookup     |\n");
        print_option_row(
            "%s", "| mapping_file  |                    | material values from named file. |\n");
    }
    row_if(body.generate_bom_property,
           "|BOM properties | ON                 | Add BOM property attributes      |\n");
    row_if(body.remove_features == REMOVE_FEATURES_ORIG,
           "|remove_features| ON                 | Remove face inner domains        |\n");
    row_if(body.orient_open_solids,
           "|orient_open_solids| ON                 | Reorient open solids          |\n");
    // What follows is about datum plane scaling and is skipped without it, so unrelated rows
    // belong above. The two sizes print one after the other, each as a value row and a row that
    // finishes the label.
    if (!body.scale_datum_plane_face) return;
    print_option_message("|scale_datum    | %-7d            | Target datum plane face size     |\n",
                         body.datum_face_size);
    print_option_row("%s",
                     "|    _plane_face|                    |                                  |\n");
    // A minimum edge above zero was set explicitly and is printed as it is; the return keeps the
    // default rows below from being printed as well.
    if (body.datum_min_edge > 0) {
        print_option_message(
            "|datum_plane_min| %-7g            | Minimum edge length to scale     |\n",
            body.datum_min_edge);
        print_option_row(
            "%s", "| _edge         |                    |                                  |\n");
        return;
    }
    // With no minimum set, the default of 1 km is shown in model units: 1,000,000 mm divided by
    // the millimetres in a unit. A factor of 1 prints 1e+06, 25.4 prints 39370.1 and 1000 prints
    // 1000. units_factor must not be zero here.
    print_option_message("|datum_plane_min| %-7g            | Minimum edge length to scale     |\n",
                         1000000 / units_factor);
    print_option_row("%s",
                     "| _edge         |                    | (default 1km in current units)   |\n");
}

void rows_quads_and_structure()
{
    // The detail rows are tied to create_quads; inside this block any_quads and beautiful_quads
    // give a row in either state, ON or OFF.
    if (body.create_quads) {
        print_option_row(
            "%s", "| Create Quads  | ON                 | Create Quads                     |\n");
        print_option_message(
            "| Feat. Ang     | %-7g            | Quads Feature Angle              |\n",
            body.quads_feature_angle);
        print_option_message(
            "| Num. Threads  | %-6d             | Num. threads for tri. to. quads  |\n",
            body.n_threads);
        row_either(body.any_quads,
                   "| Any Quads     | ON                 | Any Quads                        |\n",
                   "| Any Quads     | OFF                | Any Quads                        |\n");
        row_either(body.beautiful_quads,
                   "| Beautiful Quad| ON                 | Beautify quads                   |\n",
                   "| Beautiful Quad| OFF                | Beaufity quads                   |\n");
    }
    row_if(run.print_routine,
           "| Dev Debug     | ON                 | Print current routine            |\n");
    // Shown when reuse_vertices is 0: direct indexing means that vertices are not reused, so label
    // and field have opposite senses.
    row_if(body.reuse_vertices == 0,
           "|Direct Indexing| ON                 | Don't reuse vertices             |\n");
    row_if(body.polys_to_tris,
           "| Polys to tris | ON                 | Convert polygons to tristrips    |\n");
    // Level 0 is a real level and gets a row; a negative level means that no collapse level is
    // set. The collapse file is tested separately.
    if (assy.collapse_level >= 0)
        print_option_message(
            "| Collapse_level| %-6d             | Collapse assembly to level       |\n",
            assy.collapse_level);
    if (!assy.collapse_file.empty())
        print_option_message("| collapse_file | %-53s |\n", assy.collapse_file.c_str());
    row_if(assy.off_ditto,
           "| off_ditto     | ON                 | Remove Assembly Structure        |\n");
    // hole_tagging holds one value, so at most one of the two hole rows appears.
    row_if(body.hole_tagging == HOLE_TAGS,
           "| tag_holes     | ON                 | Add pnts to identify unique holes|\n");
    row_if(body.hole_tagging == HOLE_TAGS_ALL,
           "| tag_all_holes | ON                 | Add pnts to identify all holes   |\n");
}

void rows_materials_and_views()
{
    // Both branches print two rows, so the table tells where colours go even with the switch off:
    // onto the solids instead of into material entities.
    if (body.create_materials) {
        print_option_row(
            "%s", "| create_       | ON                 | Create material entities - to be |\n");
        print_option_row(
            "%s", "| materials     |                    | referenced by solids etc         |\n");
    } else {
        print_option_row(
            "%s", "| create_       | OFF                | Dont create material entities -  |\n");
        print_option_row(
            "%s", "| materials     |                    | store colours on solids          |\n");
    }
    // A non-empty file name is the switch, and the name itself is not shown; the design attribute
    // file further down works the same way.
    if (!body.attributes_file.empty()) {
        print_option_row(
            "%s", "| dump_attribute| ON                 | Create file listing attributes   |\n");
        print_option_row(
            "%s", "| _file         |                    |                                  |\n");
    }
    // Printed on every call, on or off. "ON " carries a blank to match the three characters of
    // "OFF", since %s does not pad and the border would otherwise move.
    print_option_message(
        "| remove_axis_  | %s                | Create file listing attributes   |\n",
        assy.remove_groups_with_axis_systems ? "ON " : "OFF");
    print_option_row("%s",
                     "| system_groups |                    |                                  |\n");
    if (view.visibility_state_view) {
        // An empty view name is shown as "Active View". The pointer refers to a literal or to the
        // settings' own string, so it stays valid for the call below.
        const char* name =
            view.visibility_view_name.empty() ? "Active View" : view.visibility_view_name.c_str();
        print_option_message("| create_default| %s | Creates a view where the entity  |\n", name);
        print_option_row(
            "%s", "|    _visibility|                    | visibility is controled by the   |\n");
        print_option_row(
            "%s", "|    _state_view|                    | as opened hide / show state      |\n");
    }
    if (!body.design_attr_file.empty()) {
        print_option_row(
            "%s", "| design_attr   | ON                 | Add attributes to design entity  |\n");
        print_option_row(
            "%s", "| _file         |                    | from given file                  |\n");
    }
    row_if(g_use_iseg_n,
           "| g_use_iseg_n  | ON                 | Run seg to np rather than np-1   |\n");
}

// ---- entry 39: the NX reader block

void rows_reader_modes()
{
    // Compared with the ON value and not tested for non-zero, so any other value of the field
    // prints nothing; old_dims works the same way.
    row_if(run.rddim_diags == RDDIM_DIAGS_ON,
           "| rddim_diags   | ON                 | Print 2D read diagnostics        |\n");
    row_if(run.old_dims == OLD_DIMS_ON,
           "| old_dims      | ON                 | Create ZID old dimensions (obsol)|\n");
    row_if(assy.read_name,
           "| read_name     | ON                 | Read and keep NX entity names    |\n");
    row_if(view.read_translucency,
           "| Translucency  | ON                 | Read body and face translucency  |\n");
    row_either(assy.read_arrangements,
               "| Arrangements  | ON                 | Process assembly arrangements    |\n",
               "| Arrangements  | OFF                | Default assembly arrangements    |\n");
    // Indexed by show_cap without an offset, so SHOW_CAP_NEVER has to be 0 and the three values
    // consecutive. A new value needs a row here and a wider range test below.
    static const char* const cap_rows[] = {
        "| Section Cap   | OFF                | Never show section cap           |\n",
        "| Section Cap   | ON                 | Always show section cap          |\n",
        "| Section Cap   |                    | Settings read from Check Box     |\n",
    };
    if (view.show_cap >= SHOW_CAP_NEVER && view.show_cap <= SHOW_CAP_CHECKBOX)
        print_option_row("%s", cap_rows[view.show_cap]);
    // Same scheme for instance_colour, with BODY_COLOURS as index 0. A value outside the range is
    // skipped and not clamped.
    static const char* const colour_rows[] = {
        "| Body Colour   | ON                 | Use Body (not instance) colours  |\n",
        "| Body Colour   | OFF                | Use instance colours if set      |\n",
        "| Inst Colour   |                    | Derive instance/Body colours     |\n",
    };
    if (assy.instance_colour >= BODY_COLOURS && assy.instance_colour <= DERIVE_INSTANCE_COLOURS)
        print_option_row("%s", colour_rows[assy.instance_colour]);
    row_if(assy.read_blank,
           "| read_blank    | ON                 | Read blanked entities            |\n");
    row_either(assy.use_assy_original_layer,
               "| Assy Layer    | ON                 | Check (Orig) assy layer setting  |\n",
               "| Assy Layer    | OFF                | No check of assy layer setting   |\n");
    // The index is offset by PMI_READ_RENDERED, which becomes 0; a read_pmi outside the three
    // modes prints no row.
    static const char* const pmi_rows[] = {
        "| PMI Read      | Rendered           | Read PMI as rendered             |\n",
        "| PMI Read      | Semantic           | Read PMI as semantic             |\n",
        "| PMI Read      | Linked             | Read PMI as rendered + semantic  |\n",
    };
    if (view.read_pmi >= PMI_READ_RENDERED && view.read_pmi <= PMI_READ_LINKED)
        print_option_row("%s", pmi_rows[view.read_pmi - PMI_READ_RENDERED]);
}

void rows_section_block()
{
    // The origin and keep rows concern trimmed bodies; with trimming off, a single OFF row
    // replaces them.
    if (view.trim_section_bodies) {
        print_option_row(
            "%s", "| Xsec body trim| ON                 | Sectioned bodies trimmed         |\n");
        // An offset within a millionth of zero, on either side, counts as none: 0.0000005 prints
        // no row, while -0.5 prints with its sign. xsec_org_adjust must be on as well.
        const double offset = view.xsec_org_offset;
        if (view.xsec_org_adjust && (offset > 0.000001 || offset < -0.000001))
            print_option_message(
                "| Xsec org adj  | %-7g            | Section origin adjust            |\n", offset);
        row_either(view.keep_trim_bodies,
                   "| Xsec body keep| ON                 | All Sectioned bodies kept        |\n",
                   "| Xsec body keep| OFF                | Sectioned bodies removed         |\n");
    } else {
        print_option_row(
            "%s", "| sec body trim | OFF                | NO Sectioned bodies trimmed      |\n");
    }
    // Outside the trimming branches, so one of these rows appears in both cases.
    row_either(view.create_datum_plane_border,
               "| dplane lines  | ON                 | Create datum plane boundary lines|\n",
               "| dplane lines  | OFF                | NO datum plane boundary lines    |\n");
    row_if(view.calc_dim_extents,
           "| dim extents   | ON                 | Calc dim extents from graphics   |\n");
}

void rows_pmi_block()
{
    // With PMI reading off the whole block goes, including the section and datum plane rows that
    // rows_section_block adds at the end.
    if (view.read_pmi <= PMI_READ_NONE) return;
    row_if(view.read_assy_pmi,
           "| Assy PMI      | ON                 | Read assembly level PMI          |\n");
    // The text angle row refines the orientation check and is printed only when that check is on;
    // it then has an ON and an OFF form.
    if (view.orient_pmi_in_view) {
        print_option_row(
            "%s", "| PMI orient    | ON                 | Orient of PMI checked in views   |\n");
        row_either(view.use_pmi_text_angle,
                   "| PMI Text angle| ON                 | Use PMI text angle in flip check |\n",
                   "| PMI Text angle| OFF                | No PMI text angle in flip check  |\n");
    } else {
        print_option_row(
            "%s", "| PMI orient    | OFF                | View Orient of PMI NOT checked   |\n");
    }
    // Both forms say ON, and the explanation tells them apart. PMI_ASSOC_ALL is shown as old and
    // new associativity, any other value above zero as new only, and zero or less prints nothing.
    if (view.pmi_assoc > 0)
        row_either(view.pmi_assoc == PMI_ASSOC_ALL,
                   "| PMI assoc     | ON                 | Use old and new PMI associativity|\n",
                   "| PMI assoc     | ON                 | Use only new PMI associativity   |\n");
    // Not a plain on/off test: 1 and 0 each have a row, with different labels, and any other value
    // prints none.
    if (view.pmi_pcurves == 1)
        print_option_row(
            "%s", "| PMI pcurves   | ON                 | Store PMI graphics as Pcurves    |\n");
    else if (view.pmi_pcurves == 0)
        print_option_row(
            "%s", "| PMI curves    | OFF                | Store PMI graphics as lines/arcs |\n");
    row_if(view.basic_leaders,
           "| Basic Leaders | ON                 | Old method of leader creation    |\n");
    row_if(view.pmi_assoc_body_prefer,
           "| PMI Body assoc| ON                 | Prefer bodies for PMI assoc      |\n");
    // A limit of zero or less is not shown.
    if (view.pmi_assoc_limit > 0)
        print_option_message(
            "| PMI assoc max | %-7d            | PMI association limit            |\n",
            view.pmi_assoc_limit);
    rows_section_block();
}

// Views not read: exploded views are not read either, by the read that follows.
void rows_views()
{
    // Anything below 1 counts as off, negative values included, and the rows on fitting, standard
    // views and the visibility mask are then left out.
    if (view.read_views < 1) {
        print_option_row(
            "%s", "| Read Views    | OFF                | No reading of 3D views           |\n");
        // Printing has an effect here: the setting itself is cleared, so the table has to be
        // printed before the views are read for this to count. The write goes through
        // addin_options because view is const.
        addin_options.view.read_exploded_views = 0;
        return;
    }
    print_option_row("%s",
                     "| Read Views    | ON                 | Read 3D views                    |\n");
    row_either(view.read_exploded_views >= 1,
               "| Exploded Views| ON                 | Read of 3D exploded view data    |\n",
               "| Exploded Views| OFF                | NO read of 3D exploded view data |\n");
    // Indexed directly by fit_view, so FIT_VIEW_OFF has to be 0 and the off state prints a row as
    // well.
    static const char* const fit_rows[] = {
        "| Fit View      | OFF                | Don't Fit the View before read   |\n",
        "| Fit View      | ON                 | Fit the View before read         |\n",
        "| Fit View Saved| ON                 | Fit the View As Saved before read|\n",
    };
    if (view.fit_view >= FIT_VIEW_OFF && view.fit_view <= FIT_VIEW_AS_SAVED)
        print_option_row("%s", fit_rows[view.fit_view]);
    // The field says ignore and the row says read, so 0 prints ON. The 3D PDF defaults set it to
    // 1, which gives OFF unless an option word changes it.
    row_either(view.ignore_std_views == 0,
               "| Std view Read | ON                 | Reading of 3D standard views     |\n",
               "| Std view Read | OFF                | NO Reading of 3D standard views  |\n");
    row_if(assy.print_vismask,
           "| View VisMask  | ON                 | Print view visibility mask       |\n");
}

void rows_structure_and_sets()
{
    row_if(assy.read_empty_parts,
           "| Empty comps   | ON                 | Read empty component parts       |\n");
    row_if(assy.unique_occ,
           "| Occurrences   | ON                 | Keep assembly occurrences        |\n");
    row_if(assy.read_groups,
           "| Groups        | ON                 | Read groups                      |\n");
    row_if(view.read_datum_axis,
           "| Datum Axis    | ON                 | Read datum axes                  |\n");
    row_if(body.read_attrs,
           "| read_attrs    | ON                 | Read NX part and entity attrs    |\n");
    // The rows for system and null attributes print in both states and do not look at read_attrs,
    // so they appear even when the read_attrs row is absent.
    row_either(body.read_system_attrs,
               "| system attrs  | ON                 | Read NX system attrs             |\n",
               "| system attrs  | OFF                | No read of NX system attrs       |\n");
    row_either(body.read_null_value_attrs,
               "| null attrs    | ON                 | Read NX null value attrs         |\n",
               "| null attrs    | OFF                | No read of NX null value attrs   |\n");
    row_if(body.read_expressions,
           "| expressions   | ON                 | Read NX part expressions         |\n");
    row_if(run.internal_mode,
           "| internal      | ON                 | Export as loaded in NX           |\n");
    // Here 0 is the one OFF case and any other number is ON, unlike concat_assy, where 1 is the
    // one ON case.
    row_either(assy.ref_set == 0,
               "| ref_set       | OFF                | Reference set processing OFF     |\n",
               "| ref_set       | ON                 | Reference set processing         |\n");
    // Tells that the list holds names, without printing them; the single, facet and forced sets
    // further down print theirs.
    row_if(!assy.ref_sets.empty(),
           "| ref_sets      | ON                 | Named reference sets only        |\n");
    // The mode is the index, so the rows have to follow the order from ALL_LAYERS, which must be
    // 0, to TOP_PART_LAYERS.
    static const char* const layer_rows[] = {
        "| Part Layers   | OFF                | Read entities on ALL layers      |\n",
        "| Part Layers   | ON                 | Read only ents on visible layers |\n",
        "| Top Part Layer| ON                 | Top Part visible layers apply    |\n",
    };
    if (assy.layer_mode >= ALL_LAYERS && assy.layer_mode <= TOP_PART_LAYERS)
        print_option_row("%s", layer_rows[assy.layer_mode]);
    row_either(assy.read_jt_parts,
               "| Read JT parts | ON                 | Process JT sub assy parts        |\n",
               "| Read JT parts | OFF                | No process of JT sub assy parts  |\n");
    // Port 0 means that no port was given.
    if (run.port_no != 0)
        print_option_message(
            "| port_no       | %-7d            | Socket port number specified     |\n",
            run.port_no);
    row_if(assy.read_lay_cat,
           "| Layer cat     | ON                 | Read layer categories            |\n");
    row_either(assy.ref_set_part_name,
               "| ref_set_pname | ON                 | Use ref_set name in part name    |\n",
               "| ref_set_pname | OFF                | Dont use ref_set name in partname|\n");
    // The field of 18 and one blank fill the 19 of the value column; a longer set name is not cut
    // by the format and moves the rest of its row.
    if (!assy.single_ref_set.empty())
        print_option_message("| single_ref_set| %-18s | Single reference set name        |\n",
                             assy.single_ref_set.c_str());
    if (!assy.facet_ref_set.empty())
        print_option_message("| facet_ref_set | %-18s | FACET replacement ref set name   |\n",
                             assy.facet_ref_set.c_str());
    if (!assy.force_ref_set.empty())
        print_option_message("| force_ref_set | %-18s | Reference set to force           |\n",
                             assy.force_ref_set.c_str());
}

void rows_facets()
{
    // The first row is the off state, so READ_FACET_NONE has to be 0 and prints a row too.
    static const char* const read_rows[] = {
        "| read_facet    | OFF                | Don't read  facetted bodies      |\n",
        "| read_facet    | ON                 | Read standalone facetted bodies  |\n",
        "| read_facet    | ON                 | Read ALL facetted bodies         |\n",
    };
    if (body.read_facet >= READ_FACET_NONE && body.read_facet <= READ_FACET_ALL)
        print_option_row("%s", read_rows[body.read_facet]);
    // Two values of one field, so at most one create_facet row appears; any other value is silent.
    row_if(body.create_facet == CREATE_FACET_ALL,
           "| create_facet  | ON                 | Create ALL facetted bodies       |\n");
    row_if(body.create_facet == CREATE_FACET_FAILED_SOLID,
           "| create_facet  | ON                 | Create facet - if read body fails|\n");
    // fsol2 is tested first and hides the CGR row. Otherwise the missing CGR attribute is what
    // gets reported, so with fsol2 off and fsol_cgr on nothing is printed.
    if (body.fsol2)
        print_option_row(
            "%s", "| Fsol2         | ON                 | Create fsol2 facet entities      |\n");
    else
        row_if(!body.fsol_cgr,
               "| Fsol CGR      | OFF                | Fsol entity no CGR attribute     |\n");
    // Needs both conditions: solids not read, and some facets read. With READ_FACET_NONE the words
    // "just facets" would be untrue, as no facets are read either.
    row_if(!body.facet_solid_read && body.read_facet != READ_FACET_NONE,
           "| Facet sol read| OFF                | Dont read solids - just facets   |\n");
    row_if(body.regen_brep,
           "| Regen brep    | ON                 | Regenerate brep from topology    |\n");
    row_if(body.heal_nx_read,
           "| Heal NX       | ON                 | Try healing of NX bodies         |\n");
    // The field is compared with 1, so any other number stays silent.
    row_if(body.part_cleanup == 1,
           "| Clean NX part | ON                 | Clean up the NX part             |\n");
    row_if(view.pfd_views, "| Publish\t\t| ON                 | Publsh for Disclosure\t\t\t|\n");
    row_if(view.pfd_views_filter,
           "| Publish Filter| ON                 | Publish for Disclosure\t\t\t|\n");
    row_if(body.tag_solids,
           "| Tag Solids   | ON                 | Add tag attr. to solid\t\t\t|\n");
    row_if(view.blank_pmi_numbers,
           "| Blank PMI Nos| ON                 | Remove brackets and num \t\t\t|\n");
}

// ---- entries 40 to 46: diagnostics, structure, solids and surfaces

void rows_solids()
{
    // The row labelled ugdiags reports face_split_diags; that is the name to search for when the
    // row is in doubt.
    row_if(face_split_diags,
           "| ugdiags       | ON                 | Print NX diagnostics             |\n");
    row_either(ditto != 0,
               "| ditto         | ON                 | Read Assembly Structure          |\n",
               "| ditto         | OFF                | Explode Assembly Structure       |\n");
    row_either(read_nurbs,
               "| Read NURBS    | ON                 | Read surfaces as NURBS surfaces  |\n",
               "| Read NURBS    | OFF                | Don't read surfaces as NURBS     |\n");
    // One field holds three states, with the off state as index 0. The range test below ends at
    // PREPSOL_LITE, so a further state needs both a row and a new upper limit.
    static const char* const prep_rows[] = {
        "| Prepare Solid | OFF                | Don't Prepare solid faces/edges  |\n",
        "| Prepare Solid | ON                 | Prepare solid faces/edges        |\n",
        "| Prepare Solid | LITE               | Prepare solid faces/edges (Lite) |\n",
    };
    if (prepsol >= PREPSOL_NONE && prepsol <= PREPSOL_LITE)
        print_option_row("%s", prep_rows[prepsol]);
    // Two tolerances exist and the mode picks the one shown: FACE_SURF_TRIM_SURFACE_BOX prints
    // infinite_surf_trim_tol, FACE_SURF_TRIM_FIT_FACE prints none, and a mode above
    // FACE_SURF_TRIM_FIT_FACE prints face_surf_trim_tol. A mode that meets none of the tests
    // prints nothing.
    if (face_surf_trim_mode == FACE_SURF_TRIM_SURFACE_BOX) {
        print_option_row(
            "%s", "| Surf trimming | OFF                | No Trim surfs to face extents    |\n");
        print_option_message(
            "|          tol  | %-7g            | except infinite surface types    |\n",
            infinite_surf_trim_tol);
    } else if (face_surf_trim_mode == FACE_SURF_TRIM_FIT_FACE) {
        print_option_row(
            "%s", "| Surf trimming | ON                 | Trim ALL surfs to face extents   |\n");
    } else if (face_surf_trim_mode > FACE_SURF_TRIM_FIT_FACE) {
        print_option_row(
            "%s", "| Surf trimming | ON                 | Trim surfs to face extents       |\n");
        print_option_message(
            "|          tol  | %-7g            | extending surf by tol            |\n",
            face_surf_trim_tol);
    }
    row_if(rd_native_edge,
           "| native edges  | ON                 | Read native edge curve types     |\n");
    row_if(checksol, "| checksol      | ON                 | Check Parasolid solids           |\n");
    // Reported when mergen is off, the opposite of the checksol row before it.
    row_if(!mergen, "| set_mergen    | OFF                | Do NOT run MERGEN on PS bodies   |\n");
    if (surf_tol > 0)
        print_option_message(
            "| surftol       | %-7g            | Tol for Blend and Offset Surfaces|\n", surf_tol);
    row_if(read_diags,
           "| read_diags    | ON                 | Print read diagnostics           |\n");
    row_if(jt_read_diags,
           "| jt_read_diags | ON                 | Print JT read diagnostics        |\n");
}

// ---- tails

void cadds_tail()
{
    const Cadds_Options& c = cadds_options;
    // The tolerance is shown only when simplification is at its ON value; otherwise neither row
    // appears.
    if (c.simplify == CADDS_SIMPLIFY_ON) {
        print_option_row(
            "%s", "| simplify_cadds| ON                 | Simplify rational geometry       |\n");
        print_option_message(
            "| simplify tol  | %-7g            | Simplify option tolerance        |\n",
            c.simplify_tol);
    }
    row_if(c.split_brep,
           "| split_brep_fac| ON                 | Split brep faces                 |\n");
    // Precision 1 is single precision; no row is printed for any other value.
    row_if(c.precision == 1,
           "| single        | ON                 | Single precision part required   |\n");
    row_if(c.asd, "| asd           | ON                 | Convert curves/surfaces to ASD   |\n");
    row_if(c.cadds5, "| cadds5        | ON                 | Create CADDS5 database           |\n");
    // Any form other than CADDS_BINARY_STRUCTURE is reported as text, so one of the two rows is
    // always there.
    row_either(c.structure_form == CADDS_BINARY_STRUCTURE,
               "| binstruct     | ON                 | Write Structure to an _db        |\n",
               "| textstruct    | ON                 | Write Structure to an _ps        |\n");
    row_if(c.ps_attr,
           "| ps_attr       | ON                 | Write user attributes to _ps     |\n");
    row_if(c.instance_attrs,
           "| OMRA          | ON                 | Write Attributes as INSTANCE     |\n");
    row_if(c.norefit2d == CADDS_NOREFIT2D_ON,
           "| norefit2d     | ON                 | Don't refit 2d edges from 3d     |\n");
    row_if(c.prep_sols == CADDS_PREP_SOLS_ON,
           "| prep_sols     | ON                 | Prepare solids                   |\n");
    row_if(c.ref_assy_write,
           "| ref_assy_write| ON                 | Write Reference Assemblies       |\n");
    // 0 keeps part extensions; any other number is reported as stripping them.
    row_either(c.ext_strip == 0,
               "| part ext strip| OFF                | Do not strip part extensions     |\n",
               "| part ext strip| ON                 | Strip part extensions            |\n");
}

void pdf3d_publish_row()
{
    // Each fixed type returns after its own row. The default case takes the remaining types and
    // shows the template file, or STD when the name is empty. Its %53s has no minus sign, so the
    // name is set to the right of the field and not to the left as in the other rows.
    switch (g_3dpdf_publishType) {
    case PUBLISH_STD:
        print_option_row(
            "%s", "| publish       | STD                | Default Publish Templated Used   |\n");
        return;
    case PUBLISH_PRC:
        print_option_row(
            "%s", "| publish       | PRC                | Publish Into A PRC File          |\n");
        return;
    case PUBLISH_U3D:
        print_option_row(
            "%s", "| publish       | U3D                | Publish Into A U3D File          |\n");
        return;
    case PUBLISH_HTML5:
        print_option_row(
            "%s", "| publish       | HTML5              | Publish Into A HTML5 File        |\n");
        return;
    default:
        print_option_message("| publish       | %53s |\n",
                             g_3dpdf_templateFile.empty() ? "STD" : g_3dpdf_templateFile.c_str());
    }
}

void pdf3d_tail()
{
    // The mode has one value, so at most one of the four outputs is printed. Publishing has its
    // own function because its row depends on the publish type as well.
    if (g_3dpdf_mode == PDF3D_FILE)
        print_option_row(
            "%s", "| 3dpdf_saveas  | ON                 | Output PDF file                  |\n");
    else if (g_3dpdf_mode == PDF3D_TEMPLATE)
        print_option_row(
            "%s", "| 3dpdf_template| ON                 | Output PDF, using template file  |\n");
    else if (g_3dpdf_mode == PDF3D_REPORT)
        print_option_row(
            "%s", "| 3dpdf_report  | ON                 | Output PDF, PMI report           |\n");
    else if (g_3dpdf_mode == PDF3D_PUBLISH)
        pdf3d_publish_row();
    // The text rows from here on end after the value, without padding or a right border, so the
    // length of a path or an argument list does not matter.
    if (!g_3dpdf_templateDir.empty())
        print_option_message("| 3dpdf_template_dir : %s\n", g_3dpdf_templateDir.c_str());
    // In publish mode the template is left to pdf3d_publish_row, which shows the name in its
    // default case; without this test that case would print it twice.
    if (!g_3dpdf_templateFile.empty() && g_3dpdf_mode != PDF3D_PUBLISH)
        print_option_message("| g_3dpdf_templateFile : %s\n", g_3dpdf_templateFile.c_str());
    if (!g_3dpdf_saveasArgs.empty())
        print_option_message("| 3dpdf_saveas_args : %s\n", g_3dpdf_saveasArgs.c_str());
}

void neutral_tail()
{
    // Any form other than KVN_FORM_TEXT is reported as binary.
    row_either(neutral_file_form == KVN_FORM_TEXT,
               "| ascii         | ON                 | Produce ASCII ZID file           |\n",
               "| binary        | ON                 | Produce BINARY ZID file          |\n");
    // A tolerance of zero or less is shown as the default one, without a number. The row needs
    // facet_section_on: a tolerance alone prints nothing.
    if (facet_section_on) {
        if (surf_facet_tol > 0)
            print_option_message(
                "| kvn_prep tol  | %-7g            | Prepare rendering data           |\n",
                surf_facet_tol);
        else
            print_option_row(
                "%s",
                "| kvn_prep      | ON (default tol)   | Prepare rendering data           |\n");
    }
    // The index is counted from KVN_UNITS_MM, so the codes for MM, INCH and M have to be
    // consecutive in that order. A code outside the range prints no row.
    static const char* const unit_rows[] = {
        "| force_units   | MM                 | Set model units as MM            |\n",
        "| force_units   | INCH               | Set model units as INCHES        |\n",
        "| force_units   | M                  | Set model units as METERS        |\n",
    };
    if (force_units_code >= KVN_UNITS_MM && force_units_code <= KVN_UNITS_M)
        print_option_row("%s", unit_rows[force_units_code - KVN_UNITS_MM]);
}

// The common frame of the four exports. The tail runs between the shared rows and the close, so
// its rows stand last in the table; a null tail is allowed and adds none. The mask name alone is
// passed on, so the draft name takes the default from its declaration.
void print_table(const char* mask, void (*tail)())
{
    open_option_table();
    print_nx_reading_option_rows(mask);
    if (tail != nullptr) tail();
    close_option_table();
}

} // namespace

// The order of the calls is the order of the rows. The reader block, from rows_reader_modes to
// rows_facets, gives way to a single upload row when the pipeline mode is PIPELINE_SAVED_PART; the
// solid rows follow in both cases. The function opens and closes no table itself, which
// print_table does around it.
void print_nx_reading_option_rows(const char* mask_file_path, const char* one_draft_name)
{
    rows_general(mask_file_path);
    rows_pmi_and_selection(one_draft_name);
    rows_assembly_and_files();
    rows_mapping_and_checks();
    rows_layers_and_simplify();
    rows_validation_and_scripts();
    rows_materials_and_datums();
    rows_quads_and_structure();
    rows_materials_and_views();
    // Leaving out the reader block also leaves out the write in rows_views, so in this mode the
    // exploded view setting stays as it was parsed.
    if (addin_options.run.pipeline_mode == PIPELINE_SAVED_PART) {
        print_option_row(
            "%s", "| WQX upload    | ON                 | Upload files for WQX             |\n");
    } else {
        rows_reader_modes();
        rows_pmi_block();
        rows_views();
        rows_structure_and_sets();
        rows_facets();
    }
    rows_solids();
}

void print_nx_to_cadds_options(const char* mask_file_path)
{
    print_table(mask_file_path, cadds_tail);
}

void print_nx_to_3dpdf_options(const char* mask_file_path)
{
    print_table(mask_file_path, pdf3d_tail);
}

void print_nx_to_catia5_options(const char* mask_file_path)
{
    // No tail: this table ends with the solid rows. parse_nx_to_catia5_options accepts the neutral
    // form and facet groups, but the form, facet and unit rows of neutral_tail do not appear here.
    print_table(mask_file_path, nullptr);
}

void print_nx_to_gco_options(const char* mask_file_path)
{
    print_table(mask_file_path, neutral_tail);
}
