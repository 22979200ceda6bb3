// The solid fixer: repairs one B-rep solid of a block in place so that its
// vertices lie on their surfaces and edge curves, and its edge curves on their
// surfaces, within a gap tolerance. It never adds faces.
#pragma once

#include "fixer/core/fixer_tables.h"
#include "gco/store/gco_block.h"

// tol: the tolerance of the face-group constraints; gap_tol: the gap every
// vertex and edge must meet. The flag is not read. -1 at once, unchanged, when
// the slot holds no solid (type 26 or 27); else 0 when the solid meets gap_tol
// within five passes, -1 when a measurement or an edge refit failed or gaps
// remain after the fifth pass. The debug switch is read again at every call.
int fix_solid(GCO_Block* block, int solid_id, int flag, double tol, double gap_tol);
inline int heal_brep_solid(GCO_Block* block, int solid_id, int flag, double tol, double gap_tol)
{
    return fix_solid(block, solid_id, flag, tol, gap_tol);
}

// The surface tolerance of fix_solid: the smaller of tol and .001 / units_factor.
double fix_solid_surface_tolerance(double tol);

// The stages, in calling order.
// Surfaces onto the kinds the solvers handle, then aligned. The sum of the
// results of the alignment and the plane recentring (0 success).
int fix_solid_surfaces(GCO_Block* block, int solid_id, double surface_tol);
// Groups of faces linked by constraints, solved in order. Always 0.
int fix_face_groups(GCO_Block* block, int solid_id, double tol, double gap_tol, Fixer_Tables* t);
// Vertices where more than three surfaces meet along more than three sharp edges. Always 0.
int fix_solid_multi_vertices(GCO_Block* block, double gap_tol, Fixer_Tables* t);
// Each vertex by its number of surfaces and sharp edges. Always 0.
int fix_solid_vertices(GCO_Block* block, double gap_tol, Fixer_Tables* t);
// Edge refits; 0, or -1 when one failed.
int fix_solid_edges(GCO_Block* block, double gap_tol, Fixer_Tables* t);
