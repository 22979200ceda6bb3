// Curves flattened into a plane: every point (pole) projected along the
// plane's normal (unit uvec x vvec).
#pragma once

struct GCO_String;
struct GCO_Pcurve;
struct GCO_Plane;

// A pcurve's origin too; its weights kept and its evaluation cache dropped.
// -1 when the plane's axes are parallel (tolerance 1e-7), nothing changed.
int project_string_onto_plane(GCO_String* string, const GCO_Plane* plane);
int project_pcurve_onto_plane(GCO_Pcurve* pcurve, const GCO_Plane* plane);
