// The FLANGE fixture: a modelling feature that sweeps a planar face of a solid body out along its
// outward normal and unites the sweep with the body (features/form_kernel.cpp does the kernel
// work, at a replay too), so that a history reader meets faces added onto an attachment face.
#include "platform/nx/nx_uf_form_reading.h"

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/core/call.h"
#include "platform/nx/features/feature_references.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/objects/access.h"

using namespace nx;

namespace {

bool is_solid_body(const Object& o)
{
    if (o.type != UF_solid_type || o.subtype != UF_solid_body_subtype || o.kernel_body == 0)
        return false;
    int type = 0, ifail = 0;
    ENBYTY(&o.kernel_body, &type, &ifail);
    return ifail == 0 && type == KI_body_solid;
}

bool is_planar(const Object& face)
{
    const int kernel_face = kernel_entity_of(face);
    int surface = 0, sense = 0, ifail = 0, ntypes = 0, types[3] = {0, 0, 0};
    if (kernel_face == 0) return false;
    IDSOFF(&kernel_face, &surface, &sense, &ifail);
    if (ifail == 0) ENENTY(&surface, &ntypes, types, &ifail);
    return ifail == 0 && types[2] == KI_surface_plane;
}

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
    if (body == nullptr || !is_solid_body(*body) || !is_planar(*o)) {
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
