/*
 * Recomputes an edge's curve from the two surfaces that meet there and writes the result into the
 * edge's existing curve slot. The pair is accepted in either order, and an exact conic is tried
 * before the other methods: the massaged pcurve in the general refit, the carried generator for a
 * tcyl side. Since a refit can replace the record in the slot, curve pointers must be fetched
 * again after each step that edits it. Fitting the ends to the vertices is mostly left to the edge
 * pass, which does it after the refit.
 */
#include "fixer/repair/edge_intersection_refits.h"

#include <cmath>
#include <vector>

#include "fixer/core/edge_massage.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/core/plane_section_refit.h"
#include "fixer/repair/edge_end_fits.h"
#include "fixer/repair/repair_support.h"
#include "fixer/repair/two_surface_vertices.h"
#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/surface_records.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/tcyl_direction.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"

namespace {

// The plane and the other surface of the edge, either way round.
bool plane_pair(GCO_Block* block, const Edge_Data& e, int other_type, int* plane, int* other)
{
    if (fixer_slot_type(block, e.surface1) == GCO_PLANE &&
        fixer_slot_type(block, e.surface2) == other_type) {
        *plane = e.surface1;
        *other = e.surface2;
        return true;
    }
    if (fixer_slot_type(block, e.surface2) == GCO_PLANE &&
        fixer_slot_type(block, e.surface1) == other_type) {
        *plane = e.surface2;
        *other = e.surface1;
        return true;
    }
    return false;
}

// Takes the unit normal from the plane's two direction vectors; nonzero when the slot holds no
// plane or the cross product fails at tolerance t.
int plane_normal(GCO_Block* block, int plane, double t, Vec3* n)
{
    const GCO_Plane* p = fixer_record<GCO_Plane>(block, plane, GCO_PLANE);
    return p ? vec_cross_unit(p->uvec, p->vvec, n, t) : -1;
}

} // namespace

int fix_edge_plane_srev_conic(const Edge_Fix& f)
{
    return refit_plane_srev_edge_conic(f.block, f.e.edge, f.e.surface1, f.e.surface2, f.t);
}

int fix_edge_plane_tcyl_conic(const Edge_Fix& f)
{
    const int curve = edge_curve_id(f.block, f.e.edge);
    if (fix_solid_debug && curve >= 0) {
        print_debug_message("Original curve id %d\n", curve);
        print_curve(f.block->gco_data, curve);
    }
    const int rc = refit_plane_tcyl_edge_conic(f.block, f.e.edge, f.e.surface1, f.e.surface2, f.t);
    // The kind is tested again because the refit can succeed without leaving a conic in the slot.
    if (fix_solid_debug && rc == 0 && fixer_slot_type(f.block, curve) == GCO_CONIC) {
        print_debug_message("Recalculated conic\n");
        print_conic(fixer_record<GCO_Conic>(f.block, curve, GCO_CONIC));
    }
    return rc;
}

int fix_edge_intersection(const Edge_Fix& f)
{
    const GCO_Edge* edge = fixer_edge(f.block, f.e.edge);
    if (!edge) return -1;
    const int curve = edge->curvid;
    int plane, other;
    if (fixer_slot_type(f.block, curve) == GCO_CONIC) {
        // A failed conic refit does not end the function; control falls through to the pcurve
        // method below.
        if (plane_pair(f.block, f.e, GCO_TCYLINDER, &plane, &other) &&
            fix_edge_plane_tcyl_conic(f) == 0)
            return 0;
        if (plane_pair(f.block, f.e, GCO_SREVOLUTION, &plane, &other) &&
            fix_edge_plane_srev_conic(f) == 0)
            return 0;
    }
    if (!edge_curve_as_pcurve(f.block, curve)) return -1;
    int rc = -1;
    // Without usable trim parameters the end poles are not pinned, and a second pass massages the
    // result of the first. With them, one pass is enough and the loop breaks.
    for (int pass = 0; pass < 2; ++pass) {
        GCO_Pcurve** slot = reinterpret_cast<GCO_Pcurve**>(&f.block->gco_data[curve].entity);
        double params[2], lo = 0, hi = 0;
        curve_param_range(f.block->gco_data, curve, &lo, &hi);
        // The parameters must ascend and overlap the curve's range: for a range of 0 to 10, 2 and
        // 7 are used, while 7 and 2 or 12 and 15 are not. Ascending also means that the curve runs
        // from the edge's first vertex to its second, which the pinning below relies on.
        const bool trimming = get_edge_curve_params(f.block, f.e.edge, params) == 0 &&
                              params[1] > params[0] && params[0] < hi && params[1] > lo;
        if (trimming) {
            (*slot)->extents[0] = params[0];
            (*slot)->extents[1] = params[1];
            (*slot)->trim = 1;
        }
        if (trim_pcurve(slot) != 0) return -1;
        GCO_Pcurve* pc = *slot;
        if (!pc->knots || pc->npoints < 2) return -1;
        Pcurve_Poles p = pcurve_poles(pc, 1e-7);
        if (trimming) {
            // The first and last poles, three doubles each, are put on the vertices before the
            // massage, so it starts from the right ends.
            read_vertex(f.block, edge->vertid[0], p.points.data());
            read_vertex(f.block, edge->vertid[1], p.points.data() + p.points.size() - 3);
        }
        // A pcurve here has npoints + degree - 1 knots: four poles of degree 3 give six.
        std::vector<double> knots(pc->knots, pc->knots + pc->npoints + pc->degree - 1);
        rc = massage_points_to_surfaces(f.block, f.e.surface1, f.e.surface2, pc, f.t, pc->npoints,
                                        pc->degree, knots.data(), p.points.data(), p.weights.data(),
                                        p.rational, 0, MASSAGE_ON_INTERSECTION);
        // The record is looked up again through the slot instead of through pc, which may be out
        // of date after the massage.
        free_pcurve_eval_data(
            &static_cast<GCO_Pcurve*>(f.block->gco_data[curve].entity)->eval_cache);
        if (trimming) break;
    }
    return rc;
}

int fix_edge_plane_srev_side(const Edge_Fix& f)
{
    int plane, srev;
    Vec3 n;
    // The plane and its normal serve only as a test here; the conic refit finds its own pair from
    // the edge.
    if (!plane_pair(f.block, f.e, GCO_SREVOLUTION, &plane, &srev) ||
        plane_normal(f.block, plane, f.t, &n) != 0)
        return -1;
    return fix_edge_plane_srev_conic(f);
}

int fix_edge_plane_tcyl_side(const Edge_Fix& f, int side_form)
{
    int plane, tcyl;
    Vec3 N, R;
    double lo, hi;
    if (!plane_pair(f.block, f.e, GCO_TCYLINDER, &plane, &tcyl) ||
        plane_normal(f.block, plane, f.t, &N) != 0 ||
        tcyl_line_direction(fixer_record<GCO_Tcyl>(f.block, tcyl, GCO_TCYLINDER), &R, &lo, &hi) !=
            0)
        return -1;
    const int curve = edge_curve_id(f.block, f.e.edge);
    // For a unit R the product is the sine of the angle between the rulings and the plane, so
    // 0.001 is about 0.06 degrees. Below it the two surfaces meet along a straight ruling, not in
    // a conic, and only a string on a constant-u side can be corrected, by moving its ends.
    if (std::fabs(point_dot(R, N)) < 0.001) {
        const bool ruling = side_form == EDGE_SIDE_UMIN || side_form == EDGE_SIDE_UMAX ||
                            side_form == EDGE_SIDE_CONSTANT_U;
        if (!ruling || fixer_slot_type(f.block, curve) != GCO_STRING) return -1;
        return fit_string_edge_ends(f.block, curve, f.e, f.vertices);
    }
    if (fix_edge_plane_tcyl_conic(f) == 0) return 0;
    const int rc = fix_edge_plane_tcyl_directrix(f);
    if (rc == 0 && fix_solid_debug) print_debug_message("type2b tcyl edge curve %d fixed\n", curve);
    return rc;
}

namespace {

// P moved along R onto the plane through org of normal N.
void onto_plane(double* P, const Vec3& R, const Vec3& N, const Vec3& org)
{
    // Solves N . (P + uR - org) = 0 for u. With org at zero, N = (0, 0, 1), R = (0.6, 0, 0.8) and
    // P = (1, 2, 5), u is -6.25 and P lands on (-2.75, 2, 0). R must not be parallel to the plane,
    // or the division fails; the caller rules that out.
    const double u =
        -(N.x * (P[0] - org.x) + N.y * (P[1] - org.y) + N.z * (P[2] - org.z)) / point_dot(R, N);
    P[0] += u * R.x;
    P[1] += u * R.y;
    P[2] += u * R.z;
}

// The generator's copy carried onto the plane; null for another kind.
void* carried_generator(const GCO_Generator* g, const Vec3& R, const Vec3& N, const Vec3& org,
                        int* type)
{
    if (g->curve_type == GCO_STRING) {
        GCO_String* src = static_cast<GCO_String*>(g->curve);
        // A copy is moved, because the generator still defines the tcyl's own shape.
        GCO_String* s = copy_string(&src);
        for (int k = 0; s && k < s->nsections; ++k)
            for (int i = 0; i < s->sections[k].npts; ++i)
                onto_plane(s->sections[k].points + 3 * i, R, N, org);
        *type = GCO_STRING;
        return s;
    }
    if (g->curve_type == GCO_PCURVE) {
        GCO_Pcurve* src = static_cast<GCO_Pcurve*>(g->curve);
        GCO_Pcurve* p = copy_pcurve(&src);
        if (!p || p->npoints < 1) return p;
        // The poles are made absolute first, since the plane's origin is absolute. Sliding points
        // along a fixed direction onto a plane is an affine map, so moving the poles moves the
        // whole curve exactly, and the knots and each pole's fourth value can stay.
        std::vector<double> abs(3 * p->npoints);
        for (int i = 0; i < p->npoints; ++i) {
            for (int c = 0; c < 3; ++c) abs[3 * i + c] = p->points[4 * i + c] + p->origin[c];
            onto_plane(&abs[3 * i], R, N, org);
        }
        // The first carried pole becomes the new origin, so its stored offset is zero and the
        // others are measured from it.
        p->origin = Vec3{abs[0], abs[1], abs[2]};
        for (int i = 0; i < p->npoints; ++i)
            for (int c = 0; c < 3; ++c) p->points[4 * i + c] = abs[3 * i + c] - p->origin[c];
        free_pcurve_eval_data(&p->eval_cache);
        *type = GCO_PCURVE;
        return p;
    }
    return nullptr;
}

} // namespace

int fix_edge_plane_tcyl_directrix(const Edge_Fix& f)
{
    int plane_id, tcyl_id;
    Vec3 N;
    if (!plane_pair(f.block, f.e, GCO_TCYLINDER, &plane_id, &tcyl_id) ||
        plane_normal(f.block, plane_id, f.t, &N) != 0)
        return -1;
    const GCO_Tcyl* tcyl = fixer_record<GCO_Tcyl>(f.block, tcyl_id, GCO_TCYLINDER);
    const GCO_Plane* plane = fixer_record<GCO_Plane>(f.block, plane_id, GCO_PLANE);
    const GCO_Generator* d = tcyl->directrix;
    if (!d || d->curve_type != GCO_STRING || !d->curve || !tcyl->generator) return -1;
    const GCO_String* line = static_cast<const GCO_String*>(d->curve);
    if (line->nsections < 1 || line->sections[0].npts < 2) return -1;
    const double* p = line->sections[0].points;
    // The sweep direction runs from the first to the last point of the directrix's first section.
    Vec3 R{p[3 * (line->sections[0].npts - 1)] - p[0],
           p[3 * (line->sections[0].npts - 1) + 1] - p[1],
           p[3 * (line->sections[0].npts - 1) + 2] - p[2]};
    // At 0.05, about 3 degrees, a point slides twenty times its height above the plane; flatter
    // directions are refused before anything is changed.
    if (vec_normalise(&R) != 0 || std::fabs(point_dot(R, N)) < 0.05) return -1;
    const GCO_Edge* edge = fixer_edge(f.block, f.e.edge);
    double V[3], q[3], T0[3], T1[3];
    const int curve = edge_curve_id(f.block, f.e.edge);
    // The old curve's tangent at the first vertex has to be taken now, because replace_curve puts
    // the new curve in its slot.
    if (!edge || curve < 0 || !read_vertex(f.block, edge->vertid[0], V) ||
        curve_point_tangent(f.block, curve, V, 1e-8, q, T0) != 0)
        return -1;
    int type = 0;
    void* made = carried_generator(tcyl->generator, R, N, plane->org, &type);
    if (!made) return -1;
    replace_curve(f.block, curve, type, made);
    // The new curve is already in the slot here, so -1 from this point on does not mean that the
    // edge is unchanged.
    if (curve_point_tangent(f.block, curve, V, 1e-8, q, T1) != 0) return -1;
    // Opposed tangents mean that the generator ran the other way; reversing keeps the direction
    // the edge had before.
    if (dot3(T0, T1) < 0.0) reverse_curve(&f.block->gco_data[curve]);
    return 0;
}
