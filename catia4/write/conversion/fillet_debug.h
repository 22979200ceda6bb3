// The trace of the fillet recognition and rebuild: lines on the debug channel while
// KW_FILLET_DEBUG is set (read once per recognition or rebuild).
#pragma once

#include "runtime/messages.h"

struct Fillet_Debug {
    bool on = false;
    void print(const char* format, ...) const QUILLON_PRINTF(2, 3);
};

// The switch as the environment gives it now.
Fillet_Debug fillet_debug_from_environment();
