// Not built yet: the datum point creators answer failure and make nothing.
#include "nx/write/dimensions/datums/created_datums.h"

int create_datum_points(Created_Datums&)
{
    return -1;
}
int create_datum_param_points(Created_Datums&)
{
    return -1;
}
int create_datum_dwg_points(Created_Datums&, tag_t)
{
    return -1;
}
int create_datums_for_perp_dim(Created_Datums&)
{
    return -1;
}
int create_datums_for_ordinate_dim(Created_Datums&)
{
    return -1;
}
