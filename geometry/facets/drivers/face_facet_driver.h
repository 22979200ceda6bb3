// Facets of one face of a brep solid: the face copied into a private block
// as a one-face open solid, prepared, its facet data built and reloaded, and
// each resulting surface block facetted on its base surface into the
// caller's OGL_Fsurf. Nothing of the private block survives a call.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/facets/ogl_fsurf.h"

struct Face_Ogl_Record;

// A surface block of the face failed or was facetted in part: the facets made
// are kept, but they fall short of the face.
constexpr int FACE_FACETS_INCOMPLETE = -2;

// Clears out and fills it with the face's facets. An unset (negative)
// surf_facet_tol becomes 0.01 / units_factor first and stays so. 0;
// FACE_FACETS_INCOMPLETE when a surface block fails or is facetted in part
// (the walk stops after a failed one, the facets made kept); -1 when the slot
// is no face or a preparation step fails (out cleared).
int create_face_ogl_facets(GCO_Block* model, int face_id, OGL_Fsurf* out);

// Fine and coarse definitions of the face (both cleared first); a failed
// block is reported and the walk goes on. 0; FACE_FACETS_INCOMPLETE when a
// block of either pass failed or was facetted in part; -1 when the slot is no
// face, a preparation step fails, or appending fails (that record freed).
int facet_face_into_fsurf(GCO_Block* model, int face_id, OGL_Fsurf* fine, OGL_Fsurf* coarse);

// Copies face face_id of source (source == target when refresh is 1; its
// slots are re-read after growth) into target as a one-face open solid at
// the first free slot g: g the solid, g + 1 the face, g + 2 its surface, then
// its edges (each followed by its curve) and vertices. An edge the face uses
// twice is copied once, with both faces the copy, and the vertices where its
// uses meet are shared. 0 with *brep_id = g; -1 not a face or a broken
// reference or a failed copy; -2 the face's solid is no brep or open solid or
// does not list it; -3 the block cannot grow or a vertex or header cannot be
// made. A failure leaves the target's slots and count as they were.
int extract_face_as_brep(GCO_Block* source, int face_id, int refresh, GCO_Block* target,
                         int* brep_id);

// The coarse grid of a face record: more than 4 values in a direction become
// the first, middle (n / 2) and last.
void thin_coarse_face_grid(Face_Ogl_Record* face);
