/*
 * Holds the reader's polygon switch, whose default 0 leaves triangle conversion on.
 */
#include "store_ops/neutral_file/reader_settings.h"

int polys_to_tris_off = 0;

void reset_reader_settings()
{
    polys_to_tris_off = 0;
}
