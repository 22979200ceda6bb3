// Transformations: CREROT CRETRA APPTRA.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/body_transform.h"

#include <gp_Ax1.hxx>

#include <cmath>

using namespace kernel;

namespace {

// Moves a body or a piece of geometry in place, under the tag it has. Other topology, such as a
// lone face, is refused with KI_wrong_class.
int apply_transform(int entity, int transform)
{
    int code = 0;
    const Entity* t = need(transform, KI_class_transform, &code);
    if (t == nullptr) return code;
    // A copy, so the edits below do not depend on the transform's entity, which stays as it is and
    // can be applied again.
    const gp_Trsf trsf = std::get<Transform>(t->data).trsf;
    const Entity* e = find_entity(entity);
    if (e == nullptr) return KI_bad_tag;
    if (e->cls == KI_class_body) return transform_body_in_place(entity, trsf);
    if (!e->is_geometry()) return KI_wrong_class;
    // A curve in a surface's parameter space moves with its surface, not alone.
    if (e->geom().type == KI_curve_spcurve || !e->geom().curve2d.IsNull()) return KI_wrong_class;
    transform_geometry(entity, trsf);
    // Bodies and other users share this geometry by tag and so move with it; they are marked once
    // the change is made.
    touch_users_of(entity);
    return 0;
}

} // namespace

void CREROT(const double point[3], const double direction[3], const double* angle, int* transform,
            int* ifail)
{
    Call c("CREROT", ifail);
    if (!c.check(point, direction, angle, transform)) return;
    c.in("point", point, 3).in("direction", direction, 3).in("angle", *angle);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        gp_Dir d;
        if (!all_finite(point, 3) || !all_finite(direction, 3) || !std::isfinite(*angle))
            return KI_bad_argument;
        // The direction is judged before the angle, so a bad axis is reported even when the angle
        // would turn nothing.
        if (!to_dir(direction, &d)) return KI_invalid_geometry;
        // A turn by a whole number of turns moves nothing.
        if (std::fabs(std::remainder(*angle, 2 * M_PI)) < 1e-12) return KI_identity_transform;
        gp_Trsf trsf;
        // The angle is in radians about the axis through the point, counter-clockwise when seen
        // with the direction pointing at the viewer.
        trsf.SetRotation(gp_Ax1(to_pnt(point), d), *angle);
        *transform = add_transform(trsf);
        return 0;
    });
    c.out("transform", *transform);
}

void CRETRA(const double vector[3], const double* distance, int* transform, int* ifail)
{
    Call c("CRETRA", ifail);
    if (!c.check(vector, distance, transform)) return;
    c.in("vector", vector, 3).in("distance", *distance);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        gp_Dir d;
        if (!all_finite(vector, 3) || !std::isfinite(*distance)) return KI_bad_argument;
        if (!to_dir(vector, &d)) return KI_invalid_geometry;
        // A distance of practically zero makes no transform, and the caller gets a code of its own
        // for it.
        if (std::fabs(*distance) < 1e-14) return KI_identity_transform;
        gp_Trsf trsf;
        // The vector gives the direction alone and the distance the length: (0,0,5) with distance
        // 2 moves by (0,0,2), and with -2 by (0,0,-2).
        trsf.SetTranslation(gp_Vec(d) * *distance);
        *transform = add_transform(trsf);
        return 0;
    });
    c.out("transform", *transform);
}

void APPTRA(const int* entity, const int* transform, int* ifail)
{
    Call c("APPTRA", ifail);
    if (!c.check(entity, transform)) return;
    c.in("entity", *entity).in("transform", *transform);
    if (!c.proceed()) return;
    c.run([&]() -> int { return apply_transform(*entity, *transform); });
}
