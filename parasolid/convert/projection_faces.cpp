// Curves moved along a vector onto a plane, and the side faces of a projection solid.
#include <cmath>
#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "parasolid/convert/convert_common.h"
#include "parasolid/convert/projection.h"
#include "runtime/settings.h"

using namespace convert;

namespace {

// Distance in millimetres within which a pcurve edge and its projection share a plane.
constexpr double kCoplanarMm = 0.01;
// Handed to vec_cross_unit when make_side_plane_pcurve works out its normal and second axis; a
// nonzero result there makes the builder return -1. Strings use the coarser value on the next
// line.
constexpr double kPcurveCrossTol = 0.00001;
constexpr double kStringCrossTol = 0.0001;
constexpr int kIgesLine = 1;

// Points (absolute) and weights of a curve in edge order.
struct Edge_Points {
    // P and w run in parallel: w[k] is the weight of P[k]. The coordinates are not multiplied by
    // the weight, so a point can be moved without touching w.
    std::vector<Vec3> P;
    std::vector<double> w;
};

// Reads section 0 of the string. The weights of 1 let strings share uv_poles and
// ruled_net_psurface with rational pcurves.
Edge_Points string_points(const GCO_String* s, bool forward)
{
    Edge_Points e;
    const GCO_String_Section& sec = s->sections[0];
    for (int k = 0; k < sec.npts; ++k) {
        // Reversal is by index: with 4 points and forward false, k = 0, 1, 2, 3 reads i = 3, 2, 1,
        // 0.
        const int i = forward ? k : sec.npts - 1 - k;
        e.P.push_back(at(sec.points + 3 * i));
        e.w.push_back(1.0);
    }
    return e;
}

Edge_Points pcurve_points(const GCO_Pcurve* pc, bool forward)
{
    Edge_Points e;
    for (int k = 0; k < pc->npoints; ++k) {
        const int i = forward ? k : pc->npoints - 1 - k;
        // Stored poles are relative to the curve's origin. Adding it here gives model coordinates,
        // which is why the curves built later from these points get a zero origin or one of their
        // own.
        e.P.push_back(add(pc->origin, at(pc->points + 4 * i)));
        e.w.push_back(pc->points[4 * i + 3]);
    }
    return e;
}

// The stored knots of a pcurve (implied uniform ones for kinds s and z).
std::vector<double> stored_knots(const GCO_Pcurve* pc)
{
    // The knot count is npoints + degree - 1, without the extra knot at each end that many NURBS
    // texts use: a cubic with 4 points has 6 knots.
    std::vector<double> k((size_t)(pc->npoints + pc->degree - 1));
    if (pc->kind == 'n' && pc->knots != nullptr)
        k.assign(pc->knots, pc->knots + k.size());
    else
        make_uniform_knots(pc->degree, (int)k.size(), k.data());
    return k;
}

// Knots in edge order: a reversed curve's knots reflected about its last knot.
std::vector<double> edge_order_knots(const std::vector<double>& k, bool forward)
{
    if (forward) return k;
    const size_t m = k.size();
    std::vector<double> out(m);
    // Reflection keeps the knots ascending and the span lengths, in reverse order: {0, 0, 1, 3, 3}
    // becomes {3, 3, 5, 6, 6}. The reversed curve thus starts at the old last knot, and extents
    // must be reflected in the same way.
    for (size_t j = 0; j < m; ++j) out[j] = 2.0 * k[m - 1] - k[m - 1 - j];
    return out;
}

// Slides each point along W until its distance from the plane through O with normal N is 0, and
// appends it to Q. W must not lie in the plane, since the distance is divided by W.N; the length
// and sign of W cancel out.
void moved_points(const Edge_Points& e, const Vec3& O, const Vec3& N, const Vec3& W,
                  std::vector<Vec3>* Q)
{
    const double c = dot(W, N);
    // With O at zero, N = (0,0,1), W = (0,0,-2) and P = (3,4,10), the factor is -10 / -2 = 5 and
    // the point lands on (3,4,0).
    for (const Vec3& P : e.P) Q->push_back(add(P, scale(W, -dot(sub(P, O), N) / c)));
}

// Coordinates of Q in the frame (O, A, B), as x, y, z, weight poles. A and B must be perpendicular
// unit vectors for the dot products to be coordinates. Weights carry over unchanged because a
// parallel projection is an affine map.
std::vector<double> uv_poles(const std::vector<Vec3>& Q, const std::vector<double>& w,
                             const Vec3& O, const Vec3& A, const Vec3& B)
{
    std::vector<double> poles;
    for (size_t k = 0; k < Q.size(); ++k) {
        const Vec3 d = sub(Q[k], O);
        poles.insert(poles.end(), {dot(d, A), dot(d, B), 0.0, w[k]});
    }
    return poles;
}

GCO_Plane* plane_of(const Vec3& N, const Vec3& O, const Vec3& U, const Vec3& V)
{
    const double org[3] = {O.x, O.y, O.z}, u[3] = {U.x, U.y, U.z}, v[3] = {V.x, V.y, V.z};
    // The fourth coefficient is -N.O, so that N.X + d = 0 on the plane: N = (0,0,1) through
    // (1,2,5) gives d = -5.
    return create_plane(GCO_PLANE_FULL, N.x, N.y, N.z, -dot(N, O), org, u, v);
}

// The side face's entries: q1..q4 (absent ones dropped when drop_absent) with directions
// a, 1, -a, -1.
GCO_Face* side_face(const Side_Face_Request& r, bool drop_absent)
{
    // The loop runs along the edge, across to the projection, back along it and across to the
    // start. The projection is stored in the edge curve's order, so its direction is the opposite
    // of the edge's.
    const int dirs[4] = {r.a, 1, -r.a, -1};
    std::vector<int> ids, ds;
    for (int k = 0; k < 4; ++k) {
        // A vertical edge is missing where the edge already touches the target plane. With q = {7,
        // 0, 9, 11} and a = -1, dropping gives ids 7, 9, 11 with directions -1, 1, -1. Psurface
        // sides keep the 0 entry, because their loop has to match four parameter corners.
        if (drop_absent && r.q[k] == 0 && (k == 1 || k == 3)) continue;
        ids.push_back(r.q[k]);
        ds.push_back(dirs[k]);
    }
    return one_loop_face(0, r.surface_slot, r.dirn, (int)ids.size(), ids.data(), ds.data());
}

int uv_start_end(GCO_Pcurve* pc, double* start, double* end)
{
    // The end poles are taken as the curve's ends without evaluating it, so the curve must start
    // and finish on its first and last pole.
    const double* P0 = pc->points;
    const double* P1 = pc->points + 4 * (pc->npoints - 1);
    start[0] = P0[0] + pc->origin.x, start[1] = P0[1] + pc->origin.y;
    end[0] = P1[0] + pc->origin.x, end[1] = P1[1] + pc->origin.y;
    return 0;
}

// The plane face's (u,v) curves: the edge's, the line q2, the projection's, the line q4.
bool set_plane_side_curves(GCO_Face* f, const Side_Face_Request& r, GCO_Pcurve* edge_uv,
                           GCO_Pcurve* proj_uv)
{
    double es[2], ee[2], ps[2], pe[2];
    uv_start_end(edge_uv, es, ee);
    uv_start_end(proj_uv, ps, pe);
    int k = 0;
    f->edgecurve[k++] = edge_uv;
    // The projection's curve was built with direction -a, so its start ps lies opposite the edge's
    // end ee. The tests on q[1] and q[3] must match those in side_face, or curves and entries
    // would go out of step.
    if (r.q[1] != 0) f->edgecurve[k++] = uv_line(ee[0], ee[1], ps[0], ps[1]);
    f->edgecurve[k++] = proj_uv;
    if (r.q[3] != 0) f->edgecurve[k++] = uv_line(pe[0], pe[1], es[0], es[1]);
    for (int i = 0; i < k; ++i)
        if (f->edgecurve[i] == nullptr) return false;
    return true;
}

template <typename Curve, typename Project>
int finish_plane_side(const Curve* edge, const Curve* proj, const Side_Face_Request& r,
                      const Vec3& O, const Vec3& u, const Vec3& v, const Vec3& N, Project project,
                      GCO_Plane** surface, GCO_Face** face)
{
    GCO_Pcurve *edge_uv = nullptr, *proj_uv = nullptr;
    // N is passed as the direction of movement too, so both curves are dropped perpendicularly
    // onto the side plane, which removes any small distance left within tolerance. The opposite
    // signs of a make the two curves run round the loop.
    project(edge, r.a, O, u, v, N, N, &edge_uv);
    project(proj, -r.a, O, u, v, N, N, &proj_uv);
    *surface = plane_of(N, O, u, v);
    *face = side_face(r, true);
    const bool parts =
        edge_uv != nullptr && proj_uv != nullptr && *surface != nullptr && *face != nullptr;
    // the face owns both (u,v) curves once they are set into it
    if (!parts || !set_plane_side_curves(*face, r, edge_uv, proj_uv)) {
        if (!parts) {
            if (edge_uv != nullptr) free_pcurve(&edge_uv);
            if (proj_uv != nullptr) free_pcurve(&proj_uv);
        }
        if (*face != nullptr) free_face(face);
        if (*surface != nullptr) free_plane(surface);
        return -1;
    }
    return 0;
}

// Builds a surface of degree p along the edge and degree 1 across it: r0 lies at v = 0 and r1 at v
// = 1. Both rows must have the same number of points, and uk must hold r0.size() + p - 1 knots.
GCO_Psurface* ruled_net_psurface(const std::vector<Vec3>& r0, const std::vector<Vec3>& r1,
                                 const std::vector<double>& w0, const std::vector<double>& w1,
                                 int p, const std::vector<double>& uk, int rational, int iges)
{
    // The net is stored relative to the edge's first point, which goes into the record as its
    // origin.
    const Vec3 O = r0[0];
    std::vector<double> net;
    for (int row = 0; row < 2; ++row) {
        const auto& R = row == 0 ? r0 : r1;
        const auto& W = row == 0 ? w0 : w1;
        for (size_t k = 0; k < R.size(); ++k) {
            const Vec3 d = sub(R[k], O);
            net.insert(net.end(), {d.x, d.y, d.z, W[k]});
        }
    }
    const double vk[2] = {0.0, 1.0}, origin[3] = {O.x, O.y, O.z};
    return create_psurface(GCO_PSURFACE_NURBS, p, 1, (int)r0.size(), 2, net.data(), 0.0, uk.data(),
                           vk, origin, 0, 0, rational, 0, 0, iges, 0);
}

int finish_psurface_side(GCO_Psurface* s, const Side_Face_Request& r, double U,
                         GCO_Psurface** surface, GCO_Face** face)
{
    *surface = s;
    *face = side_face(r, false);
    // The corners follow the loop order: edge along v = 0, across at u = U, projection along v =
    // 1, back at u = 0. This holds because the callers' u knots start at 0 and end at U.
    const double corners[8] = {0, 0, U, 0, U, 1, 0, 1};
    if (s == nullptr || *face == nullptr || !set_polygon_uv_lines(*face, 4, corners)) {
        if (*face != nullptr) free_face(face);
        if (*surface != nullptr) free_psurface(surface);
        return -1;
    }
    return 0;
}

} // namespace

int project_string_to_plane(const GCO_String* s, int a, const Vec3& O, const Vec3& A, const Vec3& B,
                            const Vec3& N, const Vec3& W, bool want_3d, GCO_Pcurve** uv,
                            GCO_String** out_3d)
{
    *uv = nullptr;
    if (out_3d != nullptr) *out_3d = nullptr;
    const Edge_Points e = string_points(s, a > 0);
    std::vector<Vec3> Q;
    moved_points(e, O, N, W, &Q);
    const int n = (int)Q.size();
    const std::vector<double> poles = uv_poles(Q, e.w, O, A, B);
    std::vector<double> knots((size_t)n);
    // One unit of parameter per segment: 3 points get knots 0, 1, 2 and extents 0 to 2. Degree 1
    // needs as many knots as points.
    for (int k = 0; k < n; ++k) knots[k] = k;
    const double origin[3] = {0, 0, 0}, extents[2] = {0.0, (double)(n - 1)};
    *uv = create_pcurve(GCO_PCURVE_NURBS, 1, n, poles.data(), knots.data(), origin, 0, extents, 0,
                        0, 0, kIgesLine, 1);
    if (want_3d && out_3d != nullptr) {
        std::vector<double> xyz;
        for (const Vec3& q : Q) xyz.insert(xyz.end(), {q.x, q.y, q.z});
        *out_3d = create_string(GCO_STRING_POINT_ARRAY, n, xyz.data(), GCO_STRING_END);
    }
    return 0;
}

int project_pcurve_to_plane(const GCO_Pcurve* pc, int a, const Vec3& O, const Vec3& A,
                            const Vec3& B, const Vec3& N, const Vec3& W, bool want_3d,
                            GCO_Pcurve** uv, GCO_Pcurve** out_3d)
{
    *uv = nullptr;
    if (out_3d != nullptr) *out_3d = nullptr;
    const bool forward = a >= 1;
    const Edge_Points e = pcurve_points(pc, forward);
    std::vector<Vec3> Q;
    moved_points(e, O, N, W, &Q);
    const std::vector<double> k0 = stored_knots(pc);
    const std::vector<double> knots = edge_order_knots(k0, forward);
    const double last = k0.back();
    // A reversed range is reflected about the same last knot as the knots, which also swaps its
    // ends: extents 1 to 3 with last knot 3 become 3 to 5.
    const double extents[2] = {forward ? pc->extents[0] : 2.0 * last - pc->extents[1],
                               forward ? pc->extents[1] : 2.0 * last - pc->extents[0]};
    const double origin[3] = {0, 0, 0};
    const int n = (int)Q.size();
    const std::vector<double> poles = uv_poles(Q, e.w, O, A, B);
    *uv = create_pcurve(GCO_PCURVE_NURBS, (int)pc->degree, n, poles.data(), knots.data(), origin,
                        (int)pc->trim, extents, (int)pc->uniform, (int)pc->rational,
                        (int)pc->closed, (int)pc->iges_type, 1);
    if (want_3d && out_3d != nullptr) {
        std::vector<double> xyzw;
        for (int k = 0; k < n; ++k) xyzw.insert(xyzw.end(), {Q[k].x, Q[k].y, Q[k].z, e.w[k]});
        *out_3d = create_pcurve(GCO_PCURVE_NURBS, (int)pc->degree, n, xyzw.data(), knots.data(),
                                origin, (int)pc->trim, extents, (int)pc->uniform, (int)pc->rational,
                                (int)pc->closed, (int)pc->iges_type, 1);
    }
    return 0;
}

int make_side_plane_pcurve(const GCO_Pcurve* edge, const GCO_Pcurve* proj,
                           const Side_Face_Request& r, GCO_Plane** surface, GCO_Face** face)
{
    *surface = nullptr;
    *face = nullptr;
    const Edge_Points E = pcurve_points(edge, true), Pj = pcurve_points(proj, true);
    const Vec3 O = E.P.front();
    // u is the edge's chord and v aims at a projection point just past the middle: index 2 of 4,
    // or 1 of 2. The first point is no use, as it coincides with O when the edge starts on the
    // target plane. The modulo matters for a single point, where it gives index 0.
    Vec3 u = sub(E.P.back(), O), v = sub(Pj.P[(Pj.P.size() + 1) / 2 % Pj.P.size()], O), N{};
    if (vec_normalise(&u) != 0 || vec_normalise(&v) != 0 ||
        vec_cross_unit(u, v, &N, kPcurveCrossTol) != 0)
        return -1;
    // Millimetres to model units: a units_factor of 1000 gives 0.00001.
    const double tol = kCoplanarMm / units_factor;
    // The end points are skipped because O and the chord define the plane. Testing poles is
    // enough, since a curve whose poles lie in a plane lies in it too.
    for (size_t k = 1; k + 1 < E.P.size(); ++k)
        if (std::fabs(dot(sub(E.P[k], O), N)) > tol) return -1;
    for (const Vec3& P : Pj.P)
        if (std::fabs(dot(sub(P, O), N)) > tol) return -1;
    // The first v served to find N and may be slanted. N x u replaces it with a unit axis
    // perpendicular to u, as uv_poles needs.
    if (vec_cross_unit(N, u, &v, kPcurveCrossTol) != 0) return -1;
    auto project = [](const GCO_Pcurve* c, int a, const Vec3& o, const Vec3& x, const Vec3& y,
                      const Vec3& n, const Vec3& w, GCO_Pcurve** out) {
        project_pcurve_to_plane(c, a, o, x, y, n, w, false, out, nullptr);
    };
    return finish_plane_side(edge, proj, r, O, u, v, N, project, surface, face);
}

int make_side_plane_string(const GCO_String* edge, const GCO_String* proj,
                           const Side_Face_Request& r, GCO_Plane** surface, GCO_Face** face)
{
    *surface = nullptr;
    *face = nullptr;
    const GCO_String_Section &se = edge->sections[0], &sp = proj->sections[0];
    if (se.npts < 2 || sp.npts < 2) return -1;
    const Vec3 O = at(se.points);
    // The middle of the projected segment stays away from O even when the edge starts on the
    // target plane and the two first points coincide.
    const Vec3 mid = scale(add(at(sp.points), at(sp.points + 3)), 0.5);
    Vec3 u = sub(at(se.points + 3), O), v = sub(mid, O), N{};
    if (vec_normalise(&u) != 0 || vec_normalise(&v) != 0 ||
        vec_cross_unit(u, v, &N, kStringCrossTol) != 0 ||
        vec_cross_unit(N, u, &v, kStringCrossTol) != 0)
        return -1;
    auto project = [](const GCO_String* c, int a, const Vec3& o, const Vec3& x, const Vec3& y,
                      const Vec3& n, const Vec3& w, GCO_Pcurve** out) {
        project_string_to_plane(c, a, o, x, y, n, w, false, out, nullptr);
    };
    return finish_plane_side(edge, proj, r, O, u, v, N, project, surface, face);
}

// Both rows run in edge order: the projection is stored in the edge curve's own order.
int make_side_psurface_pcurve(const GCO_Pcurve* edge, const GCO_Pcurve* proj,
                              const Side_Face_Request& r, GCO_Psurface** surface, GCO_Face** face)
{
    *surface = nullptr;
    *face = nullptr;
    const bool forward = r.a >= 1;
    const Edge_Points E = pcurve_points(edge, forward), Pj = pcurve_points(proj, forward);
    // One u knot vector serves both rows, so their point counts have to agree.
    if (E.P.size() != Pj.P.size()) return -1;
    const std::vector<double> k = stored_knots(edge);
    const size_t m = k.size();
    std::vector<double> uk(m);
    // Shifts the knots to start at 0, reversing the spans for a backward edge: {2, 2, 3, 5, 5}
    // gives {0, 0, 1, 3, 3} forward and {0, 0, 2, 3, 3} backward. The last value, 3, becomes the U
    // of the corners.
    for (size_t i = 0; i < m; ++i) uk[i] = forward ? k[i] - k[0] : k[m - 1] - k[m - 1 - i];
    GCO_Psurface* s = ruled_net_psurface(E.P, Pj.P, E.w, Pj.w, (int)edge->degree, uk,
                                         (int)edge->rational, (int)edge->iges_type);
    return finish_psurface_side(s, r, uk.back(), surface, face);
}

int make_side_psurface_string(const GCO_String* edge, const GCO_String* proj,
                              const Side_Face_Request& r, GCO_Psurface** surface, GCO_Face** face)
{
    *surface = nullptr;
    *face = nullptr;
    if (edge->sections[0].npts < 2 || proj->sections[0].npts < 2) return -1;
    Edge_Points E = string_points(edge, r.a > 0), Pj = string_points(proj, r.a > 0);
    // Keeps the first two points in edge order, hence after the reversal. The test for two points
    // above must come first, as resize would otherwise add made-up points.
    E.P.resize(2), E.w.resize(2), Pj.P.resize(2), Pj.w.resize(2);
    const std::vector<double> uk = {0.0, 1.0};
    GCO_Psurface* s = ruled_net_psurface(E.P, Pj.P, E.w, Pj.w, 1, uk, 0, kIgesLine);
    return finish_psurface_side(s, r, 1.0, surface, face);
}
