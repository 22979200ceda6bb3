// Interim until group members are added: refused, -1.
#include "nx/read/group_members.h"

int add_group_member(GCO_Block*, int, int)
{
    return -1;
}
