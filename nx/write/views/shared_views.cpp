#include "nx/write/views/shared_views.h"


int duplicate_view_dep_ents(GCO_Data*, int, GCO_Data** copies, int* copy_count)
{
    if (copies != nullptr) *copies = nullptr;
    if (copy_count != nullptr) *copy_count = 0;
    return -1;
}
