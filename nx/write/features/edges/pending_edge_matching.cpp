// Interim answers until the edge matcher is built: a failure (-1), no list.
#include "nx/write/features/edge_matching.h"

int select_feature_edges_ug(GCO_Data*, int, tag_t, int, int, int*, int* count, uf_list_p_t* list,
                            int** orientation)
{
    if (count != nullptr) *count = 0;
    if (list != nullptr) *list = nullptr;
    if (orientation != nullptr) *orientation = nullptr;
    return -1;
}
int file_reference_edges_ug(GCO_Data*, int)
{
    return -1;
}
