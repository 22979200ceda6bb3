/*
 * Answers each call with -1 and reads none of its arguments.
 */
#include "nx/write/features/pending_sketch_services.h"

int change_drafting_text2_ug(const Gco_char_block2*, int, int, int, int)
{
    return -1;
}
