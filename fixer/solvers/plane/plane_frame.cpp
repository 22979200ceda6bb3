/*
 * Turns and shifts a plane record so that its origin, axes and coefficients keep describing the
 * same plane, and traces it.
 */
#include "fixer/solvers/plane/plane_frame.h"

#include <string>

#include "fixer/constraints/swept_geometry.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/fix_support.h"
#include "fixer/solvers/srev_geometry.h"

using namespace swept;

namespace {

void set_coefficients(GCO_Plane* plane, const Vec3& n)
{
    plane->a = n.x;
    plane->b = n.y;
    plane->c = n.z;
    // Needs org in its final place: n (0,0,1) with org (3,4,5) gives d = -5.
    plane->d = -dot(n, plane->org);
}

} // namespace

int turn_plane(GCO_Plane* plane, const Vec3& n)
{
    Vec3 v, u;
    // Both axes are found before any field is written, so a uvec along n fails with the plane
    // unchanged.
    if (vec_cross_unit(n, plane->uvec, &v, 1e-8) != 0 || vec_cross_unit(v, n, &u, 1e-8) != 0)
        return -1;
    plane->uvec = u;
    plane->vvec = v;
    set_coefficients(plane, n);
    return 0;
}

double plane_offset(const GCO_Plane* plane, const Vec3& X)
{
    Vec3 n;
    // A plane without a usable normal also gives 0, like a point on it.
    return plane_normal(plane, &n) ? dot(sub(X, plane->org), n) : 0.0;
}

void plane_through(GCO_Plane* plane, const Vec3& X)
{
    Vec3 n;
    if (!plane_normal(plane, &n)) return;
    // Moves org only along n: org (1,1,0) and X (5,5,2) with n (0,0,1) give (1,1,2).
    plane->org = add(plane->org, scale(n, dot(sub(X, plane->org), n)));
    set_coefficients(plane, n);
}

void trace_plane_org(const char* head, const GCO_Plane* plane)
{
    fix_message(Fix_Channel::Trace, "%s  %-.8f %-.8f %-.8f", head, plane->org.x, plane->org.y,
                plane->org.z);
}

void trace_plane_vectors(const char* head, const GCO_Plane* plane)
{
    fix_message(Fix_Channel::Trace, "%s", head);
    trace_two_points(plane->uvec, plane->vvec);
}

void trace_plane(const char* prefix, const char* word, const GCO_Plane* plane)
{
    if (!fix_solid_debug) return;
    const std::string head = std::string(prefix) + " " + word;
    trace_plane_org((head + " org").c_str(), plane);
    trace_plane_vectors((head + " vectors").c_str(), plane);
}
