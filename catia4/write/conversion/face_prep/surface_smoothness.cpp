/*
 * Decides from knot multiplicities and point counts alone whether a surface can have a tangent
 * break; no geometry is evaluated. surface_is_smooth picks the record by type and passes psurfaces
 * to psurface_smooth and swept or ruled surfaces to generator_smooth, both of which rest on
 * has_break_knot. A psurface whose interior knots were already raised to the degree therefore
 * counts as not smooth, even if its patches join smoothly.
 */
#include "catia4/write/conversion/face_prep/surface_smoothness.h"

#include <cstdlib>

#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "maths/bspline_basis.h"
#include "geometry/topology/face_access.h"

namespace {

// An interior knot (strictly between the first and the last) whose multiplicity reaches the
// degree.
bool has_break_knot(const double* knots, int count, int degree)
{
    // Here count is the number of knots, not of poles. At degree 3 a double interior knot still
    // keeps the tangent continuous, while a triple one guarantees only position.
    if (!knots || count < 2 || degree < 1) return false;
    int n = 0;
    double* values = nullptr;
    int* mults = nullptr;
    distinct_knots_with_mults(knots, count, &n, &values, &mults);
    bool found = false;
    for (int i = 1; i + 1 < n && !found; ++i) found = mults[i] >= degree;
    std::free(values);
    std::free(mults);
    return found;
}

bool psurface_smooth(const GCO_Psurface* ps)
{
    if (ps->kind != 'n') return true; // kinds s and z have no repeated interior knots
    return !has_break_knot(ps->uknots, ps->ncols + ps->degree_u - 1, ps->degree_u) &&
           !has_break_knot(ps->vknots, ps->nrows + ps->degree_v - 1, ps->degree_v);
}

// A missing generator or curve counts as smooth, as do curve types without a case here.
bool generator_smooth(const GCO_Generator* g)
{
    if (!g || !g->curve) return true;
    switch (g->curve_type) {
    case GCO_PCURVE: {
        const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(g->curve);
        return pc->kind != 'n' ||
               !has_break_knot(pc->knots, pc->npoints + pc->degree - 1, pc->degree);
    }
    case GCO_STRING: {
        // A polyline is of degree 1: every inner point is a knot of full multiplicity.
        const GCO_String* s = static_cast<const GCO_String*>(g->curve);
        for (int k = 0; k < s->nsections; ++k)
            if (s->sections && s->sections[k].npts > 2) return false;
        // Two or more sections count as a break even if each has only two points.
        return s->nsections <= 1;
    }
    case GCO_PSURFACE: return psurface_smooth(static_cast<const GCO_Psurface*>(g->curve));
    default: return true;
    }
}

} // namespace

int surface_is_smooth(const GCO_Block* block, int surface_id, int* smooth)
{
    const int type = block_entity_type(block, surface_id);
    // Must come before the id is used as an index into gco_data.
    if (type < 0) return -1;
    const void* record = block->gco_data[surface_id].entity;
    bool is_smooth;
    switch (type) {
    case GCO_PSURFACE: is_smooth = psurface_smooth(static_cast<const GCO_Psurface*>(record)); break;
    case GCO_TCYLINDER:
        is_smooth = generator_smooth(static_cast<const GCO_Tcyl*>(record)->generator);
        break;
    case GCO_SREVOLUTION:
        is_smooth = generator_smooth(static_cast<const GCO_Srev*>(record)->generator);
        break;
    case GCO_RSURFACE: {
        const GCO_Rsurface* rs = static_cast<const GCO_Rsurface*>(record);
        is_smooth = !rs->generators ||
                    (generator_smooth(rs->generators[0]) && generator_smooth(rs->generators[1]));
        break;
    }
    case GCO_PLANE:
    case GCO_CYLINDER:
    case GCO_CONE:
    case GCO_SPHERE:
    case GCO_TORUS: is_smooth = true; break;
    default: return -1;
    }
    *smooth = is_smooth ? 1 : 0;
    return 0;
}
