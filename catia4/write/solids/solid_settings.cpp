#include "catia4/write/solids/solid_settings.h"

#include <cstdlib>

#include "catia4/write/model/output_model.h"
#include "catia4/write/write_settings.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"

Catia_Solid_Environment catia_solid_environment;

namespace {

// Bounds of KWC_CAT_PTOL, both excluded: outside them the variable is ignored.
constexpr double PTOL_LOWEST = 1.1e-4;
constexpr double PTOL_HIGHEST = 1.0;

const Settings_Table catia4_solid_write_table = {"catia4 write solids", 70,
                                                 reset_catia_solid_environment,
                                                 apply_catia_solid_environment, nullptr};
Settings_Table_Registrar catia4_solid_write_registrar(&catia4_solid_write_table);

} // namespace

void reset_catia_solid_environment()
{
    catia_solid_environment = Catia_Solid_Environment{};
}

void apply_catia_solid_environment()
{
    const char* text = std::getenv("KWC_CAT_PTOL");
    catia_solid_environment.cat_ptol = text != nullptr ? std::atof(text) : 0.0;
}

Pcurve_Fix_Settings current_pcurve_fix_settings()
{
    Pcurve_Fix_Settings s;
    s.model_dimension = catia_output_model.model_dimension;
    s.units_factor = units_factor;
    s.vantry_min = catia_write_settings.vantry_min;
    const double cap = catia_solid_environment.cat_ptol;
    s.ptol_cap = cap > PTOL_LOWEST && cap < PTOL_HIGHEST ? cap : 0.0;
    return s;
}
