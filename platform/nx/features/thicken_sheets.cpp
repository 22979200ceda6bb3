// UF_MODL_create_thicken_sheet: a sheet body (or a B-surface) made a solid as a modelling
// feature, replayed from its two offset texts.
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/core/call.h"
#include "platform/nx/features/feature_references.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <vector>

using namespace nx;

int UF_MODL_create_thicken_sheet(tag_t sheet, char* first_offset, char* second_offset,
                                 UF_FEATURE_SIGN sign, tag_t* feature)
{
    Call c("UF_MODL_create_thicken_sheet");
    c.in_tag("sheet", sheet).in_text("first", first_offset).in_text("second", second_offset);
    c.in("sign", sign);
    if (!c.proceed()) return c.status();
    if (first_offset == nullptr || second_offset == nullptr || feature == nullptr)
        return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // The thickened body stands alone: NX's sign of the call is taken as none only.
    if (sign != UF_NULLSIGN) return c.finish(NX_status_bad_value);
    int status = 0;
    const Object* body = alive(sheet, &status);
    if (body == nullptr) return c.finish(status);
    // A sheet body, or a B-surface (NX's is a sheet body; ours is kept as data until trimmed).
    const bool sheet_body = body->type == UF_solid_type && body->subtype == UF_solid_body_subtype &&
                            body->kernel_body != 0;
    if ((!sheet_body && body->type != UF_bsurf_type) || body->part != part->tag)
        return c.finish(NX_status_wrong_type);
    // Its reference parents are the sheet's faces, as they stood before it.
    std::vector<tag_t> faces;
    if (sheet_body) body_topology_objects(*alive_object(store(), sheet), Topology::face, &faces);
    Object* f = add_object(store(), *part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    f->text = NX_FEATURE_THICKEN;
    f->inputs = {sheet};
    f->model.texts = {first_offset, second_offset};
    add_body_parent(*part, *f, sheet);
    for (tag_t t : faces) add_reference(*f, Reference_Role::form_face, t);
    if ((status = make_feature_with_texts(*part, *f))) return c.finish(status);
    *feature = f->tag;
    c.out_tag("feature", *feature);
    return c.finish(0);
}
