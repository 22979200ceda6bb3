// Interim: annotation data are not in the stand-in yet.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf_drawing_parts.h"

using namespace nx;

int UF_DRF_ask_ann_data(const tag_t*, const int[NX_ANN_MASK_SIZE], int* cycle_flag,
                        int[NX_ANN_DATA_SIZE], int*, int*, int*, double[3], double*)
{
    Call c("UF_DRF_ask_ann_data");
    if (cycle_flag != nullptr) *cycle_flag = 0;
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}
int uc5574(int, const int[NX_ANN_DATA_SIZE], char text[NX_ANN_TEXT_BUFSIZE], int* length)
{
    Call c("uc5574");
    if (text != nullptr) text[0] = '\0';
    if (length != nullptr) *length = 0;
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}
