// Recognition of a psurface that is a translational sweep of one of its
// border curves, and the removal of needless C0 knots from a pcurve.
#pragma once

struct GCO_Pcurve;
struct GCO_Psurface;
struct GCO_Tcyl;

// A tabulated cylinder equal to the psurface within tol: its control rows (or
// else its columns) are translates of the first along one straight direction,
// every coordinate of every deviation within 0.9 tol. The swept curve is the
// first row (the first column, reversed), as a line string or an arc when it is
// one within 0.1 tol, else as a pcurve; the directrix runs from the origin
// along the direction for the sweep's length. 0 with *out new, or -1.
int psurface_to_tcylinder(GCO_Psurface* ps, GCO_Tcyl** out, double tol);

// Removes in place, once each, the interior knots of full multiplicity of a
// non-rational kind-n pcurve of degree above 1 where the control polygon runs
// straight through the knot's pole within tol (the pole lies within tol of
// where the C1 join of its neighbours puts it). Always 0.
int reduce_pcurve_knots(GCO_Pcurve* pcurve, double tol);
