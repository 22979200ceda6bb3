// The framed text writers' debug lines: written on the debug channel only under KWL_DEBUG.
#pragma once

void frame_debug(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
