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

int remove_dim2_subtext(Gco_char_block2* text, int j)
{
    if (text == nullptr || text->stxt == nullptr || j < 0 || j >= text->nstxt) return -1;
    free_dim2_subtext(&text->stxt[j]);
    for (int k = j; k + 1 < text->nstxt; ++k) text->stxt[k] = text->stxt[k + 1];
    text->stxt[text->nstxt - 1] = nullptr;
    text->nstxt--;
    return 0;
}
