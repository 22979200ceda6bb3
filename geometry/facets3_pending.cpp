#include "geometry/facets3_pending.h"

#include <cstdlib>
#include <cstring>

int validate_solid_faces_block_pending(GCO_Block*, int)
{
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
