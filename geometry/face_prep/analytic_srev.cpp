/*
 * Turns the analytic surface of a face into a surface of revolution, or an rsurface into a
 * psurface, and keeps the face's (u, v) curves in step. The record converters build a full-turn
 * srev; the face versions call them, cut generator and angles to the face's (u, v) box and put the
 * result in the surface slot. A line generator is given u from 0 to 1, so cylinder and cone curves
 * are rescaled, while a circle generator keeps u as an angle. The slot is replaced only after the
 * old record has been read for the last time, because replacing frees it.
 */
#include "geometry/face_prep/analytic_srev.h"

#include <algorithm>
#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/pipes/pipe_geometry.h"
#include "geometry/surfaces/surface_box.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Multiplies the radius for a cylinder, but is itself the generator length for a cone.
constexpr double kLineLengthFactor = 5.0;
constexpr double kApexRadius = 1e-4;
constexpr double kParallelTol = 1e-7;
constexpr double kMinURange = 1e-5;
constexpr double kMinGenerator = 1e-6;
// Radians, a little below 2 pi (about 6.283): a range of 6 or more counts as a whole turn and is
// not cut.
constexpr double kFullTurn = 6.0;
constexpr double kHornTorus = 1.0001;

Vec3 at(const Vec3& p, double s, const Vec3& d)
{
    return Vec3{p.x + s * d.x, p.y + s * d.y, p.z + s * d.z};
}

GCO_String* segment(const Vec3& a, const Vec3& b)
{
    const double p[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    return create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END);
}

// The srev of the axis a0 -> a1 and the generator curve (kind 2 or 3).
int make_srev(const Vec3& a0, const Vec3& a1, int kind, void* curve, GCO_Srev** out)
{
    // A null curve leaves g null and ends in -1, so callers can pass on a failed creation without
    // testing it first.
    GCO_String* axis = segment(a0, a1);
    GCO_Generator* g = curve ? create_generator(GCO_GENERATOR_COPY, kind, &curve) : nullptr;
    *out = axis && g ? create_srevolution(GCO_SREVOLUTION_FULL, 0.0, kTwoPi, &axis, &g) : nullptr;
    free_if(&axis, free_string);
    free_if(&g, free_generator);
    return *out ? 0 : -1;
}

int line_srev(const Vec3& a0, const Vec3& a1, const Vec3& g0, const Vec3& g1, GCO_Srev** out)
{
    GCO_String* gen = segment(g0, g1);
    const int rc = make_srev(a0, a1, GCO_STRING, gen, out);
    free_if(&gen, free_string);
    return rc;
}

// A circle of radius r about centre in the plane of a (angle 0) and z
// (angle pi/2), from s to e, as the generator of an srev about P, z.
int circle_srev(const Vec3& P, const Vec3& a, const Vec3& z, const Vec3& centre, double r, double s,
                double e, GCO_Srev** out)
{
    *out = nullptr;
    // The frame has a as x, z as y and their cross product as normal, so angle q lies at centre +
    // r (cos q a + sin q z). Parallel a and z span no plane and give -1.
    Vec3 x = a, y = z, t;
    Mat3 m{};
    if (vec_cross_unit(a, z, &t, kParallelTol) != 0 || frame_from_axes(centre, &x, &y, &t, &m) != 0)
        return -1;
    GCO_Conic* c = create_conic(GCO_CONIC_ARC, &t.x, r, s, e, &m.m[0][0]);
    const int rc = c ? make_srev(P, at(P, 1.0, z), GCO_CONIC, c, out) : -1;
    free_if(&c, free_conic);
    return rc;
}

GCO_String* generator_string(GCO_Srev* s)
{
    // The sizing and apex steps overwrite the six coordinates of one segment in place, so any
    // other generator shape is refused with null.
    if (!s->generator || s->generator->curve_type != GCO_STRING) return nullptr;
    GCO_String* g = static_cast<GCO_String*>(s->generator->curve);
    return g && g->nsections == 1 && g->sections[0].npts == 2 ? g : nullptr;
}

// u' = (u - lo) / (hi - lo) on a uv curve (points relative to the new origin).
void map_uv_curve_u(GCO_Pcurve* pc, double lo, double hi, bool flip)
{
    if (!pc || !pc->points || pc->npoints < 1) return;
    const double w = hi - lo;
    auto map = [&](double u) { return flip ? (hi - u) / w : (u - lo) / w; };
    // Poles are stored relative to the origin, so the first mapped pole becomes the new origin.
    // With lo 2, hi 6, origin 3 and poles 0 and 2, u is 3 and 5, which maps to 0.25 and 0.75:
    // origin 0.25, poles 0 and 0.5. The old origin is needed until the loop ends.
    const double o = map(pc->origin.x + pc->points[0]);
    for (int i = 0; i < pc->npoints; ++i)
        pc->points[4 * i] = map(pc->origin.x + pc->points[4 * i]) - o;
    pc->origin.x = o;
    free_if(&pc->eval_cache, free_pcurve_eval_data);
}

// v' = 2 pi - v: the apex srev turns about the reversed axis.
void mirror_uv_curve_v(GCO_Pcurve* pc)
{
    if (!pc || !pc->points) return;
    // Same scheme as the u map: absolute v of 1 and 3 become 2 pi - 1 and 2 pi - 3, stored as that
    // first value and a relative step of -2.
    const double o = kTwoPi - (pc->origin.y + pc->points[1]);
    for (int i = 0; i < pc->npoints; ++i)
        pc->points[4 * i + 1] = kTwoPi - (pc->origin.y + pc->points[4 * i + 1]) - o;
    pc->origin.y = o;
    free_if(&pc->eval_cache, free_pcurve_eval_data);
}

// The slot's record replaced by the srev or psurface.
void replace_surface(GCO_Data* slots, int surf_id, int type, void* record)
{
    // Pointers to the old record dangle from here on, and the slot takes over the new one. The
    // header stays, so its type must be changed along with the entity.
    free_gco_entity(slots, surf_id);
    slots[surf_id].entity = record;
    slots[surf_id].header->entity_type = static_cast<uint8_t>(type);
}

GCO_Face* face_of(GCO_Data* slots, int face_id)
{
    if (face_id < 0 || !slots[face_id].header || slots[face_id].header->entity_type != GCO_FACE)
        return nullptr;
    return static_cast<GCO_Face*>(slots[face_id].entity);
}

bool has_uv_curves(const GCO_Face* f, UvBox* box)
{
    // False also covers a null face; the box may be used only when this is true.
    return f && face_uv_box(f, box) == 0;
}

// Generator cut to [lo, hi] of its own length from its start.
bool size_line_generator(GCO_Srev* s, double lo, double hi)
{
    GCO_String* g = generator_string(s);
    if (!g) return false;
    double* p = g->sections[0].points;
    // Start and direction are copies, so overwriting p below is harmless. lo and hi are lengths,
    // not fractions: a segment 10 long cut to 3 and 7 keeps its middle part, and values outside 0
    // to 10 extend it along the same line.
    const Vec3 G0{p[0], p[1], p[2]}, d{p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    const double len = vec_length(d);
    if (len < kMinGenerator) return false;
    const Vec3 a = at(G0, lo / len, d), b = at(G0, hi / len, d);
    p[0] = a.x, p[1] = a.y, p[2] = a.z, p[3] = b.x, p[4] = b.y, p[5] = b.z;
    return true;
}

void set_angles(GCO_Srev* s, const UvBox& box)
{
    if (box.vmax - box.vmin < kFullTurn) {
        s->start_angle = box.vmin;
        s->end_angle = box.vmax;
    }
}

// The sum of the uv areas of domain's uses with a positive edge and a curve.
double domain_area(GCO_Face* f, int domain)
{
    // Edge uses of all domains lie in one flat list, so a domain starts after the summed counts of
    // those before it.
    int start = 0;
    for (int d = 0; d < domain; ++d) start += f->nedges[d];
    double sum = 0.0;
    for (int k = start; k < start + f->nedges[domain]; ++k) {
        double a = 0.0;
        if (f->edgeptr[k] > 0 && f->edgecurve[k] && pcurve_uv_area(f->edgecurve[k], &a) == 0)
            sum += a;
    }
    return sum;
}

bool apex_vertex_loop(const GCO_Face* f)
{
    // k moves on by the count of the current domain before d is incremented; the other order would
    // add the wrong count.
    for (int d = 0, k = 0; d < f->ndom; k += f->nedges[d], ++d)
        if (f->nedges[d] == 1 && f->edgeptr[k] < 0) return true;
    return false;
}

// Sphere and torus sizing: angles to the face when domain 0 runs counter-clockwise.
void size_round_srev(GCO_Srev* s, const UvBox& box, double sum, double u_limit)
{
    // The u range is cut only if the v range is. The circle's angles are taken straight from the
    // box, so the (u, v) curves stay as they are.
    if (!(box.vmax - box.vmin < kFullTurn && sum < 0.0)) return;
    s->start_angle = box.vmin;
    s->end_angle = box.vmax;
    if (box.umax - box.umin < u_limit && s->generator && s->generator->curve_type == GCO_CONIC) {
        GCO_Conic* c = static_cast<GCO_Conic*>(s->generator->curve);
        c->start_angle = box.umin;
        c->end_angle = box.umax;
    }
}

} // namespace

int cylinder_to_srev(GCO_Cylinder* c, GCO_Srev** out)
{
    *out = nullptr;
    if (!c) return -1;
    const Vec3 &P = c->centre_point, &a = c->reference_axis, &z = c->centre_vector;
    const Vec3 g0 = at(P, c->radius, a);
    // The generator starts level with P, so u is the distance along the axis from P for a unit
    // centre_vector.
    return line_srev(P, at(P, 1.0, z), g0, at(g0, kLineLengthFactor * c->radius, z), out);
}

int cone_to_srev(GCO_Cone* c, GCO_Srev** out)
{
    *out = nullptr;
    if (!c) return -1;
    const Vec3 &P = c->centre_point, &a = c->reference_axis, &z = c->centre_vector;
    const double alpha = c->cone_angle;
    double L = kLineLengthFactor;
    // A negative angle narrows the cone along the axis, and the generator must stop where it meets
    // the axis, at -radius / sin(alpha): radius 1 and alpha -pi/6 give 2, while radius 10 gives 20
    // and is capped at 5. A radius below 1e-4 is written back as 0 into the caller's record.
    if (alpha < 0.0) {
        if (std::fabs(c->radius) < kApexRadius)
            c->radius = 0.0;
        else
            L = std::min(-c->radius / std::sin(alpha), kLineLengthFactor);
    }
    const double r = c->radius;
    const Vec3 dir{std::sin(alpha) * a.x + std::cos(alpha) * z.x,
                   std::sin(alpha) * a.y + std::cos(alpha) * z.y,
                   std::sin(alpha) * a.z + std::cos(alpha) * z.z};
    const Vec3 g0 = at(P, r, a);
    // With P itself the apex, the cone opens against centre_vector: the generator runs from P to P
    // - L dir and the axis is reversed. This is why the face version flips u and mirrors v.
    if (alpha < 0.0 && r < kApexRadius) return line_srev(at(P, 1.0, z), P, P, at(g0, -L, dir), out);
    return line_srev(P, at(P, 1.0, z), g0, at(g0, L, dir), out);
}

int sphere_to_srev(GCO_Sphere* s, GCO_Srev** out)
{
    *out = nullptr;
    if (!s) return -1;
    return circle_srev(s->centre_point, s->reference_axis, s->centre_vector, s->centre_point,
                       s->radius, -kPi / 2, kPi / 2, out);
}

int torus_to_srev(GCO_Torus* t, GCO_Srev** out)
{
    *out = nullptr;
    if (!t) return -1;
    const double R = t->major_radius, r = t->minor_radius;
    double s = 0.0, e = kTwoPi;
    // The circle would cross the axis, so only the arc with R + r cos q >= 0 is kept. For R 1 and
    // r 2, h is pi - acos(0.5) = 2 pi / 3, where 1 + 2 cos h is 0. The clamp keeps acos within its
    // domain.
    if (R <= r) {
        const double h = R > 0.0 ? kPi - std::acos(std::clamp(R / r, -1.0, 1.0))
                                 : std::acos(std::clamp(-R / r, -1.0, 1.0));
        s = -h;
        e = h;
    } else if (R <= kHornTorus * r) {
        // The circle just clears the axis; starting at -pi puts both generator ends at the point
        // nearest to it.
        s = -kPi;
        e = kPi;
    }
    return circle_srev(t->centre_point, t->reference_axis, t->centre_vector,
                       at(t->centre_point, R, t->reference_axis), r, s, e, out);
}

int extend_cone_srev_to_apex(GCO_Srev* s)
{
    if (!s) return -1;
    GCO_String* g = generator_string(s);
    const GCO_String* x = s->axis;
    if (!g || !x || x->nsections != 1 || x->sections[0].npts != 2) return -1;
    const double* A = x->sections[0].points;
    double* G = g->sections[0].points;
    const double DA[3] = {A[3] - A[0], A[4] - A[1], A[5] - A[2]};
    const double DG[3] = {G[3] - G[0], G[4] - G[1], G[5] - G[2]};
    double s1 = 0, s2 = 0, X[3];
    if (intersect_lines_3d(A, DA, G, DG, &s1, &s2, X) != 1) return -1;
    auto d2 = [&](const double* p) {
        return (p[0] - X[0]) * (p[0] - X[0]) + (p[1] - X[1]) * (p[1] - X[1]) +
               (p[2] - X[2]) * (p[2] - X[2]);
    };
    // The end nearer the intersection moves onto it, so the longer part of the generator survives.
    // The (u, v) curves are not adjusted here.
    double* moved = d2(G + 3) > d2(G) ? G : G + 3;
    for (int c = 0; c < 3; ++c) moved[c] = X[c];
    free_if(&s->eval_cache, free_srevolution_eval_data);
    return 0;
}

int cylinder_face_to_srev(GCO_Data* slots, int face_id, int surf_id)
{
    GCO_Srev* s = nullptr;
    if (cylinder_to_srev(static_cast<GCO_Cylinder*>(slots[surf_id].entity), &s) != 0) return -1;
    GCO_Face* f = face_of(slots, face_id);
    UvBox box{};
    if (has_uv_curves(f, &box)) {
        // a face of no width along the axis cannot be rescaled
        if (box.umax - box.umin <= kMinURange || !size_line_generator(s, box.umin, box.umax)) {
            // The srev is not in the slot yet, so it is freed here and the face keeps its
            // cylinder. Sizing comes before the curve mapping so that a failure leaves the curves
            // unchanged.
            free_srevolution(&s);
            return -1;
        }
        const size_t total = face_entry_count(f);
        for (size_t k = 0; k < total; ++k)
            map_uv_curve_u(f->edgecurve[k], box.umin, box.umax, false);
        set_angles(s, box);
    }
    replace_surface(slots, surf_id, GCO_SREVOLUTION, s);
    return 0;
}

int cone_face_to_srev(GCO_Block* block, int face_id, int surf_id)
{
    GCO_Data* slots = block->gco_data;
    GCO_Srev* s = nullptr;
    if (cone_to_srev(static_cast<GCO_Cone*>(slots[surf_id].entity), &s) != 0) return -1;
    const GCO_Cone* cone = static_cast<GCO_Cone*>(slots[surf_id].entity);
    // apex case: the generator runs from the apex, where u is 0, to negative u
    const bool apex = cone->cone_angle < 0.0 && cone->radius < kApexRadius;
    GCO_Face* f = face_of(slots, face_id);
    UvBox box{};
    if (!has_uv_curves(f, &box)) {
        replace_surface(slots, surf_id, GCO_SREVOLUTION, s);
        return 0;
    }
    // Unlike for the cylinder, a narrower range is no failure: generator and curves just keep
    // their scale.
    if (box.umax - box.umin > kMinURange) {
        // Apex lengths are counted from the apex as -u: a box from -4 to -1 cuts the generator to
        // 1 and 4, and the flipped map sends u -1 to 0 and u -4 to 1.
        const bool sized = apex ? size_line_generator(s, -box.umax, -box.umin)
                                : size_line_generator(s, box.umin, box.umax);
        if (!sized) {
            free_srevolution(&s);
            return -1;
        }
        const size_t total = face_entry_count(f);
        for (size_t k = 0; k < total; ++k) {
            if (f->edgeptr[k] < 0) continue;
            map_uv_curve_u(f->edgecurve[k], box.umin, box.umax, apex);
            if (apex) mirror_uv_curve_v(f->edgecurve[k]);
        }
    }
    const bool to_apex = apex_vertex_loop(f);
    if (to_apex) extend_cone_srev_to_apex(s);
    if (apex && box.vmax - box.vmin < kFullTurn) {
        // The same mirror as for the curves; the two ends trade places so that start stays below
        // end.
        s->start_angle = kTwoPi - box.vmax;
        s->end_angle = kTwoPi - box.vmin;
    } else if (!apex) {
        set_angles(s, box);
    }
    replace_surface(slots, surf_id, GCO_SREVOLUTION, s);
    // Moving the generator end changed what u means, so the edge data is made anew, after the slot
    // holds the srev. A failure here is returned with the surface already replaced.
    return to_apex ? generate_face_edge_data_alt(block, face_id) : 0;
}

int sphere_face_to_srev(GCO_Data* slots, int face_id, int surf_id)
{
    GCO_Srev* s = nullptr;
    if (sphere_to_srev(static_cast<GCO_Sphere*>(slots[surf_id].entity), &s) != 0) return -1;
    GCO_Face* f = face_of(slots, face_id);
    UvBox box{};
    if (has_uv_curves(f, &box) && f->ndom > 0) size_round_srev(s, box, domain_area(f, 0), 3.0);
    replace_surface(slots, surf_id, GCO_SREVOLUTION, s);
    return 0;
}

int torus_face_to_srev(GCO_Data* slots, int face_id, int surf_id)
{
    GCO_Torus* t = static_cast<GCO_Torus*>(slots[surf_id].entity);
    GCO_Srev* s = nullptr;
    if (torus_to_srev(t, &s) != 0) return -1;
    GCO_Face* f = face_of(slots, face_id);
    UvBox box{}, own{};
    if (has_uv_curves(f, &box) && f->ndom > 0) {
        torus_uv_box(t, &own);
        int uc = 0, vc = 0;
        UvBox unused{};
        // This looks the surface up by slot, so it must run while the torus is still there.
        surface_degenerate_flags_default(slots, surf_id, &uc, &vc, &unused);
        // Further loops count towards the area only if the alignment call answers above 0 for the
        // first loop and for them.
        double sum = domain_area(f, 0);
        if (align_loop_uv_period(f, 0, 1, 1, uc, vc, own) > 0)
            for (int d = 1; d < f->ndom; ++d)
                if (align_loop_uv_period(f, d, 1, 1, uc, vc, own) > 0) sum += domain_area(f, d);
        // Read again, as the box from before the alignment may no longer fit the curves.
        face_uv_box(f, &box);
        size_round_srev(s, box, sum, kFullTurn);
    }
    replace_surface(slots, surf_id, GCO_SREVOLUTION, s);
    return 0;
}

int rsurface_face_to_psurface(GCO_Data* slots, int face_id, int surf_id)
{
    UvBox A{}, B{};
    // The old box has to be taken while the slot still holds the rsurface.
    surface_uv_box(slots, surf_id, &A);
    GCO_Psurface* ps = nullptr;
    if (rsurface_to_psurface(static_cast<GCO_Rsurface*>(slots[surf_id].entity), &ps) != 0 || !ps)
        return -1;
    psurface_uv_box(ps, &B);
    GCO_Face* f = face_of(slots, face_id);
    UvBox fb{};
    const double au = A.umax - A.umin, av = A.vmax - A.vmin;
    if (has_uv_curves(f, &fb) && au != 0.0 && av != 0.0) {
        const double su = (B.umax - B.umin) / au, sv = (B.vmax - B.vmin) / av;
        const size_t total = face_entry_count(f);
        for (size_t k = 0; k < total; ++k) {
            GCO_Pcurve* pc = f->edgecurve[k];
            if (!pc || !pc->points) continue;
            for (int i = 0; i < pc->npoints; ++i) {
                // Relative poles are only scaled; the shift between the boxes goes into the
                // origin. From 0..10 to 0..1, origin 4 and pole 2 become 0.4 and 0.2, so u 6 lands
                // on 0.6.
                pc->points[4 * i] *= su;
                pc->points[4 * i + 1] *= sv;
            }
            pc->origin.x = (pc->origin.x - A.umin) * su + B.umin;
            pc->origin.y = (pc->origin.y - A.vmin) * sv + B.vmin;
            free_if(&pc->eval_cache, free_pcurve_eval_data);
        }
    }
    replace_surface(slots, surf_id, GCO_PSURFACE, ps);
    return 0;
}
