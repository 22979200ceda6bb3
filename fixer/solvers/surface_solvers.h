// The surface solvers of the fixer's face groups, one per surface kind: each
// moves or reshapes the surface of one face onto the neighbours solved before
// it, as its constraints say, and refits the shared edges and their vertices.
//
// srev_solver (srev_solver.cpp, its fixes in srev_*.h), tcyl_solver
// (tcyl_solver.cpp, tcyl_*.h), plane_solver (plane_solver.cpp, plane_*.h)
// and psurf_solver (psurf_solver.cpp, psurf_*.h): a psurface is reshaped side
// by side onto targets built from the neighbours solved before it, its
// corners blended, its sides refitted and its edges replaced; a pair on one
// closed net (type 10) is cut into the faces' halves.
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
