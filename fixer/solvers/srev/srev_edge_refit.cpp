/*
 * Puts the curve of an edge back onto the surface of revolution S after S has moved, ending at the
 * edge's vertices and keeping its old direction. fix_srev_type1_edge sorts the curve into
 * parallel, meridian or neither, has the vertices moved, takes the old curve's tangent at the
 * first vertex and then picks a refit by record type. The order matters: the refits read the moved
 * vertices, and the tangent must be read before the slot is overwritten. The iso and pcurve refits
 * trim a new record outside the store and hand it over once it has succeeded; a straight edge is
 * changed in place.
 */
#include "fixer/solvers/srev/srev_edge_refit.h"

#include <cmath>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/constrained_edge_vertices.h"
#include "fixer/solvers/srev_geometry.h"
#include "fixer/solvers/srev/srev_plane_section.h"
#include "gco/store/entity_dumps.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/conversion/uv_curves.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

const char* const kLabel = "srev type1/2";

// The iso kind of the edge's curve on S: 1 a parallel circle, 2 a meridian, 0 neither.
int conic_iso_kind(GCO_Srev* srev, GCO_Conic* conic, const Vec3& axis_dir)
{
    // The normal has to be parallel to the axis in either sense; 1e-7 on the cosine allows a tilt
    // of about 4.5e-4 radians.
    if (std::fabs(std::fabs(dot(conic_normal(conic), axis_dir)) - 1.0) < 1e-7) return 1;
    const GCO_Conic* g = conic_of(srev->generator);
    if (!g) return 0;
    const Conic_Frame fc = conic_frame(conic), fg = conic_frame(g);
    const double pc[3] = {fc.c.x, fc.c.y, fc.c.z}, pg[3] = {fg.c.x, fg.c.y, fg.c.z};
    double foot[3], tc, dc, tg, dg;
    // A meridian is the generator turned about the axis, so its centre keeps the generator
    // centre's position along the axis and distance from it. Those two values and the major radius
    // are compared; the angle about the axis is not.
    if (project_point_to_string(srev->axis, pc, foot, &tc, &dc) != 0 ||
        project_point_to_string(srev->axis, pg, foot, &tg, &dg) != 0)
        return 0;
    if (std::fabs(tc - tg) >= 1e-4 || std::fabs(dc - dg) >= 1e-4) return 0;
    return std::fabs(conic->hmajor - g->hmajor) < 1e-4 ? 2 : 0;
}

// False means that the axis could not be read as a line. An edge that is neither kind still
// returns true, with *e at 0.
bool iso_kind(const Fix_Context& c, GCO_Srev* srev, int srev_id, int edge_row, int* e)
{
    int type = 0;
    void* curve = curve_record(c.block, edge_curve(c, edge_row), &type);
    *e = 0;
    // On a straight generator a line edge counts as a meridian; on any other generator it gets
    // kind 0.
    if (type == GCO_STRING) {
        *e = generator_kind(srev) == GCO_STRING ? 2 : 0;
    } else if (type == GCO_CONIC) {
        double ends[6], dir[3];
        if (line_string_direction(srev->axis, ends, dir) != 0) return false;
        *e = conic_iso_kind(srev, static_cast<GCO_Conic*>(curve), at(dir));
    } else if (type == GCO_PCURVE) {
        // The kind of a pcurve comes from the form recorded for this surface, not from its
        // geometry: form 5 gives 1, form 6 gives 2 and form 7 would give 0.
        const int form = edge_form(c.edge_data[edge_row], srev_id);
        *e =
            form == 1 || form == 2 || form == 5 ? 1 : (form == 3 || form == 4 || form == 6 ? 2 : 0);
    }
    return true;
}

void dump_curve_record(int type, void* curve)
{
    if (type == GCO_CONIC || type == GCO_PCURVE || type == GCO_STRING)
        print_curve_record(curve, type);
    else
        fix_message(Fix_Channel::Trace, "Error in type1s edge - type %d", type);
}

// S's iso curve of kind e at x, trimmed to the vertices, in the curve's slot.
int refit_as_iso_curve(const Fix_Context& c, GCO_Srev* srev, int curve_id, int e, double x,
                       const double* ends, const Vec3& T)
{
    int type = 0;
    void* fresh = nullptr;
    if (extract_srev_iso_curve(srev, e, x, 0, &type, &fresh) != 0) return -1;
    // The new record belongs to this function until the slot takes it, so a failed trim frees it
    // and the edge keeps its old curve.
    if (trim_curve_to_points(fresh, type, ends, T) != 0) {
        free_curve_record(type, fresh);
        return -1;
    }
    if (fix_solid_debug) {
        fix_message(Fix_Channel::Trace, "srev type 1/2 iso u edge original conic :-");
        // The cast holds because this refit is reached for conic records only. The print has to
        // come before the replacement, which frees the old record.
        print_conic(static_cast<GCO_Conic*>(c.block->gco_data[curve_id].entity));
        fix_message(Fix_Channel::Trace, "srev type 1/2 iso u edge modified curve :-");
        dump_curve_record(type, fresh);
    }
    // The type goes along because the iso curve need not be a conic like the one it replaces.
    replace_slot_record(c.block, curve_id, type, fresh);
    return 0;
}

// A meridian pcurve edge: S's meridian through the first vertex.
int refit_meridian_pcurve(const Fix_Context& c, GCO_Srev* srev, int srev_id, int curve_id,
                          const double* ends, const Vec3& T)
{
    double R[9], uv[2];
    if (project_point_to_surface(ends, c.block->gco_data, srev_id, 1e-10, 0, 1, R, uv) != 0)
        return 0;
    int type = 0;
    void* fresh = nullptr;
    // A meridian is fixed by its v alone, so the first vertex chooses the curve and the second one
    // matters only to the trim.
    if (extract_srev_iso_curve(srev, 2, uv[1], 0, &type, &fresh) != 0) return -1;
    // A change of type is only traced; the trim and the slot both work with the type that came
    // back.
    if (type != GCO_PCURVE)
        fix_message(Fix_Channel::Trace, "curve type change in srev type1/2 iso curve type");
    if (trim_curve_to_points(fresh, type, ends, T) != 0) {
        free_curve_record(type, fresh);
        return -1;
    }
    replace_slot_record(c.block, curve_id, type, fresh);
    return 0;
}

// Another pcurve edge: its (u,v) curve on S mapped back onto S.
int refit_pcurve_on_srev(const Fix_Context& c, int srev_id, int curve_id, const double* ends,
                         const Vec3& T)
{
    GCO_Pcurve *uv = nullptr, *fresh = nullptr;
    double uv_ends[6];
    // Both conversions stay below the gap tolerance: with gap_tol 0.01 the (u,v) curve is made to
    // 0.001 and the model curve to 0.0025.
    int rc = create_edge_curve(c.block, srev_id, curve_id, 1, c.gap_tol * 0.1, uv_ends, &uv);
    if (rc == 0 && uv)
        rc = uv_pcurve_to_model_curve(uv, &c.block->gco_data[srev_id], c.gap_tol * 0.25, &fresh);
    if (rc == 0 && fresh) rc = trim_curve_to_points(fresh, GCO_PCURVE, ends, T);
    // The (u,v) curve is an intermediate and is freed on success and failure alike. The model
    // curve is freed only on failure, since otherwise the slot owns it.
    if (uv) free_pcurve(&uv);
    if (rc != 0 || !fresh) {
        if (fresh) free_pcurve(&fresh);
        fix_message(Fix_Channel::Debug,
                    "Error in processing for srev type1/2 curve %d non iso pcurve", curve_id);
        return -1;
    }
    replace_slot_record(c.block, curve_id, GCO_PCURVE, fresh);
    return 0;
}

int refit_conic_off_iso(const Fix_Context& c, GCO_Srev* srev, int srev_id, int edge_row,
                        const GCO_Conic* conic)
{
    // The plane section needs a straight generator; with a curved one the edge is reported and
    // fails. After the call the conic pointer must not be read, as its record may have been
    // replaced.
    if (generator_kind(srev) == GCO_STRING && (conic->type == 'a' || conic->type == 'e') &&
        fix_srev_conic_edge(c, srev_id, c.edge_data[edge_row].edge) == 0)
        return 0;
    fix_message(Fix_Channel::Error, "Error in support for srev type1/2 non iso conic curve");
    return -1;
}

} // namespace

int fix_srev_type1_edge(const Fix_Context& c, int srev_id, int edge_row)
{
    GCO_Srev* srev = srev_of(c.block, srev_id);
    const int curve_id = edge_curve(c, edge_row);
    int e = 0;
    if (!srev || curve_id < 0 || !iso_kind(c, srev, srev_id, edge_row, &e)) return -1;
    double x = edge_iso_value(c.edge_data[edge_row], srev_id);
    if (fix_constrained_edge_vertices(c.block, srev_id, edge_row, e, &x, kLabel, c.edge_data,
                                      c.vertex_data) != 0)
        return -1;
    // The vertices are read after fix_constrained_edge_vertices, so that ends holds their moved
    // positions.
    const GCO_Vertex* v0 = vertex_of_row(c, edge_vertex_row(c, edge_row, 0));
    const GCO_Vertex* v1 = vertex_of_row(c, edge_vertex_row(c, edge_row, 1));
    if (!v0 || !v1) return -1;
    const double ends[6] = {v0->org.x, v0->org.y, v0->org.z, v1->org.x, v1->org.y, v1->org.z};
    fix_message(Fix_Channel::Trace, "srev type1/2 curve %d fix", curve_id);
    Vec3 foot, T;
    double t;
    if (curve_tangent_at(c.block, curve_id, v0->org, &foot, &t, &T) != 0) {
        fix_message(Fix_Channel::Trace, "Error processing of type1s edge  start tangent");
        return -1;
    }
    int type = 0;
    void* curve = curve_record(c.block, curve_id, &type);
    switch (type) {
    case GCO_STRING: return trim_string_to_points(static_cast<GCO_String*>(curve), ends, T);
    // A pcurve along a parallel (kind 1) takes the same general route as kind 0; the iso value x
    // is used for conics only.
    case GCO_PCURVE:
        return e == 2 ? refit_meridian_pcurve(c, srev, srev_id, curve_id, ends, T)
                      : refit_pcurve_on_srev(c, srev_id, curve_id, ends, T);
    case GCO_CONIC:
        return e == 0
                   ? refit_conic_off_iso(c, srev, srev_id, edge_row, static_cast<GCO_Conic*>(curve))
                   : refit_as_iso_curve(c, srev, curve_id, e, x, ends, T);
    default: return -1;
    }
}

int trim_curve_to_points(void* curve, int type, const double* ends, const Vec3& T)
{
    switch (type) {
    case GCO_CONIC: return trim_conic_to_points(static_cast<GCO_Conic*>(curve), ends, T);
    case GCO_STRING: return trim_string_to_points(static_cast<GCO_String*>(curve), ends, T);
    case GCO_PCURVE: return trim_pcurve_to_points(static_cast<GCO_Pcurve*>(curve), ends, T);
    default: return -1;
    }
}

int trim_string_to_points(GCO_String* string, const double* ends, const Vec3&)
{
    if (!string || string->nsections < 1 || string->sections[0].npts < 2) return -1;
    // The order of the two points already gives the line its direction.
    set_string_point(string, 0, at(ends));
    set_string_point(string, 1, at(ends + 3));
    return 0;
}

int trim_pcurve_to_points(GCO_Pcurve* pcurve, const double* ends, const Vec3& T)
{
    double foot[3], a, b, d, D[6];
    if (project_point_to_pcurve(pcurve, ends, foot, &a, &d) != 0 ||
        project_point_to_pcurve(pcurve, ends + 3, foot, &b, &d) != 0 ||
        eval_record_derivs(pcurve, GCO_PCURVE, a, D) != 0)
        return -1;
    const double s = dot(T, at(D + 3));
    // The curve runs the same way as T but meets the end before the start, so no single increasing
    // range joins them. With a = 0.7 and b = 0.2 this is refused when s > 0; when s < 0 the
    // extents become 0.2 to 0.7 and the reversal makes the curve start at 0.7.
    if (a > b && s > 0.0) return -1;
    pcurve->extents[0] = a > b ? b : a;
    pcurve->extents[1] = a > b ? a : b;
    pcurve->trim = 1;
    // Evaluation data cached for the old extents must go before the curve is used again.
    free_pcurve_eval_data(&pcurve->eval_cache);
    if (s < 0.0) reverse_pcurve(&pcurve);
    return 0;
}

int trim_conic_to_points(GCO_Conic* conic, const double* ends, const Vec3& T)
{
    double foot[3], as, ae, d, D[6];
    if (project_point_to_conic_numeric(conic, ends, foot, &as, &d) != 0 ||
        project_point_to_conic_numeric(conic, ends + 3, foot, &ae, &d) != 0 ||
        eval_conic_pts_derivs(conic, 1, &as, 0, D) != 0)
        return -1;
    if (dot(T, at(D + 3)) < 0.0) {
        // Reversing the conic changes the sign of its angles, and both were measured before it. A
        // start of 0.5 and an end of 0.2 become -0.5 and -0.2, which is an increasing range again.
        reverse_conic(&conic);
        as = -as;
        ae = -ae;
    }
    set_conic_range(conic, as, ae);
    return 0;
}

namespace {

// The plane through P and both vertices; when they are in line, through P,
// the first vertex and a point across the line from P in the old conic's plane.
GCO_Plane* section_plane(const Vec3& P, const Vec3& V0, const Vec3& V1, const Conic_Frame& f)
{
    GCO_Plane* plane = nullptr;
    const double p[3] = {P.x, P.y, P.z}, a[3] = {V0.x, V0.y, V0.z}, b[3] = {V1.x, V1.y, V1.z};
    if (plane_from_3_points(p, a, b, &plane) == 0) return plane;
    // h is a normal to the plane of q and one of the old conic's axes, f.x serving when q is
    // parallel to f.y; x then lies in that plane, square to q. With q = (2,0,0) and f.y = (0,1,0),
    // h is (0,0,1) and x is (0,-1,0). A first vertex at P itself leaves no direction and gives
    // null.
    const Vec3 q = sub(V0, P);
    Vec3 h, x;
    if (vec_cross_unit(q, f.y, &h, 1e-8) != 0 && vec_cross_unit(f.x, q, &h, 1e-8) != 0)
        return nullptr;
    if (vec_cross_unit(q, h, &x, 1e-8) != 0) return nullptr;
    const Vec3 third = add(P, x);
    const double r[3] = {third.x, third.y, third.z};
    return plane_from_3_points(p, a, r, &plane) == 0 ? plane : nullptr;
}

// The new conic's axes turned to the old one's, by pairs, the centre kept.
void orient_like(GCO_Conic* fresh, const Conic_Frame& old)
{
    const Conic_Frame f = conic_frame(fresh);
    // Negating two axes at a time keeps the frame right-handed. If only x is opposed, x and y are
    // both negated, a half turn about the normal.
    const bool flip_x = dot(f.x, old.x) < 0.0, flip_z = dot(f.n, old.n) < 0.0;
    if (flip_x && flip_z)
        negate_conic_axes(fresh, 0, 2);
    else if (flip_x)
        negate_conic_axes(fresh, 0, 1);
    else if (flip_z)
        negate_conic_axes(fresh, 1, 2);
}

} // namespace

int fix_srev_conic_edge(const Fix_Context& c, int srev_id, int edge_id)
{
    GCO_Srev* srev = srev_of(c.block, srev_id);
    const GCO_Edge* edge = fixer_edge(c.block, edge_id);
    if (!srev || !edge || generator_kind(srev) != GCO_STRING) return -1;
    auto* conic = fixer_record<GCO_Conic>(c.block, edge->curvid, GCO_CONIC);
    const GCO_Vertex* v0 = fixer_vertex(c.block, edge->vertid[0]);
    const GCO_Vertex* v1 = fixer_vertex(c.block, edge->vertid[1]);
    double ends[6], dir[3];
    if (!conic || !v0 || !v1 || line_string_direction(srev->axis, ends, dir) != 0) return -1;
    const Conic_Frame old = conic_frame(conic);
    const Vec3 A0 = at(ends), a = at(dir);
    // P is the foot of the old centre on the axis, which holds the new plane at the old conic's
    // level.
    const Vec3 P = add(A0, scale(a, dot(sub(old.c, A0), a)));
    GCO_Plane* plane = section_plane(P, v0->org, v1->org, old);
    if (!plane) return -1;
    if (dot(Vec3{plane->a, plane->b, plane->c}, old.n) < 0.0) reverse_plane(plane);
    GCO_Conic* fresh = nullptr;
    const int rc = srev_plane_section_conic(srev, plane, &fresh);
    // Freed before rc is looked at, so that both outcomes release the plane.
    free_plane(&plane);
    if (rc != 0) return -1;
    orient_like(fresh, old);
    // This frees the record conic points to; old is a copy and stays valid. The projections below
    // find the curve by its id in the store, so the new conic has to be in the slot first, and
    // fresh still points to it there.
    replace_slot_record(c.block, edge->curvid, GCO_CONIC, fresh);
    const double p0[3] = {v0->org.x, v0->org.y, v0->org.z},
                 p1[3] = {v1->org.x, v1->org.y, v1->org.z};
    double foot[3], a0, a1, d;
    if (project_point_to_curve(c.block->gco_data, edge->curvid, p0, foot, &a0, &d) != 0 ||
        project_point_to_curve(c.block->gco_data, edge->curvid, p1, foot, &a1, &d) != 0)
        return -1;
    set_conic_range(fresh, a0, a1);
    return 0;
}
