// Until the stand-in has its crosshatches: the two calls refuse, so that every hatch takes the
// assorted parts path. Weak, so that the stand-in's own definitions replace them.
#include "platform/nx/nx_uf_crosshatch.h"

__attribute__((weak)) int UF_DRF_create_crosshatch(int, const int[], const tag_t[], tag_t,
                                                   tag_t* crosshatch)
{
    if (crosshatch != nullptr) *crosshatch = NULL_TAG;
    return NX_status_bad_value;
}

__attribute__((weak)) int UF_DRF_ask_ann_line_seg_ends(int, const int[NX_ANN_DATA_SIZE], double[2],
                                                       double[2])
{
    return NX_status_bad_index;
}
