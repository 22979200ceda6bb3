// Not built yet (its owner replaces this file).
#include "nx/write/dimensions/dimension_writer.h"

#include <cstdlib>

// A variable rather than a direct call, so another function can take the place of std::exit, which
// ends the process without returning.
Calibration_Exit calibration_exit = std::exit;

int wr_dimension_ug(GCO_Data*, int, int, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
int is_assoc_3d_dim_kind(const GCO_Data*, int)
{
    return 0;
}
int has_dim2_value_text(const GCO_Dimension2*)
{
    return 0;
}
int assign_pt_assoc_attr_ug(tag_t)
{
    return -1;
}
int reapply_label_prefs_ug(tag_t)
{
    return -1;
}
