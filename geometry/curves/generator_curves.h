// Generator curves of swept and ruled surfaces turned into pcurves, and the
// ruled psurface between two pcurves. New records belong to the caller.
#pragma once

struct GCO_Conic;
struct GCO_Generator;
struct GCO_Pcurve;
struct GCO_Psurface;

// A polynomial pcurve of the generator within tol. 0, or -1.
int generator_to_pcurve(const GCO_Generator* generator, double tol, GCO_Pcurve** out);
// A pcurve of the generator built for the given degree. 0, or -1.
int generator_to_pcurve_exact(const GCO_Generator* generator, int degree, GCO_Pcurve** out);
// A non-rational pcurve of an arc chosen from the arc's size and sweep. 0, or -1.
int arc_to_pcurve_exact(const GCO_Conic* conic, double tol, GCO_Pcurve** out);
// Non-rational pcurve of degree 3 .. 19, one C1 joined span per knot span of
// the input. 0, or -1 (degree out of range, fit failure).
int refit_pcurve_to_degree(GCO_Pcurve* pcurve, int degree, GCO_Pcurve** out);
// Degree-1-across ruled psurface between two pcurves, which are brought to
// one degree in place. 0, or -2 degree matching, -3 knot ranges too short,
// -4 insertion failed, -5 pole counts disagree.
int ruled_psurface_from_pcurves(GCO_Pcurve** a, GCO_Pcurve** b, GCO_Psurface** out);
