// Not built yet: the point-associative text readings find nothing.
#include "nx/write/dimensions/datums/created_datums.h"

int count_dim2_ext_lines_and_arrows(const GCO_Dimension2*, int* extension, int* arrows)
{
    *extension = *arrows = 0;
    return 0;
}
int classify_tol_text(const Gco_char_block2*)
{
    return TOL_TEXT_EMPTY;
}
int parse_tol_text_value(const Gco_char_block2*, double*, int*)
{
    return -1;
}
int get_tol_type_from_texts(GCO_Dimension2*)
{
    return 0;
}
