// Identification of a face's constraints for the fixer's face groups: for
// each edge along which the face meets a neighbour tangentially, the relation
// of the two surfaces as a typed entry of the face's record, and the
// neighbour's face appended to the group; then a vertex constraint for every
// vertex of the face on more than three non-psurface surfaces. The driver
// runs it again for every face appended (breadth first) until the group is
// closed.
//
// face_data rows are the record array's rows; a neighbour surface that no
// face of the solid lies on gets face_id -1 and adds nothing to the group.
// The group list has room for the solid's nfaces faces and holds each once.
#pragma once

#include "fixer/constraints/surface_constraints.h"
#include "gco/store/gco_block.h"
#include "fixer/core/tolerance_tables.h"

// The tolerance is raised to at least 1e-4 / units_factor (1e-4 when the
// factor is not positive). Dispatches on the kind of the record's surface
// (psurface, tcyl, srev, plane); another kind creates nothing. Always 0.
int identify_surface_constraints(GCO_Block* block, int face_id, double tol,
                                 surface_constraints* record, Edge_Data* edge_data,
                                 Vertex_Data* vertex_data, Face_Edge_Map* face_data, int nfaces,
                                 Face_Edge_Map* face_entry, int* group, int* group_count);
int identify_srev_constraints(GCO_Block* block, int face_id, double tol,
                              surface_constraints* record, Edge_Data* edge_data,
                              Vertex_Data* vertex_data, Face_Edge_Map* face_data, int nfaces,
                              Face_Edge_Map* face_entry, int* group, int* group_count);
int identify_tcyl_constraints(GCO_Block* block, int face_id, double tol,
                              surface_constraints* record, Edge_Data* edge_data,
                              Vertex_Data* vertex_data, Face_Edge_Map* face_data, int nfaces,
                              Face_Edge_Map* face_entry, int* group, int* group_count);
int identify_plane_constraints(GCO_Block* block, int face_id, double tol,
                               surface_constraints* record, Edge_Data* edge_data,
                               Vertex_Data* vertex_data, Face_Edge_Map* face_data, int nfaces,
                               Face_Edge_Map* face_entry, int* group, int* group_count);
int identify_psurf_constraints(GCO_Block* block, int face_id, double tol,
                               surface_constraints* record, Edge_Data* edge_data,
                               Vertex_Data* vertex_data, Face_Edge_Map* face_data, int nfaces,
                               Face_Edge_Map* face_entry, int* group, int* group_count);

// For the face's k-th real edge (entries naming an edge, over all domains):
// 0 with the other face and the edge's position in that face's entry list
// (all domains, null entries counted) when the edge has two faces; else -1.
int find_neighbour_face_edge(GCO_Block* block, int face_id, int k, int* neighbour_face,
                             int* position);

// n: the face's edges whose start vertex (in the loop's direction) has more
// than 3 edges; sum: the sum of (edge count - 2) over those vertices.
void count_face_vertex_slots(GCO_Block* block, int face_id, int* n, int* sum);

// A type 9 entry for each vertex of the face's edges on more than three
// non-psurface surfaces (once per vertex), with the first face on each such
// surface that the group lacks appended to the group. *count: the record's
// entries, in/out.
void add_vertex_constraints(GCO_Block* block, surface_constraints* record, Edge_Data* edge_data,
                            Vertex_Data* vertex_data, Face_Edge_Map* face_data, int nfaces,
                            Face_Edge_Map* face_entry, int* group, int* group_count, int* count);

// The row of the first face (face_data order) on the surface, or -1.
int first_face_on_surface(GCO_Block* block, const Face_Edge_Map* face_data, int nfaces,
                          int surface);
