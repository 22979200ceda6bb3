// The steps of the mass-property check the writer's files share: the units, one call over some
// bodies, the print or comparison, and the per-body report.
#pragma once

#include "nx/write/bodies/mass_properties.h"

// Below this a read value counts as 0 and a computed one as nothing found.
constexpr double MASS_ZERO = 1e-13;
// The per-body report asks a body again at this accuracy when it found nothing, and at this
// one the bodies after it.
constexpr double MASS_RETRY_ACCURACY = 0.95;
constexpr double MASS_AFTER_RETRY_ACCURACY = 1.0;

// Inch models are asked in inches and used as they come; any other in metres and scaled to
// millimetres.
struct Mass_Units {
    int system;
    double scale;
    const char* name;
};
Mass_Units mass_units();

// The raw values of one call: the first five are what the per-body report looks at.
struct Mass_Answer {
    double raw[NX_MASS_PROPS_COUNT] = {};
};

// UF_MODL_ask_mass_props_3d over the bodies (solid type, density 0, relative accuracy): 0 with
// *props in the model's units, or the call's status (reported, *props untouched).
int ask_mass_properties(const tag_t* bodies, int count, double accuracy, const Mass_Units& units,
                        Mass_Properties* props, Mass_Answer* answer);

// What one check knows of its entity.
struct Mass_Check {
    GCO_Data* slots;
    int count;
    int id;
    int type;
    Mass_Units units;
    Mass_Properties computed;
};

void print_mass_properties(const Mass_Check& check);
// The comparison lines; deviation (5 values) and *centroid_deviation always written.
void compare_mass_properties(const Mass_Check& check, const Mass_Properties& read,
                             double* deviation, double* centroid_deviation);
// Each body alone after the totals: the status of the last call.
int report_individual_solids(const Mass_Check& check, int body_count, const tag_t* bodies,
                             double accuracy);
