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

} // namespace kernel
