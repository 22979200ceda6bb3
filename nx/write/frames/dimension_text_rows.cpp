// Not built yet: the rows of an assorted parts dimension's texts.
#include "nx/write/frames/text_rows.h"

#include <cstring>

int count_graphics_frames(const GCO_Dimension2*)
{
    return 0;
}
void get_text_row_origins(const Gco_char_block2*, char* const*, int, double, double, double,
                          const double*, double, double, double, double*)
{}
int make_dim2_text_rows(const Gco_char_block2*, double, double, double**, int*, char***)
{
    return -1;
}
void get_limit_text_code(const GCO_Dim2_Subtext*, int, char code[LIMIT_TEXT_CODE_SIZE])
{
    code[0] = '\0';
}
