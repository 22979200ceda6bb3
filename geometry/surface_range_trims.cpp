/*
 * Sets a surface's u or v range through one shared path. The four public functions differ only in
 * the form they pass to set_range, which checks the slot and goes by entity type; only a psurface
 * goes on to psurface_range, which picks the trimming call.
 */
#include "geometry/surface_range_trims.h"

#include "gco/gco_header.h"
#include "gco/surface_records.h"
#include "geometry/psurface_trim.h"

namespace {

// The TRIM forms lead to the clamped psurface calls, the CUT forms to the plain ones.
enum Range_Form { TRIM_U, TRIM_V, CUT_U, CUT_V };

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

// A 0 does not prove that anything changed: for planes and the analytic kinds a and b are not even
// looked at.
int set_range(GCO_Data* slots, int id, Range_Form form, double a, double b)
{
    if (!slots || id < 0 || !slots[id].header || !slots[id].entity) return -1;
    switch (slots[id].header->entity_type) {
    case GCO_PSURFACE:
        return psurface_range(static_cast<GCO_Psurface*>(slots[id].entity), form, a, b);
    case GCO_PLANE:
    case GCO_CYLINDER:
    case GCO_CONE:
    case GCO_SPHERE:
    case GCO_TORUS: return 0;
    default:
        return -1; // tabulated cylinders, surfaces of revolution and ruled surfaces too, for now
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
