// The solid-level records come with the solid and primitive records; until
// then each query answers as for a model without them.
#include "catia4/read/solids/solid_record_queries.h"

namespace {
constexpr int NOT_AVAILABLE = 1997;
}

void get_mass_properties_v4(const int*, const int*, double*, int* ier)
{
    *ier = NOT_AVAILABLE;
}

void get_solid_subrecord_value_v4(const int*, const int*, int* flag, int* ier)
{
    *flag = 1;
    *ier = NOT_AVAILABLE;
}

void count_solide_bodies_v4(const int*, int* count)
{
    *count = -1;
}

void list_solide_bodies_v4(const int*, int* count, int*)
{
    *count = 0;
}

void count_isol_bodies_v4(const int*, const int*, int* count, int* ier)
{
    *count = 0;
    *ier = NOT_AVAILABLE;
}

void get_isol_body_sizes_v4(const int*, const int*, const int*, int* size, int* ier)
{
    *size = 0;
    *ier = NOT_AVAILABLE;
}

void get_isol_body_data_v4(const int*, const int*, const int*, int* count, unsigned char*, int* ier)
{
    *count = 0;
    *ier = NOT_AVAILABLE;
}
