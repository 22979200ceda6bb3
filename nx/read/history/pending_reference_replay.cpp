// Interim until the history replay is built: no body list is taken.
#include "nx/read/history/reference_replay.h"

int get_reference_body_lists(Feat_struc*, int)
{
    return 0;
}
int get_name_index(const char*, const Feat_struc*, int)
{
    return -1;
}
int check_for_previous_prim_target(Feat_struc*, int, int)
{
    return -1;
}
int is_prim_unbooleaned_at(const Feat_struc*, int, int, int)
{
    return 1;
}
int find_previous_primitive(const Feat_struc*, int)
{
    return -1;
}
