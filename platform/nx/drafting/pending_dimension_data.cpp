// Not built yet: the matrix transpose and the drawing's view count answer failure.
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"

int UF_MTX3_transpose(const double[9], double[9])
{
    return NX_status_bad_value;
}
int uc6498(const char*, int* view_count)
{
    if (view_count != nullptr) *view_count = 0;
    return NX_status_not_found;
}
