// Checked access for the object calls: the alive object of a tag, or the status that refuses it.
#pragma once

#include "platform/nx/core/session.h"
#include "platform/nx/core/store.h"

namespace nx {

inline Store& store()
{
    return session()->store;
}

// The alive object, or null with *status NX_status_bad_tag.
inline Object* alive(tag_t tag, int* status)
{
    Object* object = alive_object(store(), tag);
    *status = object == nullptr ? NX_status_bad_tag : 0;
    return object;
}

// The alive object, or a consumed face or edge (NX_OBJ_CONSUMED: it still exists, as NX's, for
// the calls that describe it); null with *status NX_status_bad_tag.
inline Object* alive_or_consumed(tag_t tag, int* status)
{
    Object* object = find_object(store(), tag);
    if (object != nullptr && is_topology(*object) && object->status == NX_OBJ_CONSUMED) {
        *status = 0;
        return object;
    }
    return alive(tag, status);
}

// The alive object of the type, or null with *status NX_status_bad_tag or NX_status_wrong_type.
inline Object* alive_of_type(tag_t tag, int type, int* status)
{
    Object* object = alive(tag, status);
    if (object != nullptr && object->type != type) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    return object;
}

// A curve or point made in drawing display lies on the part's current drawing: dependent on its
// sheet view (the drawing stands for it), drawn there only and deleted with it. Nothing changes
// in modelling display or without a drawing open.
inline void place_on_current_drawing(const Part& part, Object& object)
{
    if (part.display_state != NX_DISPLAY_STATE_DRAWING) return;
    const Object* drawing = alive_object(store(), part.current_drawing);
    if (drawing != nullptr && drawing->type == UF_drawing_type && drawing->part == part.tag)
        object.view = drawing->tag;
}

// A fixed datum plane of the work part through origin with the normal (made unit), drawn as a
// square of half side display_size; no journal line (the calling call writes it). 0,
// NX_status_bad_value (a zero or unfinite normal, a bad size), NX_status_no_work_part,
// NX_status_tags_exhausted.
int add_fixed_datum_plane(const double origin[3], const double normal[3], double display_size,
                          tag_t* plane);

// The matrix object of the datum plane's frame (rows along its square's sides, then its normal:
// core/curve_rules.h's datum_plane_matrix), made when first asked for; null without tags.
Object* datum_plane_frame(Object& plane);

// The matrix object of a drafting object's or dimension's frame (its plane's rows X, Y, Z): the one
// last given or made while it holds those values, else a new one like a datum plane's frame; null
// without tags.
Object* drafting_frame(Object& object);

} // namespace nx
