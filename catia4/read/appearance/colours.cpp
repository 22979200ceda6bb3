#include "catia4/read/appearance/colours.h"

// The colour visualisation modes are not read yet: no colour table, cache or
// view cache is ever built, so there is never a colour to give and nothing to free.
int colour_from_visualisation_mode(int, int, int)
{
    return 0;
}

void release_colour_index_table() {}
void release_mode_colour_cache() {}
void release_view_cache() {}
