/*
 * Supplies the keyword rows of passes D and E and keeps the drafting mode of the two legs in step.
 * Most rows hand the cursor straight to the keyword function of the writer, the write driver or
 * the read-back; a few go through a wrapper that does something before or after that call. The
 * drafting mode lives in two globals, `draft` and the writer's drafting_mode:
 * set_nxv4_drafting_mode writes both, and settle_nxv4_drafting_mode makes them agree when a
 * keyword function may have changed just one. The parser calls the reset before the first word and
 * the finish after the last.
 */
#include "programs/hosttov4/nxv4_output_keywords.h"

#include <iterator>

#include "catia4/write/driver/driver_keywords.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/hosttov4/nxv4_keywords.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"

void set_nxv4_drafting_mode(int mode)
{
    // Both copies change together, so a mode from a mask line, the draft keyword or dreva_options
    // replaces whatever either leg had before.
    catia_write_settings.drafting_mode = mode;
    draft = mode;
}

int settle_nxv4_drafting_mode()
{
    int& writer_mode = catia_write_settings.drafting_mode;
    // The writer's mode wins when both are given; `draft` only fills a gap. With the writer at
    // DRAFT_UNSET and `draft` at DRAFT_ALL, both end as DRAFT_ALL; with the writer at DRAFT_NONE
    // and `draft` at DRAFT_ALL, both end as DRAFT_NONE. If neither is given, both stay
    // DRAFT_UNSET.
    if (writer_mode == DRAFT_UNSET && draft != DRAFT_UNSET) writer_mode = draft;
    draft = writer_mode;
    return writer_mode;
}

namespace {

Catia_Write_Settings& w = catia_write_settings;

// Rows whose setting the CATIA V4 writer keeps: its keyword function sets it.
constexpr auto writer = subsystem_keyword<apply_catia_write_keyword>;
// The start part and its prefix belong to the write driver.
constexpr auto driver = subsystem_keyword<apply_catia_driver_keyword>;
// The face surface trimming belongs to the read-back, which the writer's preparation reads too.
constexpr auto readback = subsystem_keyword<apply_readback_keyword>;

// A row the add-in's option set does not have: there the word is no keyword.
template <void (*F)(Option_Cursor&)>
void program_only(Option_Cursor& c)
{
    // In the add-in's variant the cursor does not move, so a value written after the word is not
    // skipped but comes up next as a word of its own.
    if (!nxv4_addin_variant) F(c);
}

// ---- pass D: the model's form and the solid tolerances

void apply_mvs(Option_Cursor&)
{
    mainframe_model = 1;
    w.catia_file_type = CATIA_FILE_MODEL;
}

// The V3 flavour refuses drawings: the mode either leg's keyword gave counts.
void apply_catia_v3(Option_Cursor& c)
{
    // Must come before the writer's call, so that the writer finds in its own drafting_mode a mode
    // that only `draft` held. Words further along the command line have not been applied at this
    // point.
    settle_nxv4_drafting_mode();
    writer(c);
}

// The add-in takes the unit only as its own word: when the value was the last word, the letters
// inside it give no unit.
void apply_model_dimension(Option_Cursor& c)
{
    const int before = c.position;
    writer(c);
    // The value alone was consumed and nothing follows it. With argc 8 and the keyword at 6, the
    // value is at 7: the cursor stands at 7, which is both before + 1 and argc - 1. Had a unit
    // word been consumed too, the cursor would be two places on and the writer's unit would stand.
    const bool value_last = c.position == before + 1 && c.position == c.argc - 1;
    if (nxv4_addin_variant && value_last) w.model_dimension.unit = CATIA_DIMENSION_PART_UNITS;
}

// The table only picks the handler for a word. A spelling that the writer's function knows still
// needs a row in this table or in pass E's to reach it from this unit.
const Keyword_Rule pass_d_rules[] = {
    {CASE2, "mvs", apply_mvs},
    {CASE2, "catia_v3", apply_catia_v3},
    {CASE2, "v3", apply_catia_v3},
    {CASE2, "catiav3", apply_catia_v3},
    {CASE2, "surfopt", writer},
    {CASE2, "maxtol", writer},
    {CASE2, "max_tol", writer},
    {CASE2, "model_dimension", apply_model_dimension},
    {CASE2, "modeldimension", apply_model_dimension},
    {CASE2, "mdim", apply_model_dimension},
};

// ---- pass E

// The drafting set turns drawings on for both legs.
void apply_dreva_options(Option_Cursor& c)
{
    writer(c);
    // The writer's call set only its own copy; passing that mode back through the setter gives it
    // to `draft` at once instead of at the end of the parse.
    set_nxv4_drafting_mode(w.drafting_mode);
}

// "off" hides the surface boundary and is taken, as for the other boundaries.
void apply_surface_boundary(Option_Cursor& c)
{
    const int before = c.position;
    writer(c);
    // Looked up after the writer's call, because that call may have consumed a value. With the
    // keyword at 6 and "off" at 7, an unmoved cursor means "off" is still pending, and taking it
    // keeps it from being offered as a keyword. If the cursor moved, the value is dealt with and
    // the next word is left alone.
    const char* value = c.next();
    if (c.position == before && value != nullptr && settings_keyword_is(value, "off")) c.take();
}

// Pass E is one ordered list of rows.
const Keyword_Rule pass_e_rules[] = {
    {CASE2, "session", writer},
    {CASE2, "export", writer},
    {CASE2, "export_header", writer},
    {CASE2, "ps_assy", writer},
    {CASE2, "tidy", writer},
    {CASE2, "leaf_nodes", writer},
    {CASE2, "version", writer},
    {CASE2, "startpart", driver},
    {CASE2, "start-part", driver},
    {CASE2, "start_part", driver},
    {CASE2, "startpartprefix", program_only<driver>},
    {CASE2, "start-part-prefix", program_only<driver>},
    {CASE2, "start_part_prefix", program_only<driver>},
    {CASE2, "noshow_ents", writer},
    // solids, surfaces and geometry
    {CASE2, "solide", writer},
    {CASE2, "solidv", writer},
    {CASE2, "solidm", writer},
    {CASE2, "skins", writer},
    {CASE2, "skin", writer},
    {CASE2, "noskins", writer},
    {CASE2, "no_skins", writer},
    {CASE2, "noskin", writer},
    {CASE2, "no_skin", writer},
    {CASE2, "split_brep", writer},
    {CASE2, "nurbs", writer},
    {CASE2, "create_edge_curves", writer},
    {CASE2, "no_plane_create", writer},
    {CASE2, "simplify", writer},
    {CASE2, "pcurve_to_arc", writer},
    {CASE2, "ident_curve_tol", writer},
    {CASE2, "catia_fillet", writer},
    {CASE2, "cat_fillet", writer},
    {CASE2, "trim_face_surfs", readback},
    {CASE2, "no_trim_face_surfs", readback},
    {CASE2, "sew_check", writer},
    {CASE2, "use_tag", writer},
    {CASE2, "no_use_tag", writer},
    {CASE2, "nsmooth", writer},
    {CASE2, "no_nsmooth", writer},
    {CASE2, "routed", writer},
    {CASE2, "no_routed_inner_radius", writer},
    {CASE2, "no_routed", writer},
    {CASE2, "no_conic_edges", writer},
    {CASE2, "conic_centers", writer},
    {CASE2, "no_facet_colour", writer},
    {CASE2, "vantry_min", writer},
    {CASE2, "gvp", writer},
    {CASE2, "tmp_files", writer},
    {CASE2, "no_sigtrp", writer},
    // colours and displays
    {CASE2, "override_colour", writer},
    {CASE2, "override_colours", writer},
    {CASE2, "overide_colour", writer},
    {CASE2, "overide_colours", writer},
    {CASE2, "use_default_colour", writer},
    {CASE2, "use_default_colours", writer},
    {CASE2, "use_default_ditto_colour", writer},
    {CASE2, "use_default_ditto_colours", writer},
    {CASE2, "face_colours", writer},
    {CASE2, "solid_colours", writer},
    {CASE2, "solid_colour", writer},
    {CASE2, "vol_ids", writer},
    {CASE2, "plane_ids", writer},
    {CASE2, "point_ids", writer},
    {CASE2, "fac_ids", writer},
    {CASE2, "face_ids", writer},
    {CASE2, "skin_ids", writer},
    {CASE2, "shade_faces", writer},
    {CASE2, "shadefaces", writer},
    {CASE2, "shade_vol", writer},
    {CASE2, "shadevol", writer},
    {CASE2, "shade_skin", writer},
    {CASE2, "shadeskin", writer},
    {CASE2, "shade_surf", writer},
    {CASE2, "shadesurf", writer},
    {CASE2, "mask_face_surfaces", writer},
    {CASE2, "dont_mask_face_surfaces", writer},
    {CASE2, "plane_boundary", writer},
    {CASE2, "surface_boundary", apply_surface_boundary},
    {CASE2, "face_boundary", writer},
    {CASE2, "vol_edge", writer},
    {CASE2, "skin_boundary", writer},
    {CASE2, "skin_edge", writer},
    {CASE2, "surface_boundary_pick", writer},
    {CASE2, "face_boundary_pick", writer},
    {CASE2, "skin_boundary_pick", writer},
    {CASE2, "skin_edge_pick", writer},
    {CASE2, "vol_edge_nopick", writer},
    {CASE2, "surface_isoparms", writer},
    {CASE2, "face_isoparms", writer},
    {CASE2, "vol_isoparms", writer},
    {CASE2, "skin_isoparms", writer},
    {CASE2, "surface_isoparms_nopick", writer},
    {CASE2, "face_isoparms_nopick", writer},
    {CASE2, "vol_isoparms_pick", writer},
    {CASE2, "skin_isoparms_nopick", writer},
    {CASE2, "surface_isoparms_nu", writer},
    {CASE2, "surface_isoparms_nv", writer},
    {CASE2, "face_isoparms_nu", writer},
    {CASE2, "face_isoparms_nv", writer},
    {CASE2, "vol_isoparms_nu", writer},
    {CASE2, "vol_isoparms_nv", writer},
    {CASE2, "skin_isoparms_nu", writer},
    {CASE2, "skin_isoparms_nv", writer},
    {CASE2, "point_type", writer},
    {CASE2, "line_type", writer},
    {CASE2, "curve_type", writer},
    {CASE2, "thickness", writer},
    // drafting and texts
    {CASE2, "draw_point_type", writer},
    {CASE2, "draw_line_type", writer},
    {CASE2, "draw_curve_type", writer},
    {CASE2, "draw_thickness", writer},
    {CASE2, "catia_fonts", writer},
    {CASE2, "draw_symbols", writer},
    {CASE2, "draw_symbol_texts", writer},
    {CASE2, "no_draw_symbols", program_only<writer>},
    {CASE2, "draw_layer", writer},
    {CASE2, "draw_lines", writer},
    {CASE2, "draw_2d_lines", writer},
    {CASE2, "draw_nfigs", writer},
    {CASE2, "draw_wr_0_360", writer},
    {CASE2, "draw_wr_90_90", writer},
    {EXACT, "draw_wr_geo", writer},
    {EXACT, "DRAW_WR_geo", writer},
    {CASE2, "draw_model_text", program_only<writer>},
    {CASE2, "dont_draw_model_text", program_only<writer>},
    {CASE2, "ignore_model_text", program_only<writer>},
    {CASE2, "dreva_options", apply_dreva_options},
};

} // namespace

Keyword_Table_View nxv4_output_rows(Nxv4_Pass pass)
{
    // The views point at the static tables, so they stay valid after the return. Passes A to C get
    // a null table with a count of 0.
    if (pass == NXV4_PASS_D) return {"CATIA V4 model form", pass_d_rules, std::size(pass_d_rules)};
    if (pass == NXV4_PASS_E) return {"CATIA V4 output", pass_e_rules, std::size(pass_e_rules)};
    return {"", nullptr, 0};
}

void reset_nxv4_output_settings()
{
    // Without this a name from an earlier parse in the same process would survive into the next
    // one. The drafting mode itself is not reset here.
    draft_name.clear(); // the one draft a mask line names
}

void finish_nxv4_output_settings()
{
    // Needed even when no drafting word was seen last: a writer keyword may have set the writer's
    // mode alone, and the read leg looks only at `draft`.
    settle_nxv4_drafting_mode();
}
