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

} // namespace nx
