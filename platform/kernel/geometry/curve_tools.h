// Curve helpers shared by the geometry, enquiry and topology calls.
#pragma once

#include "platform/kernel/core/store.h"

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

namespace kernel {

// The parameter range of a curve; an unbounded one (a line) is cut where it
// leaves the model space.
void curve_range(const Handle(Geom_Curve) & curve, double* first, double* last);
void curve2d_range(const Handle(Geom2d_Curve) & curve, double* first, double* last);
bool curve_periodic(const Handle(Geom_Curve) & curve);

// The parameter of the curve point nearest to p, and its distance. False when
// no nearest point is found.
bool curve_parameter(const Handle(Geom_Curve) & curve, const gp_Pnt& p, double* t,
                     double* distance);

// The parameters (u, v) of the surface point nearest to p, and its distance. The surface's
// bounded sides are candidates too (an interior search misses a nearest corner or side).
// False when no nearest point is found.
bool surface_parameters(const Handle(Geom_Surface) & surface, const gp_Pnt& p, double* u, double* v,
                        double* distance);

// The parameters where a curve runs from start to end (the whole period, or
// the whole curve, when closed). False when they cannot be found in order.
bool curve_span(const Handle(Geom_Curve) & curve, const gp_Pnt& start, const gp_Pnt& end,
                bool closed, double* t0, double* t1);
// The same for an edge: its curve (in the edge's sense) and the parameters of
// its vertices (the curve's ends stand for vertices without a point).
bool edge_parameters(int edge, Handle(Geom_Curve) * curve, double* t0, double* t1);

// CRTRCU: a trimmed curve (or trimmed sp-curve) of the entity on [start, end].
int trim_curve_entity(int curve, double start, double end, int* trimmed);
// CRCUPC: the curve bounded between two points on it.
int bound_curve_between(int curve, const gp_Pnt& from, const gp_Pnt& to, int* bounded);

// The 3D form of a curve entity: its curve, or an sp-curve on its surface.
Handle(Geom_Curve) curve_3d(const Geometry& geometry);

} // namespace kernel
