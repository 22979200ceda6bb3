// Not built yet: the GD&T readings find nothing.
#include "gco/drafting/gdt_queries.h"

#include <cstddef>

int get_gdt_row_datums(GCO_Data*, int, int, int, int* primary, int* secondary, int* tertiary)
{
    *primary = *secondary = *tertiary = -1;
    return -1;
}
int get_gdt_row_tolerance(GCO_Data*, int, int, int, int, double*, int*)
{
    return -1;
}
int get_gdt_compartment_condition(GCO_Data*, int, int, int, int)
{
    return -1;
}
int get_gdt_origin_faces(GCO_Data*, int, int, int** list, int* list_count)
{
    *list = nullptr;
    *list_count = 0;
    return -1;
}
int get_dim2_first_values(GCO_Data*, int, int, double*, double*, double*)
{
    return -1;
}
int split_dim2_text_compartments(GCO_Data*, int, int, int)
{
    return -1;
}
int get_gdt_toleranced_entities(GCO_Data*, int, int, int** list, int* list_count, int* all_over)
{
    *list = nullptr;
    *list_count = 0;
    *all_over = 0;
    return -1;
}
int get_gdt_datum_targets(GCO_Data*, int, int, int** list, int* list_count)
{
    *list = nullptr;
    *list_count = 0;
    return -1;
}
