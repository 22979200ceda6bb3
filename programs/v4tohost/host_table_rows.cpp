/*
 * Prints the rows of the options table from the settings in force when it is called, so it belongs
 * after the parse. The shared rows are drawn from a copy of host_options completed with values
 * from the writer, the reader and the globals; the writer and kernel rows read their settings
 * directly. Some settings have a row for each state, while others appear only in particular
 * states, so a missing row can carry meaning. The code here reads the settings and does not change
 * them.
 */
#include "programs/v4tohost/host_table_rows.h"

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/common/v4_reader_rows.h"
#include "programs/v4tohost/host_options.h"
#include "runtime/mask_table.h"
#include "runtime/messages.h"

namespace {

// Const references: row code can read the live settings but cannot alter them by mistake.
const Nx_Write_Settings& w = nx_write_settings;
const Catia4_Driver_Settings& d = catia4_driver_settings;

// The tolerant-modelling minimum is shown only when it is not its default.
constexpr double PSTOLMIN_SHOWN_ABOVE = 5.1e-6;
// Two bounds instead of an equality test let a value that is off by rounding still count as the
// default: 5.05e-6 prints no row, 6e-6 does.
constexpr double PSTOLMIN_SHOWN_BELOW = 4.9e-6;

// For settings that get a row in both states; any nonzero value counts as ON.
void on_off(int on, const char* option, const char* on_text, const char* off_text)
{
    option_row(option, on ? "ON" : "OFF", on ? on_text : off_text);
}

// Most rows here need one exact value, so a setting holding something else prints nothing. Text
// settings use the empty string for not given.
void print_model_writer_rows()
{
    if (w.poly_sol == NX_POLY_SOL_ON) option_on("poly_sol", "Produce NX facetted solids");
    if (w.poly_diags == NX_POLY_DIAGS_ON) option_on("poly_diags", "NX facetted solids diagnostics");
    if (w.dim_diags == NX_DIM_DIAGS_ON) option_on("dim_diags", "NX 2D drafting diagnostics");
    // Only 0 and 1 have a row; with any other value the table says nothing about plane conversion.
    if (w.plane_create == 0) option_row("Plane Surfs", "OFF", "Don't conv 2x2 psurfs to planes");
    if (w.plane_create == 1) option_on("Plane Surfs", "Convert 2x2 psurfs to planes");
    // The sense is turned round: the row reports all views as ON when skipping empty ones is off.
    if (w.skip_empty_views == 0) option_on("all_views", "Process all views (incl. empty)");
    if (w.tfont_mode > 0) option_on("Font Mapping", "Using user text font mapping file");
    if (w.leaf_geom > 0) option_on("leaf_geom", "Geometry at leaf nodes only");
    if (w.feat_diags == 1) option_on("feat_diags", "NX feature write diagnostics");
    if (w.convert_untils == 0)
        option_row("convert_untils", "OFF", "UNTILs NOT converted to features");
    if (!w.seed_part.empty()) option_span("seed part", w.seed_part.c_str());
    if (!w.seed_assy.empty()) option_span("seed assembly", w.seed_assy.c_str());
    if (w.assy_close == 1) option_on("assy_close", "NX assy subparts closed asap");
    // The two attribute rows share a label but test different values of one setting, so at most
    // one appears.
    if (w.write_attrs == NX_WRITE_ATTRS_ON) option_on("wr_attrs", "Write attributes to NX");
    if (w.write_attrs == NX_WRITE_ATTRS_ALL) option_on("wr_attrs", "Write all attributes to UG");
    if (!w.assy_ref_set.empty())
        print_option_row("| assy_ref_set  | %-19s| Reference Set used for assemblies|\n",
                         w.assy_ref_set.c_str());
    if (!w.cmm_report_base_name.empty()) option_span("cmm_file", w.cmm_report_base_name.c_str());
    // The number is padded to 18 characters to fill its column. The text is used within the same
    // call, so a returned temporary lives long enough.
    if (w.cmm_port_id > 0)
        option_row("CMM port id", option_int_text("%-18d", w.cmm_port_id).c_str(),
                   "CMM port id number");
}

// Heal NX bodies, keep bodies and Solid Summary get a row in either state; the others depend on
// the setting.
void print_body_writer_rows()
{
    if (w.heal_nx == 1)
        option_row("Heal NX bodies", option_real_text("%-7g", w.heal_nx_tolerance).c_str(),
                   "Tolerance for healing");
    else
        option_row("Heal NX bodies", "OFF", "Don't try and heal NX bodies");
    // Printed as the table has always printed it: when instance colours are not set.
    if (w.set_instance_colours == 0) option_on("Inst Colour", "Set instance colours");
    // This is the writer's own setting. print_body_rows prints a row with the same label and
    // wording from the bridge's keep_bodies, so the two can differ in one table.
    on_off(w.keep_all_bodies, "keep bodies", "Keep all extra sewn bodies",
           "Remove any extra sewn bodies");
    if (w.write_pmi == 1) option_on("Write PMI", "Write proper PMI");
    if (!w.cad_prop_map_file.empty()) option_span("Prop Map file", w.cad_prop_map_file.c_str());
    if (w.create_empty_part == 1) option_on("Empty Part", "Create empty parts");
    if (w.no_append_scale == 1) option_row("Scale apend", "OFF", "Do not append");
    if (w.nx_extra_save == 1) option_on("Extra Save", "Save file throughout process");
    on_off(w.print_solid_summary, "Solid Summary", "Report success count",
           "Don't report success count");
    if (w.composite_curves_from_groups == 1)
        print_option_row(
            "| Composite Curves | ON              | Create composite curves from groups |\n");
}

// The matching, checking and two fix settings print a row either way, so the reader sees which
// choice is in force; the rest show up only when set.
void print_check_and_sew_rows()
{
    if (no_match)
        option_on("no match", "Omit matching edges and curves");
    else
        option_row("no_match", "OFF", "Match curves and edges");
    if (nocheck)
        option_on("nocheck", "Suppress Parasolid Checking");
    else
        option_on("check", "Parasolid Checking ON");
    if (ps_use2d == 1) option_on("use_2D curves", "Use native 2D edge curves for PS");
    if (ps_fix_small)
        option_on("fix small feat", "Fix small features in solid");
    else
        option_row("fix small feat", "OFF (default)", "Don't fix small features in solid");
    if (ps_fix_osol)
        option_on("fix opensolid", "Fix opensolids");
    else
        option_row("fix opensolid", "OFF (default)", "Don't fix opensolids");
    if (w.filefail == 1) option_on("filefail", "File Failed Booleans");
    // When csg_prep was given without a number its tolerance is -1.0, and the row shows -1.
    if (w.csg_prep == 1)
        option_row("csg_prep", option_real_text("%-7g", w.csg_prep_tolerance).c_str(),
                   "Tolerance for CSG Preparation");
    // There is no separate switch for the shift: a distance above 0 is what turns the row on.
    if (w.csg_shift_distance > 0.0)
        option_row("csg_shift", option_real_text("%-7g", w.csg_shift_distance).c_str(),
                   "Distance for CSG Shift");
    if (w.simplify == 1)
        option_row("simplify", option_real_text("%-7g", w.simplify_tolerance).c_str(),
                   "Tol. for simplify (Quillon)");
    if (heal == 1)
        option_row("heal", option_real_text("%-7g", heal_tolerance).c_str(),
                   "Tolerance for Healing");
}

void print_tolerance_rows()
{
    // Zero means off and PS_TOL_MODEL_NO_NUMBER means on without a factor; it must be tested
    // before the last branch, which would print it as if it were a factor.
    if (pstolmodel == 0)
        option_row("pstolmodel", "OFF", "Suppress Tolerant Modelling");
    else if (pstolmodel == PS_TOL_MODEL_NO_NUMBER)
        option_on("pstolmodel", "Tolerant Mdlng (default factor)");
    else
        option_row("pstolmodel", option_int_text("%-7d", pstolmodel).c_str(),
                   "Tolerant Modelling factor");
    if (tolm_diags == 1) option_on("tolm_diags", "Print Tolerant Mdlng diagnostics");
    if (pstolmin > PSTOLMIN_SHOWN_ABOVE || pstolmin < PSTOLMIN_SHOWN_BELOW)
        print_option_row("| pstolmin      | %10.7f Metres  | Tolerant Modelling Minimum Value |\n",
                         pstolmin);
    if (split_brep == 1) option_on("split_brep", "Split Breps to Faces");
    if (create_osol_topol == 1) option_on("osol_topology", "Create opensolid topology if poss");
    // Zero and numbers from 2 up have rows; a value of 1 would print neither, and apply_sew_increm
    // turns a given 1 into 0.
    if (sew_increm == 0) option_row("sew_increm", "OFF", "No incremental sewing");
    if (sew_increm >= 2)
        option_row("sew_increm", option_int_text("%-7d", sew_increm).c_str(),
                   "Incremental sewing specified");
    // Only PS_BREP_PREP_OFF counts as off; every other value is shown as ON.
    if (brep_prep == PS_BREP_PREP_OFF)
        option_on("no_brep_prep", "Do not prepare brep solids");
    else
        option_on("brep_prep", "Prepare brep solids");
    if (csgfix == PS_CSGFIX_ON) option_on("csgfix", "Fix CSG primitives");
    if (w.create_wire == NX_CREATE_WIRE_ON) option_on("create_wire", "Create wire bodies");
    if (w.ps_assy == NX_PS_ASSY_ON) option_on("ps_assy", "Create Parasolid Assemblies");
    // The version is held in tenths, so 351 prints as 35.1 and 70 as 7.0. Zero means none was set
    // and prints no row.
    if (w.ps_version > 0)
        print_option_row(
            "| psver         | %2d.%1d               | Parasolid transmit file version  |\n",
            w.ps_version / 10, w.ps_version % 10);
}

void print_sew_and_fix_rows()
{
    // pssew has more than two states: the on value shows its tolerance, 0 is reported as nosew,
    // and any other value prints neither row.
    if (pssew == PS_PSSEW_ON)
        option_row("pssew", option_real_text("%-7g", pssew_tolerance).c_str(),
                   "Tolerance for Sewing failed brep");
    if (pssew == 0) option_on("nosew", "Suppress all Sewing");
    if (pssimp == PS_PSSIMP_ON) option_on("pssimp", "Simplify Brep Solids (SIMPEN)");
    if (pstrim == 1) option_on("pstrim", "Trim circles in Parasolid");
    // Only the off state is reported, so no mergen row means that it is not 0.
    if (mergen == 0) option_row("mergen", "OFF", "Dont run MERGEN on created bodies");
    if (vertex_check == 1) option_on("vertex_check", "Additional vertex tolerance calcs");
    if (w.fsol_fix == 0) option_row("fsol_fix", "OFF", "Do not fix facetted solids");
    if (w.ps_fixup)
        option_row("PS fixup", "ON (default)", "Fix data for PS write");
    else
        option_row("PS fixup", "OFF", "Don't Fix data for PS write");
    if (fix_degen)
        option_row("fix degen", "ON (default)", "Fix degenerate faces/edges");
    else
        option_row("fix degen", "OFF", "Don't fix degenerate faces/edges");
    // Zero or less stands for no tolerance and prints no row. The value has seven decimals, so
    // 0.00001 appears as 0.0000100.
    if (face_edge_tol > 0.0)
        print_option_row("| face_edge_tol | %10.7f Metres  | Face/edge creation tolerance val |\n",
                         face_edge_tol);
    if (fix_pdegen)
        option_on("fix pdegen", "Fix partially degen surfaces");
    else
        option_row("fix pdegen", "OFF (default)", "Dont fix partially degen surfaces");
}

void print_body_rows()
{
    if (validate_solid)
        print_option_row(
            "|validate_solid | ON                 | Run validate solid               |\n");
    else
        print_option_row(
            "|validate_solid | OFF (default)      | Dont Run validate solid          |\n");
    // Comes from the bridge's global, separate from the writer's keep_all_bodies.
    on_off(keep_bodies, "keep bodies", "Keep all extra sewn bodies",
           "Remove any extra sewn bodies");
    if (repair_bodies)
        option_on("repair bodies", "Attempt PS repair on bodies");
    else
        print_option_row(
            "| repair bodies | OFF                | Suppress PS repair on bodies      |\n");
    // The name is a fixed character array, so an empty first byte marks that none was given.
    if (timing_file[0] != '\0') option_span("Timing file", timing_file);
    if (surface_monikers) option_on("Surf Monikers", "Use surface ids for face monikers");
    // apply_isolate_face can also store 0 or a negative number; neither selects a face for this
    // row.
    if (isolate_face > 0) option_on("isolate_face", "Debug option process single face");
    // The bridge prints its remaining option lines itself, and they close the kernel rows.
    print_bridge_option_lines();
}

} // namespace

void print_host_shared_rows(const char* mask_name)
{
    // The shared rows show each setting from its home.
    Host_Options shown = host_options;
    // Only the local copy is overwritten, so host_options keeps its own values. A shared option
    // whose live value is kept elsewhere needs a line here, otherwise its row shows what
    // host_options holds.
    shown.from_id = w.from_gco_id;
    shown.to_id = w.to_gco_id;
    shown.concat_assy = w.concat_assy;
    shown.delete_parts = w.delete_parts;
    shown.assoc = w.non_assoc;
    shown.scale_factor = scale_factor;
    shown.density = density;
    shown.qex = w.qex;
    shown.groups = w.groups;
    shown.smart_sketch = w.smart_sketch;
    shown.pmi_attr = w.pmi_attr;
    shown.tess_output = w.tess_output;
    // Starts from the reader's values and then replaces the fields that this program fills from
    // other settings, so the assignments must follow this call.
    Shared_Row_Values v = v4_reader_shared_row_values();
    v.pt_assoc = w.pt_assoc;
    // Narrowed to a yes or no: any value other than MPROPS_ON counts as no.
    v.mprops = mprops == MPROPS_ON;
    // The drafting reader has no current draft before the read.
    if (d.drafting_level == DRAFTING_LISTED) v.draft_name = "";
    v.max_nerr = w.max_nerr;
    // These two are not overwritten above, so the copy still holds the values from host_options.
    v.polys_to_tris = shown.polys_to_tris;
    v.remove_assembly = shown.remove_assembly;
    v.entity_messages_row = true;
    v.entity_messages = d.entity_messages;
    print_shared_option_rows(shown, v, mask_name);
}

void print_writer_rows()
{
    print_model_writer_rows();
    print_body_writer_rows();
}

// The order of these calls is the order of the rows in the printed table.
void print_kernel_rows()
{
    print_check_and_sew_rows();
    print_tolerance_rows();
    print_sew_and_fix_rows();
    print_body_rows();
}
