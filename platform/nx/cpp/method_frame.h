// The frame every class-interface method shares: its journal line, and a failure (injected or
// its own) thrown as NXException with the status.
#pragma once

#include "platform/nx/core/call.h"
#include "platform/nx/nx_open.h"

namespace NXOpen::frame {

// Writes the journal line and throws when a fault is injected for the method.
inline void enter(nx::Call& c)
{
    if (!c.proceed()) {
        const int status = c.status();
        c.write_line();
        throw NXException::Create(status);
    }
}

// Finishes the call with the status; a non-zero one is thrown.
inline void check(nx::Call& c, int status)
{
    if (c.finish(status) != 0) throw NXException::Create(status);
}

// The object of the tag as the class T, or null (NULL_TAG, or an object of another class).
template <typename T>
T* object_as(tag_t tag)
{
    return tag == NULL_TAG ? nullptr : dynamic_cast<T*>(NXObjectManager::Get(tag));
}

} // namespace NXOpen::frame
