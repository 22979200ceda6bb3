/*
 * Answers for the member readers without reading: the geometry queries leave their output
 * arguments unwritten, so a caller has to test the status before using them.
 */
#include "catia4/read/dimension2/member_readers_pending.h"

#include "catia4/read/dimension2/dimension2_codes.h"

namespace {

constexpr int COMPONENTS_NOT_READ = -STEP_3;

} // namespace

void dr_cat_dim_texts_v4(int, int, int, int, GCO_Dimension2*, GCO_Data*, int) {}
void dr_cat_dim_lines_v4(int, int, int, int, int, int, GCO_Dimension2*, int, int) {}
void dr_cat_dim_symbols_v4(int, int, int, int, int, int, GCO_Dimension2*, int) {}
void dr_cat_dim_graphics_v4(int, int, int, GCO_Dimension2*, int) {}

int get_dim_line_points_v4(int, int, int*, double[3][2])
{
    return COMPONENTS_NOT_READ;
}

// The line points answer -30, so this gives -30 - 20 = -50.
int get_dim_text_angles_v4(int position, double*, double*)
{
    int mode = 0;
    double points[3][2];
    return get_dim_line_points_v4(position, 1, &mode, points) - STEP_2;
}

// Likewise -30 - 30 = -60.
int text_mask_box_v4(int position, double[2], double[8])
{
    int mode = 0;
    double points[3][2];
    return get_dim_line_points_v4(position, 1, &mode, points) - STEP_3;
}
