/*
 * Turns the list tags that a kernel enquiry returns for a B-surface into a psurface, in steps that
 * must run in order. The property list comes first, because its periodic flags decide how many
 * knots the other lists hold. The vertex and knot lists then fill a Ps_Surface_Data, which is
 * checked as a whole, scaled, unwrapped and built into a record. Clamping comes last and works on
 * the finished psurface.
 */
#include "parasolid/readback/rd_surface_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/surfaces/edits/psurface_trim.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/readback/rd_surfaces.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_tokens.h"

namespace {

// Relative to the length of the valid knot range, so the test does not depend on the scale of the
// parameters.
constexpr double CLAMP_TOL = 1e-6;

bool data_valid(const Ps_Surface_Data& d)
{
    const int pu = d.order_u - 1, pv = d.order_v - 1;
    const size_t nu = d.count_u + (d.periodic_u ? pu : 0), nv = d.count_v + (d.periodic_v ? pv : 0);
    // A periodic direction needs only degree control points, since unwrapping adds degree more,
    // and has count + 1 knots; an open one needs order points and count + order knots. A cubic
    // with 6 columns thus has 10 knots when open and 7 when periodic. The 16-bit limit applies to
    // the widened counts.
    return (d.dimension == 3 || d.dimension == 4) && pu >= 1 && pv >= 1 &&
           d.count_u >= (d.periodic_u ? pu : d.order_u) &&
           d.count_v >= (d.periodic_v ? pv : d.order_v) && nu <= INT16_MAX && nv <= INT16_MAX &&
           d.vertices.size() == static_cast<size_t>(d.dimension) * d.count_u * d.count_v &&
           d.knots_u.size() == static_cast<size_t>(d.count_u + (d.periodic_u ? 1 : d.order_u)) &&
           d.knots_v.size() == static_cast<size_t>(d.count_v + (d.periodic_v ? 1 : d.order_v));
}

} // namespace

int take_surface_props(const Ps_Surface_Lists& l, Ps_Surface_Data* d)
{
    d->periodic_u = d->periodic_v = false;
    if (l.nprops <= 0) return drop_kernel_entity(l.props), 0;
    std::vector<int> props;
    const int code = take_int_list(l.props, l.nprops, &props);
    d->periodic_u = std::find(props.begin(), props.end(), KI_prop_periodic_u) != props.end();
    d->periodic_v = std::find(props.begin(), props.end(), KI_prop_periodic_v) != props.end();
    return code;
}

void drop_surface_lists(const Ps_Surface_Lists& l)
{
    drop_kernel_entity(l.vertices);
    drop_kernel_entity(l.knots_u);
    drop_kernel_entity(l.knots_v);
}

int take_surface_lists(const Ps_Surface_Lists& l, Ps_Surface_Data* d, int identifier)
{
    d->dimension = l.dimension, d->order_u = l.order_u, d->order_v = l.order_v;
    d->count_u = l.count_u, d->count_v = l.count_v;
    const long n = static_cast<long>(l.dimension) * l.count_u * l.count_v;
    // Two negative counts would give a positive product, so the counts are tested on their own.
    // The upper limit also keeps n within int for the cast below.
    if (n < 0 || n > 50000000L || l.count_u < 0 || l.count_v < 0) {
        drop_surface_lists(l);
        return ps_error_return("Error %d in reading control points for surface id %d\n",
                               KI_bad_argument, identifier);
    }
    if (int code = take_real_list(l.vertices, static_cast<int>(n), &d->vertices)) {
        drop_kernel_entity(l.knots_u), drop_kernel_entity(l.knots_v);
        return ps_error_return("Error %d in reading control points for surface id %d\n", code,
                               identifier);
    }
    const int nku = l.count_u + (d->periodic_u ? 1 : l.order_u);
    const int nkv = l.count_v + (d->periodic_v ? 1 : l.order_v);
    // Both knot lists are taken even when the first fails, so neither is left behind; the first
    // error is the one reported.
    int code = take_real_list(l.knots_u, nku, &d->knots_u);
    const int code_v = take_real_list(l.knots_v, nkv, &d->knots_v);
    if (code == 0) code = code_v;
    if (code != 0)
        return ps_error_return("Error %d in reading knot values for surface id %d\n", code,
                               identifier);
    return 0;
}

GCO_Psurface* surface_data_to_psurface(const Ps_Surface_Data& d)
{
    if (!data_valid(d)) return nullptr;
    const int pu = d.order_u - 1, pv = d.order_v - 1, dim = d.dimension;
    int ncols = d.count_u, nrows = d.count_v;
    const int full_cols = ncols + (d.periodic_u ? pu : 0),
              full_rows = nrows + (d.periodic_v ? pv : 0);
    std::vector<double> pts(4 * static_cast<size_t>(full_cols) * full_rows);
    const double origin[3] = {d.vertices[0] * scale_factor, d.vertices[1] * scale_factor,
                              d.vertices[2] * scale_factor};
    for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < ncols; ++c) {
            const double* v = &d.vertices[(static_cast<size_t>(r) * ncols + c) * dim];
            double* p = &pts[(static_cast<size_t>(r) * ncols + c) * 4];
            for (int k = 0; k < 3; ++k) p[k] = v[k] * scale_factor - origin[k];
            p[3] = dim == 4 ? v[3] : 1.0;
        }
    std::vector<double> ku(d.knots_u), kv(d.knots_v);
    ku.resize(ncols + pu + 1 + (d.periodic_u ? 2 * pu : 0));
    kv.resize(nrows + pv + 1 + (d.periodic_v ? 2 * pv : 0));
    // u goes first because it updates ncols, which the v step needs as its row length.
    if (d.periodic_u) unwrap_periodic_u(pts.data(), ku.data(), nrows, &ncols, pu);
    if (d.periodic_v) unwrap_periodic_v(pts.data(), kv.data(), &nrows, ncols, pv);
    // The record stores neither the first nor the last knot of the full vector, hence the + 1.
    return create_psurface(GCO_PSURFACE_NURBS, pu, pv, ncols, nrows, pts.data(), 0.0, ku.data() + 1,
                           kv.data() + 1, origin, 0, 0, dim == 4 ? 1 : 0, d.periodic_u ? 1 : 0,
                           d.periodic_v ? 1 : 0, 0, 0);
}

int clamp_psurface_to_valid_range(GCO_Psurface* ps, int identifier)
{
    // Stored knots s[i] are the full vector's k[i + 1].
    const int nu = ps->ncols, pu = ps->degree_u;
    const double* su = ps->uknots;
    // These are k[p] and k[n] of the full vector. For a cubic with 6 columns and full knots 0 to 9
    // in steps of one, su runs from 1 to 8 and the range is su[2] = 3 to su[5] = 6; su[0] = 1
    // misses it by 2, so the surface is trimmed.
    const double ku_low = su[pu - 1], ku_high = su[nu - 1];
    const double tol_u = CLAMP_TOL * (ku_high - ku_low);
    if (std::fabs(ku_low - su[0]) > tol_u || std::fabs(ku_high - su[nu + pu - 2]) > tol_u)
        if (trim_psurface_u(ps, ku_low, ku_high) != 0)
            return ps_error_return("Error in u parameter trim of surface id %d\n", identifier);
    // The v values are fetched only now, after the u trim may have changed the psurface.
    const int nv = ps->nrows, pv = ps->degree_v;
    const double* sv = ps->vknots;
    const double kv_low = sv[pv - 1], kv_high = sv[nv - 1];
    const double tol_v = CLAMP_TOL * (kv_high - kv_low);
    if (std::fabs(kv_low - sv[0]) > tol_v || std::fabs(kv_high - sv[nv + pv - 2]) > tol_v)
        if (trim_psurface_v(ps, kv_low, kv_high) != 0)
            return ps_error_return("Error in v parameter trim of surface id %d\n", identifier);
    return 0;
}
