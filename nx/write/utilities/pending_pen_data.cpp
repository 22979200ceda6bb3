// Not built yet: no pen record can be had.
#include "nx/write/utilities/pen_data.h"

Pen_Data* create_pen_data()
{
    return nullptr;
}
int free_pen_data(Pen_Data** pen_data)
{
    if (pen_data != nullptr) *pen_data = nullptr;
    return 0;
}
int pen_data_add_point(Pen_Data*, const double*, int, const char*)
{
    return -1;
}
int pen_data_add_arc(Pen_Data*, const double*, double, double, double, const char*)
{
    return -1;
}
