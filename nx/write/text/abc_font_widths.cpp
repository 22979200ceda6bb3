/*
 * Scales one table row to a character width; the widening of code 200 touches its advance only,
 * never gap or gap step.
 */
#include "nx/write/text/abc_font_widths.h"

void get_abc_char_widths(int code, const Abc_Font_Table* table, double width, double* advance,
                         double* gap_step, double* gap)
{
    const Abc_Font_Row& row = table->rows[code >= 0 && code < ABC_FONT_CODES ? code : 0];
    *advance = row.advance * width * (code == ABC_WIDE_CODE ? ABC_WIDE_FACTOR : 1.0);
    *gap_step = row.gap_step * width;
    *gap = row.gap * width;
}
