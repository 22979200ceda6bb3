#include "nx/read/entities/entity_attributes.h"

int finish_entity_ug(tag_t, GCO_Data*, int, int*, int, const char*, int, int, int)
{
    return -1;
}
int get_ug_attr(GCO_Data*, int, tag_t, int*)
{
    return -1;
}
int read_attribute_array_ug(GCO_Data*, int, UF_ATTR_info_s*, UF_ATTR_iterator_s*, tag_t)
{
    return -1;
}
int read_linked_body_attributes_ug(GCO_Data*, int, tag_t, int*)
{
    return -1;
}
int is_attribute_feature_type_ug(int)
{
    return 0;
}
int set_annotation_extents_ug(tag_t, GCO_Data*, int)
{
    return -1;
}
int append_tag_ug(int, int**, int*, int*)
{
    return -1;
}
