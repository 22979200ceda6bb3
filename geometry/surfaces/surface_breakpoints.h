// Closure, parameter box and C0 lines (breakpoints) of a surface: the interior
// distinct knots whose multiplicity equals the degree, where a (u, v) curve
// fitted across would leave the 3D edge.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct Surface_Breakpoints {
    int closed_u;
    int closed_v;
    UvBox uv_box;
    // Spans between breakpoints; 0 when a direction has no interior one.
    int u_span_count;
    int v_span_count;
    // span count + 1 values (first distinct knot, the breakpoints, last
    // distinct knot), malloc'ed; null when the span count is 0.
    double* u_breaks;
    double* v_breaks;
    // 2e-7 x the knot range when there are breakpoints, else 0.
    double u_break_tol;
    double v_break_tol;
};

// Fills the record for the surface in slot surface_id: B-spline directions of
// a psurface, and the generator direction (u) of a srev or tcyl whose
// generator is a pcurve; every other surface has none. A surface that is not
// one (or an id outside the block) gets closed flags 0 and no breakpoints, as
// does a direction whose array cannot be allocated. Always 0.
int get_surface_breakpoints(GCO_Block* block, int surface_id, Surface_Breakpoints* out);

// Releases the break arrays and clears them (the counts go to 0).
void free_surface_breakpoints(Surface_Breakpoints* record);

// Breakpoints of one B-spline direction: degree p, n control points, its
// stored knots (n + p - 1; kind 'n' only, other kinds are uniform). Returns
// the span count (0 without interior breakpoints) with the values in *breaks
// (malloc'ed) and the tolerance; 0 also when memory runs out.
int bspline_direction_breakpoints(int degree, int npoints, char kind, const double* knots,
                                  double** breaks, double* tol);
