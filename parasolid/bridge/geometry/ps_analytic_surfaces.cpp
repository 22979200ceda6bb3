// Planes, cylinders, cones, spheres and tori, and the dispatch over every surface kind.
#include <cmath>

#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/vecmath.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/geometry/ps_surfaces.h"
#include "parasolid/bridge/signal_frame.h"
#include "platform/kernel/kernel_ki.h"

namespace {

// Passed to vec_cross_unit; if that call returns nonzero, for instance when uvec and vvec give no
// usable normal, the plane is refused.
constexpr double PLANE_NORMAL_TOLERANCE = 1e-6;
constexpr double CYLINDER_AXIS_REACH = 10.0; // the second point of the axis line, in axis lengths

void scaled(const Vec3& p, double* out)
{
    out[0] = ps_length(p.x);
    out[1] = ps_length(p.y);
    out[2] = ps_length(p.z);
}

void as_array(const Vec3& v, double* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// The limits apply to kernel lengths, so p must already have been through scaled(). A coordinate
// exactly at plus or minus PS_MODEL_SPACE still counts as inside.
bool outside_model_space(const double* p)
{
    for (int c = 0; c < 3; ++c)
        if (p[c] < -PS_MODEL_SPACE || p[c] > PS_MODEL_SPACE) return true;
    return false;
}

} // namespace

// The normal is the unit cross product uvec x vvec, so swapping the two vectors would turn the
// plane's side. The stored origin is just one point of an unbounded plane, which is why it may be
// replaced below without changing the surface.
int create_ps_plane(const GCO_Plane* plane, int* tag)
{
    Vec3 unit;
    if (vec_cross_unit(plane->uvec, plane->vvec, &unit, PLANE_NORMAL_TOLERANCE) != 0)
        return ps_error_return("Error in evaluation of plane normal\n");
    double normal[3], origin[3];
    as_array(unit, normal);
    scaled(plane->org, origin);
    if (outside_model_space(origin)) {
        // The plane's point nearest the model origin.
        const double zero[3] = {0, 0, 0};
        double foot[3];
        // The line through the model origin along the normal meets the plane at its perpendicular
        // foot. With normal (0, 0, 1) and origin (x, y, 5) the foot is (0, 0, 5), however large x
        // and y are. If even that point is outside, no other point of the plane is nearer and the
        // plane is refused.
        if (intersect_line_plane(zero, normal, origin, normal, foot) != 0 ||
            outside_model_space(foot))
            return ps_error_return(
                "Error %d in creation of plane - origin is outside modeller space \n",
                KI_bad_position);
        for (int c = 0; c < 3; ++c) origin[c] = foot[c];
    }
    int ifail = 0;
    if (ps_call(CRPLSU, origin, normal, tag, &ifail) != 0)
        return ps_error_return("Error %d in creation of plane\n", ifail);
    return 0;
}

// A cylinder has the same radius all along its axis, so the point handed to the kernel may slide
// along the centre line when the stored one lies outside model space. The radius and axis stay as
// they are.
int create_ps_cylinder(const GCO_Cylinder* cylinder, int* tag)
{
    double point[3], axis[3];
    scaled(cylinder->centre_point, point);
    as_array(cylinder->centre_vector, axis);
    if (outside_model_space(point)) {
        // The foot of the model origin on the centre line.
        const double zero[3] = {0, 0, 0};
        // The point is already scaled, while the axis is a direction and stays unscaled. For point
        // (0, 0, 5) and axis (0, 0, 1) the second point is (0, 0, 15).
        const double far[3] = {point[0] + CYLINDER_AXIS_REACH * axis[0],
                               point[1] + CYLINDER_AXIS_REACH * axis[1],
                               point[2] + CYLINDER_AXIS_REACH * axis[2]};
        double foot[3], t = 0, d = 0;
        project_point_to_segment(point, far, zero, 3, foot, &t, &d);
        if (outside_model_space(foot))
            return ps_error_return(
                "Error %d in creation of cylinder - origin is outside modeller space \n",
                KI_bad_position);
        // The foot lies on the same centre line, so the kernel gets the same cylinder from a
        // different base point.
        for (int c = 0; c < 3; ++c) point[c] = foot[c];
    }
    const double radius = ps_length(cylinder->radius);
    int ifail = 0;
    if (ps_call(CRCYSU, point, axis, &radius, tag, &ifail) != 0)
        return ps_error_return("Error %d in creation of cylinder\n", ifail);
    return 0;
}

// Unlike the cylinder's, this base point cannot slide along the axis on its own, because a cone's
// radius changes along it. Point and radius must stay a pair, so the point goes to the kernel
// merely scaled.
int create_ps_cone(const GCO_Cone* cone, int* tag)
{
    double point[3], axis[3];
    scaled(cone->centre_point, point);
    as_array(cone->centre_vector, axis);
    // The stored angle changes sign on the way: 0.5 is passed as -0.5. The axis is not turned, so
    // this sign decides towards which end of it the cone widens.
    const double radius = ps_length(cone->radius), angle = -cone->cone_angle;
    int ifail = 0;
    if (ps_call(CRCOSU, point, axis, &radius, &angle, tag, &ifail) != 0)
        return ps_error_return("Error %d in creation of cone\n", ifail);
    return 0;
}

// The centre fixes the sphere, so there is no equivalent point to move to; position and radius are
// scaled and the kernel's ifail decides.
int create_ps_sphere(const GCO_Sphere* sphere, int* tag)
{
    double centre[3];
    scaled(sphere->centre_point, centre);
    const double radius = ps_length(sphere->radius);
    int ifail = 0;
    if (ps_call(CRSPSU, centre, &radius, tag, &ifail) != 0)
        return ps_error_return("Error %d in creation of sphere\n", ifail);
    return 0;
}

int create_ps_torus(const GCO_Torus* torus, int* tag)
{
    double centre[3], axis[3];
    scaled(torus->centre_point, centre);
    as_array(torus->centre_vector, axis);
    // Both radii are lengths and need the same scaling as the centre; scaling one alone would
    // change the shape of the torus.
    const double major = ps_length(torus->major_radius), minor = ps_length(torus->minor_radius);
    int ifail = 0;
    if (ps_call(CRTOSU, centre, axis, &major, &minor, tag, &ifail) != 0)
        return ps_error_return("Error %d in creation of torus\n", ifail);
    return 0;
}

// The name is set before each builder runs, so a caller can still report the kind after a failed
// build. Callers must test the result against 0 and not just for negative values, since an
// unsupported type comes back as its own positive code.
int create_ps_surface(GCO_Data* slot, const char** kind_name, int* tag)
{
    // A missing slot or header gives type 0, which ends as -1 at the bottom.
    const int type = slot != nullptr && slot->header != nullptr ? slot->header->entity_type : 0;
    void* record = slot != nullptr ? slot->entity : nullptr;
    *kind_name = " ";
    // A null record skips the switch, so a header with a supported type but no record also ends in
    // the message below.
    if (record != nullptr) switch (type) {
        case GCO_PSURFACE:
            *kind_name = "psurf";
            return create_ps_psurface(static_cast<GCO_Psurface*>(record), tag);
        case GCO_TCYLINDER:
            *kind_name = "tcyl";
            return create_ps_tcyl_surface(static_cast<GCO_Tcyl*>(record), tag);
        case GCO_SREVOLUTION:
            *kind_name = "srev";
            return create_ps_srev_surface(static_cast<GCO_Srev*>(record), tag);
        case GCO_RSURFACE:
            *kind_name = "rsurf";
            return create_ps_ruled_surface(static_cast<GCO_Rsurface*>(record), tag);
        case GCO_PLANE:
            *kind_name = "plane";
            return create_ps_plane(static_cast<GCO_Plane*>(record), tag);
        case GCO_CYLINDER:
            *kind_name = "cylinder";
            return create_ps_cylinder(static_cast<GCO_Cylinder*>(record), tag);
        case GCO_CONE:
            *kind_name = "cone";
            return create_ps_cone(static_cast<GCO_Cone*>(record), tag);
        case GCO_SPHERE:
            *kind_name = "sphere";
            return create_ps_sphere(static_cast<GCO_Sphere*>(record), tag);
        case GCO_TORUS:
            *kind_name = "torus";
            return create_ps_torus(static_cast<GCO_Torus*>(record), tag);
        default: break;
        }
    print_error_message("Error in creation of unsupported surface type %d\n", type);
    // An empty slot must not answer 0, the code of success.
    return type > 0 ? type : -1;
}
