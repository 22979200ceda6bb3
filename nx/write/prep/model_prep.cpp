// The driver's preparation steps that rewrite the model before NX starts.
#include <cmath>

#include "catia4/read/driver_settings.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "nx/write/prep/nx_model_prep.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bodies/parasolid_prep.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/feature_ops/csg_untils.h"
#include "store_ops/reports/entity_summary.h"
#include "store_ops/transforms/block_transforms.h"
#include "store_ops/transforms/output_prep_moves.h"

namespace {

// Models in these units are written as they are: inches and millimetres.
constexpr double INCH_UNITS = 25.4, INCH_UNITS_MARGIN = 0.001;
constexpr double MILLIMETRE_UNITS = 1.0, MILLIMETRE_UNITS_MARGIN = 0.0001;
// Simplification tolerances in millimetres, divided by the units factor.
constexpr double SIMPLIFY_SURFACE_TOLERANCE = 0.01;
constexpr double SIMPLIFY_EDGE_TOLERANCE = 1e-7;
constexpr int PLANE_CREATE_ON = 1;

// A model in neither inches nor millimetres scaled to millimetres; the surface-check points
// travel with it (the block scaling moves them once when the check is on).
void scale_to_millimetres(GCO_Block* block)
{
    if (std::fabs(units_factor - INCH_UNITS) <= INCH_UNITS_MARGIN ||
        std::fabs(units_factor - MILLIMETRE_UNITS) <= MILLIMETRE_UNITS_MARGIN)
        return;
    print_info_message("INFO : Scaling ZID data to millimetres\n");
    const int errors = scale_gco_block(block, units_factor);
    if (errors != 0) {
        print_error_message("ERROR : %d Errors scaling ZID data to millimetres\n", errors);
        print_error_message("ERROR : The resultant part may have inconsistencies\n");
    }
    units_factor = 1.0;
}

double simplify_tolerance()
{
    const double t = nx_write_settings.simplify_tolerance;
    return t > 0.0 ? t : SIMPLIFY_SURFACE_TOLERANCE / units_factor;
}

void simplify_solids(GCO_Block* block, int count)
{
    if (simplify_face_surfaces(block, count, simplify_tolerance()) != 0) {
        print_error_message("ERROR : Error simplifying solid for Unigraphics\n");
        return;
    }
    if (simplify_brep_edges(block, count, SIMPLIFY_EDGE_TOLERANCE / units_factor) != 0)
        print_error_message("Error simplifying edges for Parasolid\n");
    print_info_message("INFO : Following simplification:-\n");
    print_screen_message("  Following simplification:-\n");
    int n = count;
    print_entity_summary(block, &n);
}

} // namespace

int prepare_model_for_nx(GCO_Block* block)
{
    if (block == nullptr) return 0;
    if (nx_write_settings.plane_create == PLANE_CREATE_ON) convert_planar_psurfaces(block);
    scale_to_millimetres(block);
    if (catia4_driver_settings.smart != 0) {
        csg_transforms_to_dittos(block);
        if (nx_write_settings.convert_untils != 0)
            process_csg_untils(block, nx_write_settings.feat_diags != 0 ? 1 : 0);
    }
    return 0;
}

int prepare_solids_for_nx(GCO_Block* block, int* count)
{
    if (block == nullptr || count == nullptr) return 0;
    if (nx_write_settings.simplify != 0) simplify_solids(block, *count);
    if (nx_write_settings.ps_fixup == 0) return 0;
    if (prepare_for_parasolid(block, count) != 0) {
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    return 0;
}
