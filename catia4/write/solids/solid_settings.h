// The settings the edge-curve fixing for patch output works with, gathered
// once per call from their homes: the model dimension the write driver set
// (catia_output_model), units_factor (runtime/settings.h), the "vantry_min"
// option (catia_write_settings) and the environment cap KWC_CAT_PTOL, which
// the writer's settings pass reads once per run (write_keywords.h).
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
