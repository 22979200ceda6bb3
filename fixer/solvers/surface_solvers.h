// The surface solvers of the fixer's face groups, one per surface kind: each
// moves or reshapes the surface of one face onto the neighbours solved before
// it, as its constraints say, and refits the shared edges and their vertices.
//
// srev_solver is built (srev_solver.cpp, its fixes in srev_*.h). Not
// available yet: tcyl_solver, plane_solver and psurf_solver answer -1 and
// change nothing, so a group that needs one is traced as not solved
// ("Whoops").
#pragma once

#include "fixer/constraints/fix_group_dispatch.h"

int srev_solver(GCO_Block* block, int face, surface_constraints* records, Face_Edge_Map* face_data,
                Edge_Data* edge_data, Vertex_Data* vertex_data, double gap_tol, double tol);
int tcyl_solver(GCO_Block* block, int face, surface_constraints* records, Face_Edge_Map* face_data,
                Edge_Data* edge_data, Vertex_Data* vertex_data, double gap_tol, double tol);
int plane_solver(GCO_Block* block, int face, surface_constraints* records, Face_Edge_Map* face_data,
                 Edge_Data* edge_data, Vertex_Data* vertex_data);
int psurf_solver(GCO_Block* block, int face, surface_constraints* records, Face_Edge_Map* face_data,
                 Edge_Data* edge_data, Vertex_Data* vertex_data, double gap_tol);

// Puts the four solvers into the core's dispatch table (fix_group_solvers).
// The program that runs the fixer calls it once before the first fix.
void install_surface_solvers();
