// The uv curve mark of a pcurve: a pcurve built on a surface carries that
// surface's gco id and the mark value in two 16-bit fields after its flags,
// so that the refits and the massaging of psurface sides can take the surface
// as their target. An id that does not fit the field leaves the curve unmarked.
#pragma once

#include <cstdint>

#include "gco/store/curve_records.h"

constexpr int16_t kUvCurveMark = 1012;
constexpr int kUvMarkSurfaceField = 0;
constexpr int kUvMarkValueField = 1;

inline void set_uv_curve_mark(GCO_Pcurve* pc, int surface)
{
    const bool fits = surface > 0 && surface <= INT16_MAX;
    pc->spare_flags[kUvMarkSurfaceField] = fits ? static_cast<int16_t>(surface) : 0;
    pc->spare_flags[kUvMarkValueField] = fits ? kUvCurveMark : 0;
}

// The surface of the mark, -1 when the pcurve carries none.
inline int uv_curve_mark_surface(const GCO_Pcurve* pc)
{
    if (!pc || pc->spare_flags[kUvMarkValueField] != kUvCurveMark) return -1;
    return pc->spare_flags[kUvMarkSurfaceField] > 0 ? pc->spare_flags[kUvMarkSurfaceField] : -1;
}
