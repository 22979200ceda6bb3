/*
 * Answers each call without reading the block, face, edges or fsol it is given, so the caller
 * takes its failure path at once; the environment variable is the one input that changes an
 * answer.
 */
#include "geometry/facets3_pending.h"

#include <cstdlib>
#include <cstring>

int validate_solid_faces_block_pending(GCO_Block*, int)
{
    // An unset variable gives null, so v is tested before strcmp; unset, "off" and "" all answer
    // -1.
    const char* v = std::getenv("KWC_VALIDATE");
    return v && std::strcmp(v, "OFF") == 0 ? 0 : -1;
}

int process_double_edge_vertices_pending(GCO_Block*, int)
{
    return -1;
}

int split_single_edge_face_pending(GCO_Block*, int, int*)
{
    return -1;
}

int reinit_ogl_work_records_pending(GCO_Block*, int, Face_Ogl_Record** faces,
                                    Solid_Edge_Ogl_Record** edges, int* nfaces, int* nedges)
{
    *faces = nullptr;
    *edges = nullptr;
    *nfaces = *nedges = 0;
    return -1;
}

int facet_face_surface_pending(GCO_Block*, const Face_Ogl_Record*, int,
                               const Solid_Edge_Ogl_Record*, OGL_Fsurf*)
{
    return -1;
}

int triangulate_fsol_polygons_pending(GCO_Fsol*)
{
    return -1;
}
