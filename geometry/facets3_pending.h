// Stand-ins for face validation and single-edge splits, which come with the
// face validation work built beside this one. Each answers the failure its
// real function gives; the merge replaces the calls by the real names.
#pragma once

#include "gco/gco_block.h"

// 0 when KWC_VALIDATE holds exactly "OFF" (the real function touches nothing
// then), else -1.
int validate_solid_faces_block_pending(GCO_Block* block, int solid_id);
// -1: the pair is left as it is.
int process_double_edge_vertices_pending(GCO_Block* block, int edge_id);
// -1: the face is left as it is.
int split_single_edge_face_pending(GCO_Block* block, int face_id, int* num_ents);

#include "geometry/facet_work.h"

struct GCO_Fsol;

// -1 with nothing handed back: the facet data rows are not reloaded.
int reinit_ogl_work_records_pending(GCO_Block* block, int solid_id, Face_Ogl_Record** faces,
                                    Solid_Edge_Ogl_Record** edges, int* nfaces, int* nedges);
// -1: the face cannot be facetted.
int facet_face_surface_pending(GCO_Block* block, const Face_Ogl_Record* face, int index,
                               const Solid_Edge_Ogl_Record* edges, OGL_Fsurf* fsurf);
// -1 with the fsol unchanged.
int triangulate_fsol_polygons_pending(GCO_Fsol* fsol);
