#include "nx/write/text/pending_text_writers.h"

namespace {

int no_object(tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}

} // namespace

int wr_dim2_note_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    return no_object(tag);
}
int wr_kanji_note_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    return no_object(tag);
}
int wr_chinese_note_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    return no_object(tag);
}
int wr_label_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    return no_object(tag);
}
int wr_label_non_assoc_dim2_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    return no_object(tag);
}
int create_abc_font_file(GCO_Data*, int, int)
{
    return -1;
}
int merge_dim2_text_frames(GCO_Dimension2*)
{
    return -1;
}
int set_dimension2_text_ug(GCO_Data*, int, int, int, int, int, GCO_Dimension2*)
{
    return -1;
}
int adjust_prefix_origin(GCO_Dimension2*)
{
    return 0;
}
int make_dim2_text_rows(const Gco_char_block2*, double, double, double*, int*, int*, char***)
{
    return -1;
}
int read_abc_font_file(const char*, Abc_Font_Table*)
{
    return -1;
}
