// The settings the edge-curve fixing for patch output and the B-rep preparation work with,
// gathered once per call from their homes: the model dimension (catia_prep_model_dimension),
// units_factor (runtime/settings.h), the writer's options (catia_write_settings), the
// read-back's surface trimming mode, which the trimming keywords set for both (parasolid/bridge/
// readback_settings.h), and the environment the writer's settings pass reads once per run
// (write_keywords.h).
#pragma once

struct Pcurve_Fix_Settings {
    double model_dimension = 0.0; // D, in model units
    double units_factor = 1.0;    // millimetres per model unit
    double vantry_min = 0.0;      // the minimum-patch refit, in force above 0
    double ptol_cap = 0.0;        // cap of the breakpoint tolerances, 0 when none
};

// The current values; ptol_cap is KWC_CAT_PTOL when it lies inside its
// bounds, else 0.
Pcurve_Fix_Settings current_pcurve_fix_settings();

// The model dimension D in model units: the open model's (catia_output_model) when one is open,
// else the one the write will open with (catia_model_dimension_setting): the preparation runs
// before the model is opened.
double catia_prep_model_dimension();

struct Brep_Prep_Settings {
    double model_dimension = 0.0; // D
    double units_factor = 1.0;    // U
    bool surface_opt = false;     // "surfopt", with its tolerance in model units
    double surface_opt_tolerance = 0.0;
    bool catia_fillet = false; // "catia_fillet", with its tolerance (-1: the recognition's own)
    double catia_fillet_tolerance = -1.0;
    int draw_lines = 0;
    bool trim_face_surfaces = true;
    bool nsmooth = true;
    bool plane_create = true;
    double vantry_min = 0.0;
    bool order_domain = false;
    bool mask_face = true, mask_solid = true, mask_brep = true; // the entity mask's entries
    bool make_face_curvelist = false;
    bool dont_convert_pcurves_to_arcs = false;
    double pcurve_to_arc_tolerance = 1e-4; // mm
    bool solid_faces = false;              // facetted solids keep their faces
    bool planar_solid_fix = false;
    double facet_tolerance = 0.0;      // a: the surface facet tolerance of the conversion
    double max_facet_tolerance = -1.0; // b: -1 when not given
    int routed = 2;
    const char* source_label = "";
};
Brep_Prep_Settings current_brep_prep_settings();
