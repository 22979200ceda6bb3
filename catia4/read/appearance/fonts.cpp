#include "catia4/read/appearance/fonts.h"

// The font table is not built yet, so there is nothing to free.
void free_font_table() {}
