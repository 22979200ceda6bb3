// Not built yet: labels and GD&T symbols from finished rows.
#include "nx/write/frames/labels.h"

int create_label_ug(GCO_Data*, int, int, char[][TEXT_ROW_SIZE], int, double, double, double, double,
                    double, int, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}
int set_text_above_leader_ug(const GCO_Dimension2*)
{
    return 0;
}
