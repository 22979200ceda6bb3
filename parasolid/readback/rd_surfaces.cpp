// Surfaces read natively: planes, cylinders, cones, spheres, tori and B-surfaces.
#include "parasolid/readback/rd_surfaces.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "gco/store/gco_header.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/readback/rd_surface_data.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"

namespace {

constexpr double CROSS_TOL = 1e-6;

Vec3 scaled(const double p[3])
{
    return Vec3{p[0] * scale_factor, p[1] * scale_factor, p[2] * scale_factor};
}

// The reference axis of a unit axis: perpendicular to it, built from its two largest components.
Vec3 reference_axis_of(const Vec3& a)
{
    // Leaving out the smallest component keeps the result well away from zero length. For (0.6, 0,
    // 0.8) y is the smallest, so the second branch returns (0.8, 0, -0.6); (0, 0, 1) falls through
    // to (0, 1, 0).
    const double x = std::fabs(a.x), y = std::fabs(a.y), z = std::fabs(a.z);
    if (z < x && z < y) return Vec3{a.y, -a.x, 0};
    if (x > y) return Vec3{a.z, 0, -a.x};
    return Vec3{0, a.z, -a.y};
}

// Takes over the record: it ends up in slot *next or is handed to the release routine of its type.
// *next advances only on success, so a failed read does not use up a slot number. A null record
// gives -1 without a message.
int store_native(int surface, int type, void* record, const char* kind, GCO_Data* slots, int* next)
{
    if (record == nullptr) return -1;
    if (place_readback_slot(slots, *next, type, record, READBACK_USAGE_NATIVE,
                            ps_identifier_of(surface)) != 0) {
        if (Gco_Free_Routine release = gco_free_routine(type)) release(&record);
        return -1;
    }
    log_ps_entity_read(*next, kind, surface);
    ++*next;
    return 0;
}

} // namespace

// The normal alone does not fix the u direction, so it is measured from two points evaluated on
// the kernel surface. Cross products then complete a right-handed frame.
int rd_plane(int surface, const double point[3], const double normal[3], GCO_Data* slots, int* next)
{
    const int identifier = ps_identifier_of(surface);
    const Vec3 org = scaled(point);
    double ur[2], vr[2];
    int periodic[2], ifail = 0;
    if (ps_call(ENSUPA, &surface, ur, vr, periodic, &ifail) != 0)
        return ps_error_return("Error in determination of parameter limits for plane id %d\n",
                               identifier);
    // Both points share vm, so their difference runs along u alone. With u limits of -500 and 500
    // they lie at u = 0 and u = 250.
    const double um = (ur[0] + ur[1]) / 2, vm = (vr[0] + vr[1]) / 2;
    const double uq = 0.25 * ur[0] + 0.75 * ur[1];
    const int zero = 0;
    double a[3], b[3], n_out[3];
    if (ps_call(ENPOPS, &surface, &um, &vm, &zero, &zero, &zero, a, n_out, &ifail) != 0 ||
        ps_call(ENPOPS, &surface, &uq, &vm, &zero, &zero, &zero, b, n_out, &ifail) != 0)
        return ps_error_return("Error in evaluation of point for plane id %d\n", identifier);
    Vec3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{}, n{};
    if (vec_normalise(&u) != 0)
        return ps_error_return("Error in evaluation of u vector for plane id %d\n", identifier);
    if (vec_cross_unit(Vec3{normal[0], normal[1], normal[2]}, u, &v, CROSS_TOL) != 0)
        return ps_error_return("Error in evaluation of v vector for plane id %d\n", identifier);
    // Crossing u with v gives the normal back, at right angles to both. For normal (0, 0, 1) and u
    // (1, 0, 0), v is (0, 1, 0) and n is (0, 0, 1).
    if (vec_cross_unit(u, v, &n, CROSS_TOL) != 0)
        return ps_error_return("Error in evaluation of normal vector for plane id %d\n",
                               identifier);
    const double o[3] = {org.x, org.y, org.z}, uu[3] = {u.x, u.y, u.z}, vv[3] = {v.x, v.y, v.z};
    // The plane equation is n . x + d = 0 in scaled units: normal (0, 0, 1) through a scaled point
    // at z = 5 gives d = -5.
    const double d = -(n.x * org.x + n.y * org.y + n.z * org.z);
    GCO_Plane* p = create_plane(GCO_PLANE_FULL, n.x, n.y, n.z, d, o, uu, vv);
    return store_native(surface, GCO_PLANE, p, "plane", slots, next);
}

int rd_cylinder(int surface, const double point[3], const double axis[3], double radius,
                GCO_Data* slots, int* next)
{
    Vec3 a{axis[0], axis[1], axis[2]};
    // An axis that cannot be normalised is refused, and no message is printed here.
    if (vec_normalise(&a) != 0) return -1;
    const Vec3 r = reference_axis_of(a), c = scaled(point);
    const double cp[3] = {c.x, c.y, c.z}, ra[3] = {r.x, r.y, r.z}, ax[3] = {a.x, a.y, a.z};
    GCO_Cylinder* rec = create_cylinder(GCO_CYLINDER_FULL, radius * scale_factor, cp, ra, ax);
    return store_native(surface, GCO_CYLINDER, rec, "cylinder", slots, next);
}

int rd_cone(int surface, const double point[3], const double axis[3], double radius,
            double half_angle, GCO_Data* slots, int* next)
{
    // The cone is stored with its axis opposite to the one passed in: (0, 0, 1) becomes (0, 0,
    // -1). The half angle goes on unscaled, as scale_factor applies to lengths only.
    Vec3 a{-axis[0], -axis[1], -axis[2]};
    if (vec_normalise(&a) != 0) return -1;
    const Vec3 r = reference_axis_of(a), c = scaled(point);
    const double cp[3] = {c.x, c.y, c.z}, ra[3] = {r.x, r.y, r.z}, ax[3] = {a.x, a.y, a.z};
    GCO_Cone* rec = create_cone(GCO_CONE_FULL, radius * scale_factor, half_angle, cp, ra, ax);
    return store_native(surface, GCO_CONE, rec, "cone", slots, next);
}

int rd_sphere(int surface, const double centre[3], double radius, GCO_Data* slots, int* next)
{
    const Vec3 c = scaled(centre);
    // No axis is passed in for a sphere, so the record gets a fixed frame: axis along z, reference
    // direction along x.
    const double cp[3] = {c.x, c.y, c.z}, ra[3] = {1, 0, 0}, ax[3] = {0, 0, 1};
    GCO_Sphere* rec = create_sphere(GCO_SPHERE_FULL, radius * scale_factor, cp, ra, ax);
    return store_native(surface, GCO_SPHERE, rec, "sphere", slots, next);
}

int rd_torus(int surface, const double centre[3], const double axis[3], double major_radius,
             double minor_radius, GCO_Data* slots, int* next)
{
    Vec3 a{axis[0], axis[1], axis[2]};
    if (vec_normalise(&a) != 0) return -1;
    const Vec3 r = reference_axis_of(a), c = scaled(centre);
    const double cp[3] = {c.x, c.y, c.z}, ra[3] = {r.x, r.y, r.z}, ax[3] = {a.x, a.y, a.z};
    GCO_Torus* rec = create_torus(GCO_TORUS_FULL, major_radius * scale_factor,
                                  minor_radius * scale_factor, cp, ra, ax);
    return store_native(surface, GCO_TORUS, rec, "torus", slots, next);
}

int rd_bsurface(int surface, GCO_Data* slots, int* next)
{
    const int identifier = ps_identifier_of(surface);
    if (read_diags) print_read_message("      rd_surface id %d\n", identifier);
    Ps_Surface_Lists l;
    int rational = 0, ifail = 0;
    if (ps_call(OUBSPS, &surface, &l.vertices, &l.dimension, &l.order_u, &l.order_v, &l.count_u,
                &l.count_v, &l.knots_u, &l.knots_v, &l.props, &l.nprops, &rational, &ifail) != 0)
        return ps_error_return("Error %d in read of surface id %d\n", ifail, identifier);
    Ps_Surface_Data d;
    // Must come before the other lists are taken, because the flags set their knot counts. A
    // periodic surface is turned down on this path with the same message as a failed property
    // list, and the vertex and knot lists still have to be dropped.
    if (take_surface_props(l, &d) != 0 || d.periodic_u || d.periodic_v) {
        drop_surface_lists(l);
        return ps_error_return("Error in processing for periodic surface %d\n", identifier);
    }
    if (take_surface_lists(l, &d, identifier) != 0) return -1;
    GCO_Psurface* ps = surface_data_to_psurface(d);
    if (ps == nullptr) return -1;
    const int id = *next;
    // Until the slot takes it, the psurface belongs to this function and is freed on failure. From
    // then on the slot holds it, so a failed clamp below does not free it.
    if (place_readback_slot(slots, id, GCO_PSURFACE, ps, READBACK_USAGE_NATIVE, identifier) != 0) {
        free_psurface(&ps);
        return -1;
    }
    if (clamp_psurface_to_valid_range(static_cast<GCO_Psurface*>(slots[id].entity), identifier) !=
        0)
        return -1;
    if (read_diags) print_read_message("      rd_surface end\n");
    log_ps_entity_read(id, "bsurface", surface);
    ++*next;
    return 0;
}

int rd_surface(int surface, GCO_Data* slots, int* next, int* surface_sense)
{
    const int identifier = ps_identifier_of(surface);
    if (read_diags) print_read_message("      rd_surface id %d\n", identifier);
    int type = 0, ifail = 0;
    double point[3], direction[3], r1 = 0, r2 = 0;
    // What the outputs hold depends on the type. r1 is the radius of a cylinder, cone or sphere
    // and the major radius of a torus; r2 is the half angle of a cone or the minor radius of a
    // torus.
    if (ps_call(OUTSUR, &surface, &type, point, direction, &r1, &r2, surface_sense, &ifail) != 0)
        return ps_error_return(" Error %d in read of PS surface id %d\n", ifail, identifier);
    // Noted now because a successful reader advances *next past the slot that may be reversed
    // below.
    const int id = *next;
    int result = -1;
    switch (type) {
    case KI_surface_plane: result = rd_plane(surface, point, direction, slots, next); break;
    case KI_surface_cylinder:
        result = rd_cylinder(surface, point, direction, r1, slots, next);
        break;
    case KI_surface_cone: result = rd_cone(surface, point, direction, r1, r2, slots, next); break;
    case KI_surface_sphere: result = rd_sphere(surface, point, r1, slots, next); break;
    case KI_surface_torus: result = rd_torus(surface, point, direction, r1, r2, slots, next); break;
    case KI_surface_bsurface: result = rd_bsurface(surface, slots, next); break;
    default:
        print_error_message("Error in read of surface id %d ", identifier);
        print_error_message(" => unsupported type %d\n", type);
        return -1;
    }
    // Sense 0 turns the stored surface round, but the flag itself stays 0 for the caller. This
    // waits for success, as a failed read may leave no record in the slot.
    if (result == 0 && *surface_sense == 0) reverse_surface(&slots[id]);
    if (read_diags) print_read_message("      rd_surface end\n");
    return result;
}
