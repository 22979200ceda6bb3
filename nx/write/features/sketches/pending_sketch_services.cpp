#include "nx/write/features/pending_sketch_services.h"

int select_feature_edges_ug(GCO_Data*, int, tag_t, int, int, int*, int* count, uf_list_p_t* list,
                            int** orientation)
{
    if (count != nullptr) *count = 0;
    if (list != nullptr) *list = nullptr;
    if (orientation != nullptr) *orientation = nullptr;
    return -1;
}

int change_drafting_text2_ug(const Gco_char_block2*, int, int, int, int)
{
    return -1;
}
