/*
 * Builds the curves and faces of a solid made by turning a profile about an axis, and puts them
 * into a conversion block. The face builders place their surface in the slot they are given and
 * the face in the next one, then fill the face's (u,v) curves in the order of its edge list. Cap
 * curves are worked out in the profile's own frame, while the cap plane is moved by the transform.
 * A step that fails after a record has been placed returns -1 and leaves that record in the block.
 */
#include "parasolid/convert/revolved_faces.h"

#include <cmath>
#include <vector>

#include "store_ops/operations/primitive_faces.h"
#include "gco/store/conversion/conversion_block.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_transforms.h"
#include "geometry/splines/pcurve_eval.h"
#include "parasolid/convert/convert_common.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

using namespace convert;

namespace {

const double kPi = 4.0 * std::atan(1.0);
// Length, in millimetres, within which a profile pcurve counts as a circular arc.
constexpr double kArcTolMm = 0.001;
// iges types of the (u,v) curves: lines and circular arcs.
constexpr int kIgesLine = 1;
constexpr int kIgesArc = 2;

double arc_tolerance()
{
    // With a units_factor of 1000 this is 0.000001 model units. Generators and copied profile
    // curves share it, so both judge a pcurve by the same arc test.
    return kArcTolMm / units_factor;
}

GCO_Plane* plane_record(const Vec3& N, const Vec3& O, const Vec3& U, const Vec3& V)
{
    const double org[3] = {O.x, O.y, O.z}, u[3] = {U.x, U.y, U.z}, v[3] = {V.x, V.y, V.z};
    return create_plane(GCO_PLANE_FULL, N.x, N.y, N.z, -dot(N, O), org, u, v);
}

// The plane of a disc or sector: normal a through the centre C, axes r and a x r.
GCO_Plane* end_plane(const Revolution& rev, const Vec3& C)
{
    // With r as the u axis, an angle of 0 in uv_arc points along rev.r.
    return plane_record(rev.a, C, rev.r, cross(rev.a, rev.r));
}

// The (u,v) curve of a profile curve lying in the plane (O, U, V).
int profile_uv_curve(const Profile_Source& src, int id, const Vec3& O, const Vec3& U, const Vec3& V,
                     GCO_Pcurve** out)
{
    const int type = src.slots[id].header->entity_type;
    void* rec = src.slots[id].entity;
    if (type == GCO_CONIC) {
        // A conic has no direct route to (u,v) here; it goes through a temporary pcurve, which is
        // released whether or not the second conversion succeeds.
        GCO_Pcurve* exact = nullptr;
        if (conic_to_pcurve_exact(static_cast<GCO_Conic*>(rec), &exact) != 0) return -1;
        const int rc = pcurve_to_plane_uv_pcurve(exact, O, U, V, out);
        free_pcurve(&exact);
        return rc;
    }
    if (type == GCO_STRING)
        return string_to_plane_uv_pcurve(static_cast<GCO_String*>(rec), O, U, V, out);
    if (type == GCO_PCURVE)
        return pcurve_to_plane_uv_pcurve(static_cast<GCO_Pcurve*>(rec), O, U, V, out);
    print_error_message("Unsupported curve type %d\n", type);
    return -1;
}

// The transformed contour plane of a cap in slot plane.
int place_cap_plane(const Plane_Frame& f, const Transform4x3& t, int plane, GCO_Data* out)
{
    // The normal is turned as a direction, so t must be a rigid motion for it to stay a unit
    // vector perpendicular to the axes.
    const Vec3 N = cross(f.x_axis, f.y_axis);
    GCO_Plane* p = plane_record(transform_direction(t, N), transform_point(t, f.origin),
                                transform_direction(t, f.x_axis), transform_direction(t, f.y_axis));
    if (p == nullptr) return -1;
    // From here the plane stays in out; the callers do not release it when a later step fails.
    place_conversion_record(out, plane, GCO_PLANE, p);
    return 0;
}

// The generator of a revolved face and its parameter range.
int revolved_generator(const Profile_Source& src, int id, GCO_Generator** gen, double* u0,
                       double* u1)
{
    const int type = src.slots[id].header->entity_type;
    void* rec = src.slots[id].entity;
    *gen = nullptr;
    // Conics of another type than 'a' match none of the branches and end in the error message.
    if (type == GCO_CONIC && static_cast<GCO_Conic*>(rec)->type == 'a') {
        *u0 = static_cast<GCO_Conic*>(rec)->start_angle;
        *u1 = static_cast<GCO_Conic*>(rec)->end_angle;
    } else if (type == GCO_STRING) {
        *u0 = 0.0;
        *u1 = 1.0;
    } else if (type == GCO_PCURVE) {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(rec);
        GCO_Conic* arc = nullptr;
        // A pcurve that is an arc within tolerance is revolved as a conic, and its parameter range
        // becomes the arc's angles in place of the knot range. The generator holds a copy, so the
        // temporary arc is released here.
        if (pcurve_to_arc(pc, arc_tolerance(), &arc) == 0) {
            *u0 = arc->start_angle;
            *u1 = arc->end_angle;
            *gen = create_generator(GCO_GENERATOR_COPY, (int)GCO_CONIC, &arc);
            free_conic(&arc);
            return *gen != nullptr ? 0 : -1;
        }
        pcurve_param_range(pc, u0, u1);
    } else {
        print_error_message("Unsupported srev generator type %d\n", type);
        return -1;
    }
    *gen = create_generator(GCO_GENERATOR_COPY, type, &src.slots[id].entity);
    return *gen != nullptr ? 0 : -1;
}

// A rational degree-2 (u,v) arc of radius rho about (0, 0) from angle ta over m spans of delta.
GCO_Pcurve* uv_arc(double rho, double ta, int m, double delta)
{
    // Consecutive spans share a pole: m = 3 gives 7 poles and 8 knots. delta must stay below pi,
    // or the weight cos(delta / 2) would no longer be positive.
    const int np = 2 * m + 1;
    const double w = std::cos(delta / 2.0);
    std::vector<double> poles(4 * (size_t)np), knots((size_t)np + 1);
    for (int j = 0; j < np; ++j) {
        const double th = ta + j * delta / 2.0, wj = j % 2 == 0 ? 1.0 : w;
        // Even poles lie on the circle. Odd ones lie where the tangents of the span's ends meet,
        // at rho / w: for spans of 60 degrees w is 0.866 and the distance 1.155 rho.
        poles[4 * j] = rho * std::cos(th) / wj;
        poles[4 * j + 1] = rho * std::sin(th) / wj;
        poles[4 * j + 2] = 0.0;
        poles[4 * j + 3] = wj;
    }
    // Each joint is a double knot, giving 0, 0, delta, delta, and so on up to m delta. That fills
    // the np + 1 places exactly.
    for (int i = 0; i <= m; ++i) knots[2 * i] = knots[2 * i + 1] = i * delta;
    const double origin[3] = {0, 0, 0}, extents[2] = {0.0, m * delta};
    return create_pcurve(GCO_PCURVE_NURBS, 2, np, poles.data(), knots.data(), origin, 0, extents, 0,
                         1, 0, kIgesArc, 1);
}

// The half circle of signed radius rho from angle 0 (sign 1) or pi (sign -1): three spans.
GCO_Pcurve* uv_half_circle(double rho, double sign)
{
    // A negative radius turns the start by pi: rho = 2 with sign -1 runs from (-2, 0) through (0,
    // -2) to (2, 0). The calls with 1 and -1 together close the circle.
    return uv_arc(sign * rho, 0.0, 3, kPi / 3.0);
}

GCO_Face* place_face(GCO_Data* out, int slot, GCO_Face* f)
{
    // A null face is passed on without being placed, and the callers test for it.
    if (f != nullptr) place_conversion_record(out, slot, GCO_FACE, f);
    return f;
}

} // namespace

Vec3 transform_point(const Transform4x3& t, const Vec3& p)
{
    Vec3 q{};
    // Points are row vectors, with the translation in row 3: an identity turn with row 3 = (0, 0,
    // 5) takes (1, 2, 3) to (1, 2, 8).
    for (int c = 0; c < 3; ++c)
        q[c] = p.x * t.m[0][c] + p.y * t.m[1][c] + p.z * t.m[2][c] + t.m[3][c];
    return q;
}

Vec3 transform_direction(const Transform4x3& t, const Vec3& d)
{
    Vec3 q{};
    // Row 3 is left out, since a direction does not shift with the origin.
    for (int c = 0; c < 3; ++c) q[c] = d.x * t.m[0][c] + d.y * t.m[1][c] + d.z * t.m[2][c];
    return q;
}

// Hands the caller a new curve, moved by t unless t is null. type can differ from the stored type
// when try_arc turns a pcurve into a conic, so the caller must use the returned one to read or
// free the curve.
int profile_curve_copy(const Profile_Source& src, int id, const Transform4x3* t, bool try_arc,
                       int* type, void** curve)
{
    const int et = src.slots[id].header->entity_type;
    void* rec = src.slots[id].entity;
    *curve = nullptr;
    *type = et;
    if (et == GCO_CONIC && static_cast<GCO_Conic*>(rec)->type == 'a') {
        GCO_Conic* c = static_cast<GCO_Conic*>(rec);
        GCO_Conic* k = copy_conic(&c);
        if (k != nullptr && t != nullptr) rotate_conic(*t, &k);
        *curve = k;
    } else if (et == GCO_STRING) {
        GCO_String* s = static_cast<GCO_String*>(rec);
        GCO_String* k = copy_string(&s);
        if (k != nullptr && t != nullptr) transform_string(*t, &k);
        *curve = k;
    } else if (et == GCO_PCURVE) {
        GCO_Pcurve* p = static_cast<GCO_Pcurve*>(rec);
        GCO_Pcurve* k = copy_pcurve(&p);
        if (k == nullptr) return -1;
        if (t != nullptr) transform_pcurve(*t, &k);
        rebase_point_list(k);
        GCO_Conic* arc = nullptr;
        // The test runs on the moved copy, so the arc it yields is already in its final position
        // and needs no rotate_conic.
        if (try_arc && pcurve_to_arc(k, arc_tolerance(), &arc) == 0) {
            free_pcurve(&k);
            *type = GCO_CONIC;
            *curve = arc;
        } else {
            *curve = k;
        }
    } else {
        print_error_message("Unsupported curve type %d\n", et);
        return -1;
    }
    return *curve != nullptr ? 0 : -1;
}

GCO_Conic* revolution_arc(const Revolution& rev, const Vec3& p, double ta, double tb)
{
    // h is the height of p along the axis, so C is the centre of the circle that p describes. A
    // point on the axis gives radius 0.
    const double h = dot(sub(p, rev.P), rev.a);
    const Vec3 C = add(rev.P, scale(rev.a, h));
    const double radius = std::sqrt(dot(sub(p, C), sub(p, C)));
    // The centre is stored in the arc's own axes, and orient holds those axes as columns, so
    // orient times vertex gives C again. With x = (0,1,0), y = (0,0,1), z = (1,0,0) and C =
    // (5,0,0), vertex is (0, 0, 5).
    const double vertex[3] = {dot(C, rev.x), dot(C, rev.y), dot(C, rev.z)};
    const double orient[9] = {rev.x.x, rev.y.x, rev.z.x, rev.x.y, rev.y.y,
                              rev.z.y, rev.x.z, rev.y.z, rev.z.z};
    return create_conic(GCO_CONIC_ARC, vertex, radius, ta, tb, orient);
}

int make_revolved_face(const Revolution& rev, const Profile_Source& src, int id, double ta,
                       double tb, int brep, int surface, const int* edges, int dirn, GCO_Data* out)
{
    GCO_Generator* gen = nullptr;
    double u0 = 0.0, u1 = 1.0;
    if (revolved_generator(src, id, &gen, &u0, &u1) != 0) return -1;
    GCO_String* axis = segment_string(rev.P, add(rev.P, rev.a));
    GCO_Srev* srev =
        axis != nullptr ? create_srevolution(GCO_SREVOLUTION_FULL, ta, tb, &axis, &gen) : nullptr;
    free_string(&axis);
    free_generator(&gen);
    // The record can exist without its axis or generator, so both are tested before it goes into
    // the block.
    if (srev == nullptr || srev->axis == nullptr || srev->generator == nullptr) {
        if (srev != nullptr) free_srevolution(&srev);
        return -1;
    }
    place_conversion_record(out, surface, GCO_SREVOLUTION, srev);
    static const int kDirections[4] = {1, 1, -1, -1};
    GCO_Face* f =
        place_face(out, surface + 1, one_loop_face(brep, surface, dirn, 4, edges, kDirections));
    // u runs along the generator and v is the angle. The sides are the profile at ta, the circle
    // at u1, the profile at tb and the circle at u0, the last two run backwards; edges must come
    // in that order. A straight profile turned by pi/2 gives (0,0), (1,0), (1,pi/2), (0,pi/2).
    const double corners[4][2] = {{u0, ta}, {u1, ta}, {u1, tb}, {u0, tb}};
    return f != nullptr && set_polygon_uv_lines(f, 4, &corners[0][0], kIgesLine) ? 0 : -1;
}

int make_profile_cap_face(const Plane_Frame& contour, const Profile_Source& src, const int* ids,
                          int n, int dirn, int brep, int plane, const int* edges,
                          const Transform4x3& t, GCO_Data* out)
{
    if (place_cap_plane(contour, t, plane, out) != 0) return -1;
    GCO_Face* f = place_face(out, plane + 1, one_loop_face(brep, plane, dirn, n, edges, nullptr));
    if (f == nullptr) return -1;
    // The untransformed profile is measured in the untransformed frame. A rigid t moves both
    // together, so the (u,v) values also fit the moved plane. ids and edges must list the curves
    // in the same order.
    for (int i = 0; i < n; ++i)
        if (profile_uv_curve(src, ids[i], contour.origin, contour.x_axis, contour.y_axis,
                             &f->edgecurve[i]) != 0)
            return -1;
    return 0;
}

int make_end_disc_face(const Revolution& rev, int brep, int plane, const int* edges, int dirn,
                       const Vec3& p, GCO_Data* out)
{
    // rho is signed: a p lying 2 from the axis on the side away from rev.r gives -2, and the first
    // half circle then starts at p. p must lie in the plane of the axis and rev.r for this to be
    // its full distance.
    const double h = dot(sub(p, rev.P), rev.a), rho = dot(sub(p, rev.P), rev.r);
    const Vec3 C = add(rev.P, scale(rev.a, h));
    GCO_Plane* pl = end_plane(rev, C);
    if (pl == nullptr) return -1;
    place_conversion_record(out, plane, GCO_PLANE, pl);
    GCO_Face* f = place_face(out, plane + 1, one_loop_face(brep, plane, dirn, 2, edges, nullptr));
    if (f == nullptr) return -1;
    f->edgecurve[0] = uv_half_circle(rho, 1.0);
    f->edgecurve[1] = uv_half_circle(rho, -1.0);
    return f->edgecurve[0] != nullptr && f->edgecurve[1] != nullptr ? 0 : -1;
}

int make_end_sector_face(const Revolution& rev, int brep, int plane, const int* edges, int dirn,
                         double ta, double tb, const Vec3& p, GCO_Data* out)
{
    const double h = dot(sub(p, rev.P), rev.a);
    const Vec3 C = add(rev.P, scale(rev.a, h));
    const double rho = std::sqrt(dot(sub(p, C), sub(p, C)));
    GCO_Plane* pl = end_plane(rev, C);
    if (pl == nullptr) return -1;
    place_conversion_record(out, plane, GCO_PLANE, pl);
    static const int kDirections[3] = {1, 1, -1};
    GCO_Face* f =
        place_face(out, plane + 1, one_loop_face(brep, plane, dirn, 3, edges, kDirections));
    if (f == nullptr) return -1;
    // Chooses spans of about 60 degrees, with 0.1 radian of slack so that a sweep just over a
    // multiple does not add one. A sweep of pi/2 gives 1 + 1.40, cut to 2 spans of 45 degrees.
    int m = static_cast<int>(1.0 + (tb - ta - 0.1) / (kPi / 3.0));
    // A sweep below 0.1 comes out as 0 spans, which would divide by zero further down.
    if (m < 1) m = 1;
    f->edgecurve[0] = uv_line(0.0, 0.0, rho * std::cos(ta), rho * std::sin(ta), kIgesLine, 1);
    f->edgecurve[1] = uv_arc(rho, ta, m, (tb - ta) / m);
    f->edgecurve[2] = uv_line(rho * std::cos(tb), rho * std::sin(tb), 0.0, 0.0, kIgesLine, 1);
    return f->edgecurve[0] && f->edgecurve[1] && f->edgecurve[2] ? 0 : -1;
}

int make_open_side_cap_face(const Plane_Frame& contour, const Profile_Source& src, const int* ids,
                            int n, int dirn, int e0, int e1, GCO_String* const* closing, int brep,
                            int plane, const int* edges, const Transform4x3& t, GCO_Data* out)
{
    if (place_cap_plane(contour, t, plane, out) != 0) return -1;
    // e0 and e1 must be 0 or 1, as they serve both as flags and as counts. The last 1 is the
    // closing line, which is present in every case.
    const int count = n + e0 + e1 + 1;
    std::vector<int> dirs((size_t)count, 1);
    // With n = 3 and e0 = e1 = 1 there are 6 entries, and index 4, the second closing edge, is the
    // reversed one.
    if (e1) dirs[e0 + n] = -1;
    GCO_Face* f =
        place_face(out, plane + 1, one_loop_face(brep, plane, dirn, count, edges, dirs.data()));
    if (f == nullptr) return -1;
    const Vec3 &O = contour.origin, &U = contour.x_axis, &V = contour.y_axis;
    int k = 0;
    // k advances only when the closing edge exists, because the right side of && is skipped
    // otherwise. closing[0] and closing[1] are read under their flags, closing[2] without one.
    if (e0 && string_to_plane_uv_pcurve(closing[0], O, U, V, &f->edgecurve[k++]) != 0) return -1;
    for (int i = 0; i < n; ++i)
        if (profile_uv_curve(src, ids[i], O, U, V, &f->edgecurve[k++]) != 0) return -1;
    if (e1 && string_to_plane_uv_pcurve(closing[1], O, U, V, &f->edgecurve[k++]) != 0) return -1;
    return string_to_plane_uv_pcurve(closing[2], O, U, V, &f->edgecurve[k]);
}
