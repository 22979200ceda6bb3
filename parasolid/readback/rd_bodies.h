// A group of a kernel body's shells into one ZID brep solid or open solid: the shells' faces read
// together (a face that fails read alone as an open solid of its own), the brep record after
// them with the body's mass properties and density, then the faces finished for the neutral
// model; a face that cannot be finished is taken out and the brep becomes an open solid.
#pragma once

#include "gco/store/gco_block.h"

// Answer of ps_body_to_gco when no shell of the group has a face.
constexpr int PS_BODY_NO_FACES = -2;

// The n shells of body (body_type KI_body_solid or KI_body_sheet) into the slots from *num_ents
// on: the faces shell after shell, then the brep (he_id the body tag; a brep solid while the body
// is solid and every face was read, else an open solid), then what the closed-face split adds.
// With mprops on it carries MPROPS (volume x scale^3, area x scale^2, the centre x scale; the
// values come in kernel units), with density on DENSITY. When no face reads with the others but
// some read alone, those stand as open solids of their own and no brep is made (0). 0;
// PS_BODY_NO_FACES; -1 when a shell's faces cannot be enquired, no face could be read at all, or
// there is no room for the brep's slot (the slots made are freed and *num_ents restored); else
// the failure of the finishing steps (the slots stay), -1 when they took out every face (the
// empty brep then has he_id -1).
int ps_body_to_gco(int body, int nshells, const int* shells, int body_type, GCO_Block* block,
                   int* num_ents, double area, double volume, const double centre[3]);
