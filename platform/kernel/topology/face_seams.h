// The seam of a face on a periodic surface whose loops wrap round the surface without one: a
// side of a cylinder, cone or torus between two circles, a hemisphere on its equator, a cone up
// to its apex. The engine wants such a face as one wire that runs round, along a seam edge, back
// round and down the seam again (or along a degenerate edge at the pole the face reaches).
#pragma once

#include <Geom_Surface.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt2d.hxx>

namespace kernel {

// The face (forward, its wires and (u,v) curves made) with its wrapping wires joined by a seam
// into one: two wires that run round once, one each way, or one wire and the pole its region
// reaches. Every wire's (u,v) curves are put in one period of the surface on the way. The face
// itself when it already has a seam or wraps round nowhere, or when its wires do not say where a
// seam would go (a face the checker then reports).
TopoDS_Face close_face_seam(const TopoDS_Face& face);

// The face with a degenerate edge wherever one (u,v) curve of a wire ends and the next starts
// apart in (u,v) at a point the surface closes to: meridians of a sphere's or a B-spline's
// octant meeting at its pole. The face itself when it has no such gap or has a degenerate edge
// already.
TopoDS_Face add_pole_edges(const TopoDS_Face& face);

// Whether the (u,v) gap from a to b runs across a point the surface closes to (a sphere's pole,
// the collapsed row of a B-spline's poles): every point along it is the one point and the
// surface does not move along it. One test for every builder of degenerate edges.
bool uv_gap_is_pole(const Handle(Geom_Surface) & surface, const gp_Pnt2d& a, const gp_Pnt2d& b);

} // namespace kernel
