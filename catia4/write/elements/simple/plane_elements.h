// Plane elements (*PLN): the origin and two in-plane directions. A face's
// base plane is written without identifier (no identifier display, no view
// visibility, list 0); in the solid-writing modes a solid copy without
// identifier follows.
#pragma once

#include <cstdint>

struct GCO_Plane;

constexpr int CATIA_PLANE_VALUES = 9;
constexpr int CATIA_PLANE_BARE_SUBTYPE = 24; // byte 5 of a plane without identifier

// element[0] on entry: non-zero asks for a plane without identifier. On
// return element[0] holds the ordinary plane's number (untouched in mode 3)
// and element[1] the solid copy's (modes 2 and 3). *status 0 or the frame's.
void wr_plane_element_catia(const double origin[3], const double u[3], const double v[3],
                            int32_t element[2], int* status);

// The plane of a record: u and v made unit (when longer than 1e-2), v made
// square to u within the plane (kept when u and v are parallel); the origin
// as given. The status of wr_plane_element_catia.
int wr_plane_from_gco_catia(const GCO_Plane* plane, int32_t element[2]);
