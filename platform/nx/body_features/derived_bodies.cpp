// Features over bodies that come from elsewhere: "BREP" (a body made by no feature),
// "EXTRACT_BODY" (a copy of another body of the part) and "PROMOTION" (a body of an assembly
// that promotes a component's body).
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/body_features/body_feature_objects.h"
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/objects/access.h"

using namespace nx;

namespace {

// The work part, or null with *status.
Part* the_work_part(int* status)
{
    // Returns the part and sets *status on both outcomes, so callers can chain the body lookup and
    // test once.
    Part* part = work_part(store());
    *status = part == nullptr ? NX_status_no_work_part : 0;
    return part;
}

// The copy of the source as a new body of the feature; 0 or a status, nothing left behind.
int extract(Part& part, Object& source, tag_t* feature)
{
    int copy = 0;
    // The kernel copy comes first: if it fails, no object has been added and there is nothing to
    // undo.
    if (kernel_copy_body(source.kernel_body, &copy) != 0) return NX_status_kernel_failed;
    Object* body = new_body_object(part, copy);
    Object* f =
        body == nullptr ? nullptr : add_body_feature(part, NX_FEATURE_EXTRACT_BODY, body->tag);
    // Either the body object or the feature could not be added. The body object, if made, is
    // marked deleted, and the kernel copy is deleted too because no object will hold it.
    if (f == nullptr) {
        if (body != nullptr) body->status = NX_OBJ_DELETED;
        delete_kernel_entities({copy});
        return NX_status_tags_exhausted;
    }
    body->display = source.display;
    // The feature's own body is the copy; the source is recorded only as a parent, which keeps the
    // link back to where the copy came from.
    add_parent(*f, source.tag, NX_COPIED_BODY_TEXT);
    mark_modified(store(), *f);
    *feature = f->tag;
    return 0;
}

} // namespace

int nx_create_brep_feature(tag_t body, tag_t* feature)
{
    Call c("nx_create_brep_feature");
    c.in_tag("body", body);
    if (!c.proceed()) return c.status();
    if (feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    int status = 0;
    Part* part = the_work_part(&status);
    // With no work part the lookup is skipped and status keeps NX_status_no_work_part; otherwise
    // part_body sets it. The one null test below therefore covers both failures.
    Object* b = part == nullptr ? nullptr : part_body(*part, body, &status);
    if (b == nullptr) return c.finish(status);
    // A body that is already the reference of an alive feature is refused, so a second call on the
    // same body returns NX_status_in_use.
    if (body_has_feature(*part, body)) return c.finish(NX_status_in_use);
    // No kernel body is made or copied here: the feature is only data laid over the existing body.
    Object* f = add_body_feature(*part, NX_FEATURE_BREP, body);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    mark_modified(store(), *f);
    *feature = f->tag;
    c.out_tag("feature", *feature);
    return c.finish(0);
}

int nx_create_extract_body_feature(tag_t source, tag_t* feature)
{
    Call c("nx_create_extract_body_feature");
    c.in_tag("source", source);
    if (!c.proceed()) return c.status();
    if (feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    int status = 0;
    Part* part = the_work_part(&status);
    Object* b = part == nullptr ? nullptr : part_body(*part, source, &status);
    if (b == nullptr) return c.finish(status);
    // extract writes *feature only on success, so after a failure it still holds the NULL_TAG set
    // above.
    if ((status = extract(*part, *b, feature)) != 0) return c.finish(status);
    c.out_tag("feature", *feature);
    return c.finish(0);
}

int nx_create_promotion_feature(tag_t promotion, tag_t* feature)
{
    Call c("nx_create_promotion_feature");
    c.in_tag("promotion", promotion);
    if (!c.proceed()) return c.status();
    if (feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    int status = 0;
    Part* part = the_work_part(&status);
    Object* b = part == nullptr ? nullptr : part_body(*part, promotion, &status);
    if (b == nullptr) return c.finish(status);
    // A body without a promotion component is an ordinary body, and is reported as the wrong type.
    if (b->promotion_component == NULL_TAG) return c.finish(NX_status_wrong_type);
    // The promoted body becomes the feature's parent below, so it must still be alive. This is
    // tested before anything is added, which leaves nothing to roll back.
    if (alive_object(store(), b->promoted) == nullptr) return c.finish(NX_status_not_found);
    if (body_has_feature(*part, promotion)) return c.finish(NX_status_in_use);
    Object* f = add_body_feature(*part, NX_FEATURE_PROMOTION, promotion);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    // The body object given is used as the feature's body, with no new copy as in extract; the
    // body it promotes is recorded as the parent.
    add_parent(*f, b->promoted, NX_COPIED_BODY_TEXT);
    mark_modified(store(), *f);
    *feature = f->tag;
    c.out_tag("feature", *feature);
    return c.finish(0);
}
