// The vertex rules of the ordering: a vertex where more than three surfaces
// meet is resolved once the face constraints of its group are ordered. The
// faces that fix it are chosen (the two faces of a tangent edge and a face
// crossing the edge, or three faces through which the vertex is found), the
// other faces are ordered after them, and their point constraints become
// type 8 (the vertex lies on a curve and a surface, or is the three faces'
// common point) for their solvers.
//
// A face's entry for a vertex is its first point constraint (type 8 or 9)
// naming the vertex's row; face constraints, whose face_id names a face row,
// are never taken for one.
#pragma once

#include "fixer/constraints/surface_constraints.h"
#include "gco/store/gco_block.h"
#include "fixer/core/tolerance_tables.h"

// Every unresolved type 9 entry of the group's faces, in group order; the
// progress file is flushed after each. 0, or -1 when a rule failed (every
// vertex is still treated).
int order_vertex_constraints(GCO_Block* block, Face_Edge_Map* face_data, Edge_Data* edge_data,
                             Vertex_Data* vertex_data, surface_constraints* records,
                             const int* group, int n);

// One tangent edge at vertex row v, and several. 0 or -1.
int vertex_constraint_level1(GCO_Block* block, Face_Edge_Map* face_data, Edge_Data* edge_data,
                             Vertex_Data* vertex_data, int v, surface_constraints* records,
                             const int* group, int n);
int vertex_constraint_level_m(GCO_Block* block, Face_Edge_Map* face_data, Edge_Data* edge_data,
                              Vertex_Data* vertex_data, int v, surface_constraints* records,
                              const int* group, int n);
// Every edge at v crossing: three faces chosen to fix the vertex (fix_state
// -4, or -5 with a parallel pair). 0 or -1.
int vertex_constraint_multi_point(GCO_Block* block, Face_Edge_Map* face_data,
                                  Vertex_Data* vertex_data, int v, surface_constraints* records,
                                  const int* group, int n);
