// The work records of a solid rebuilt from the facet data rows that init_face_fsurf_grid stored
// on the solid, its faces and its edges (solid_facet_data.h), for the faceting of its faces.
//
// Every id read (edge ids of the solid's row, the solid's faces, an edge's curve, vertices and
// faces) is checked against the block and the slot's entity type; a bad one fails the reload.
#pragma once

#include <cstdint>

#include "gco/store/gco_block.h"
#include "geometry/facets/facet_work.h"

// Face and edge records of the solid (free_ogl_work_records frees them). 0, or -1 with nothing
// handed back: a row missing or of the wrong size, a bad id, or no memory ("OGL fsurf
// re-initialisation - memory allocation failure\n").
int reinit_ogl_work_records(GCO_Block* block, int solid_id, Face_Ogl_Record** faces,
                            Solid_Edge_Ogl_Record** edges, int* nfaces, int* nedges);

// The face and edge counts and the edge ids (allocated; the caller frees them). -1 when a row is
// missing or does not fit.
int load_solid_ogl_attributes(GCO_Block* block, int solid_id, int* nfaces, int* nedges,
                              int32_t** edge_ids);
int load_edge_ogl_attributes(GCO_Block* block, int nedges, const int32_t* edge_ids,
                             Solid_Edge_Ogl_Record* edges);
int load_face_ogl_attributes(GCO_Block* block, int nfaces, const int32_t* face_ids,
                             Face_Ogl_Record* faces);
