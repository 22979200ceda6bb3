// Interim: pattern data and group dissolving are not in the stand-in yet.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf_drawing_parts.h"

using namespace nx;

int UF_GROUP_ungroup_all(tag_t)
{
    Call c("UF_GROUP_ungroup_all");
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}
int uc5822(tag_t, char[UF_OBJ_NAME_BUFSIZE], char[MAX_FSPEC_BUFSIZE], int*, int*, int*,
           double[NX_PATTERN_PARAMETER_COUNT])
{
    Call c("uc5822");
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}
