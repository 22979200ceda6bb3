// Answers of failure until instance sets are written: nothing located, nothing made.
#include "nx/write/features/instances.h"

int find_instanced_feature(GCO_Data*, int, int, int, int* operation, int* operand)
{
    *operation = -1;
    *operand = -1;
    return -1;
}

int wr_instance_ug(GCO_Data*, int, Csg_Operation_Record*, uf_list_p_t, char*, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}

int create_circular_instance_ug(GCO_Data*, int, int, uf_list_p_t, tag_t* feature)
{
    *feature = NULL_TAG;
    return -1;
}

int create_linear_instance_ug(GCO_Data*, int, int, uf_list_p_t, tag_t* feature)
{
    *feature = NULL_TAG;
    return -1;
}
