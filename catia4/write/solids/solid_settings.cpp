#include "catia4/write/solids/solid_settings.h"

#include "catia4/write/model/output_model.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "runtime/settings.h"

namespace {

// Bounds of KWC_CAT_PTOL, both excluded: outside them the variable is ignored.
constexpr double PTOL_LOWEST = 1.1e-4;
constexpr double PTOL_HIGHEST = 1.0;

} // namespace

Pcurve_Fix_Settings current_pcurve_fix_settings()
{
    Pcurve_Fix_Settings s;
    s.model_dimension = catia_output_model.model_dimension;
    s.units_factor = units_factor;
    s.vantry_min = catia_write_settings.vantry_min;
    const double cap = catia_write_run_environment.cat_ptol;
    s.ptol_cap = cap > PTOL_LOWEST && cap < PTOL_HIGHEST ? cap : 0.0;
    return s;
}
