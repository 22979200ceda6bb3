// Not built yet: the label text builders and the frame text split.
#include "nx/write/frames/frame_text.h"

int append_fixed_text_row(char[][TEXT_ROW_SIZE], int, const char*, int)
{
    return FIXED_ROW_TOO_MANY_ROWS;
}
int text_line_depth(const GCO_Dim2_Subtext*, int, const Gco_char_block2*, double, char)
{
    return 0;
}
int wr_label_text_ug(GCO_Data*, int, int, int, const GCO_Dimension2*, double, double, char,
                     tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}
int wr_framed_label_text_ug(GCO_Data*, int, int, int, const GCO_Dimension2*, double, double, char,
                            int, int, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}
int process_frame_text2_ug(const GCO_Dimension2*, char, int, int, char**, int*, double[][3])
{
    return -1;
}
int process_label_frame_text_ug(const GCO_Dimension2*, char, int, int, char[][TEXT_ROW_SIZE], int*,
                                double[][3])
{
    return -1;
}
