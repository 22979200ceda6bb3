// The FLANGE fixture: a modelling feature that sweeps a planar face of a solid body out along its
// outward normal and unites the sweep with the body (features/form_kernel.cpp does the kernel
// work, at a replay too), so that a history reader meets faces added onto an attachment face.
#include "platform/nx/nx_uf_form_reading.h"

#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/core/call.h"
#include "platform/nx/features/feature_references.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/objects/access.h"

using namespace nx;

namespace {

// The attachment face: an alive, labelled, planar face of a solid body of the work part; its
// body, or null with *status.
Object* attachment_body(tag_t face, const Part& part, int* status)
{
    const Object* o = alive(face, status);
    if (o == nullptr) return nullptr;
    Object* body = is_topology(*o) && o->subtype == UF_solid_face_subtype && o->label > 0 &&
                           o->part == part.tag
                       ? body_of_topology(*o)
                       : nullptr;
    if (body == nullptr || !is_solid_body(*body) || face_surface_type(*o) != KI_surface_plane) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    return body;
}

} // namespace

int nx_create_flange(tag_t attachment_face, const char* height, tag_t* feature)
{
    Call c("nx_create_flange");
    c.in_tag("face", attachment_face).in_text("height", height);
    if (!c.proceed()) return c.status();
    if (height == nullptr || feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    int status = 0;
    Object* body = attachment_body(attachment_face, *part, &status);
    if (body == nullptr) return c.finish(status);
    const int label = alive_object(store(), attachment_face)->label;
    Object* f = add_object(store(), *part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    f->text = NX_FEATURE_FLANGE;
    f->inputs = {body->tag};
    f->model.texts = {height};
    f->model.form_labels = {label};
    add_body_parent(*part, *f, body->tag);
    add_reference(*f, Reference_Role::attachment_face, attachment_face);
    // A height not above 0 is refused when the texts are valued; nothing is left behind.
    if ((status = make_feature_with_texts(*part, *f)) != 0) return c.finish(status);
    *feature = f->tag;
    c.out_tag("feature", *feature);
    return c.finish(0);
}
