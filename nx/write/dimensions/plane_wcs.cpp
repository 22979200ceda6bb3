/*
 * Makes a temporary coordinate system from a plane's origin and axes and sets it as the WCS,
 * remembering the former one. Leaving goes backwards: the saved WCS is set first, then the
 * temporary system and its matrix are deleted. A failed WCS call or deletion is printed and marks
 * the run's write status failed.
 */
#include "nx/write/dimensions/plane_wcs.h"

#include "nx/write/dimensions/dimension_3d_pieces.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

void report_wcs_failure(const char* format, int status)
{
    print_error_message(format, status, nx_fail_text_or_unknown(status).c_str());
    fail_write();
}

bool remove(tag_t object)
{
    const int status = UF_OBJ_delete_object(object);
    if (status == 0) return true;
    print_error_message("Error %d deleting coordinate system UG tag %d \n", status, object);
    fail_write();
    return false;
}

} // namespace

int Plane_Wcs::enter(const Dim3d_Plane& plane)
{
    const double origin[3] = {plane.origin.x, plane.origin.y, plane.origin.z};
    if (create_csys_ug(origin, plane.axes, &csys_) != 0) {
        csys_ = NULL_TAG;
        return -1;
    }
    int status = UF_CSYS_ask_wcs(&saved_);
    if (status != 0) {
        report_wcs_failure("Error %d asking WCS - %s \n", status);
        return -1;
    }
    status = UF_CSYS_set_wcs(csys_);
    if (status != 0) {
        report_wcs_failure("Error %d setting WCS - %s \n", status);
        return -1;
    }
    // Set only once NX has taken the new WCS. After an earlier failure leave() therefore restores
    // nothing, but still deletes the system held in csys_.
    changed_ = true;
    return 0;
}

void Plane_Wcs::leave()
{
    if (changed_) {
        changed_ = false;
        const int status = UF_CSYS_set_wcs(saved_);
        if (status != 0) {
            // Still the WCS: deleting it would leave the part without one.
            report_wcs_failure("Error %d resetting WCS - %s \n", status);
            csys_ = NULL_TAG;
            return;
        }
    }
    if (csys_ == NULL_TAG) return;
    const tag_t csys = csys_;
    csys_ = NULL_TAG;
    // Its matrix is an object of its own: it goes too, or every annotation leaves one.
    tag_t matrix = NULL_TAG;
    // Asked before the deletion, while the system can still name its matrix. The matrix goes only
    // if the system went, since a surviving system still uses it.
    if (UF_CSYS_ask_matrix_of_object(csys, &matrix) != 0) matrix = NULL_TAG;
    if (remove(csys) && matrix != NULL_TAG) remove(matrix);
}
