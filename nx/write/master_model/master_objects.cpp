// Interim: nothing is gathered from the master yet.
#include "nx/write/master_model/master_objects.h"

int ask_model_drafting_objects_ug(tag_t, std::vector<tag_t>* objects)
{
    objects->clear();
    return -1;
}
int ask_group_data_ug(tag_t, std::vector<Group_Record>* groups)
{
    groups->clear();
    return -1;
}
int regroup_objects_ug(tag_t, const std::vector<Group_Record>&)
{
    return -1;
}
int ask_view_dependent_objects_ug(const char*, tag_t, const char*, std::vector<tag_t>* objects)
{
    objects->clear();
    return -1;
}
int blank_flagged_objects_ug(tag_t)
{
    return -1;
}
