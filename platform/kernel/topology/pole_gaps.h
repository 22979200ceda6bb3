// The degenerate edges at the poles of a face's wires. The graph keeps no edge at a pole (a
// sphere's face is its seam, used twice; a cone's side its base circle and its seam): the
// engine wants one, running along the pole in (u,v), to close the wire there.
#pragma once

#include <TopoDS_Face.hxx>

namespace kernel {

// The face (forward, its (u,v) curves made) with a degenerate edge put wherever a wire goes on
// from one use to the next at one vertex, at one point of the surface, but a stretch of one
// parameter apart. The face itself when no wire has such a gap.
TopoDS_Face close_pole_gaps(const TopoDS_Face& face);

// The (u,v) curves of the face's edges that run straight into a pole made to reach it at the
// parameter the curve really comes in along. At a pole every value of the free parameter is the
// one point, so a projection can end a meridian anywhere along it: the line then slants off the
// iso by up to the edge's tolerance in space, and the face's region, measured in (u,v), gains or
// loses a sliver from the pole to the far end (what a sphere's octants lost: 2e-6 of the volume).
// A curve is changed only where its new form lies nearer the edge's own curve.
void straighten_pole_pcurves(const TopoDS_Face& face);

} // namespace kernel
