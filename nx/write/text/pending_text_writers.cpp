/*
 * Both writers return -1 at once and use none of their arguments.
 */
#include "nx/write/text/pending_text_writers.h"

int set_appended_text_ug(tag_t, const GCO_Dimension2*)
{
    return -1;
}
int set_framed_appended_text_ug(tag_t, const GCO_Dimension2*, int, int)
{
    return -1;
}
