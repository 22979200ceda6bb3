// Conic arcs as exact quadratic pcurves in their slot: circles and ellipses
// as rational pieces of at most 120 (60) degrees, parabolas as one Bezier
// arc. The conic is freed and the slot's entity type becomes 6.
#pragma once

struct GCO_Conic;
struct GCO_Data;
struct GCO_Pcurve;

// 0, or -1 with the slot unchanged: a conic whose end angle is not above its
// start (or that turns more than once), a parabola of parameter 0, or no memory.
int circle_to_pcurve(GCO_Data* slot);
int ellipse_to_pcurve(GCO_Data* slot);
int parabola_to_pcurve(GCO_Data* slot);

// The pcurves themselves, for a conic record: 0 or -1 as above.
int circle_pcurve_of(const GCO_Conic* conic, GCO_Pcurve** out);
int ellipse_pcurve_of(const GCO_Conic* conic, GCO_Pcurve** out);
int parabola_pcurve_of(const GCO_Conic* conic, GCO_Pcurve** out);

// The slot's conic replaced by its pcurve, by its letter: arcs, ellipses and
// parabolas exactly (above), a hyperbola by a fit of 11 samples. Another
// letter leaves the slot as it is. 0, or -1 when the conversion fails (the
// conic stays).
int conic_to_pcurve_in_place(GCO_Data* slot);
