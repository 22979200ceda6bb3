// UF_MODL_ask_face_data: a face's type, point, direction, box, radii and normal sense, read
// from its kernel face and surface and given in the part's units.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <cmath>

using namespace nx;

namespace {

// What the face data is made from: the kernel face, its surface, and the part's scale.
struct Face_Source {
    int face = 0;
    int surface = 0;
    int surface_type = 0;
    bool reversed = false;
    double scale = 1;
};

// The NX face type of a kernel surface type.
int face_type_of(int surface_type)
{
    struct Row {
        int kernel;
        int nx;
    };
    static constexpr Row rows[] = {
        {KI_surface_plane, UF_MODL_PLANAR_FACE},   {KI_surface_cylinder, UF_MODL_CYLINDRICAL_FACE},
        {KI_surface_cone, UF_MODL_CONICAL_FACE},   {KI_surface_sphere, UF_MODL_SPHERICAL_FACE},
        {KI_surface_torus, UF_MODL_TOROIDAL_FACE}, {KI_surface_swept, UF_MODL_SWEPT_FACE},
        {KI_surface_blend, UF_MODL_BLENDING_FACE}, {KI_surface_bsurface, UF_MODL_PARAMETRIC_FACE},
        {KI_surface_offset, UF_MODL_OFFSET_FACE},
    };
    for (const Row& r : rows)
        if (r.kernel == surface_type) return r.nx;
    return NX_FACE_OTHER;
}

// The kinds whose point, axis and radii the surface itself holds.
bool analytic(int surface_type)
{
    return surface_type == KI_surface_cylinder || surface_type == KI_surface_cone ||
           surface_type == KI_surface_sphere || surface_type == KI_surface_torus;
}

// The face object's kernel face and surface; 0 or a status.
int open_source(tag_t face, Face_Source* s)
{
    int status = 0;
    const Object* o = alive(face, &status);
    if (o == nullptr) return status;
    if (!is_topology(*o) || o->subtype != UF_solid_face_subtype) return NX_status_wrong_type;
    const Part* part = find_part(store(), o->part);
    if (part == nullptr) return NX_status_bad_tag;
    s->scale = kernel_scale(*part);
    s->face = kernel_entity_of(*o);
    if (s->face == 0) return NX_status_no_kernel_entity;
    int sense = 0, ifail = 0, ntypes = 0, types[3] = {0, 0, 0};
    IDSOFF(&s->face, &s->surface, &sense, &ifail);
    if (ifail == 0) ENENTY(&s->surface, &ntypes, types, &ifail);
    if (ifail != 0) return NX_status_kernel_failed;
    s->reversed = sense != 0;
    s->surface_type = types[2];
    return 0;
}

// The surface's point and unit normal at the middle of the face's parameter box (kernel units).
int middle_of_face(const Face_Source& s, double point[3], double normal[3])
{
    double uv[4], values[3];
    const int none = 0, with_normal = 1;
    int ifail = 0;
    ENPBEN(&s.face, uv, &ifail);
    const double u = (uv[0] + uv[1]) / 2, v = (uv[2] + uv[3]) / 2;
    if (ifail == 0) ENPOPS(&s.surface, &u, &v, &none, &none, &with_normal, values, normal, &ifail);
    for (int k = 0; k < 3; ++k) point[k] = values[k];
    return ifail == 0 ? 0 : NX_status_kernel_failed;
}

struct Face_Data {
    double point[3] = {0, 0, 0}, dir[3] = {0, 0, 0}, box[6] = {0, 0, 0, 0, 0, 0};
    double radius = 0, rad_data = 0;
};

// The point, direction and radii by kind, then the box; lengths in part units.
int read_data(const Face_Source& s, Face_Data* d)
{
    int ifail = 0;
    if (analytic(s.surface_type)) {
        int type = 0, sense = 0;
        OUTSUR(&s.surface, &type, d->point, d->dir, &d->radius, &d->rad_data, &sense, &ifail);
        if (s.surface_type == KI_surface_cone) d->rad_data = std::fabs(d->rad_data);
        if (s.surface_type == KI_surface_cylinder || s.surface_type == KI_surface_sphere)
            d->rad_data = 0;
    } else if (int status = middle_of_face(s, d->point, d->dir)) {
        return status;
    }
    if (ifail == 0) ENBXEN(&s.face, d->box, &ifail);
    if (ifail != 0) return NX_status_kernel_failed;
    for (double& x : d->point) x /= s.scale;
    for (double& x : d->box) x /= s.scale;
    d->radius /= s.scale;
    // A torus's minor radius is a length; a cone's half angle is not.
    if (s.surface_type == KI_surface_torus) d->rad_data /= s.scale;
    return 0;
}

} // namespace

int UF_MODL_ask_face_data(tag_t face, int* type, double point[3], double dir[3], double box[6],
                          double* radius, double* rad_data, int* norm_dir)
{
    Call c("UF_MODL_ask_face_data");
    c.in_tag("face", face);
    if (!c.proceed()) return c.status();
    if (type == nullptr || point == nullptr || dir == nullptr || box == nullptr ||
        radius == nullptr || rad_data == nullptr || norm_dir == nullptr)
        return c.finish(NX_status_null_argument);
    Face_Source s;
    Face_Data d;
    int status = open_source(face, &s);
    if (status == 0) status = read_data(s, &d);
    if (status != 0) return c.finish(status);
    *type = face_type_of(s.surface_type);
    for (int k = 0; k < 3; ++k) point[k] = d.point[k], dir[k] = d.dir[k];
    for (int k = 0; k < 6; ++k) box[k] = d.box[k];
    *radius = d.radius;
    *rad_data = d.rad_data;
    *norm_dir = s.reversed ? NX_FACE_NORMAL_AGAINST : NX_FACE_NORMAL_ALONG;
    c.out("type", *type).out("point", point, 3).out("dir", dir, 3).out("box", box, 6);
    c.out("radius", *radius).out("rad_data", *rad_data).out("norm_dir", *norm_dir);
    return c.finish(0);
}
