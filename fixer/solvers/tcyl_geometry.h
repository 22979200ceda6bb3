// Reading and changing the parts of a tabulated cylinder that the tcyl fixes
// move: its straight directrix, its generator and where the generator stands
// in space. Every change drops the tcyl's evaluation data.
//
// The store evaluates a tcyl as G(u) + P0 + t (P1 - P0), G the generator and
// P0, P1 the directrix's ends. So the surface is the generator swept along d
// from its section G(u) + q, q the part of P0 at right angles to d: a
// directrix off the model origin carries the surface off the generator by q.
// The fixes therefore read and place the generator through its section: the
// generator point, circle or line "in space" below is G + q, and a generator
// put at a place in space is stored at that place minus q.
#pragma once

#include "fixer/constraints/swept_geometry.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"

// The directrix as tcyl_line_direction reads it: the unit direction d and
// the positions lo = d.P0, hi = d.P1 of its ends.
struct Tcyl_Line {
    Vec3 d;
    double lo, hi;
};
bool tcyl_line(const GCO_Tcyl* tcyl, Tcyl_Line* line);

// The directrix rewritten along d (normalised) with its ends at the
// positions a and b along it; the part of P0 at right angles to d is kept,
// so a rewrite with the tcyl's own direction and positions changes nothing.
// The bounds stay. -1 with nothing written when the directrix is not one
// section of two points, d is shorter than 1e-5 (squared 1e-10) or
// |a - b| < 1e-5.
int set_tcyl_line_directrix(GCO_Tcyl* tcyl, Vec3 d, double a, double b);

// q: the part of P0 at right angles to the tcyl's own direction (zero for a
// directrix that is not straight).
Vec3 tcyl_offset(const GCO_Tcyl* tcyl);

// The generator's curve kind (2 conic, 3 string, 6 pcurve), 0 when empty.
int tcyl_generator_kind(const GCO_Tcyl* tcyl);
// The generator's curve when it is of that kind, else null.
GCO_Conic* tcyl_conic(GCO_Tcyl* tcyl);
GCO_String* tcyl_string(GCO_Tcyl* tcyl);
GCO_Pcurve* tcyl_pcurve(GCO_Tcyl* tcyl);

// The generator's point in space at its own parameter u. 0 or -1.
int tcyl_generator_point(GCO_Tcyl* tcyl, double u, Vec3* p);
// A conic generator's frame in space (the centre moved by q).
swept::Conic_Frame tcyl_circle_frame(GCO_Tcyl* tcyl);
// A conic generator put at the centre c in space with the axes x and y
// (made orthonormal). 0, or -1 with the conic unchanged.
int set_tcyl_circle_frame(GCO_Tcyl* tcyl, const Vec3& c, const Vec3& x, const Vec3& y);
// A straight generator in space: its two points and unit direction.
bool tcyl_generator_line(GCO_Tcyl* tcyl, Vec3* p0, Vec3* p1, Vec3* g);

// The generator moved by the offset (conic, string or pcurve), the
// directrix untouched. 0, or -1 for another generator kind.
int translate_tcyl(const double* offset, GCO_Tcyl* tcyl);
// The same for a conic or pcurve generator only (a string gives -1).
int shift_tcyl_generator(GCO_Tcyl* tcyl, const Vec3& offset);
// Drops the evaluation data after a change made in place.
void tcyl_changed(GCO_Tcyl* tcyl);

// "<head> %-.8f %-.8f %-.8f, %-.8f %-.8f": a direction and two positions
// along it, as a trace line.
void trace_tcyl_vec(const char* head, const Vec3& d, double lo, double hi);

// A point of the ruling along which an echo fix refits the edges: a conic
// generator's centre, a string's first point, a pcurve's point at its
// parameter u, in space. 0, or -1 for another kind or a failed evaluation.
int tcyl_echo_point(GCO_Tcyl* tcyl, double u, Vec3* W);
