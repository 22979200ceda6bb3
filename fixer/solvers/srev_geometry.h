// Reading and changing the parts of a surface of revolution that the srev
// fixes move: its axis, its generator's kind and straight generator line,
// the world frame of a generator or edge conic. Every change drops the
// cached evaluation data that the change makes stale.
#pragma once

#include "fixer/constraints/swept_geometry.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/surface_records.h"
#include "geometry/splines/conic_eval.h"

// The srev of slot id, or null for another kind.
GCO_Srev* srev_of(GCO_Block* block, int id);
// The tcyl of slot id, or null.
GCO_Tcyl* tcyl_of(GCO_Block* block, int id);
// The generator's curve kind (2 conic, 3 string, 6 pcurve), 0 when empty.
int generator_kind(const GCO_Srev* srev);

// The axis's two points and unit direction (one segment of two points at
// least 1e-10 apart), as line_string_direction reads it.
bool srev_axis_line(const GCO_Srev* srev, swept::Axis* axis);
// Writes the axis's two points.
void set_srev_axis(GCO_Srev* srev, const Vec3& a0, const Vec3& a1);
// The generator as one straight segment: its two points.
bool generator_line(const GCO_Srev* srev, Vec3* p0, Vec3* p1);
void set_generator_line(GCO_Srev* srev, const Vec3& p0, const Vec3& p1);
// Drops the srev's evaluation data after a change made in place.
void srev_changed(GCO_Srev* srev);

// The conic's angle range from a0 to a1, a1 a turn on when it lies below a0.
void set_conic_range(GCO_Conic* conic, double a0, double a1);
// The z axis of a conic's frame.
Vec3 conic_normal(const GCO_Conic* conic);
// Negates the frame axes k and l of a conic with the matching centre
// coordinates, so that the conic stays where it is.
void negate_conic_axes(GCO_Conic* conic, int k, int l);

// The point of the string's first section at index i.
Vec3 string_point(const GCO_String* s, int i);
void set_string_point(GCO_String* s, int i, const Vec3& p);

// The unit normal unit(uvec x vvec) of a plane (tolerance 1e-8).
bool plane_normal(const GCO_Plane* plane, Vec3* n);
// A tcyl with a straight generator: the directrix's unit direction d, the
// generator's unit direction g and first point P0. false when either is not
// one straight segment.
bool flat_tcyl_lines(const GCO_Tcyl* tcyl, Vec3* d, Vec3* g, Vec3* P0);
// A tcyl with a conic generator: the conic and the tcyl's unit direction.
const GCO_Conic* circle_tcyl_axis(const GCO_Tcyl* tcyl, Vec3* d);

// Every control point of the pcurve (its origin added) projected onto the
// line through P along the unit direction D; the evaluation data dropped.
void pcurve_onto_line(GCO_Pcurve* pcurve, const Vec3& P, const Vec3& D);

// S's parallel circle at generator parameter u (over S's angle range), or null.
GCO_Conic* parallel_circle(GCO_Srev* srev, double u);
