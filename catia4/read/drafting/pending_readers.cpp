/*
 * Answers three dimension calls with fixed failure codes, ignoring the arguments and leaving slots
 * and count untouched.
 */
#include "catia4/read/drafting/pending_readers.h"

#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/reader_codes.h"

int cirdig_pending(int, int)
{
    return V4_ANOTHER_PLANE;
}

int dr_cat_dimension(int, int, int, int, int, int, int*, GCO_Data*)
{
    return DRAFT_FAILED;
}

int dr_cat_dim_v4(int, int, int, int, int, int, int, int*, GCO_Data*)
{
    return DRAFT_FAILED;
}
