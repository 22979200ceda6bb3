// Surface elements (*SUR) in the NURBS form: one Data record of seven
// sub-records (identifier, NURBS data, limits, a boundary and an iso-line
// block of fixed display, the span kinds and the boxes) and one Index entry
// (type 47, 1); no solid copy, shading or view visibility.
#pragma once

#include <cstdint>

#include "catia4/write/elements/element_frame.h"

struct GCO_Psurface;

// The NURBS data: N = ncols x nrows poles (x, y, z, origin added) and
// weights in point order (u fastest); per direction the distinct knots of
// the full clamped knot vector with their cumulative multiplicities (the
// last one the vector's length), and the parameter range. The source
// psurface gives the boxes.
struct Catia_Nurbs_Surface {
    int ncols = 0, nrows = 0;
    int du = 0, dv = 0;
    const double* poles = nullptr;
    const double* weights = nullptr;
    int nu = 0, nv = 0; // distinct knots
    const int* cumulative_u = nullptr;
    const int* cumulative_v = nullptr;
    const double* knots_u = nullptr;
    const double* knots_v = nullptr;
    double us = 0.0, ue = 0.0, vs = 0.0, ve = 0.0;
    const GCO_Psurface* source = nullptr;
};

// Units of the NURBS data sub-record, header included.
int64_t nurbs_surface_data_units_catia(const Catia_Nurbs_Surface& s);

// The identifier and the whole record into the build: 0, 1001 (identifier
// buffer or record), 1002, or 100 when the source cannot be sampled for the
// boxes.
int build_nurbs_surface_record_catia(Catia_Element_Build* build, const Catia_Nurbs_Surface& s);
// Its entry, in list 1: 0, 3, or the list's status.
int build_nurbs_surface_index_catia(Catia_Element_Build* build);

// Writes the element; its number to *element. 0, the builders' statuses, 4
// on a write failure; 100 for a surface of no span or counts its halfwords
// cannot hold. Nothing is appended unless record and entry were built; the
// surface counter has advanced already.
int wr_nurbs_surface_catia(const Catia_Nurbs_Surface& s, int32_t* element);
