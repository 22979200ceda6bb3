// What the tests of the stand-in's class interface share: an object looked up as a class, and the
// error code of the NXException a call throws.
#pragma once

#include "platform/nx/nx_open.h"

namespace nx_class_test {

// The object of the tag as T, null when it is none (or no object).
template <typename T>
T* as(tag_t tag)
{
    return dynamic_cast<T*>(NXOpen::NXObjectManager::Get(tag));
}

// The error code of the NXException f throws; 0 when it throws none.
template <typename F>
int code_of(F&& f)
{
    try {
        f();
    } catch (const NXOpen::NXException& e) {
        return e.ErrorCode();
    }
    return 0;
}

} // namespace nx_class_test
