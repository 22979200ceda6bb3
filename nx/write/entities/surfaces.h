// ZID surfaces as NX objects: a psurface as a B-surface, a surface of revolution as a revolved
// feature of its generator curve, a tabulated cylinder as a sheet swept from its generator along
// its directrix, a plane as an NX plane. The surface creators never set the write status.
#pragma once

#include <cstddef>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Plane;
struct GCO_Psurface;
struct GCO_Srev;
struct GCO_Tcyl;

// create_srev_ug's answer for a pcurve generator: the caller converts the srev to a psurface.
constexpr int NX_SREV_PCURVE_GENERATOR = -99;

// 0, or -1 on an NX failure (logged).
int create_bsurf_ug(const GCO_Psurface* surface, tag_t* tag);
// 0 with the revolved feature; -1; NX_SREV_PCURVE_GENERATOR for a pcurve generator.
int create_srev_ug(GCO_Srev* srev, tag_t* tag);
// 0 with the swept sheet (or the B-surface of a pcurve generator's conversion), else -1.
int create_tcyl_ug(GCO_Tcyl* tcyl, tag_t* tag);
// 0 with the plane through org, org + uvec and org + vvec, else -1. Blanked with
// KW_BLANK_PLANES and the qex option.
int create_plane_ug(const GCO_Plane* plane, tag_t* tag);

// The srev's end angle in degrees as it is revolved: a hair over 360 is 360.
double srev_end_degrees(double end_radians);

// The creator of the slot's surface type (psurface, tcyl, srev, plane), with its label
// ("psurf", "tcyl", "srev", "plane"; " " for another type) in label (label_size bytes).
int create_surface_ug(GCO_Data* slot, char* label, size_t label_size, tag_t* tag);
