// Ruled surfaces turned into the psurface ruled between their generators, the
// conversions of the generators, and the refinement of rational pcurves that
// carry a negative weight.
#pragma once

struct GCO_Conic;
struct GCO_Generator;
struct GCO_Pcurve;
struct GCO_Psurface;
struct GCO_Rsurface;

// jdir of a ruled surface whose first curve's start is joined to the second's end.
constexpr int RULED_START_TO_END = 1;

// The psurface ruled between the ruled surface's two generators (the first
// reversed when jdir is 1), by relative parameter over their whole ranges.
// 0 with a new psurface, or -1 (a generator of another kind; or after "Error
// in conversion of ruled surface to psurface %d" with the builder's code).
int rsurface_to_ruled_psurface(GCO_Rsurface* rsurface, GCO_Psurface** out);

// A generator's curve as a new pcurve of kind n: a conic by
// conic_to_cubic_pcurve, a string as a degree-1 pcurve through its points, a
// pcurve copied (kinds s and z with explicit uniform knots, untrimmed, the
// flags cleared). 0, or -1 for another curve type (or the conic's failure).
int rsurface_generator_to_pcurve(const GCO_Generator* generator, GCO_Pcurve** out);

// An arc or ellipse of less than 3.14 rad as one rational cubic Bezier
// segment that follows it exactly (its rational quadratic raised by a
// degree), knots s, s, s, e, e, e; a longer one, a parabola or a hyperbola by
// conic_to_pcurve_exact (its result). 0 with a new pcurve, or -1.
int conic_to_cubic_pcurve(const GCO_Conic* conic, GCO_Pcurve** out);

// A rational pcurve with a weight below 0 gets the middle of every knot span
// inserted as often as the smaller multiplicity at the span's ends. 0 (also
// when there is nothing to do), or -1 with the pcurve unchanged.
int refine_negative_weight_pcurve(GCO_Pcurve* pcurve);
