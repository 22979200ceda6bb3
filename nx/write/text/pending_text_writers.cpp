#include "nx/write/text/pending_text_writers.h"


namespace {

int no_object(tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}

} // namespace

int wr_kanji_note_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    return no_object(tag);
}
int wr_chinese_note_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    return no_object(tag);
}
int set_appended_text_ug(tag_t, const GCO_Dimension2*)
{
    return -1;
}
int set_framed_appended_text_ug(tag_t, const GCO_Dimension2*, int, int)
{
    return -1;
}
