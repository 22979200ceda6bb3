#include "nx/read/entities/datums.h"

int read_traceline_ug(tag_t, int, GCO_Data*, int*)
{
    return -1;
}
int get_traceline_data(tag_t, GCO_Data*, int*)
{
    return -1;
}
int read_datum_axis_ug(tag_t, int, GCO_Data*, int*)
{
    return -1;
}
int read_datum_plane_ug(tag_t, int, GCO_Data*, int*)
{
    return -1;
}
int get_datum_plane_data(tag_t, GCO_Data*, int*)
{
    return -1;
}
int read_surface_ug(tag_t, GCO_Data*, int*, char*, int*)
{
    return -1;
}
int read_bsurface_ug(tag_t, GCO_Data*)
{
    return -1;
}
int ask_plane_data_ug(tag_t, GCO_Data*)
{
    return -1;
}
