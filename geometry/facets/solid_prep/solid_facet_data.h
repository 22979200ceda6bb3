// The facet data of one B-rep solid, prepared before its faces are faceted: the solid's topology
// as work records (facet_work.h), the points of every edge at a tenth of surf_facet_tol with
// their (u,v) on each face, the (u,v) grid of every face and loops free of crossings, stored as
// attribute rows (Ogl_Attribute_Code) on the solid, its faces and its edges. A second call
// replaces the rows of the first.
//
// Every id the solid's records name is checked against the block, the solid's id range and the
// slot's entity type; a bad one fails the solid.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/facets/facet_work.h"

// 0 when the rows are stored; -1 otherwise (nothing stored, earlier rows as they were).
// surf_facet_tol is as it was on return. The grid limit of KW_MAX_FACE_UV (facet_settings.h)
// applies: a positive limit thins a larger grid to that many values from its first to its last,
// a negative one fails the solid.
int init_face_fsurf_grid(GCO_Block* block, int solid_id);

// A face's grid thinned to `limit` values spread over the whole range (the first and the last
// kept); nothing changes when the grid has no more values than that.
int thin_face_grid(double* values, int* count, int limit);

// The work records of a solid's topology before any point is computed, as the preparation above
// builds them: a face record per face of the solid (surface, sense, domains, edge list), a solid
// edge record per edge (curve, faces, positions, face record indices, vertices; counts 0) and a
// vertex record per vertex. For callers that compute the points themselves.
struct Solid_Ogl_Records {
    Face_Ogl_Record* faces;
    Solid_Edge_Ogl_Record* edges;
    Solid_Vertex_Ogl_Record* vertices;
    int nfaces, nedges, nvertices;
};
// 0, or -1 with the preparation's messages and nothing handed back.
int build_solid_ogl_records(GCO_Block* block, int solid_id, Solid_Ogl_Records* out);
// Frees every record and its arrays; the counts become 0.
void free_solid_ogl_records(Solid_Ogl_Records* records);
