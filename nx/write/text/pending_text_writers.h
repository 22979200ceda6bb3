// The drafting text writers the dimension writer calls that this build does not have yet. Each
// answers as its callers expect a failure, and changes nothing: a writer makes no object (tag 0)
// and gives -1; the text preparations give -1 and leave the record as it was; the text rows
// give none. One place, so that the work that builds a writer takes it out of here.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// A label or GD&T symbol of a text or GD&T dimension2: a label was made when the result is 0
// and the tag is not 0. The framed form makes an assorted parts dimension with framed texts.
int wr_label_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);
int wr_label_non_assoc_dim2_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);

// Moves the first sub-text of a linear dimension's prefix back by its height times the factor:
// 1 when it moved it, else 0.
int adjust_prefix_origin(GCO_Dimension2* dimension);
