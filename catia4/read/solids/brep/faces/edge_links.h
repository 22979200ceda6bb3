// The two links an edge's (u,v) curve carries while its face is read: the gco
// id of the face's base surface and the gco id of the edge's 3D curve (0 for
// none). Each 32-bit id is held in two 16-bit fields, low halves first, in the
// pcurve's spare flags after `planar`: surface low, curve low, surface high,
// curve high.
#pragma once

#include <cstdint>

#include "gco/store/curve_records.h"

enum Edge_Link_Kind { EDGE_LINK_SURFACE = 1, EDGE_LINK_CURVE = 2 };

namespace edge_link_detail {
enum { SURFACE_LOW = 0, CURVE_LOW = 1, SURFACE_HIGH = 2, CURVE_HIGH = 3 };
constexpr uint32_t HALF = 65536;
inline int16_t half_field(uint32_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}
inline uint32_t half_value(int16_t field)
{
    return static_cast<uint16_t>(field);
}
} // namespace edge_link_detail

// Writes one link; nothing without a curve or for another kind.
inline void util_edge_set_link(GCO_Pcurve* uv, int kind, int id)
{
    using namespace edge_link_detail;
    if (!uv || (kind != EDGE_LINK_SURFACE && kind != EDGE_LINK_CURVE)) return;
    const uint32_t v = id > 0 ? static_cast<uint32_t>(id) : 0;
    const bool surface = kind == EDGE_LINK_SURFACE;
    uv->spare_flags[surface ? SURFACE_LOW : CURVE_LOW] = half_field(v % HALF);
    uv->spare_flags[surface ? SURFACE_HIGH : CURVE_HIGH] = half_field(v / HALF);
}

// Reads both links; 0 and 0 without a curve.
inline void util_edge_get_links(const GCO_Pcurve* uv, int* surface, int* curve)
{
    using namespace edge_link_detail;
    *surface = *curve = 0;
    if (!uv) return;
    *surface = static_cast<int>(half_value(uv->spare_flags[SURFACE_LOW]) +
                                HALF * half_value(uv->spare_flags[SURFACE_HIGH]));
    *curve = static_cast<int>(half_value(uv->spare_flags[CURVE_LOW]) +
                              HALF * half_value(uv->spare_flags[CURVE_HIGH]));
}
