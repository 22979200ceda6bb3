// Checks of single curves and surfaces: self-intersections (found by sampling)
// and degeneracies (control points that collapse a span or a side). Used by
// ATTGEO while self-intersection checking is on, and by the PK repairs.
#pragma once

#include "platform/kernel/core/store.h"

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>

#include <vector>

namespace kernel {

struct Curve_Crossing {
    double t[2];
    gp_Pnt point;
};
struct Surface_Crossing {
    double uv[4];
    gp_Pnt point;
};
// Where the curve crosses itself (a polyline of 256 points, non-adjacent
// segments closer than a twentieth of their length).
std::vector<Curve_Crossing> curve_self_crossings(const Handle(Geom_Curve) & curve);
// Where interior points far apart in (u, v) meet in space (a 24 x 24 grid).
std::vector<Surface_Crossing> surface_self_crossings(const Handle(Geom_Surface) & surface);

struct Curve_Degeneracy {
    double t[2];
    int end; // 1 start, 2 end
};
// An end whose first two control points lie within tol (no tangent there).
std::vector<Curve_Degeneracy> curve_degeneracies(const Handle(Geom_BSplineCurve) & curve,
                                                 double tol);
// The curve with such end points moved apart (by tol along the next leg).
Handle(Geom_BSplineCurve)
    fix_curve_degeneracies(const Handle(Geom_BSplineCurve) & curve, double tol);

struct Surface_Degeneracy {
    int side; // 1 u low, 2 u high, 3 v low, 4 v high
    gp_Pnt point;
};
// Sides whose control points all lie within tol of their middle but do not
// coincide: a collapse the data misses.
std::vector<Surface_Degeneracy> surface_degeneracies(const Handle(Geom_BSplineSurface) & surface,
                                                     double tol);
// The surface with those sides collapsed exactly.
Handle(Geom_BSplineSurface)
    fix_surface_degeneracies(const Handle(Geom_BSplineSurface) & surface, double tol);

// True when ATTGEO must refuse the geometry: a B-curve crossing itself or a
// B-surface meeting itself.
bool geometry_fails_checks(const Geometry& geometry);

} // namespace kernel
