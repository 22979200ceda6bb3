// Frees of drafting and feature parts that their callers name: a text taken out of a dimension2 or
// a sub-text out of its text,
// and the feature information of a primitive released through the primitive.
#pragma once

#include "gco/store/drafting_records.h"
#include "gco/store/feature_records.h"

// Releases text i of the dimension2 (with everything it owns) and moves the later texts down by
// one place; ntext decreases by one. 0; -1 for a null record or an index outside the texts.
int remove_dimension2_text(GCO_Dimension2* dimension2, int i);
// The same for sub-text j of a text block: nstxt decreases by one. 0; -1 for a null block or an
// index outside the sub-texts.
int remove_dim2_subtext(Gco_char_block2* text, int j);

// Releases the feature information of a feature primitive (every primitive record begins with
// it) and nulls the primitive's pointer; a null primitive, or one without feature information,
// is left as it is.
template <class Primitive>
requires requires(Primitive* p)
{
    p->feature_info;
}
void free_feature_info(Primitive* primitive)
{
    if (primitive != nullptr) free_feature_info(&primitive->feature_info);
}
