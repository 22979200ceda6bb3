// Not built yet: the label text builders and the frame text split (the row appender and the line
// depth are in fixed_rows.cpp).
#include "nx/write/frames/frame_text.h"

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
