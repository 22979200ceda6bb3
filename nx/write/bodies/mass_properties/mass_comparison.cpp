// The print of computed mass properties and their comparison with the source's, with the area
// of a detail's open solids (which NX holds as sheets, or not at all) taken out when that brings
// the areas closer.
#include <cmath>
#include <cstdlib>
#include <string>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/gco_header.h"
#include "nx/write/bodies/mass_properties.h"
#include "nx/write/bodies/mass_properties/mass_property_steps.h"
#include "runtime/messages.h"

namespace {

// An area deviation above this (per cent) looks for open solids.
constexpr double AREA_CORRECTION_THRESHOLD = 0.001;
constexpr double FULL_DEVIATION = 100.0;

const char* kind_word(int type)
{
    if (type == GCO_DITTO) return "Instance";
    if (type == GCO_DETAIL || type == GCO_DESIGN) return "Detail";
    return "Solid";
}

std::string identifier(const GCO_Data* slots, int id)
{
    char* tag = dup_tag_attribute(slots, id);
    std::string text = tag != nullptr ? tag : "ZID " + std::to_string(id);
    std::free(tag);
    return text;
}

double percent_deviation(double computed, double read)
{
    if (std::fabs(read) < MASS_ZERO) return FULL_DEVIATION;
    return std::fabs(FULL_DEVIATION * (computed - read) / read);
}

// The read area of the open solids the entity holds: a detail's members; the design's slots
// below its own id.
double open_solid_area(const Mass_Check& c)
{
    double area = 0;
    if (c.type == GCO_DETAIL)
        sum_detail_open_solid_areas(c.slots, c.count, c.id, GCO_ATTR_MPROPS_CODE, &area,
                                    MASS_SUM_MEMBERS);
    else if (c.type == GCO_DESIGN)
        sum_open_solid_areas(c.slots, c.count, c.id, GCO_ATTR_MPROPS_CODE, &area);
    return area;
}

// The area deviation once the open solids are taken out of the read area, when that gives the
// smaller deviation. The read area shown is then the one the deviation was measured against, so
// that the line's figures and its deviation agree.
void correct_area(const Mass_Check& c, double* read, double computed, double* deviation)
{
    if (*deviation <= AREA_CORRECTION_THRESHOLD || *read <= computed) return;
    const double open = open_solid_area(c);
    if (open <= 0 || open >= *read) return;
    const double corrected = std::fabs(FULL_DEVIATION * (computed - *read + open) / (*read - open));
    if (corrected >= *deviation) return;
    *deviation = corrected;
    *read -= open;
    print_debug_message("##Corrected area calcs\n");
}

} // namespace

void print_mass_properties(const Mass_Check& c)
{
    const double* v = c.computed.values;
    const char* u = c.units.name;
    print_info_message("\n");
    print_info_message("INFO : MASS PROPERTIES PRINT\n");
    if (c.type != GCO_DITTO) {
        print_info_message("INFO : Total volume      : %-12.8g %s**3\n", v[MASS_VOLUME], u);
        print_info_message("INFO : Wetted Area       : %-12.8g %s**2\n", v[MASS_AREA], u);
    }
    print_info_message("INFO : Centre of gravity : %-12.8f %-12.8f %-12.8f %s\n\n", v[MASS_CENTRE],
                       v[MASS_CENTRE + 1], v[MASS_CENTRE + 2], u);
}

void compare_mass_properties(const Mass_Check& c, const Mass_Properties& read, double* deviation,
                             double* centroid_deviation)
{
    const double* out = c.computed.values;
    double in[5];
    for (int k = 0; k < 5; ++k) in[k] = read.values[k];
    deviation[MASS_VOLUME] = percent_deviation(out[MASS_VOLUME], in[MASS_VOLUME]);
    deviation[MASS_AREA] = percent_deviation(out[MASS_AREA], in[MASS_AREA]);
    correct_area(c, &in[MASS_AREA], out[MASS_AREA], &deviation[MASS_AREA]);
    double squares = 0;
    for (int k = MASS_CENTRE; k < 5; ++k) {
        deviation[k] = std::fabs(out[k] - in[k]);
        squares += deviation[k] * deviation[k];
    }
    *centroid_deviation = std::sqrt(squares);

    const char* u = c.units.name;
    print_info_message("\n");
    print_info_message("INFO : MASS PROPERTIES COMPARISON (%s: %s)\n", kind_word(c.type),
                       identifier(c.slots, c.id).c_str());
    if (c.type != GCO_DITTO) {
        print_info_message("INFO : Total volume (input) : %-12.8g : (output) : %-12.8g %s**3 : "
                           "Deviation %-7.4f %% \n",
                           in[MASS_VOLUME], out[MASS_VOLUME], u, deviation[MASS_VOLUME]);
        print_info_message("INFO : Wetted Area  (input) : %-12.8g : (output) : %-12.8g %s**2 : "
                           "Deviation %-7.4f %% \n",
                           in[MASS_AREA], out[MASS_AREA], u, deviation[MASS_AREA]);
    }
    const int x = MASS_CENTRE, y = MASS_CENTRE + 1, z = MASS_CENTRE + 2;
    print_info_message("INFO : Centroid X   (input) : %-12.8f : (output) : %-12.8f %s    : "
                       "Deviation %-7.4f \n",
                       in[x], out[x], u, deviation[x]);
    print_info_message("INFO : Centroid Y   (input) : %-12.8f : (output) : %-12.8f %s    : "
                       "Deviation %-7.4f \n",
                       in[y], out[y], u, deviation[y]);
    print_info_message("INFO : Centroid Z   (input) : %-12.8f : (output) : %-12.8f %s    : "
                       "Deviation %-7.4f \n",
                       in[z], out[z], u, deviation[z]);
    print_info_message("INFO : Centroid Deviation   : %-7.4f %s \n\n", *centroid_deviation, u);
}
