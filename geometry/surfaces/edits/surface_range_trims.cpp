/*
 * Sends a range request for one surface slot to the setter that fits the record's type. The public
 * slot functions differ in the Range_Form they hand to set_range, which checks the slot and
 * switches on the entity type. For a ruled surface the request ends in trim_rsurface_u_range,
 * which limits both generators.
 */
#include "geometry/surfaces/edits/surface_range_trims.h"

#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/edits/surface_setters.h"

namespace {

// TRIM and CUT part ways for a psurface only; other kinds read just the direction, through in_u.
enum Range_Form { TRIM_U, TRIM_V, CUT_U, CUT_V };

bool in_u(Range_Form form)
{
    return form == TRIM_U || form == CUT_U;
}

int psurface_range(GCO_Psurface* ps, Range_Form form, double a, double b)
{
    switch (form) {
    case TRIM_U: return trim_psurface_u_clamped(ps, a, b);
    case TRIM_V: return trim_psurface_v_clamped(ps, a, b);
    case CUT_U: return trim_psurface_u(ps, a, b);
    case CUT_V: return trim_psurface_v(ps, a, b);
    }
    return -1;
}

int set_range(GCO_Data* slots, int id, Range_Form form, double a, double b)
{
    // The id must lie within the slot array, whose length is not known here.
    if (!slots || id < 0 || !slots[id].header || !slots[id].entity) return -1;
    void* e = slots[id].entity;
    switch (slots[id].header->entity_type) {
    case GCO_PSURFACE: return psurface_range(static_cast<GCO_Psurface*>(e), form, a, b);
    case GCO_TCYLINDER:
        return in_u(form) ? set_tcyl_generator_range(static_cast<GCO_Tcyl*>(e), a, b)
                          : set_tcyl_bounds(static_cast<GCO_Tcyl*>(e), a, b);
    case GCO_SREVOLUTION:
        return in_u(form) ? set_srev_generator_range(static_cast<GCO_Srev*>(e), a, b)
                          : set_srev_angles(static_cast<GCO_Srev*>(e), a, b);
    case GCO_RSURFACE:
        // Here a and b are fractions: 0.25 and 0.75 keep the middle half of each generator.
        return in_u(form) ? trim_rsurface_u_range(static_cast<GCO_Rsurface*>(e), a, b) : -1;
    case GCO_PLANE:
    case GCO_CYLINDER:
    case GCO_CONE:
    case GCO_SPHERE:
    case GCO_TORUS: return 0;
    default: return -1;
    }
}

} // namespace

int trim_surface_u_range(GCO_Data* slots, int surface_id, double a, double b)
{
    return set_range(slots, surface_id, TRIM_U, a, b);
}

int trim_surface_v_range(GCO_Data* slots, int surface_id, double a, double b)
{
    return set_range(slots, surface_id, TRIM_V, a, b);
}

int cut_surface_u_range(GCO_Data* slots, int surface_id, double a, double b)
{
    return set_range(slots, surface_id, CUT_U, a, b);
}

int cut_surface_v_range(GCO_Data* slots, int surface_id, double a, double b)
{
    return set_range(slots, surface_id, CUT_V, a, b);
}

int trim_rsurface_u_range(GCO_Rsurface* rs, double f0, double f1)
{
    if (!rs || !rs->generators) return -1;
    double s[2], e[2];
    // Both extents are read before either generator changes, so a failure here leaves the pair
    // matched.
    for (int g = 0; g < 2; ++g)
        if (get_generator_extents(rs->generators[g], &s[g], &e[g]) != 0) return -1;
    int rc = 0;
    // With extents 2 to 6, fractions 0.25 and 0.5 give limits 3 and 4.
    for (int g = 0; g < 2; ++g)
        rc += set_curve_param_limits(rs->generators[g], s[g] + f0 * (e[g] - s[g]),
                                     s[g] + f1 * (e[g] - s[g]));
    return rc;
}
