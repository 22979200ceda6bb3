// The solid fixer's repair stages that fix_solid runs between its
// measurements: vertex fixers and edge refits. (The surface preparation's
// stages are in fixer/core/surface_preparation.h and surface_alignment.h; the
// face groups' stages in constraint_identification.h, constraint_ordering.h
// and fix_group_dispatch.h.)
//
// Not available yet: each stage below answers its failure and changes
// nothing, except where a comment says what it does already. The edge refit
// fails only for an edge whose gap exceeds its tolerance, so a solid that
// needs no refit is not failed by it.
#pragma once

#include "fixer/core/fixer_tables.h"
#include "gco/store/gco_block.h"

// Vertices. fix_vertex_org0 is whole: it changes nothing by its nature.
int fix_multi_surface_vertex(GCO_Block* block, int vertex_index, Fixer_Tables* t);
int apply_vertex_surface_fixes(GCO_Block* block, Fixer_Tables* t);
int fix_vertex_three_surfaces(GCO_Block* block, Vertex_Data* v, double gap_tol);
int fix_vertex_four_edges(GCO_Block* block, Vertex_Data* v, Edge_Data* edges, double gap_tol);
int check_fix_vertex_org2(GCO_Block* block, Vertex_Data* v, Edge_Data* edges, double gap_tol);
int vertex_org_s2(GCO_Block* block, Fixer_Tables* t, int vertex_index, double gap_tol);
int vertex_shift_two_surfaces(GCO_Block* block, Vertex_Data* v, double gap_tol, int* result);
int fix_vertex_org3(GCO_Block* block, Vertex_Data* v, double gap_tol);
int fix_vertex_org2a(GCO_Block* block, Vertex_Data* v, Edge_Data* edges, double gap_tol);
int fix_vertex_org0(GCO_Block* block, Vertex_Data* v, Edge_Data* edges, int nsurfs);
int fix_vertex_org3a(GCO_Block* block, Vertex_Data* v, Edge_Data* edges, double gap_tol);
int fix_vertex_org5(GCO_Block* block, Vertex_Data* v, Edge_Data* edges, double gap_tol);
int fix_vertex_one_surface(GCO_Block* block, Vertex_Data* v, Edge_Data* edges, double gap_tol);

// Edges: the surfaces to refit along each edge (three per edge, -1 none), and
// the refit of one edge and those chained to it.
int assign_edge_fix_surfaces(GCO_Block* block, int nedges, Edge_Data* edges, int* choices);
int fix_edge_type5(GCO_Block* block, double tol, int nedges, Vertex_Data* vertices,
                   Edge_Data* edges, int edge_index, char* done, const int* choices);
