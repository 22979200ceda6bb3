// Not built yet: the datum helpers find nothing.
#include "nx/write/dimensions/associative/datum_objects.h"
#include "nx/write/dimensions/associative/drawing_views.h"
#include "nx/write/dimensions/associative/linear_cycles.h"

// Gives fixed answers without reading the slots or datums. The failure value differs by function
// (0, -1, 1, false or a named code), so one common test does not fit them all.
int list_linear_dim_cycles(const GCO_Dimension2*, Dim_Cycle[DIM_CYCLES_MAX],
                           const UF_DRF_object_s[2])
{
    // The cycle array stays unwritten, so no entry of it may be read after this 0.
    return 0;
}
void set_cycle_objects(int, const Dim_Cycle[], UF_DRF_object_s*, UF_DRF_object_s*) {}
int get_dim2_datum_type(GCO_Data*, int, int)
{
    return DIM_DATUMS_UNHANDLED;
}
int check_perp_datum_object(int, tag_t, int*)
{
    return 0;
}
int classify_datum_line_direction(GCO_Data*, int, int, int)
{
    return -1;
}
int ensure_object_is_arc(GCO_Data*, int, int, int, UF_DRF_object_s*)
{
    return -1;
}
int check_datum_objects(GCO_Data*, int, int, const int[], UF_DRF_object_s[], int)
{
    return -1;
}
int find_drawing_by_name_ug(const char*, tag_t* drawing)
{
    *drawing = NULL_TAG;
    // Here the nonzero result accompanies the null tag.
    return 1;
}
int map_view_point_to_model(GCO_Data*, int, double[3])
{
    return -1;
}
int return_to_drawing_ug(GCO_Data*, int, const char*)
{
    return -1;
}
int map_drawing_views_ug(GCO_Data*, int, int, int** view_map, int* view_count)
{
    *view_map = nullptr;
    *view_count = 0;
    // Map and count are cleared first, so a loop up to the count runs zero times even if the -1 is
    // ignored.
    return -1;
}
bool is_point_in_view(const GCO_View&, double, double)
{
    return false;
}
