/*
 * Cuts a cylinder or cone, given as a srev with a straight generator, by a plane and returns the
 * section as a full circle or ellipse. cone_form reduces the srev to axis, radius and half angle,
 * section_frame sets up axes in the plane, and srev_plane_section_conic solves the quadratic
 * there. Open sections and planes that miss are refused with -1 and a null result.
 */
#include "fixer/solvers/srev/srev_plane_section.h"

#include <algorithm>
#include <cmath>

#include "fixer/constraints/swept_geometry.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/conversion/surface_convert.h"

using namespace swept;

namespace {

constexpr double kTol = 1e-5;

// The analytic form: axis point O, unit axis a, radius r at O, half angle.
struct Cone_Form {
    Vec3 O, a;
    double r, alpha;
};

bool cone_form(GCO_Srev* srev, Cone_Form* f)
{
    void* record = nullptr;
    int type = 0, sense = 0;
    if (srev_to_analytic(srev, 5e-5, &record, &type, &sense) != 0) return false;
    bool ok = true;
    if (type == GCO_CYLINDER) {
        const auto* c = static_cast<GCO_Cylinder*>(record);
        *f = Cone_Form{c->centre_point, c->centre_vector, c->radius, 0.0};
    } else if (type == GCO_CONE) {
        const auto* c = static_cast<GCO_Cone*>(record);
        *f = Cone_Form{c->centre_point, c->centre_vector, c->radius, c->cone_angle};
    } else {
        ok = false;
    }
    Gco_Free_Routine free_routine = gco_free_routine(type);
    // The analytic record is owned here and its values were copied into f, so it is freed on the
    // unsupported path too.
    if (free_routine) free_routine(&record);
    return ok && vec_normalise(&f->a) == 0;
}

// The section's frame: x along the major axis in the plane, and the tilt
// theta of the plane's normal n from the axis a (signed towards e1).
bool section_frame(const GCO_Plane* plane, const Vec3& a, const Vec3& n, Vec3* x, Vec3* y,
                   double* theta)
{
    Vec3 w;
    vec_cross(a, n, &w);
    const double len = norm(w);
    if (len < 5e-8) {
        // A plane square to the axis cuts a circle, so any direction in the plane will do.
        if (vec_cross_unit(a, plane->uvec, &w, kTol) != 0) w = plane->vvec;
        *theta = 0.0;
    } else {
        w = scale(w, 1.0 / len);
        *theta = std::acos(std::clamp(dot(n, a), -1.0, 1.0));
    }
    Vec3 e1;
    if (vec_cross_unit(w, a, &e1, kTol) != 0 || vec_cross_unit(w, n, x, kTol) != 0 ||
        vec_cross_unit(n, *x, y, kTol) != 0)
        return false;
    if (dot(n, e1) < 0.0) *theta = -*theta;
    return true;
}

} // namespace

int srev_plane_section_conic(GCO_Srev* srev, const GCO_Plane* plane, GCO_Conic** out)
{
    *out = nullptr;
    if (!srev || !plane || !srev->generator || srev->generator->curve_type != GCO_STRING) return -1;
    Cone_Form f;
    Vec3 n, x, y;
    double theta;
    if (!cone_form(srev, &f) || vec_cross_unit(plane->uvec, plane->vvec, &n, kTol) != 0) return -1;
    // Turning the axis round turns the cone's growth round too, hence the sign change of alpha.
    if (dot(f.a, n) < 0.0) {
        f.a = scale(f.a, -1.0);
        f.alpha = -f.alpha;
    }
    if (!section_frame(plane, f.a, n, &x, &y, &theta)) return -1;
    const double m = dot(n, plane->org) - dot(n, f.O);
    const double c = std::cos(theta), s = std::sin(theta), tau = std::tan(f.alpha);
    // With p along x and q along y, the section is u p² + 2 k p + q² = v² - s² m². It closes only
    // for positive u, that is while tilt and half angle add up to less than 90 degrees.
    const double u = c * c - s * s * tau * tau;
    if (std::fabs(u) < 1e-6 || u <= 0.0) return -1;
    const double v = c * m * tau + f.r;
    const double k = (v * tau + c * m) * s;
    const double v2 = v * v - s * s * m * m + k * k / u;
    // A plane that misses the surface leaves no real half axes.
    if (!(v2 > 0.0)) return -1;
    // Completing the square gives the half axes and a centre shifted by -k / u. A cylinder of
    // radius 10 tilted by 60 degrees has u = 0.25, so W = 20 and H = 10.
    const double W = std::sqrt(v2 / u), H = std::sqrt(v2);
    const Vec3 Q = add(add(f.O, scale(n, m)), scale(x, -k / u));
    Vec3 local;
    Mat3 frame;
    if (frame_from_axes(Q, &x, &y, &local, &frame) != 0) return -1;
    const double vertex[3] = {local.x, local.y, local.z};
    const double two_pi = 8.0 * std::atan(1.0);
    *out = std::fabs(W - H) > kTol
               ? create_conic(GCO_CONIC_ELLIPSE, vertex, 0.0, W, H, 0.0, two_pi, &frame.m[0][0])
               : create_conic(GCO_CONIC_ARC, vertex, W, 0.0, two_pi, &frame.m[0][0]);
    return *out ? 0 : -1;
}
