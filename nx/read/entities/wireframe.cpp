/*
 * Answers -1 from every curve reader and converter without touching the arguments, so a caller
 * such as the trace-line reader adds nothing. The length factor is 1, which leaves B-surface poles
 * unscaled.
 */
#include "nx/read/entities/wireframe.h"

double nx_length_factor()
{
    return 1;
}
int get_point_data(tag_t, GCO_Data*)
{
    return -1;
}
int get_line_data(tag_t, GCO_Data*)
{
    return -1;
}
int get_arc_data(tag_t, GCO_Data*)
{
    return -1;
}
int get_conic_data(tag_t, GCO_Data*)
{
    return -1;
}
int get_spline_data(tag_t, GCO_Data*)
{
    return -1;
}
int dr_ug_line(const double*, const double*, void**)
{
    return -1;
}
int dr_ug_arc(double, double, const double*, double, const double*, void**)
{
    return -1;
}
int dr_ug_bcurve(int, int, double, double, const double*, const double*, void**)
{
    return -1;
}
int convert_curve_to_pcurve(GCO_Data*, int)
{
    return -1;
}
