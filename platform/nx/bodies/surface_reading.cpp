// What the reader asks of B-surfaces and planes as stored (the older calls), and the box of an
// object: its own points for points, lines and datum axes, the kernel's box of its copy or its
// body for the rest.
#include "platform/kernel/kernel_ki.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

using namespace nx;

namespace {

struct Bsurf_Counts {
    int poles_u = 0, poles_v = 0, order_u = 0, order_v = 0;
};

Bsurf_Counts counts_of(const Object& o)
{
    const std::vector<double>& v = o.values;
    return {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
            static_cast<int>(v[3])};
}

// The alive object of the type behind an older call's tag pointer, or null with the status.
const Object* older_call_object(const tag_t* tag, int type, int* status)
{
    if (tag == nullptr) {
        *status = NX_status_null_argument;
        return nullptr;
    }
    return alive_of_type(*tag, type, status);
}

// The opening every older call shares: its journal line and faults, the object of the type and
// the outputs given (outputs_given false: one is null). Null after the failure is in *status (when
// given) and the call finished.
const Object* begin_older_call(Call& c, const char* key, const tag_t* tag, int type,
                               bool outputs_given, int* status)
{
    c.in_tag(key, tag == nullptr ? NULL_TAG : *tag);
    if (!c.proceed()) {
        if (status != nullptr) *status = c.status();
        return nullptr;
    }
    int s = 0;
    const Object* o = older_call_object(tag, type, &s);
    if (!outputs_given || status == nullptr) s = NX_status_null_argument;
    if (s == 0) return o;
    if (status != nullptr) *status = s;
    c.finish(s);
    return nullptr;
}

// --- Boxes.

void box_of_points(const double* points, int count, double box[6])
{
    std::copy_n(points, 3, box);
    std::copy_n(points, 3, box + 3);
    for (int p = 1; p < count; ++p)
        for (int i = 0; i < 3; ++i) {
            box[i] = std::min(box[i], points[3 * p + i]);
            box[i + 3] = std::max(box[i + 3], points[3 * p + i]);
        }
}

// The kernel's box of an entity, in part units.
int kernel_box(int entity, double scale, double box[6])
{
    int ifail = 0;
    ENBXEN(&entity, box, &ifail);
    if (ifail != 0) return NX_status_kernel_failed;
    for (int i = 0; i < 6; ++i) box[i] /= scale;
    return 0;
}

// The box of a curve or B-surface through a kernel copy made for the question.
int copied_box(const Object& o, double scale, double box[6])
{
    int entity = 0;
    const int made = o.type == UF_bsurf_type ? make_kernel_bsurf(o, scale, &entity)
                                             : make_kernel_curve(o, false, scale, &entity);
    if (made == NX_status_wrong_type) return made;
    const int status = made != 0 ? NX_status_kernel_failed : kernel_box(entity, scale, box);
    delete_kernel_entities({entity});
    return status;
}

int box_of_object(const Object& o, double box[6])
{
    const Part* part = find_part(store(), o.part);
    const double scale = part == nullptr ? 1 : kernel_scale(*part);
    switch (o.type) {
    case UF_point_type: box_of_points(o.values.data(), 1, box); return 0;
    case UF_line_type:
    case UF_datum_axis_type: box_of_points(o.values.data(), 2, box); return 0;
    case UF_circle_type:
    case UF_conic_type:
    case UF_spline_type:
    case UF_bsurf_type: return copied_box(o, scale, box);
    case UF_solid_type:
        // A face is boxed by its kernel face, as the writers' face searches ask.
        if (o.subtype == UF_solid_face_subtype) {
            const int face = kernel_entity_of(o);
            return face == 0 ? NX_status_no_kernel_entity : kernel_box(face, scale, box);
        }
        if (o.subtype != UF_solid_body_subtype) return NX_status_wrong_type;
        if (o.kernel_body == 0) return NX_status_no_kernel_entity;
        return kernel_box(o.kernel_body, scale, box);
    default: return NX_status_wrong_type;
    }
}

} // namespace

void uf5464(const tag_t* surface, int* poles_u, int* poles_v, int* order_u, int* order_v,
            int* status)
{
    Call c("uf5464");
    const bool given =
        poles_u != nullptr && poles_v != nullptr && order_u != nullptr && order_v != nullptr;
    const Object* o = begin_older_call(c, "surface", surface, UF_bsurf_type, given, status);
    if (o == nullptr) return;
    Bsurf_Counts n = counts_of(*o);
    // An injected answer V stands for a damaged count: V poles in u.
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        n.poles_u = f->code;
    *poles_u = n.poles_u, *poles_v = n.poles_v, *order_u = n.order_u, *order_v = n.order_v;
    *status = 0;
    c.out("num_poles_u", n.poles_u).out("num_poles_v", n.poles_v);
    c.out("order_u", n.order_u).out("order_v", n.order_v);
    c.finish(0);
}

void uf5441(const tag_t* surface, double* knots_u, double* knots_v, double* poles,
            double values[NX_BSURF_EXTRA_VALUES], int* status)
{
    Call c("uf5441");
    const bool given =
        knots_u != nullptr && knots_v != nullptr && poles != nullptr && values != nullptr;
    const Object* o = begin_older_call(c, "surface", surface, UF_bsurf_type, given, status);
    if (o == nullptr) return;
    const Bsurf_Counts n = counts_of(*o);
    const int count_ku = n.poles_u + n.order_u, count_kv = n.poles_v + n.order_v;
    const int count_poles = n.poles_u * n.poles_v * pole_values;
    const double* ku = o->values.data() + bsurf_header_count;
    std::copy_n(ku, count_ku, knots_u);
    std::copy_n(ku + count_ku, count_kv, knots_v);
    std::copy_n(ku + count_ku + count_kv, count_poles, poles);
    std::fill_n(values, NX_BSURF_EXTRA_VALUES, 0.0); // never periodic (nx_uf_datums.h)
    *status = 0;
    c.out("knots_u", knots_u, count_ku).out("knots_v", knots_v, count_kv);
    c.out("poles", poles, count_poles).out("values", values, NX_BSURF_EXTRA_VALUES);
    c.finish(0);
}

void uf5375(const tag_t* plane, double origin[3], double normal[3], int* status)
{
    Call c("uf5375");
    const bool given = origin != nullptr && normal != nullptr;
    // A datum plane keeps a plane's values first: the readers take it as one.
    const Object* asked = plane == nullptr ? nullptr : alive_object(store(), *plane);
    const int type = asked != nullptr && asked->type == UF_datum_plane_type ? UF_datum_plane_type
                                                                            : UF_plane_type;
    const Object* o = begin_older_call(c, "plane", plane, type, given, status);
    if (o == nullptr) return;
    std::copy_n(o->values.begin(), 3, origin);
    std::copy_n(o->values.begin() + 3, 3, normal);
    *status = 0;
    c.out("origin", origin, 3).out("normal", normal, 3);
    c.finish(0);
}

int UF_MODL_ask_bounding_box(tag_t object, double box[6])
{
    Call c("UF_MODL_ask_bounding_box");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (box == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    double found[6];
    if (const int s = box_of_object(*o, found); s != 0) return c.finish(s);
    std::copy_n(found, 6, box);
    c.out("box", box, 6);
    return c.finish(0);
}
