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
