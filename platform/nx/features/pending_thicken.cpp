// Interim answer until thickened sheets are built: refused with NX_status_not_built.
#include "platform/nx/nx_uf.h"

int UF_MODL_create_thicken_sheet(tag_t, char*, char*, UF_FEATURE_SIGN, tag_t* feature)
{
    if (feature != nullptr) *feature = NULL_TAG;
    return NX_status_not_built;
}
