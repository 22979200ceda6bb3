// The trace of the fillet recognition and rebuild: lines on the debug channel while
// KW_FILLET_DEBUG is set (read with the writer's environment, once per run).
#pragma once

#include "runtime/messages.h"

struct Fillet_Debug {
    bool on = false;
    void print(const char* format, ...) const QUILLON_PRINTF(2, 3);
};

// The switch as the writer's environment gave it.
Fillet_Debug fillet_debug_switch();
