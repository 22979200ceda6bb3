// Until the profile curves are read every object fails.
#include "nx/read/profiles/profile_curves.h"

// Fixed answers that look at no curve and write only to outputs that are not null.
int read_profile_curves(GCO_Data*, int, int*, int count, tag_t*, std::vector<int>* ids)
{
    if (ids != nullptr) ids->clear();
    // Minus the number of failed objects: count 3 gives -3, count 0 gives 0.
    return -count;
}
int order_boundary_curves(GCO_Data*, int*, int)
{
    return -1;
}
int get_curve_domains(GCO_Data*, const int*, int count, std::vector<int>* counts)
{
    // One element of value count, not count elements: 4 curves give {4}, matching the 1 returned.
    if (counts != nullptr) counts->assign(1, count);
    return 1;
}
void curve_end_gap(const double*, double* distance)
{
    if (distance != nullptr) *distance = 0;
}
