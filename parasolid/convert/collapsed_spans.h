// Collapsed Bezier spans on the boundary of a B-spline surface opened into short straight
// pieces, before the surface becomes a close-surface solid: on the first and last row and
// column, a span whose points from its break point on all coincide gets its points spread
// towards the next distinct point (and, for degrees of 4 or more, back towards the previous
// one). Only x, y, z of control points change.
#pragma once

struct GCO_Psurface;

// 1 when a span was opened, 0 when none was found or the surface stores no knot lists (kind
// other than 'n'), -1 when a span has no distinct neighbour point (points moved so far stay).
// tol is a model length (the bridge passes .001 / units_factor).
int fix_psurface_collapsed_spans(GCO_Psurface* ps, double tol);

// Opens the span of line `line` (direction 1: a row, its points by column; 2: a column) starting
// at point index c. 0, or -1 when no distinct point is found backward or forward.
int spread_collapsed_psurface_span(GCO_Psurface* ps, double tol, int direction, int line, int c);
