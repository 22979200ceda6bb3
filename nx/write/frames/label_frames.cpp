// Not built yet: the frame analysis of labels.
#include "nx/write/frames/frame_analysis.h"

int resolve_label_text_frames(const GCO_Dimension2*, GCO_Dimension2** copy, int*, int*, int)
{
    if (copy != nullptr) *copy = nullptr;
    return FRAME_ANALYSIS_FAILED;
}
