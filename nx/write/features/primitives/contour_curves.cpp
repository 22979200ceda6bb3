// The curves of a primitive's contour written into the part with the WCS on the contour's plane.
// The WCS and the temporary coordinate system are session state of every writer: both are put
// back on every path, a failed curve included.
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"
#include "nx/write/entities/curve_entity.h"
#include "nx/write/entities/entity_common.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/features/feature_expressions.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

// The temporary coordinate system at the plane's origin, axes the plane's orthonormalised.
int plane_csys(const double plane[9], tag_t* csys)
{
    double rows[9] = {};
    if (UF_MTX3_initialize(plane + 3, plane + 6, rows) != 0) return -1;
    Mat3 axes{};
    for (int axis = 0; axis < 3; ++axis)
        for (int c = 0; c < 3; ++c) axes.m[c][axis] = rows[3 * axis + c];
    return create_csys_ug(plane, axes, csys);
}

int set_wcs(tag_t csys)
{
    const int status = UF_CSYS_set_wcs(csys);
    if (status == 0) return 0;
    print_error_message("Error %d setting WCS - %s \n", status,
                        nx_entity_fail_text(status).c_str());
    fail_write();
    return -1;
}

int delete_csys(tag_t csys)
{
    const int status = UF_OBJ_delete_object(csys);
    if (status == 0) return 0;
    print_error_message("Error %d deleting coordinate system UG tag %d \n", status,
                        static_cast<int>(csys));
    fail_write();
    return -1;
}

// The previous WCS back and the temporary coordinate system gone; a WCS that cannot be put back
// keeps its coordinate system, which NX would not delete while it is the WCS.
int put_back(tag_t previous, tag_t csys)
{
    if (set_wcs(previous) != 0) return -1;
    return delete_csys(csys);
}

// Each curve in turn into the next free tag; a curve NX refuses to make is left out.
int write_curves(int count, const int* curve_ids, GCO_Data* slots, int* created, tag_t* tags)
{
    for (int i = 0; i < count; ++i) {
        const int id = curve_ids[i];
        const int status = id >= 0 ? wr_curve_entity_ug(slots[id], &tags[*created]) : -1;
        if (status == 0) {
            ++*created;
        } else if (status == NX_status_curve_ignored) {
            print_warn_message("Warning Contour curve %d being ignored\n", i);
        } else {
            print_error_message("Error in creation of curve id %d for contour\n", id);
            return -1;
        }
    }
    return 0;
}

} // namespace

int create_contour_curves_ug(int count, const int* curve_ids, GCO_Data* slots,
                             const double plane[9], int* created, tag_t* tags)
{
    if (created != nullptr) *created = 0;
    if (count < 1 || curve_ids == nullptr || slots == nullptr || plane == nullptr ||
        created == nullptr || tags == nullptr) {
        print_error_message("Error in contour - no curves to create\n");
        return -1;
    }
    // Phase 1: the coordinate system of the plane made the WCS.
    tag_t csys = NULL_TAG;
    if (plane_csys(plane, &csys) != 0) return -1;
    tag_t previous = NULL_TAG;
    if (const int status = UF_CSYS_ask_wcs(&previous); status != 0) {
        print_error_message("Error %d asking WCS - %s \n", status,
                            nx_entity_fail_text(status).c_str());
        fail_write();
        delete_csys(csys);
        return -1;
    }
    if (set_wcs(csys) != 0) {
        delete_csys(csys);
        return -1;
    }
    // Phase 2: the curves, then the session as it was.
    const int written = write_curves(count, curve_ids, slots, created, tags);
    const int restored = put_back(previous, csys);
    return written != 0 || restored != 0 ? -1 : 0;
}
