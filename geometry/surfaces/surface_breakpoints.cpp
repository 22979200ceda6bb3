/*
 * Collects the lines across which a surface is only C0, by looking for interior knots repeated as
 * often as the degree. The surface query zeroes a record, takes closure and box from the surface
 * checks, then runs the per-direction search on a pcurve generator or on both directions of a
 * psurface. The arrays found belong to the record until the release function frees them.
 */
#include "geometry/surfaces/surface_breakpoints.h"

#include <cstdlib>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "maths/bspline_basis.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"

namespace {

// Any other kind takes uniform knots, and its knots pointer is not looked at.
constexpr char kKnotsStored = 'n';

// The pcurve generator of a srev or tcyl, or null.
const GCO_Pcurve* pcurve_generator(const GCO_Generator* g)
{
    if (!g || g->curve_type != GCO_PCURVE) return nullptr;
    return static_cast<const GCO_Pcurve*>(g->curve);
}

// Drops the pointer without freeing it, so the array must be released first.
void clear_direction(int* count, double** breaks, double* tol)
{
    *count = 0;
    *breaks = nullptr;
    *tol = 0.0;
}

} // namespace

// For example, degree 3 with 7 points has 9 knots; 0, 0.4 and 1, three times each, give breaks {0,
// 0.4, 1}, 2 spans and tolerance 2e-7.
int bspline_direction_breakpoints(int p, int n, char kind, const double* knots, double** breaks,
                                  double* tol)
{
    *breaks = nullptr;
    *tol = 0.0;
    if (p < 1 || n < p + 1) return 0;
    // Phase 1: the distinct knots with their multiplicities.
    int count = 0;
    double* values = nullptr;
    int* mults = nullptr;
    if (kind == kKnotsStored) {
        if (!knots) return 0;
        distinct_knots_with_mults(knots, n + p - 1, &count, &values, &mults);
    } else {
        uniform_distinct_knots(p, n, &count, &values, &mults);
    }
    // Phase 2: count the interior knots of full multiplicity.
    int c = 1;
    // The end knots are skipped, as they bound the range; c starts at 1 because k breakpoints make
    // k + 1 spans.
    for (int i = 1; i + 1 < count; ++i)
        if (mults[i] == p) ++c;
    int spans = 0;
    if (c >= 2) {
        double* out =
            static_cast<double*>(std::malloc(sizeof(double) * static_cast<size_t>(c + 1)));
        if (out) {
            // Phase 3: first knot, the breakpoints in order, last knot.
            int k = 0;
            out[k++] = values[0];
            // Must use the same test as the counting loop, which sized the array at c + 1 values.
            for (int i = 1; i + 1 < count; ++i)
                if (mults[i] == p) out[k++] = values[i];
            out[k] = values[count - 1];
            *breaks = out;
            *tol = 2e-7 * (values[count - 1] - values[0]);
            spans = c;
        }
    }
    std::free(values);
    std::free(mults);
    return spans;
}

// Overwrites the record without freeing, so one that already holds arrays must be released first.
int get_surface_breakpoints(GCO_Block* block, int surface_id, Surface_Breakpoints* out)
{
    *out = Surface_Breakpoints{};
    const int type = block_entity_type(block, surface_id);
    if (type < 0) return 0;
    GCO_Data* slots = block->gco_data;
    // A failed check writes nothing, so the box stays zero.
    if (check_surface_closed(slots, surface_id, &out->closed_u, &out->closed_v, &out->uv_box) != 0)
        out->closed_u = out->closed_v = 0;
    const GCO_Pcurve* gen = nullptr;
    if (type == GCO_SREVOLUTION)
        gen = pcurve_generator(static_cast<GCO_Srev*>(slots[surface_id].entity)->generator);
    else if (type == GCO_TCYLINDER)
        gen = pcurve_generator(static_cast<GCO_Tcyl*>(slots[surface_id].entity)->generator);
    if (gen) {
        out->u_span_count = bspline_direction_breakpoints(
            gen->degree, gen->npoints, gen->kind, gen->knots, &out->u_breaks, &out->u_break_tol);
    } else if (type == GCO_PSURFACE) {
        const GCO_Psurface* ps = static_cast<GCO_Psurface*>(slots[surface_id].entity);
        out->u_span_count = bspline_direction_breakpoints(
            ps->degree_u, ps->ncols, ps->kind, ps->uknots, &out->u_breaks, &out->u_break_tol);
        out->v_span_count = bspline_direction_breakpoints(
            ps->degree_v, ps->nrows, ps->kind, ps->vknots, &out->v_breaks, &out->v_break_tol);
    }
    return 0;
}

// Clearing the pointers makes a second call harmless; closed flags and box are kept.
void free_surface_breakpoints(Surface_Breakpoints* record)
{
    if (!record) return;
    std::free(record->u_breaks);
    std::free(record->v_breaks);
    clear_direction(&record->u_span_count, &record->u_breaks, &record->u_break_tol);
    clear_direction(&record->v_span_count, &record->v_breaks, &record->v_break_tol);
}
