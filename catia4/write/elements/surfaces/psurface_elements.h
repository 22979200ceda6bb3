// ZID psurfaces as surface elements: the NURBS form for a truly rational
// surface with explicit knots when NURBS output is wanted, else the
// patchwork form from the packed surface of its kind.
#pragma once

#include <cstdint>

struct GCO_Psurface;

enum Catia_Psurface_Status {
    CATIA_PSURFACE_NOT_CONVERTED = 9001, // the patches could not be made
    CATIA_PSURFACE_UNKNOWN_KIND = 9002
};

// Writes the psurface as one surface element: element[0] the ordinary
// element, element[1] the solid copy (patchwork form in the solid-writing
// modes); *a and *b the patch counts, set on the patchwork path only, before
// the element is written. 0; 9001 when the patches cannot be made (nothing
// written); 9002 for a kind other than z, s, n after "Unrecognised surface
// type\n"; or the element writer's status. The NURBS form is taken for kind
// n with nurbs_wanted, the rational flag 1, some weight other than 1 and none
// negative; otherwise a warning (all weights 1, or a negative one) and the
// patchwork form.
int wr_psurface_element_catia(GCO_Psurface* psurface, bool nurbs_wanted, int32_t element[2], int* a,
                              int* b);

// The packed surface of each kind (surface_patchwork.h), catia_calloc'ed:
// the caller frees it. The first control point is taken off the net for the
// conversion and put back, with the origin, in every patch's constant
// coefficient. 0, 9001 (no packed surface then) or 1001 (no memory).
// Kind z: one patch. Kind s: uniform knots. Kind n: its knots; rational
// patches within the surfopt tolerance when that setting is on.
int bezier_psurface_to_packed_catia(const GCO_Psurface* psurface, unsigned char** packed);
int bspline_psurface_to_packed_catia(const GCO_Psurface* psurface, unsigned char** packed);
int nurbs_psurface_to_packed_catia(const GCO_Psurface* psurface, unsigned char** packed);
