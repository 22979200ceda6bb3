/*
 * Turns conics, generators and ruled surfaces into pcurve and psurface records, and measures or
 * compares records in place. The ruled surface conversion gets both its curves from
 * generator_to_pcurve_direct, which hands a conic to the exact converter and copies a pcurve
 * before editing it. The conic fit stands apart from that path: it samples the conic and joins
 * Bezier spans that share end tangents. Face extents go from face to edge to curve by slot id,
 * checking each id before following it.
 */
#include "geometry/curves/record_conversions.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/generator_curves.h"
#include "maths/bspline_fit.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/curve_extents.h"
#include "runtime/messages.h"

double* distinct_knot_values(const double* knots, int n, int start, int* count)
{
    if (count) *count = 0;
    if (!knots || n < 1 || !count) return nullptr;
    double* out = static_cast<double*>(std::malloc(sizeof(double) * static_cast<size_t>(n)));
    if (!out) return nullptr;
    // Relative to the whole range: knots from 0 to 1000 merge when within 1e-4. The gap is
    // measured from the last kept knot, so a run of tiny steps still yields a new value once their
    // sum passes the tolerance.
    const double tol = 1e-7 * (knots[n - 1] - knots[0]);
    int k = 0;
    out[k++] = knots[0];
    double last = knots[0];
    if (start < 0) start = 0;
    // With start 3 the nine knots 0 0 0 0 1 2 2 2 2 are read at indices 3 to 6 and give 0, 1, 2.
    // The i < n test matters for start 0, where n - start is one past the array.
    for (int i = start; i <= n - start && i < n; ++i) {
        if (knots[i] - last > tol && k < n) {
            out[k++] = knots[i];
            last = knots[i];
        }
    }
    *count = k;
    return out;
}

int conic_to_pcurve(const GCO_Conic* conic, int degree, GCO_Pcurve** out)
{
    if (!conic || !out) return -1;
    const double pi = 4.0 * std::atan(1.0);
    const double s0 = conic->start_angle, s1 = conic->end_angle;
    int spans;
    switch (conic->type) {
    case 'a':
    case 'e':
    case 'h': {
        const bool half = degree < 9 || ((degree == 9 || degree == 10) && conic->hmajor > 1300.0) ||
                          conic->hmajor > 300000.0;
        // The divisors lie just above pi/2 and pi so that rounding adds no span at an exact
        // multiple: a sweep of 2 pi gives q = 4.99 and 4 spans with 0.501, or 2.998 and 2 spans
        // with 1.001.
        const double q = (s1 - s0) / ((half ? 0.501 : 1.001) * pi) + 1.0;
        // A reversed, empty or endless range gives no span layout.
        if (!(s1 > s0) || !(q < 1000.0)) return -1;
        spans = static_cast<int>(q);
        break;
    }
    case 'p':
        if (!(s1 > s0)) return -1;
        // For hmajor 1 and a range of -3 to 3 the three tests add up to 4 spans. They set only the
        // count; the breaks are spaced evenly below.
        spans = (s0 * s1 < 0.0) ? 2 : 1;
        if (s0 < -2.0 * conic->hmajor) ++spans;
        if (s1 > 2.0 * conic->hmajor) ++spans;
        break;
    default: return -1;
    }
    // A Bezier span fitted with both end tangents needs at least four poles.
    if (degree < 3 || degree > 1000) return -1;
    // Neighbouring spans share a sample, hence the + 1 in m: 4 spans at degree 9 take 61. Each
    // span is fitted to per + 1 samples, which is always more than its degree + 1 poles.
    const int per = degree > 10 ? degree + 5 : 15;
    const int m = per * spans + 1;
    std::vector<double> params(m), pts(3 * static_cast<size_t>(m)), bpar(spans + 1),
        bder(6 * static_cast<size_t>(spans + 1));
    for (int i = 0; i < m; ++i) params[i] = static_cast<double>(i) / (m - 1);
    params[m - 1] = 1.0;
    for (int j = 0; j <= spans; ++j) bpar[j] = static_cast<double>(j) / spans;
    bpar[spans] = 1.0;
    if (eval_conic_pts(conic, m, params.data(), 1, pts.data()) != 0) return -1;
    if (eval_conic_pts_derivs(conic, spans + 1, bpar.data(), 1, bder.data()) != 0) return -1;
    // Span width in the conic's own parameter. Each fit runs over t from 0 to 1, so the end
    // derivatives are multiplied by h to become derivatives by t.
    const double h = (s1 - s0) / spans;
    std::vector<double> t(per + 1);
    for (int i = 0; i <= per; ++i) t[i] = static_cast<double>(i) / per;
    t[per] = 1.0;
    // The junction point belongs to both spans and is left out, so each further span adds degree -
    // 1 poles: degree 9 with 4 spans gives 10 + 3 x 8 = 34.
    const int np = (degree - 1) * spans + 2;
    std::vector<double> poles(4 * static_cast<size_t>(np)),
        span(3 * static_cast<size_t>(degree + 1));
    const double* O = pts.data();
    for (int q = 0; q < 3; ++q) poles[q] = 0.0;
    poles[3] = 1.0;
    int ip = 1;
    for (int l = 0; l < spans; ++l) {
        double T0[3], T1[3];
        for (int q = 0; q < 3; ++q) {
            T0[q] = bder[6 * l + 3 + q] * h;
            T1[q] = bder[6 * (l + 1) + 3 + q] * h;
        }
        // T1 of one span and T0 of the next come from the same bder entry. That makes the joint C1
        // and lets the junction pole be dropped.
        if (fit_bspline_with_end_tangents(&pts[3 * static_cast<size_t>(l) * per], per + 1, t.data(),
                                          T0, T1, 3, degree + 1, span.data()) != 0)
            return -1;
        for (int k = 1; k <= degree; ++k, ++ip) {
            for (int q = 0; q < 3; ++q) poles[4 * ip + q] = span[3 * k + q] - O[q];
            poles[4 * ip + 3] = 1.0;
        }
        // the junction point is not a pole: the next span's second pole takes its place
        if (l + 1 < spans) --ip;
    }
    // There are np + degree - 1 knots, with no extra one at either end. Degree 3 and 2 spans give
    // 6 poles and 8 knots: s0 three times, the middle twice, s1 three times.
    std::vector<double> knots;
    knots.reserve(static_cast<size_t>(np + degree - 1));
    knots.push_back(s0);
    for (int l = 0; l < spans; ++l)
        for (int r = 0; r < degree - 1; ++r) knots.push_back(s0 + l * h);
    for (int r = 0; r < degree; ++r) knots.push_back(s1);
    const double ext[2] = {s0, s1};
    *out = create_pcurve(GCO_PCURVE_NURBS, degree, np, poles.data(), knots.data(), O, 0, ext, 0, 0,
                         0, 0, 0);
    return *out ? 0 : -1;
}

int generator_to_pcurve_direct(const GCO_Generator* g, GCO_Pcurve** out)
{
    if (!g || !g->curve || !out) return -1;
    switch (g->curve_type) {
    case GCO_CONIC: return conic_to_pcurve_exact(static_cast<const GCO_Conic*>(g->curve), out);
    case GCO_STRING:
        // a string without a usable section gives no pcurve: not a success
        return string_to_pcurve(static_cast<const GCO_String*>(g->curve), out) == 0 ? 0 : -1;
    case GCO_PCURVE: {
        GCO_Pcurve* src = static_cast<GCO_Pcurve*>(g->curve);
        GCO_Pcurve* pc = copy_pcurve(&src);
        if (!pc) return -1;
        if (pc->kind == 's' || pc->kind == 'z') {
            const int nk = pc->degree + pc->npoints - 1;
            if (nk > 0) {
                // If realloc fails, the old array still belongs to pc and free_pcurve releases it
                // with the rest.
                double* k = static_cast<double*>(std::realloc(pc->knots, sizeof(double) * nk));
                if (!k) {
                    free_pcurve(&pc);
                    return -1;
                }
                pc->knots = k;
                make_uniform_knots(pc->degree, nk, pc->knots);
                pc->extents[0] = pc->knots[0];
                pc->extents[1] = pc->knots[nk - 1];
            }
            pc->kind = 'n';
            pc->trim = 0;
            pc->uniform = pc->rational = pc->closed = pc->iges_type = pc->planar = 0;
            // This also removes a uv curve mark, so uv_curve_mark_surface answers -1 for the
            // result.
            for (short& f : pc->spare_flags) f = 0;
        }
        *out = pc;
        return 0;
    }
    default: return -1;
    }
}

int rsurface_to_psurface(const GCO_Rsurface* rs, GCO_Psurface** out)
{
    if (!rs || !rs->generators || !out) return -1;
    GCO_Pcurve* c2 = nullptr;
    GCO_Pcurve* c1 = nullptr;
    if (generator_to_pcurve_direct(rs->generators[1], &c2) != 0 || !c2) {
        free_pcurve(&c2);
        return -1;
    }
    if (generator_to_pcurve_direct(rs->generators[0], &c1) != 0 || !c1) {
        free_pcurve(&c1);
        free_pcurve(&c2);
        return -1;
    }
    // Only our copy is reversed. The ruling then pairs the end of the first generator with the
    // start of the second.
    if (rs->jdir == 1) reverse_pcurve(&c1);
    const int rc = ruled_psurface_from_pcurves(&c1, &c2, out);
    // the pcurves are ours on either path
    free_pcurve(&c1);
    free_pcurve(&c2);
    if (rc != 0) {
        print_error_message("Error in conversion of ruled surface to psurface %d", rc);
        return -1;
    }
    return 0;
}

namespace {

// The slot's record when the id lies in the block and the slot holds that type.
const void* typed_record(const GCO_Data* slots, int num_slots, int id, int type)
{
    // The range test must come before the slot is read. The entity may still be null, so callers
    // test the result.
    if (id < 0 || id >= num_slots || !slots[id].header || slots[id].header->entity_type != type)
        return nullptr;
    return slots[id].entity;
}

} // namespace

void face_extents(GCO_Data* slots, int num_slots, int face_id, Box3* box)
{
    if (!slots || !box) return;
    const auto* f = static_cast<const GCO_Face*>(typed_record(slots, num_slots, face_id, GCO_FACE));
    if (!f || !f->nedges || !f->edgeptr) return;
    // edgeptr is one flat list over all domains, so k is not reset: with nedges 4 and 3 the second
    // domain starts at k = 4. It steps in the loop header so that a skipped edge still uses up its
    // place.
    int k = 0;
    for (int d = 0; d < f->ndom; ++d) {
        for (int e = 0; e < f->nedges[d]; ++e, ++k) {
            // Edge and curve ids come from the file: one outside the block or naming a slot of
            // another kind adds nothing.
            const auto* edge = static_cast<const GCO_Edge*>(
                typed_record(slots, num_slots, f->edgeptr[k], GCO_EDGE));
            if (!edge) continue;
            const int cid = edge->curvid;
            // Curve id 0 is refused here, although typed_record lets id 0 through.
            if (cid <= 0 || cid >= num_slots || !slots[cid].header || !slots[cid].entity) continue;
            switch (slots[cid].header->entity_type) {
            case GCO_CONIC: conic_extents(&slots[cid], box); break;
            case GCO_STRING: string_extents(&slots[cid], box); break;
            case GCO_PCURVE: pcurve_extents(&slots[cid], box); break;
            default: break;
            }
        }
    }
}

int compare_planes(const GCO_Plane* p, const GCO_Plane* q, double tol)
{
    if (!p || !q) return 0;
    bool same = true;
    for (int i = 0; i < 3 && same; ++i)
        same = std::fabs(p->org[i] - q->org[i]) <= tol &&
               std::fabs(p->uvec[i] - q->uvec[i]) <= tol &&
               std::fabs(p->vvec[i] - q->vvec[i]) <= tol;
    if (same) return 1;
    Vec3 m1, m2;
    if (vec_cross_unit(p->uvec, p->vvec, &m1, tol) != 0) return 0;
    if (vec_cross_unit(q->uvec, q->vvec, &m2, tol) != 0) return 0;
    const double c = m1.x * m2.x + m1.y * m2.y + m1.z * m2.z;
    // The absolute value lets opposite normals count as parallel. The limit allows a tilt of about
    // 0.26 degrees, whatever tol is.
    if (std::fabs(1.0 - std::fabs(c)) > 1e-5) return 0;
    // Distance between the origins along the unit normal m1, so a shift within the plane does not
    // count. With normals along z and tol 0.01, origins (0,0,0) and (5,0,2) answer 3, while
    // (0,0,0) and (5,0,0) answer 2.
    const double d =
        (p->org.x - q->org.x) * m1.x + (p->org.y - q->org.y) * m1.y + (p->org.z - q->org.z) * m1.z;
    return std::fabs(d) > tol ? 3 : 2;
}

void swap_ints(int* a, int* b)
{
    const int t = *a;
    *a = *b;
    *b = t;
}
