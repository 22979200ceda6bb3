// The two questions the constraint pass asks of a fix group: whether any gap
// along its constraints exceeds the gap tolerance, and, once ordered, the run
// of the surface solver of each face's kind in solution order.
//
// The solvers live above the core (fixer/solvers/): the core reaches them only
// through the table below, which the solvers' layer fills
// (install_surface_solvers). A kind whose solver is not installed answers -1
// for every face handed to it, so an unsolved group never passes for solved.
#pragma once

#include "fixer/constraints/surface_constraints.h"
#include "gco/store/gco_block.h"
#include "fixer/core/tolerance_tables.h"

using Psurf_Solver = int (*)(GCO_Block* block, int face, surface_constraints* records,
                             Face_Edge_Map* face_data, Edge_Data* edge_data,
                             Vertex_Data* vertex_data, double gap_tol);
using Swept_Solver = int (*)(GCO_Block* block, int face, surface_constraints* records,
                             Face_Edge_Map* face_data, Edge_Data* edge_data,
                             Vertex_Data* vertex_data, double gap_tol, double tol);
using Plane_Solver = int (*)(GCO_Block* block, int face, surface_constraints* records,
                             Face_Edge_Map* face_data, Edge_Data* edge_data,
                             Vertex_Data* vertex_data);

struct Fix_Group_Solvers {
    Psurf_Solver psurf = nullptr; // psurfaces
    Swept_Solver tcyl = nullptr;  // tabulated cylinders
    Swept_Solver srev = nullptr;  // surfaces of revolution
    Plane_Solver plane = nullptr;
};

// Process-wide; set once before the first fix.
extern Fix_Group_Solvers fix_group_solvers;

// 1 as soon as one gap along the group's constraints exceeds gap_tol (a gap
// equal to it passes), else 0. A point constraint looks at its vertex's
// surface gaps; a face constraint at the first of the face's edges towards
// the neighbour's surface: its three gaps, and its end vertices' gaps to the
// two surfaces.
int constraint_gaps_exceed_tol(const surface_constraints* records, const Face_Edge_Map* face_data,
                               const Edge_Data* edge_data, const Vertex_Data* vertex_data, int n,
                               const int* group, double gap_tol);

// Runs the solver of each face of the order that has faces before it (a
// psurface face always), every face even after a failure. The sum of their
// results: 0 when all succeeded or none ran.
int solve_fix_group(GCO_Block* block, surface_constraints* records, Face_Edge_Map* face_data,
                    Edge_Data* edge_data, Vertex_Data* vertex_data, int n, const int* order,
                    double gap_tol, double tol);
