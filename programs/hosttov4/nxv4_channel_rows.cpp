// The progress channel rows hosttov4 shares with the other programs, apart from the run rows: the
// shared options' header and the add-in's settings name the same codes.
#include "programs/common/shared_options.h"
#include "programs/hosttov4/nxv4_keywords.h"

static_assert(NXV4_MASK_NAME_SIZE == MASK_NAME_SIZE, "one size of mask file name buffer");

Keyword_Table_View nxv4_channel_rows()
{
    return channel_keyword_table();
}
