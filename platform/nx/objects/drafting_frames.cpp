// The frame of a drafting object as a matrix object: what UF_CSYS_ask_matrix_of_object answers for
// a drafting object or dimension, and the edit that turns a note or dimension into another frame.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

using namespace nx;

namespace {

bool holds_frame(const Object* m, const double frame[9])
{
    return m != nullptr && m->type == NX_matrix_type && m->values.size() == 9 &&
           std::equal(frame, frame + 9, m->values.begin());
}

// A note, a dimension (a stroked reader turns one to face a view for the time it reads it) or a
// smart model instance (its reader turns it to face a view for good).
bool takes_frame(const Object& o)
{
    return (o.type == UF_drafting_entity_type && o.subtype == UF_draft_note_subtype) ||
           o.type == UF_dimension_type || is_smart_model_instance(o);
}

} // namespace

Object* nx::drafting_frame(Object& object)
{
    Drafting_Object& d = object.drafting;
    // The matrix last given (or made) keeps standing for the frame while it holds it, so that a
    // caller who saved it can give it back; a matrix object is never changed once handed out.
    Object* m = alive_object(store(), object.frame_matrix);
    if (holds_frame(m, d.matrix)) return m;
    return add_frame_matrix(store(), object, d.matrix);
}

int UF_CSYS_edit_matrix_of_object(tag_t object, tag_t matrix)
{
    Call c("UF_CSYS_edit_matrix_of_object");
    c.in_tag("object", object).in_tag("matrix", matrix);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    if (!takes_frame(*o)) return c.finish(NX_status_wrong_type);
    const Object* m = alive_of_type(matrix, NX_matrix_type, &status);
    if (m == nullptr) return c.finish(status);
    if (m->values.size() != 9 || !valid_matrix(m->values.data()))
        return c.finish(NX_status_bad_value);
    std::copy_n(m->values.begin(), 9, o->drafting.matrix);
    o->frame_matrix = matrix;
    mark_modified(store(), *o);
    return c.finish(0);
}
