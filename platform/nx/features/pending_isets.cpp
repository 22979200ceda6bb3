// Interim answers until instance sets are built: refused, nothing made.
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"

namespace {
int not_built(tag_t* out)
{
    if (out != nullptr) *out = NULL_TAG;
    return NX_status_not_built;
}
} // namespace

int UF_MODL_create_circular_iset(int, double[3], double[3], char*, char*, uf_list_s*, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_linear_iset(int, char*, char*, char*, char*, uf_list_s*, tag_t* f)
{
    return not_built(f);
}
