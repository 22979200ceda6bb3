// The geometry lines of a transmit file, checked and made into Open CASCADE
// geometry. Each record refers only to records before it.
#pragma once

#include "platform/kernel/transmit/transmit_scanner.h"

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <gp_Pnt.hxx>

#include <vector>

namespace kernel {

struct Read_Geometry {
    int kind = 0;             // Geom_Record
    gp_Pnt point;             // points
    Handle(Geom_Curve) curve; // space curves
    Handle(Geom_Surface) surface;
    Handle(Geom2d_Curve) curve2d; // sp-curves (and trimmed sp-curves)
    int surface_ref = -1;         // sp-curves: the surface record
};

// One G line (after its "G"). False with the scanner's error set.
bool read_geometry_record(Scanner& s, const std::vector<Read_Geometry>& before, Read_Geometry* out);

} // namespace kernel
