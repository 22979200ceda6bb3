// Small conversions and tests on the geometry records shared by readers,
// writers and the geometry services. New records belong to the caller; no gco
// slot is changed.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Conic;
struct GCO_Generator;
struct GCO_Pcurve;
struct GCO_Plane;
struct GCO_Psurface;
struct GCO_Rsurface;

// The first knot, then the knots of index start .. n - start that exceed the
// last kept value by more than 1e-7 of the knot range, in a new array of n
// doubles (caller frees). count receives the number kept. Null for n < 1.
double* distinct_knot_values(const double* knots, int n, int start, int* count);

// Non-rational pcurve of the given degree fitted to the conic, C1 joined
// Bezier spans. 0, or -1 (conic type other than a, e, h, p; empty, reversed
// or too long a range; degree below 3; fit failure).
int conic_to_pcurve(const GCO_Conic* conic, int degree, GCO_Pcurve** out);

// The generator's curve as a new pcurve of kind n. The exact conversion's
// result for a conic, 0 for a string or a pcurve, -1 for another curve type.
int generator_to_pcurve_direct(const GCO_Generator* generator, GCO_Pcurve** out);

// 0 with a new psurface, -1 on failure (with a message when the ruling fails).
int rsurface_to_psurface(const GCO_Rsurface* rsurface, GCO_Psurface** out);

// Extends the box by the curves of all the face's edges; ids outside the num_slots slots or
// naming a slot of another kind add nothing.
void face_extents(GCO_Data* slots, int num_slots, int face_id, Box3* box);

// 1 same plane and frame, 2 coincident, 3 parallel and apart, 0 otherwise.
int compare_planes(const GCO_Plane* a, const GCO_Plane* b, double tol);

void swap_ints(int* a, int* b);
