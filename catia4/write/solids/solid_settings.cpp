/*
 * Copies the writer's scattered options, the environment readings and the unit factor into plain
 * structs returned by value, so a pass works on a snapshot and does not notice later changes. Both
 * gatherers take the model dimension through the same function, which lets it differ before and
 * after the output model is opened.
 */
#include "catia4/write/solids/solid_settings.h"

#include "catia4/write/conversion_keywords.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/settings.h"

namespace {

// Bounds of KWC_CAT_PTOL, both excluded: outside them the variable is ignored.
constexpr double PTOL_LOWEST = 1.1e-4;
constexpr double PTOL_HIGHEST = 1.0;

} // namespace

Pcurve_Fix_Settings current_pcurve_fix_settings()
{
    Pcurve_Fix_Settings s;
    s.model_dimension = catia_prep_model_dimension();
    s.units_factor = units_factor;
    s.vantry_min = catia_write_settings.vantry_min;
    const double cap = catia_write_run_environment.cat_ptol;
    // An unset variable is stored as 0 and so falls outside the bounds like any unusable value:
    // 0.01 is kept, while 1.0 and 0.0001 both give 0, no cap.
    s.ptol_cap = cap > PTOL_LOWEST && cap < PTOL_HIGHEST ? cap : 0.0;
    return s;
}

double catia_prep_model_dimension()
{
    const double open = catia_output_model.model_dimension;
    // A dimension of 0 or less stands for no open model, so the configured one is used.
    return open > 0.0 ? open : catia_model_dimension_setting();
}

Brep_Prep_Settings current_brep_prep_settings()
{
    const Catia_Write_Settings& w = catia_write_settings;
    const Catia_Write_Run_Environment& env = catia_write_run_environment;
    Brep_Prep_Settings s;
    s.model_dimension = catia_prep_model_dimension();
    s.units_factor = units_factor;
    s.surface_opt = w.surface_opt;
    s.surface_opt_tolerance = catia_surfopt_tolerance();
    s.catia_fillet = w.catia_fillet;
    s.catia_fillet_tolerance = w.catia_fillet_tolerance;
    s.draw_lines = w.draw_lines;
    s.trim_face_surfaces = face_surf_trim_mode != FACE_SURF_TRIM_SURFACE_BOX;
    s.nsmooth = w.nsmooth;
    s.plane_create = w.plane_create;
    s.vantry_min = w.vantry_min;
    s.order_domain = w.order_domain;
    s.mask_face = w.masks.entity[CATIA_MASK_FACE] != 0;
    s.mask_solid = w.masks.entity[CATIA_MASK_SOLID] != 0;
    s.mask_brep = w.masks.entity[CATIA_MASK_BREP] != 0;
    s.make_face_curvelist = env.make_face_curvelist;
    s.dont_convert_pcurves_to_arcs = env.dont_convert_pcurves_to_arcs;
    // Still in millimetres here; the arc conversion divides it by units_factor when it uses it.
    s.pcurve_to_arc_tolerance = w.pcurve_to_arc_tolerance;
    s.solid_faces = env.solid_faces;
    s.planar_solid_fix = env.planar_solid_fix;
    s.facet_tolerance = catia_surface_facet_tol();
    s.max_facet_tolerance = w.max_facet_tolerance;
    s.routed = w.routed;
    s.source_label = catia_source_id_label();
    return s;
}
