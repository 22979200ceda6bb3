// The mass-property check of written bodies: computed once over all of them, stored on a B-rep
// solid, then printed or compared with what the source carried.
#include "nx/write/bodies/mass_properties.h"

#include <cmath>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/bodies/mass_properties/mass_property_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/transforms/mass_properties.h"

namespace {

constexpr double INCH_FACTOR = 25.4;
// Widens the match on both sides: a units_factor of 25.35 counts as inch, 25.6 does not.
constexpr double INCH_FACTOR_TOLERANCE = 0.1;
constexpr double METRE_TO_MILLIMETRE = 1000.0;
// The slots of the accuracy values the call takes; only the first is looked at.
constexpr int MASS_ACCURACY_VALUES = 11;

// These types take their read values through get_mprops_attribute_part, all others through
// get_mprops_attribute.
bool is_part_entity(int type)
{
    return type == GCO_DESIGN || type == GCO_DETAIL || type == GCO_DITTO;
}

// The computed values as the solid's MPROPS 980001, replacing an earlier row of that code.
void store_computed(GCO_Data* slots, int id, const Mass_Properties& props)
{
    // The old row goes first so that repeated checks of a solid do not pile up rows of this code.
    int row = -1;
    if (find_attribute(slots, id, MPROPS_COMPUTED_CODE, &row) == 0)
        delete_attribute(slots, id, row);
    add_named_double_array_attribute(slots, id, MPROPS_COMPUTED_CODE, GCO_ATTR_MPROPS_NAME,
                                     GCO_MPROPS_VALUES, props.values);
}

// A nonzero result means there is nothing to compare with, and the caller then prints the computed
// values alone.
int read_values(GCO_Data* slots, int id, int type, Mass_Properties* read)
{
    return is_part_entity(type) ? get_mprops_attribute_part(slots, id, read->values)
                                : get_mprops_attribute(slots, id, read->values);
}

} // namespace

Mass_Units mass_units()
{
    // The factor is compared within a tolerance because it is a floating-point value.
    if (std::fabs(units_factor - INCH_FACTOR) < INCH_FACTOR_TOLERANCE)
        return {NX_MASS_UNITS_INCH, 1.0, "in"};
    return {NX_MASS_UNITS_METRE, METRE_TO_MILLIMETRE, "mm"};
}

int ask_mass_properties(const tag_t* bodies, int count, double accuracy, const Mass_Units& units,
                        Mass_Properties* props, Mass_Answer* answer)
{
    // The braces set the first value and zero the other ten.
    double accuracy_values[MASS_ACCURACY_VALUES] = {accuracy};
    double statistics[NX_MASS_STATISTICS_COUNT] = {};
    const int status = UF_MODL_ask_mass_props_3d(bodies, count, NX_MASS_SOLID, units.system, 0.0,
                                                 NX_MASS_ACCURACY_RELATIVE, accuracy_values,
                                                 answer->raw, statistics);
    if (status != 0) return report_uf_failure("calling UF_MODL_ask_mass_props_3d", status);
    const double s = units.scale;
    // Lengths scale once, areas twice, volumes three times. With scale 1000, 0.000002 cubic metres
    // become 2000 cubic millimetres, 0.0012 square metres become 1200 square millimetres, and a
    // centre at 0.05 m lands at 50 mm.
    props->values[MASS_VOLUME] = answer->raw[NX_MASS_VOLUME] * s * s * s;
    props->values[MASS_AREA] = answer->raw[NX_MASS_AREA] * s * s;
    for (int k = 0; k < 3; ++k)
        props->values[MASS_CENTRE + k] = answer->raw[NX_MASS_CENTROID + k] * s;
    return 0;
}

int check_mass_props_ug(GCO_Data* slots, int count, int id, int body_count, const tag_t* bodies,
                        double deviation[5], double* centroid_deviation)
{
    // The outputs are cleared before any argument is tested, so a caller reads zeros after every
    // early return.
    if (deviation != nullptr)
        for (int k = 0; k < GCO_MPROPS_VALUES; ++k) deviation[k] = 0;
    if (centroid_deviation != nullptr) *centroid_deviation = 0;
    if (slots == nullptr || id < 0 || id >= count || slots[id].header == nullptr ||
        bodies == nullptr || body_count < 1)
        return -1;

    const double accuracy = readback_environment.mass_accuracy;
    print_info_message("INFO : Using Accuracy of %f for Mass Props calculation\n", accuracy);
    // The last member, computed, starts at zero and is filled by the call below; the later steps
    // all read it from here.
    Mass_Check check{slots, count, id, slots[id].header->entity_type, mass_units(), {}};
    Mass_Answer answer;
    const int status =
        ask_mass_properties(bodies, body_count, accuracy, check.units, &check.computed, &answer);
    if (status != 0) return status;
    // A total over several bodies, or one for a design, detail or ditto, is not stored. The stored
    // row is what sums asked for MPROPS_COMPUTED_CODE look for.
    if (body_count == 1 && check.type == GCO_BREP) store_computed(slots, id, check.computed);

    Mass_Properties read;
    if (read_values(slots, id, check.type, &read) != 0) {
        print_mass_properties(check);
    } else {
        // The comparison writes its outputs unconditionally, so it gets local ones; the caller's
        // pointers may be null.
        double dev[GCO_MPROPS_VALUES];
        double centroid = 0;
        compare_mass_properties(check, read, dev, &centroid);
        if (deviation != nullptr)
            for (int k = 0; k < GCO_MPROPS_VALUES; ++k) deviation[k] = dev[k];
        if (centroid_deviation != nullptr) *centroid_deviation = centroid;
    }
    // The deviations are already handed back by now, so a nonzero status from the per-body report
    // does not clear them. A single body would only repeat the figures above.
    if (body_count > 1 && nx_write_environment.do_individual_solids)
        return report_individual_solids(check, body_count, bodies, accuracy);
    return 0;
}
