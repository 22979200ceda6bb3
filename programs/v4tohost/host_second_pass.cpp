// The second pass of a turn, on the word the first pass ended on: the progress channels, the
// reader's keywords, the kernel bridge's, and last the facetted solids switch.
#include <cmath>
#include <cstring>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/attributes/transform_settings.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/common/v4_reader_keywords.h"
#include "programs/v4tohost/host_options.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// These names are bound to the global settings objects, so a store through them takes effect at
// once. The reset before a parse assigns into host_options in place, which keeps the reference
// valid.
Host_Options& o = host_options;
Catia4_Driver_Settings& d = catia4_driver_settings;
Nx_Write_Settings& w = nx_write_settings;

// Compared with the whole part of the number: 98 becomes 980 tenths, while 99 stays 99 tenths.
constexpr double PS_VERSION_TENTHS_BELOW = 99.0;

// Ties the shared helper to this program's list of notes, which print_pending_option_notes empties
// after the parse.
void take_note_value(Option_Cursor& c, std::string* target, const char* missing)
{
    take_noted_value(c, target, missing, o.pending_notes);
}

// A named mode is taken; a number 1 to 4 sets its mode and stays for the next turn; a larger
// number is taken and gives 0; any other word gives 0 and stays.
void apply_cvm(Option_Cursor& c)
{
    if (apply_cvm_name_keyword(c, o.pending_notes)) return;
    const int n = option_int(c.next());
    d.colour_mode = n >= CVM_SET && n <= CVM_VIEW ? n : CVM_MODEL;
    // When the number is not taken, the cursor stays on the keyword and the parser's next turn
    // starts at the number itself.
    if (n > CVM_VIEW) c.take();
}

// A following word that is not 0 is the value and is taken; else the fallback.
void take_nonzero_real(Option_Cursor& c, double* target, double fallback)
{
    const double v = option_real(c.next());
    // NaN compares unequal to 0, so it needs its own test to reach the fallback. A negative number
    // passes and is taken.
    const bool number = v != 0.0 && !std::isnan(v);
    *target = number ? v : fallback;
    if (number) c.take();
}

// Switches gvp on even when the file name is missing and only a note is recorded.
void apply_gvp_file(Option_Cursor& c, std::string* target, const char* missing)
{
    o.gvp = 1;
    take_note_value(c, target, missing);
}

// Handlers for keywords whose effect belongs to another subsystem: a row using one of these only
// names the word, and the routine in the template argument does the rest.
constexpr auto reader = subsystem_keyword<apply_catia4_read_keyword>;
constexpr auto driver = subsystem_keyword<apply_catia4_driver_keyword>;
constexpr auto solids = subsystem_keyword<apply_catia4_solid_keyword>;
constexpr auto drafting = subsystem_keyword<apply_catia4_drafting_keyword>;

// Each row gives a way of matching, a word and the handler to run. The lambdas capture nothing and
// reach the settings through o, d and w or through globals. The word props also begins with prop,
// so its own row stays above that prefix rule.
const Keyword_Rule reader_rows[] = {
    {CASE2, "model", [](Option_Cursor& c) { apply_model_keyword(c, o.pending_notes); }},
    {CASE2, "debug_level", [](Option_Cursor& c) { apply_debug_level_keyword(c, o.pending_notes); }},
    {CASE2, "read_set",
     [](Option_Cursor& c) { apply_set_or_tag_keyword(c, true, o.pending_notes); }},
    {CASE2, "read_tag",
     [](Option_Cursor& c) { apply_set_or_tag_keyword(c, false, o.pending_notes); }},
    {CASE2, "noshow", reader},
    {PREFIX2, "read_pmi", [](Option_Cursor&) { entity_mask[MASK_TEXT] = 1; }},
    {CASE2, "offditto", [](Option_Cursor&) { d.ditto_structure = 0; }},
    {CASE2, "off_ditto", [](Option_Cursor&) { d.ditto_structure = 0; }},
    {CASE2, "add_refassyname", reader},
    {EXACT, "only_use_search_path", reader},
    {CASE2, "mvs", [](Option_Cursor&) { mainframe_model = 1; }},
    {PREFIX2, "cnode", driver},
    {PREFIX2, "ppoin", driver},
    {CASE2, "read_attr", apply_read_attr_keyword},
    {CASE2, "props", apply_read_attr_keyword},
    {PREFIX2, "prop",
     [](Option_Cursor& c) {
         // The number is stored even when it is 0, replacing the default 36902, but only a nonzero
         // one is consumed: prop 500 stores 500 and takes the word.
         o.property_code = option_int(c.next());
         if (o.property_code != 0) c.take();
     }},
    {CASE2, "cont",
     [](Option_Cursor& c) {
         // The switch goes on with or without a number. cont 0.5 stores 0.5 and takes it; cont 0
         // stores -1.0 and leaves the 0 for the next turn.
         d.cont = 1;
         take_nonzero_real(c, &d.cont_tolerance, -1.0);
     }},
    {CASE2, "prim_surf", driver},
    {CASE2, "primsurf", driver},
    {CASE2, "cvm", apply_cvm},
    {CASE2, "dim_view_realm", drafting},
    {CASE2, "dim_draw_realm", drafting},
    {CASE2, "set_read", driver},
    {CASE2, "keep_sets", driver},
    {CASE2, "heal_degen_surf", solids},
    {CASE2, "show_info", [](Option_Cursor&) { o.show_info = 1; }},
    {CASE2, "merge_edges", solids},
    {CASE2, "catia_fonts",
     [](Option_Cursor& c) { take_note_value(c, &d.font_file, "  No font file given\n"); }},
    {CASE2, "face_colours", solids},
    {CASE2, "face_colour", solids},
    {CASE2, "solid_colours", solids},
    {CASE2, "solid_colour", solids},
    {CASE2, "convert_cntr_form", driver},
    {CASE2, "keep_cntr_form", driver},
    {CASE2, "csg_entity", reader},
    {CASE2, "fea_analysis", [](Option_Cursor&) { o.fea_analysis = 1; }},
    {PREFIX2, "pdegen", apply_pdegen_keyword},
    {PREFIX2, "group_pipes", driver},
    {PREFIX2, "group_pipelines", driver},
    {PREFIX2, "ungroup_pipelines", driver},
    {PREFIX2, "use_axs_txt_name", driver},
    {PREFIX2, "use_axs_name", driver},
    {PREFIX2, "pipeline_layer", driver},
    {CASE2, "facet_colour", reader},
    {CASE2, "no_facet_colour", reader},
    {CASE2, "gvp", [](Option_Cursor&) { o.gvp = 1; }},
    {CASE2, "gvp_dont_subtract",
     [](Option_Cursor&) {
         // Like the other gvp_ rows, this one turns gvp on as well, so the plain keyword need not
         // be given.
         o.gvp = 1;
         o.gvp_subtract = 0;
     }},
    {CASE2, "gvp_absolute", [](Option_Cursor&) { o.gvp = o.gvp_absolute = 1; }},
    {CASE2, "gvp_noshow", [](Option_Cursor&) { o.gvp = o.gvp_noshow = 1; }},
    {CASE2, "gvp_repfile",
     [](Option_Cursor& c) {
         apply_gvp_file(c, &o.gvp_report_file, "  No gvp report file given\n");
     }},
    {CASE2, "gvp_outfile",
     [](Option_Cursor& c) {
         apply_gvp_file(c, &o.gvp_output_file, "  No output model file given\n");
     }},
    {CASE2, "surf_check_file",
     [](Option_Cursor& c) { apply_surf_check_file_keyword(c, o.pending_notes); }},
};

// ---- solids, faces and the kernel

// A number above 0 after the keyword is taken; the target keeps its value otherwise.
bool take_positive(Option_Cursor& c, double* target)
{
    // Written as !(v > 0.0) so that NaN is refused along with 0 and negative numbers. The result
    // tells the caller whether the target was set: csg_prep then falls back to -1.0 and pstolmin
    // prints a message, while the other callers ignore it and keep the earlier value.
    const double v = option_real(c.next());
    if (c.next() == nullptr || !(v > 0.0)) return false;
    *target = v;
    c.take();
    return true;
}

// Three outcomes: as the last word it gives the default step, with a number from 2 up it stores
// and takes that number, and with anything lower it stores 0, which the options table shows as
// OFF. So sew_increm 5 stores 5, while sew_increm 1 stores 0 and leaves the 1 on the line.
void apply_sew_increm(Option_Cursor& c)
{
    if (c.next() == nullptr) {
        sew_increm = PS_SEW_INCREM_DEFAULT;
        return;
    }
    const int n = option_int(c.next());
    sew_increm = n >= 2 ? n : 0;
    if (n >= 2) c.take();
}

// A factor above 0 is stored and taken; otherwise PS_TOL_MODEL_NO_NUMBER is stored, which the
// options table shows as the default factor. The following word is then left for the next turn.
void apply_pstolmodel(Option_Cursor& c)
{
    const int n = option_int(c.next());
    pstolmodel = c.next() != nullptr && n > 0 ? n : PS_TOL_MODEL_NO_NUMBER;
    if (c.next() != nullptr && n > 0) c.take();
}

// Taken whenever above 0; a whole number below 99 counts in units, else in tenths.
void apply_psver(Option_Cursor& c)
{
    const double v = option_real(c.next());
    if (c.next() == nullptr || !(v > 0.0)) return;
    // Taken before the range check, so a refused version is not looked at again as an option.
    c.take();
    // The fraction is dropped before scaling: 35.1 becomes 35 and then 350, so version 35.1 has to
    // be given as 351. An input of 5 becomes 50, below the lowest accepted 70, and is refused with
    // the earlier version kept.
    double whole = std::floor(v);
    if (whole < PS_VERSION_TENTHS_BELOW) whole *= 10.0;
    if (whole >= HOST_PS_VERSION_LOW && whole <= HOST_PS_VERSION_HIGH)
        w.ps_version = static_cast<int>(whole);
    else
        print_screen_message(" INVALID Parasolid version supplied - ignored");
}

// A word after it always gives its number; only one above 0 is taken. Last: nothing.
void apply_isolate_face(Option_Cursor& c)
{
    if (c.next() == nullptr) return;
    const int n = option_int(c.next());
    // Stored before the test, so isolate_face 0 clears an earlier face number although the 0 is
    // not taken.
    isolate_face = n;
    if (n > 0) c.take();
}

// The bridge keeps the name in a fixed field: a longer one is refused whole, never cut.
void apply_timing_file(Option_Cursor& c)
{
    // The comparison is >= because the terminating null needs a byte too: a name of exactly
    // PS_TIMING_FILE_SIZE characters does not fit.
    if (c.next() != nullptr && std::strlen(c.next()) >= PS_TIMING_FILE_SIZE) {
        print_screen_message("Error - timing file name too long - ignored\n");
        // The refused name is still consumed, otherwise the next turn would treat it as an option.
        c.take();
        return;
    }
    // The bridge gets the address of the position, so it can move the cursor over the name itself.
    apply_bridge_keyword(c.argc, c.argv, &c.position);
}

// Builds a handler that stores one fixed value in one int member of the writer's settings. Member
// and value are template arguments, so each instance is a plain function that fits a rule row and
// never takes a following word.
template <int Nx_Write_Settings::*Field, int V>
void writer(Option_Cursor&)
{
    w.*Field = V;
}

constexpr auto bridge = subsystem_keyword<apply_bridge_keyword>;
constexpr auto open_solids = subsystem_keyword<apply_open_solid_keyword>;

// Rows for the kernel bridge and for the writer settings tied to bodies. On and off words such as
// fsol_fix and no_fsol_fix store into the same member, so the later one on the command line wins.
// ps_assy, create_assembly and assembly are synonyms.
const Keyword_Rule kernel_rows[] = {
    {CASE2, "no_match", bridge},
    {CASE2, "nocheck", bridge},
    {CASE2, "check", bridge},
    {CASE2, "filefail", writer<&Nx_Write_Settings::filefail, 1>},
    {CASE2, "create_osol_topol", open_solids},
    {CASE2, "sew_increm", apply_sew_increm},
    {CASE2, "no_sew_increm", open_solids},
    {CASE2, "csg_prep",
     [](Option_Cursor& c) {
         // Without a usable number the tolerance is set to -1.0, so a value from an earlier
         // csg_prep does not survive.
         w.csg_prep = 1;
         if (!take_positive(c, &w.csg_prep_tolerance)) w.csg_prep_tolerance = -1.0;
     }},
    {CASE2, "csg_shift", [](Option_Cursor& c) { take_positive(c, &w.csg_shift_distance); }},
    {CASE2, "csgshift", [](Option_Cursor& c) { take_positive(c, &w.csg_shift_distance); }},
    {CASE2, "simplify",
     [](Option_Cursor& c) {
         // Unlike csg_prep, a missing number here leaves the tolerance as it was.
         w.simplify = 1;
         take_positive(c, &w.simplify_tolerance);
     }},
    {CASE2, "heal",
     [](Option_Cursor& c) {
         // heal and its tolerance are globals, not members of the writer's settings; the tolerance
         // keeps its value when no number above 0 follows.
         heal = 1;
         take_positive(c, &heal_tolerance);
     }},
    {CASE2, "pstolmodel", apply_pstolmodel},
    {CASE2, "nopstolmodel", bridge},
    {CASE2, "pstolmin",
     [](Option_Cursor& c) {
         // This message goes to the screen during the parse and is not added to the pending notes.
         if (!take_positive(c, &pstolmin)) print_screen_message("pstolmin value not defined\n");
     }},
    {CASE2, "tolm_diags", bridge},
    {CASE2, "split_brep", open_solids},
    {CASE2, "no_brep_prep", bridge},
    {CASE2, "brep_prep", bridge},
    {CASE2, "csgfix", open_solids},
    {CASE2, "create_wire", writer<&Nx_Write_Settings::create_wire, NX_CREATE_WIRE_ON>},
    {CASE2, "ps_assy", writer<&Nx_Write_Settings::ps_assy, NX_PS_ASSY_ON>},
    {CASE2, "create_assembly", writer<&Nx_Write_Settings::ps_assy, NX_PS_ASSY_ON>},
    {CASE2, "assembly", writer<&Nx_Write_Settings::ps_assy, NX_PS_ASSY_ON>},
    {CASE2, "psver", apply_psver},
    {CASE2, "psversion", apply_psver},
    {CASE2, "pssew",
     [](Option_Cursor& c) {
         // The switch is set first, so pssew without a number still turns sewing on with the
         // tolerance already in force.
         pssew = PS_PSSEW_ON;
         take_positive(c, &pssew_tolerance);
     }},
    {CASE2, "nosew", open_solids},
    {CASE2, "pssimp", bridge},
    {CASE2, "pstrim", bridge},
    {CASE2, "mergen", global_switch<&mergen, 1>},
    {CASE2, "nomergen", global_switch<&mergen, 0>},
    {CASE2, "vertex_check", bridge},
    {CASE2, "ps_use2d", bridge},
    {CASE2, "fsol_fix", writer<&Nx_Write_Settings::fsol_fix, 1>},
    {CASE2, "no_fsol_fix", writer<&Nx_Write_Settings::fsol_fix, 0>},
    {CASE2, "ps_fix_small", bridge},
    {CASE2, "no_ps_fix_small", bridge},
    {CASE2, "ps_fix_osol", open_solids},
    {CASE2, "no_ps_fix_osol", open_solids},
    {CASE2, "ps_fixup", writer<&Nx_Write_Settings::ps_fixup, 1>},
    {CASE2, "no_ps_fixup", writer<&Nx_Write_Settings::ps_fixup, 0>},
    {CASE2, "fix_degen", bridge},
    {CASE2, "no_fix_degen", bridge},
    {CASE2, "face_edge_tol", [](Option_Cursor& c) { take_positive(c, &face_edge_tol); }},
    {CASE2, "no_face_edge_tol", bridge},
    {CASE2, "fix_pdegen", bridge},
    {CASE2, "no_fix_pdegen", bridge},
    {CASE2, "validate_solid", bridge},
    {CASE2, "no_validate_solid", bridge},
    {CASE2, "keep_bodies", open_solids},
    {CASE2, "no_keep_bodies", open_solids},
    {CASE2, "repair_bodies", bridge},
    {CASE2, "no_repair_bodies", bridge},
    {EXACT, "timing_file", apply_timing_file},
    {CASE2, "surface_monikers", bridge},
    {CASE2, "face_monikers", bridge},
    {EXACT, "isolate_face", apply_isolate_face},
    {EXACT, "report_issues", bridge},
    {EXACT, "report_issues_off", bridge},
    {EXACT, "gco_tag_map", bridge},
};

// Four spellings for two states of one member, tried after the other tables of this pass.
const Keyword_Rule poly_sol_rows[] = {
    {ANY_CASE, "poly_sol", writer<&Nx_Write_Settings::poly_sol, NX_POLY_SOL_ON>},
    {ANY_CASE, "poly_sol_on", writer<&Nx_Write_Settings::poly_sol, NX_POLY_SOL_ON>},
    {ANY_CASE, "no_poly_sol", writer<&Nx_Write_Settings::poly_sol, 0>},
    {ANY_CASE, "poly_sol_off", writer<&Nx_Write_Settings::poly_sol, 0>},
};

} // namespace

// The parser calls this only with the cursor on an existing, non-null word. The tables are tried
// in order, and the || chain stops at the first that reports a match, so a word found in an
// earlier table never reaches a later one. The final result is dropped, because an unmatched word
// simply goes on to the third pass.
void apply_second_pass(Option_Cursor& c)
{
    apply_channel_keyword(c) || apply_keyword_rules(reader_rows, c) ||
        apply_keyword_rules(kernel_rows, c) || apply_keyword_rules(poly_sol_rows, c);
}
