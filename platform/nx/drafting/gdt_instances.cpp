// What a GD&T object is (its tolerance types and feature type) and its display instances:
// objects of type 248 in the WCS plane, made on request of the session's display setting.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/gdt_objects.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

using namespace nx;
using namespace nx::gdt;

namespace {

// The live GD&T object of the work part (a tolerance feature, FCF or target); null with
// NX_status_bad_tag for a dead tag, NX_status_wrong_type for another object.
const Object* gdt_object(tag_t tag, int* status)
{
    const Object* o = alive(tag, status);
    if (o == nullptr) return nullptr;
    const bool ours = o->type == UF_gdt_type &&
                      (o->subtype == NX_gdt_feature_subtype || o->subtype == NX_gdt_fcf_subtype ||
                       o->subtype == NX_gdt_target_subtype);
    if (!ours) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    return o;
}

// The instance subtype of an instance type on the object; -1 when the object cannot show it (an
// FCF instance needs a feature with a frame, a datum one a datum).
int instance_subtype(int instance_type, const Object& o)
{
    if (o.subtype != NX_gdt_feature_subtype) return -1;
    if (instance_type == UF_GDT_FCF_INSTANCE && !o.gdt.fcfs.empty())
        return NX_GDT_INSTANCE_FCF_SUBTYPE;
    if (instance_type == UF_GDT_DATUM_INSTANCE && (o.gdt.has_label || !o.gdt.members.empty()))
        return NX_GDT_INSTANCE_DATUM_SUBTYPE;
    return -1;
}

// A view the instance goes into: none (the part's own work view) or a live view of the part.
bool view_ok(const Part& part, tag_t view)
{
    if (view == NULL_TAG) return true;
    const Object* v = alive_object(store(), view);
    return v != nullptr && v->type == UF_view_type && v->part == part.tag;
}

// An attach object: a live edge or face of the part.
bool attach_ok(const Part& part, tag_t attach)
{
    const Object* a = alive_object(store(), attach);
    return a != nullptr && a->type == UF_solid_type && a->part == part.tag &&
           (a->subtype == UF_solid_face_subtype || a->subtype == UF_solid_edge_subtype);
}

void keep_wcs(const Part& part, Gdt_Instance* instance)
{
    const Object* wcs = alive_object(store(), part.wcs);
    const Object* matrix = wcs == nullptr ? nullptr : alive_object(store(), wcs->reference);
    if (wcs != nullptr && wcs->values.size() >= 3)
        std::copy_n(wcs->values.begin(), 3, instance->wcs_origin);
    if (matrix != nullptr && matrix->values.size() == 9)
        std::copy_n(matrix->values.begin(), 9, instance->wcs_matrix);
}

} // namespace

int UF_GDT_ask_tolerance_types(tag_t object, int* count, int** types)
{
    Call c("UF_GDT_ask_tolerance_types");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (count == nullptr || types == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *types = nullptr;
    int status = 0;
    const Object* o = gdt_object(object, &status);
    if (o == nullptr) return c.finish(status);
    // An FCF is the geometric tolerance it holds.
    const std::vector<int> answer = o->subtype == NX_gdt_fcf_subtype
                                        ? std::vector<int>{UF_GDT_GEOMETRIC_TOLERANCE_TYPE}
                                        : o->gdt.tolerance_types;
    if (!hand_out(answer, types)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(answer.size());
    c.out("types", answer.data(), *count);
    return c.finish(0);
}

int UF_GDT_ask_feature_type(tag_t object, int* feature_type)
{
    Call c("UF_GDT_ask_feature_type");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (feature_type == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = gdt_object(object, &status);
    if (o == nullptr) return c.finish(status);
    // An FCF answers its feature's type; a target has no feature of its own.
    if (o->subtype == NX_gdt_fcf_subtype) o = alive_object(store(), o->gdt.feature);
    if (o == nullptr || o->subtype != NX_gdt_feature_subtype) return c.finish(NX_status_wrong_type);
    *feature_type = o->gdt.feature_type;
    c.out("feature_type", *feature_type);
    return c.finish(0);
}

int UF_GDT_ask_instance_display_information(int* value)
{
    Call c("UF_GDT_ask_instance_display_information");
    if (!c.proceed()) return c.status();
    if (value == nullptr) return c.finish(NX_status_null_argument);
    *value = session()->gdt_instance_display;
    c.out("value", *value);
    return c.finish(0);
}

int UF_GDT_set_instance_display_information(int value)
{
    Call c("UF_GDT_set_instance_display_information");
    c.in("value", value);
    if (!c.proceed()) return c.status();
    if (value != 0 && value != 1) return c.finish(NX_status_bad_value);
    session()->gdt_instance_display = value;
    return c.finish(0);
}

int UF_GDT_create_instance(int instance_type, tag_t object, tag_t view, tag_t attach,
                           const double origin[3], const double attach_point[3], tag_t* instance)
{
    Call c("UF_GDT_create_instance");
    c.in("instance_type", instance_type).in_tag("object", object).in_tag("view", view);
    c.in_tag("attach", attach);
    if (origin != nullptr) c.in("origin", origin, 3);
    if (attach_point != nullptr) c.in("attach_point", attach_point, 3);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || attach_point == nullptr || instance == nullptr)
        return c.finish(NX_status_null_argument);
    *instance = NULL_TAG;
    int status = 0;
    Part* part = gdt_part(&status);
    if (part == nullptr) return c.finish(status);
    Object* o = live_feature(object, &status);
    if (o == nullptr) return c.finish(status);
    if (!view_ok(*part, view) || !attach_ok(*part, attach)) return c.finish(NX_status_bad_tag);
    const int subtype = instance_subtype(instance_type, *o);
    if (subtype < 0 || !finite_values(origin, 3) || !finite_values(attach_point, 3))
        return c.finish(NX_status_bad_value);
    Object* made = add_object(store(), *part, UF_gdt_instance_type, subtype);
    if (made == nullptr) return c.finish(NX_status_tags_exhausted);
    Gdt_Instance& i = made->gdt.instance;
    i.instance_type = instance_type;
    i.object = object;
    i.view = view;
    i.attach = attach;
    std::copy_n(origin, 3, i.origin);
    std::copy_n(attach_point, 3, i.attach_point);
    keep_wcs(*part, &i);
    o->gdt.instances.push_back(made->tag);
    mark_modified(store(), *o);
    *instance = made->tag;
    c.out_tag("instance", *instance);
    return c.finish(0);
}

int UF_MTX3_vec_multiply(const double vec[3], const double matrix[9], double out[3])
{
    Call c("UF_MTX3_vec_multiply");
    if (vec != nullptr) c.in("vec", vec, 3);
    if (matrix != nullptr) c.in("matrix", matrix, 9);
    if (!c.proceed()) return c.status();
    if (vec == nullptr || matrix == nullptr || out == nullptr)
        return c.finish(NX_status_null_argument);
    // Through a copy, so that a vector multiplied onto itself reads its own values.
    double r[3];
    for (int row = 0; row < 3; ++row)
        r[row] =
            matrix[3 * row] * vec[0] + matrix[3 * row + 1] * vec[1] + matrix[3 * row + 2] * vec[2];
    std::copy_n(r, 3, out);
    c.out("out", out, 3);
    return c.finish(0);
}
