#include "catia4/read/drafting/pending_readers.h"

#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/reader_codes.h"

int dr_cat_dim_v4(int, int, int, int, int, int, int, int*, GCO_Data*)
{
    return DRAFT_FAILED;
}

void dim_std_parameter_v4(int, const char*, int, int, void*, int*, int* status)
{
    *status = V4_NO_DRAFT_DATA;
}
