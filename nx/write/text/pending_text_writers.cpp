#include "nx/write/text/pending_text_writers.h"

namespace {

int no_object(tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}

} // namespace

int wr_label_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    return no_object(tag);
}
int wr_label_non_assoc_dim2_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    return no_object(tag);
}
int adjust_prefix_origin(GCO_Dimension2*)
{
    return 0;
}
