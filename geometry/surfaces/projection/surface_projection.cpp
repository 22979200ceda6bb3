#include "geometry/surfaces/projection/surface_projection.h"

#include <algorithm>
#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/projection/psurface_inversion.h"
#include "geometry/surfaces/projection/srev_inversion.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/tcyl_inversion.h"
#include "runtime/messages.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kTwoPi = 8.0 * std::atan(1.0);

// Local coordinates of P in an analytic frame: x along ref, y along
// Y = unit(A x ref), z along A. False when Y cannot be formed.
struct Local {
    double x, y, z, rho;
};

bool local_coords(const double* P, const Vec3& C, const Vec3& A, const Vec3& ref, Local* L)
{
    Vec3 Y;
    if (vec_cross_unit(A, ref, &Y, 1e-7) != 0) return false;
    const Vec3 D{P[0] - C.x, P[1] - C.y, P[2] - C.z};
    L->x = point_dot(D, ref);
    L->y = point_dot(D, Y);
    L->z = point_dot(D, A);
    L->rho = std::sqrt(L->x * L->x + L->y * L->y);
    return true;
}

void free_iso(int type, void** curve)
{
    switch (type) {
    case GCO_CONIC: free_conic(reinterpret_cast<GCO_Conic**>(curve)); break;
    case GCO_STRING: free_string(reinterpret_cast<GCO_String**>(curve)); break;
    case GCO_PCURVE: free_pcurve(reinterpret_cast<GCO_Pcurve**>(curve)); break;
    default: break;
    }
    *curve = nullptr;
}

// Projection of P onto one iso-curve of the surface through uv (direction 1
// holds u). 1 extraction failed; 0 projected; -1 projection failed.
int project_on_iso(const double* P, GCO_Data* slots, int id, int direction, const double* uv,
                   double tol, double* foot, double* t, double* d)
{
    int type = 0;
    void* curve = nullptr;
    const double held = direction == 1 ? uv[0] : uv[1];
    if (extract_iso_curve(slots, id, direction, held, 0, &type, &curve) != 0) return 1;
    const int rc = project_point_to_curve_by_kind(curve, type, P, tol, foot, t, d);
    free_iso(type, &curve);
    // a tcyl's constant-u curve is the line from low_bound to high_bound,
    // parametrised 0 .. 1: its parameter is not yet the surface's v
    if (rc == 0 && direction == 1 && slots[id].header->entity_type == GCO_TCYLINDER) {
        const GCO_Tcyl* tc = static_cast<const GCO_Tcyl*>(slots[id].entity);
        *t = tc->low_bound + *t * (tc->high_bound - tc->low_bound);
    }
    return rc == 0 ? 0 : -1;
}

// Parameter of the iso-curve of the given direction put into uv.
void take_param(int direction, double t, double* uv)
{
    if (direction == 1)
        uv[1] = t;
    else
        uv[0] = t;
}

// The typed start of a free-form kind; -1 for the analytic kinds.
int typed_start(const double* P, GCO_Data* slots, int id, double* uv)
{
    double d = 0.0;
    void* e = slots[id].entity;
    switch (slots[id].header->entity_type) {
    case GCO_PSURFACE:
        return psurface_projection_start(P, static_cast<GCO_Psurface*>(e), &uv[0], &uv[1], &d);
    case GCO_TCYLINDER: return tcyl_projection_start(P, static_cast<GCO_Tcyl*>(e), &uv[0], &uv[1]);
    case GCO_SREVOLUTION:
        return srev_projection_start(P, static_cast<GCO_Srev*>(e), &uv[0], &uv[1]);
    case GCO_RSURFACE:
        return rsurface_projection_start(P, static_cast<GCO_Rsurface*>(e), &uv[0], &uv[1], &d);
    default: return -1;
    }
}

// Coarse start: five iso-curves in each direction across the surface's box.
int coarse_start(const double* P, GCO_Data* slots, int id, double tol, double* uv)
{
    UvBox box{0, 0, 1, 1};
    surface_uv_box(slots, id, &box);
    uv[0] = 0.5 * (box.umin + box.umax);
    uv[1] = 0.5 * (box.vmin + box.vmax);
    double best = 100000.0;
    for (int direction = 1; direction <= 2; ++direction) {
        const double lo = direction == 1 ? box.umin : box.vmin;
        const double hi = direction == 1 ? box.umax : box.vmax;
        for (int i = 0; i <= 4; ++i) {
            const double value = lo + i * (hi - lo) / 4.0;
            const double at[2] = {value, value};
            double foot[3], t, d;
            const int rc = project_on_iso(P, slots, id, direction, at, tol, foot, &t, &d);
            if (rc > 0) return -1;
            if (rc == 0 && d < best) {
                best = d;
                uv[direction == 1 ? 0 : 1] = value;
                take_param(direction, t, uv);
            }
        }
    }
    return 0;
}

int evaluate_at(GCO_Data* slots, int id, const double* uv, double* result)
{
    return eval_surface_pts_derivs(slots, id, 1, uv, result) == 0 ? 0 : -1;
}

// The smallest tangential offset told from zero, relative to the size of the
// point and its distance.
constexpr double kStationaryFloor = 1e-9;

// Whether the surface point in result (point, Su, Sv at uv) is stationary for
// the distance from P: in each direction the offset of P along the unit
// tangent is within the tolerance, the tangent vanishes (a degenerate side),
// or the parameter stands on a side of the box with P beyond it. A point
// settled in one direction only (the alternation stopped when a projection
// went to a farther basin) is not an answer.
bool stationary(const double* P, GCO_Data* slots, int id, const double* uv, const double* result,
                double tol)
{
    UvBox box{0, 0, 1, 1};
    surface_uv_box(slots, id, &box);
    const double lo[2] = {box.umin, box.vmin}, hi[2] = {box.umax, box.vmax};
    const double r[3] = {P[0] - result[0], P[1] - result[1], P[2] - result[2]};
    const double reach = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]) + std::fabs(result[0]) +
                         std::fabs(result[1]) + std::fabs(result[2]);
    for (int k = 0; k < 2; ++k) {
        const double* T = result + 3 + 3 * k;
        const double L = std::sqrt(T[0] * T[0] + T[1] * T[1] + T[2] * T[2]);
        if (L < 1e-7) continue;
        const double g = (r[0] * T[0] + r[1] * T[1] + r[2] * T[2]) / L;
        // tolerances below what the iso-curve projections can reach count
        // as that
        if (std::fabs(g) <= std::max(2.0 * tol, kStationaryFloor * (1.0 + reach))) continue;
        const double e = 1e-9 * (hi[k] - lo[k]);
        if ((g < 0 && uv[k] <= lo[k] + e) || (g > 0 && uv[k] >= hi[k] - e)) continue;
        return false;
    }
    return true;
}

// The fallback's answer at uv: 0 when the point there is stationary, else -1
// (result then holds that point all the same).
int settle_at(const double* P, GCO_Data* slots, int id, const double* uv, double tol,
              double* result)
{
    if (evaluate_at(slots, id, uv, result) != 0) return -1;
    return stationary(P, slots, id, uv, result, tol) ? 0 : -1;
}

} // namespace

int project_point_to_plane(const double* P, const GCO_Plane* pl, double* result, double* uv)
{
    if (!pl) return -1;
    const Vec3 D{P[0] - pl->org.x, P[1] - pl->org.y, P[2] - pl->org.z};
    uv[0] = point_dot(D, pl->uvec);
    uv[1] = point_dot(D, pl->vvec);
    return eval_plane_pts_derivs(pl, 1, uv, result);
}

int project_point_to_cylinder(const double* P, const GCO_Cylinder* cyl, double* result, double* uv)
{
    Local L;
    if (!cyl || !local_coords(P, cyl->centre_point, cyl->centre_vector, cyl->reference_axis, &L))
        return -1;
    double v = std::atan2(L.y, L.x);
    // a rounding below zero is the seam itself, not a full turn
    if (v > -1e-10 && v < 0.0)
        v = 0.0;
    else if (v < 0.0)
        v += kTwoPi;
    uv[0] = L.z;
    uv[1] = v;
    return eval_cylinder_pts_derivs(cyl, 1, uv, result);
}

int project_point_to_cone(const double* P, const GCO_Cone* cone, double* result, double* uv)
{
    Local L;
    if (!cone ||
        !local_coords(P, cone->centre_point, cone->centre_vector, cone->reference_axis, &L))
        return -1;
    const double a = cone->cone_angle;
    uv[0] = (L.rho - cone->radius) * std::sin(a) + L.z * std::cos(a);
    uv[1] = (std::fabs(L.x) < 1e-6 && std::fabs(L.y) < 1e-6) ? 0.0 : std::atan2(L.y, L.x);
    return eval_cone_pts_derivs(cone, 1, uv, result);
}

int project_point_to_sphere(const double* P, const GCO_Sphere* sphere, double* result, double* uv)
{
    Local L;
    if (!sphere ||
        !local_coords(P, sphere->centre_point, sphere->centre_vector, sphere->reference_axis, &L))
        return -1;
    const double lim = 1e-6 * sphere->radius;
    uv[0] = std::atan2(L.z, L.rho);
    uv[1] = (std::fabs(L.y) <= lim && std::fabs(L.x) <= lim) ? 0.0 : std::atan2(L.y, L.x);
    return eval_sphere_pts_derivs(sphere, 1, uv, result);
}

int project_point_to_torus(const double* P, const GCO_Torus* torus, double* result, double* uv)
{
    Local L;
    if (!torus ||
        !local_coords(P, torus->centre_point, torus->centre_vector, torus->reference_axis, &L))
        return -1;
    const double R = torus->major_radius, r = torus->minor_radius;
    double s = 1.0, ou = 0.0, ov = 0.0;
    if (std::fabs(R) >= std::fabs(r)) {
        if (r < 0) ou = kPi;
        if (R < 0) s = -1.0, ov = kPi;
    } else if (r < 0) {
        s = -1.0, ou = kPi, ov = kPi;
    }
    const double lim = 1e-6 * R;
    if (std::fabs(L.z) <= lim && L.rho <= lim)
        uv[0] = R >= r ? (L.z < 0 ? -kPi : kPi) : 0.0;
    else
        uv[0] = std::atan2(L.z, s * L.rho - R) + ou;
    uv[1] = (std::fabs(L.y) <= lim && std::fabs(L.x) <= lim) ? 0.0 : std::atan2(L.y, L.x) + ov;
    return eval_torus_pts_derivs(torus, 1, uv, result);
}

int project_point_to_surface(const double* P, GCO_Data* slots, int id, double tol, int start_given,
                             int periodic, double* result, double* uv)
{
    if (!P || !slots || id < 0 || !slots[id].header || !slots[id].entity || !result || !uv) {
        print_error_message("Unsupported surface for normal evaluation type %d\n",
                            slots && id >= 0 && slots[id].header ? slots[id].header->entity_type
                                                                 : 0);
        return -1;
    }
    // a point without finite coordinates has no nearest point
    if (!std::isfinite(P[0]) || !std::isfinite(P[1]) || !std::isfinite(P[2])) return -1;
    const double kept[2] = {uv[0], uv[1]};
    void* e = slots[id].entity;
    const int type = slots[id].header->entity_type;
    int rc;
    switch (type) {
    case GCO_PSURFACE:
        rc = project_point_to_psurface(P, static_cast<GCO_Psurface*>(e), tol, start_given, periodic,
                                       result, uv);
        break;
    case GCO_TCYLINDER:
        rc = project_point_to_tcyl(P, static_cast<GCO_Tcyl*>(e), tol, start_given, periodic, result,
                                   uv);
        break;
    case GCO_SREVOLUTION:
        rc = project_point_to_srev(P, static_cast<GCO_Srev*>(e), tol, start_given, periodic, result,
                                   uv);
        break;
    case GCO_RSURFACE:
        rc = project_point_to_rsurface(P, static_cast<GCO_Rsurface*>(e), tol, start_given, periodic,
                                       result, uv);
        break;
    case GCO_PLANE: rc = project_point_to_plane(P, static_cast<GCO_Plane*>(e), result, uv); break;
    case GCO_CYLINDER:
        rc = project_point_to_cylinder(P, static_cast<GCO_Cylinder*>(e), result, uv);
        break;
    case GCO_CONE: rc = project_point_to_cone(P, static_cast<GCO_Cone*>(e), result, uv); break;
    case GCO_SPHERE:
        rc = project_point_to_sphere(P, static_cast<GCO_Sphere*>(e), result, uv);
        break;
    case GCO_TORUS: rc = project_point_to_torus(P, static_cast<GCO_Torus*>(e), result, uv); break;
    default:
        print_error_message("Unsupported surface for normal evaluation type %d\n", type);
        return -1;
    }
    if (rc == 0) return 0;
    if (start_given == 1) {
        uv[0] = kept[0];
        uv[1] = kept[1];
    }
    return project_point_to_surface_fallback(P, slots, id, tol, start_given, result, uv);
}

int project_point_to_surface_fallback(const double* P, GCO_Data* slots, int id, double tol,
                                      int start_given, double* result, double* uv)
{
    if (!P || !slots || id < 0 || !slots[id].header || !slots[id].entity || !result || !uv)
        return -1;
    const double ctol = 0.01 * tol;
    if (start_given == 0 && typed_start(P, slots, id, uv) != 0 &&
        coarse_start(P, slots, id, tol, uv) != 0)
        return -1;
    // First look along both iso-curves through the start.
    double fA[3], fB[3], vA = 0, dA = 0, uB = 0, dB = 0;
    const int rA = project_on_iso(P, slots, id, 1, uv, ctol, fA, &vA, &dA);
    const int rB = project_on_iso(P, slots, id, 2, uv, ctol, fB, &uB, &dB);
    if (rA > 0 || rB > 0) return -1;
    if (rA != 0 && rB != 0) return -1;
    double best;
    int direction;
    if (rA != 0 || dA > dB) {
        uv[0] = uB;
        best = dB;
        direction = 1;
    } else {
        uv[1] = vA;
        best = dA;
        direction = 2;
    }
    double prev_foot[3] = {0, 0, 0}, prev_move = 2.0 * tol * tol;
    for (int step = 1; step <= 20; ++step) {
        double foot[3], t, d;
        const int rc = project_on_iso(P, slots, id, direction, uv, ctol, foot, &t, &d);
        if (rc > 0) return -1;
        if (rc != 0) {
            // a later failure keeps a point that had settled
            if (step > 2 && prev_move < 10.0 * tol * tol)
                return settle_at(P, slots, id, uv, tol, result);
            return -1;
        }
        double move = 2.0 * tol * tol;
        if (step > 1) {
            move = 0.0;
            for (int c = 0; c < 3; ++c) move += (foot[c] - prev_foot[c]) * (foot[c] - prev_foot[c]);
        }
        if (d > best || move < tol * tol) {
            if (d < best) take_param(direction, t, uv);
            return settle_at(P, slots, id, uv, tol, result);
        }
        best = d;
        take_param(direction, t, uv);
        for (int c = 0; c < 3; ++c) prev_foot[c] = foot[c];
        prev_move = move;
        direction = direction == 1 ? 2 : 1;
    }
    return settle_at(P, slots, id, uv, tol, result);
}
