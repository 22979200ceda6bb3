#include "gco/drafting/record_frees.h"

int remove_dimension2_text(GCO_Dimension2* dimension2, int i)
{
    if (dimension2 == nullptr || dimension2->text == nullptr || i < 0 || i >= dimension2->ntext)
        return -1;
    free_dimension2_text(&dimension2->text[i]);
    for (int k = i; k + 1 < dimension2->ntext; ++k) dimension2->text[k] = dimension2->text[k + 1];
    dimension2->text[dimension2->ntext - 1] = nullptr;
    dimension2->ntext--;
    return 0;
}
