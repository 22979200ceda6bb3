/*
 * Answers every one of its part attribute calls with the constant -1. The parameters are unnamed
 * and untouched, so no slot is written and no counter moves, and callers must be ready for that
 * result each time.
 */
#include "nx/read/entities/part_attributes.h"

int add_attr_version_ug(GCO_Data*, int, const char*)
{
    return -1;
}
int add_default_view_attrs_ug(const char*, tag_t, GCO_Data*, int)
{
    return -1;
}
int read_user_attributes_ug(GCO_Data*, int, tag_t, int*)
{
    return -1;
}
int add_user_attribute_ug(GCO_Data*, int, const UF_ATTR_info_s*)
{
    return -1;
}
int get_nx_part_expressions(GCO_Data*, int, tag_t, int*)
{
    return -1;
}
int read_layer_categories_ug(GCO_Data*, int, tag_t, int*)
{
    return -1;
}
int add_gdt_standard_ug(tag_t, GCO_Data*, int)
{
    return -1;
}
int add_layer_status_ug(GCO_Data*, int, tag_t)
{
    return -1;
}
int add_part_laymask_attr(GCO_Data*, int, int, const int*)
{
    return -1;
}
