// The feature as data over its body, its parents, and the checks the body features share.
#include "platform/nx/body_features/body_feature_objects.h"

#include "platform/kernel/kernel_ki.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

namespace nx {

Object* add_body_feature(Part& part, const char* kind, tag_t body)
{
    Object* f = add_object(store(), part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return nullptr;
    f->text = kind;
    f->reference = body;
    // The body is recorded both as the reference and as a link. body_has_feature looks only at the
    // reference, while modelling_body searches both.
    f->links = {body};
    return f;
}

void add_parent(Object& feature, tag_t parent, const char* text)
{
    feature.parents.push_back(Feature_Parent{parent, text});
}

int kernel_body_type(const Object& body)
{
    // A return of 0 covers both a body object without a kernel body and a failed kernel query, so
    // callers cannot tell the two apart.
    if (body.kernel_body == 0) return 0;
    int type = 0, ifail = 0;
    ENBYTY(&body.kernel_body, &type, &ifail);
    return ifail == 0 ? type : 0;
}

Object* part_body(const Part& part, tag_t tag, int* status)
{
    Object* o = alive(tag, status);
    if (o == nullptr) return nullptr;
    // alive has already set *status for a tag it refuses; this test adds the wrong-type cases,
    // including a body that belongs to another part or has no kernel body.
    if (o->type != UF_solid_type || o->subtype != UF_solid_body_subtype || o->occurrence ||
        o->part != part.tag || o->kernel_body == 0) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    return o;
}

bool modelling_body(const Part& part, tag_t body)
{
    for (tag_t t : part.objects) {
        // find_object also returns objects that are not alive, so a modelled feature counts here
        // whatever its status, unlike in body_has_feature.
        const Object* f = find_object(store(), t);
        if (f == nullptr || f->type != UF_feature_type || !f->model.modelled) continue;
        if (f->reference == body ||
            std::find(f->links.begin(), f->links.end(), body) != f->links.end())
            return true;
    }
    return false;
}

bool body_has_feature(const Part& part, tag_t body)
{
    for (tag_t t : part.objects) {
        const Object* f = alive_object(store(), t);
        if (f != nullptr && f->type == UF_feature_type && f->reference == body) return true;
    }
    return false;
}

int part_curves(const Part& part, const std::vector<tag_t>& curves)
{
    // The first curve that fails decides the status, and an empty list passes.
    for (size_t i = 0; i < curves.size(); ++i) {
        int status = 0;
        const Object* o = alive(curves[i], &status);
        if (o == nullptr) return status;
        const bool curve = o->type == UF_line_type || o->type == UF_circle_type ||
                           o->type == UF_conic_type || o->type == UF_spline_type;
        if (!curve || o->part != part.tag) return NX_status_wrong_type;
        // Only the entries before i are searched, so a curve does not match itself. For tags 7, 9,
        // 7 the third entry finds the first and the list is refused.
        if (std::find(curves.begin(), curves.begin() + static_cast<long>(i), curves[i]) !=
            curves.begin() + static_cast<long>(i))
            return NX_status_bad_value;
    }
    return 0;
}

Object* new_body_object(Part& part, int kernel_body)
{
    Object* o = add_object(store(), part, UF_solid_type, UF_solid_body_subtype);
    if (o != nullptr) o->kernel_body = kernel_body;
    return o;
}

} // namespace nx
