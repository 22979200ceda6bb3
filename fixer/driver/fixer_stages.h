// The solid fixer's repair stages that fix_solid runs between its
// measurements: surface conversions and alignment, vertex fixers and edge
// refits. (The face groups' stages are in constraint_identification.h,
// constraint_ordering.h and fix_group_dispatch.h.)
//
// Not available yet: each stage below answers its failure and changes
// nothing, except where a comment says what it does already. The edge refit
// fails only for an edge whose gap exceeds its tolerance, so a solid that
// needs no refit is not failed by it.
#pragma once

#include "fixer/core/fixer_tables.h"
#include "gco/store/gco_block.h"
#include "geometry/maths/vecmath.h"

struct GCO_Cone;
struct GCO_Cylinder;
struct GCO_Psurface;
struct GCO_Rsurface;
struct GCO_Sphere;
struct GCO_Srev;
struct GCO_Torus;

// The planes and directions that fix one face's surface's orientation.
struct Alignment_Plane {
    Vec3 normal;
    double offset;
    Vec3 point;
};
struct Face_Alignment {
    int nplanes;
    Alignment_Plane* planes;
    int ndirs;
    Vec3* dirs;
    int generator_form;
};

// Surface conversions.
int rsurface_to_psurface_tol(GCO_Rsurface* rs, double tol, GCO_Psurface** out);
int extend_srev_generator_to_face(GCO_Block* block, int face_id);

// Alignment. The collection and write-back leave kinds other than tabulated
// cylinders, surfaces of revolution and planes alone (0); the alignment of
// records that hold nothing has nothing to do (0).
int collect_surface_features(GCO_Block* block, int face_id, double tol, Face_Alignment* record,
                             int* flags);
int align_surface_directions(Face_Alignment* records, int count, double tol, double zero);
int apply_surface_features(GCO_Block* block, int surface_id, double tol, Face_Alignment* record,
                           int* flags);
int fix_tcyl_surface(GCO_Block* block, int surface_id, double surface_tol, double tol);
int fix_srev_surface(GCO_Block* block, int surface_id, double surface_tol, double tol);
int centre_plane_origin(GCO_Block* block, int face_id);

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
