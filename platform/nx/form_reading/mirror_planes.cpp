// Mirror set planes, the parameters of a datum plane feature and the mirror matrix: what a
// history reader asks to mirror a set's members back onto what they mirror.
#include "platform/nx/nx_uf_form_reading.h"

#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>

using namespace nx;

namespace {

// The alive feature of the kind, or null with the call finished (NX_status_bad_tag,
// NX_status_wrong_type).
const Object* feature_of_kind(Call& c, tag_t feature, const char* kind)
{
    int status = 0;
    const Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f != nullptr && f->text != kind) {
        f = nullptr;
        status = NX_status_wrong_type;
    }
    if (f == nullptr) c.finish(status);
    return f;
}

// The first alive datum plane among the feature's objects, or null.
const Object* datum_plane_of(const Object& feature)
{
    for (tag_t t : feature.links)
        if (const Object* o = alive_object(store(), t);
            o != nullptr && o->type == UF_datum_plane_type)
            return o;
    return nullptr;
}

} // namespace

int nx_set_mirror_set_plane(tag_t set, tag_t plane)
{
    Call c("nx_set_mirror_set_plane");
    c.in_tag("set", set).in_tag("plane", plane);
    if (!c.proceed()) return c.status();
    const Object* f = feature_of_kind(c, set, NX_FEATURE_MIRROR_SET);
    if (f == nullptr) return c.status();
    int status = 0;
    const Object* p = alive_of_type(plane, UF_datum_plane_type, &status);
    if (p == nullptr) return c.finish(status);
    // The part file names the plane by its id in the set's part.
    if (p->part != f->part) return c.finish(NX_status_wrong_type);
    Object* s = alive_object(store(), set);
    s->mirror_plane = plane;
    mark_modified(store(), *s);
    return c.finish(0);
}

int UF_MODL_ask_plane_of_mirror_set(tag_t set, tag_t* plane)
{
    Call c("UF_MODL_ask_plane_of_mirror_set");
    c.in_tag("set", set);
    if (!c.proceed()) return c.status();
    if (plane == nullptr) return c.finish(NX_status_null_argument);
    *plane = NULL_TAG;
    const Object* f = feature_of_kind(c, set, NX_FEATURE_MIRROR_SET);
    if (f == nullptr) return c.status();
    // A plane deleted since is no plane: the set has none to mirror in.
    const Object* p = alive_object(store(), f->mirror_plane);
    if (p == nullptr) return c.finish(NX_status_not_found);
    *plane = p->tag;
    c.out_tag("plane", *plane);
    return c.finish(0);
}

int UF_MODL_ask_datum_plane_parms(tag_t feature, double origin[3], double normal[3], char** offset,
                                  char** angle)
{
    Call c("UF_MODL_ask_datum_plane_parms");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || normal == nullptr || offset == nullptr || angle == nullptr)
        return c.finish(NX_status_null_argument);
    *offset = *angle = nullptr;
    const Object* f = feature_of_kind(c, feature, NX_FEATURE_DATUM_PLANE);
    if (f == nullptr) return c.status();
    const Object* p = datum_plane_of(*f);
    if (p == nullptr) return c.finish(NX_status_not_found);
    // A fixed plane has no offset or angle: both empty texts, the caller's to free.
    *offset = allocate_text("");
    *angle = allocate_text("");
    if (*offset == nullptr || *angle == nullptr) {
        release(*offset);
        release(*angle);
        *offset = *angle = nullptr;
        return c.finish(NX_status_no_memory);
    }
    std::copy_n(p->values.data(), 3, origin);
    std::copy_n(p->values.data() + 3, 3, normal);
    c.out("origin", origin, 3).out("normal", normal, 3);
    return c.finish(0);
}

int UF_MTX4_mirror(const double origin[3], const double normal[3], double matrix[16])
{
    Call c("UF_MTX4_mirror");
    if (origin != nullptr && normal != nullptr) c.in("origin", origin, 3).in("normal", normal, 3);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || normal == nullptr || matrix == nullptr)
        return c.finish(NX_status_null_argument);
    // Scaled by its largest component first, so that neither a very long nor a very short
    // normal loses its direction on the way to unit length.
    const double largest =
        std::max({std::fabs(normal[0]), std::fabs(normal[1]), std::fabs(normal[2])});
    if (!std::isfinite(largest) || !(largest > 0) ||
        !std::isfinite(origin[0] + origin[1] + origin[2]))
        return c.finish(NX_status_bad_value);
    double n[3] = {normal[0] / largest, normal[1] / largest, normal[2] / largest};
    const double length = std::hypot(n[0], n[1], n[2]);
    for (double& x : n) x /= length;
    const double d = n[0] * origin[0] + n[1] * origin[1] + n[2] * origin[2];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) matrix[4 * i + j] = (i == j ? 1.0 : 0.0) - 2 * n[i] * n[j];
        matrix[4 * i + 3] = 2 * d * n[i];
    }
    std::fill_n(matrix + 12, 3, 0.0);
    matrix[15] = 1;
    c.out("matrix", matrix, 16);
    return c.finish(0);
}
