#include "nx/read/bodies/facetted_bodies.h"

int read_facet_model_ug(tag_t, int, GCO_Data*, int, const int*)
{
    return -1;
}
int read_facetted_body_ug(tag_t, int, GCO_Data*, int, const int*)
{
    return -1;
}
