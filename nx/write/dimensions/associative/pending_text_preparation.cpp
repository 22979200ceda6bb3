// Not built yet: the text preparation refuses every dimension.
#include "nx/write/dimensions/text_preparation.h"

int preprocess_dim2_text(GCO_Dimension2*)
{
    return DIM2_TEXT_REFUSED;
}
int is_plain_number_text(const Gco_char_block2*)
{
    return 0;
}
int restore_fake_text(GCO_Dimension2*, int)
{
    return 0;
}
int convert_tol_suffix(GCO_Dimension2*, GCO_Dimension2** working_copy)
{
    (void)working_copy;
    return 0;
}
int adjust_appended_dim2_texts(GCO_Dimension2*)
{
    return 0;
}
