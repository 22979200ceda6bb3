// Whether a solid body (or facet model) of the part is to be read here, and a body's mass
// properties in a given coordinate system.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// 0: read the object; 1: not required here (blanked, another reference set, a prototype without
// a required occurrence ...); 2: read already (a brep of that he_id below the counter). The
// counter is only read.
int check_solid_processed_ug(tag_t tag, GCO_Data* slots, const int* counter);
// Volume, area and centre x, y, z of the body in the coordinate system (csys tag, its matrix by
// rows, its origin); the values written only when the request succeeds. The status of the last NX
// request; a csys of 0 or less: none could be made.
int ask_body_mass_props_ug(tag_t body, tag_t csys, const double matrix[9], const double origin[3],
                           double values[5]);
