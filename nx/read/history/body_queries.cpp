#include "nx/read/history/body_queries.h"

namespace {
constexpr int NO_BREP_SOLID = -1;
}

int is_linked_or_promoted_body_ug(tag_t)
{
    return 0;
}
int is_promoted_body_ug(tag_t)
{
    return 0;
}
int is_brep_feature_ug(tag_t)
{
    return 0;
}
int is_referenced_body_ug(GCO_Data*, int)
{
    return 0;
}
int check_detail_body_colours_ug(int, GCO_Data*, int, int* linked_bodies)
{
    if (linked_bodies != nullptr) *linked_bodies = 0;
    return NO_BREP_SOLID;
}
