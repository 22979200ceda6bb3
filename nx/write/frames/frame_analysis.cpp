// Not built yet: the frame analysis of dimensions with appended texts and its shared helpers.
#include "nx/write/frames/frame_analysis.h"

#include "gco/store/drafting_records.h"

int resolve_dim2_text_frames(const GCO_Dimension2*, GCO_Dimension2** copy, int*, int*, int)
{
    if (copy != nullptr) *copy = nullptr;
    return FRAME_ANALYSIS_FAILED;
}
int get_dim2_graphics_box(const GCO_Dimension2*, double* min_x, double* min_y, double* max_x,
                          double* max_y, int, int)
{
    *min_x = *min_y = *max_x = *max_y = 0.0;
    return 1;
}
GCO_Text_Frame* preprocess_dim_frames(const GCO_Text_Frame* frame)
{
    return copy_text_frame(frame);
}
