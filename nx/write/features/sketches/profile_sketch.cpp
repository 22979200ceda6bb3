// The profile sketch: the curves of a swept primitive gathered into an NX sketch on the
// contour plane, with the WCS on that plane while the sketch is made. The WCS, the temporary
// coordinate system and the open sketch are session state: each is put back, deleted or closed
// on every path once it exists, and a failure is still returned.
#include <cstdio>
#include <cstring>
#include <vector>

#include "maths/vecmath.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/features/profile_sketch.h"
#include "nx/write/features/sketches/sketch_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

Profile_Sketch_Names profile_sketch_names;

namespace {

// Values of a row-major 3x3 matrix, and of the contour plane.
constexpr int MATRIX_VALUES = 9;

bool feat_diags()
{
    return nx_write_settings.feat_diags != 0;
}

void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

// What the sketch has changed in the session so far.
struct Sketch_Session {
    tag_t csys = NULL_TAG;  // the temporary coordinate system
    tag_t saved = NULL_TAG; // the WCS before
    bool wcs_switched = false;
    bool sketch_open = false;
};

// The temporary coordinate system at the plane's origin on the orthonormal axes (rows x, y, z).
int plane_csys(const double plane[MATRIX_VALUES], double rows[MATRIX_VALUES], tag_t* csys)
{
    if (report_uf_failure("UF_MTX3_initialize", UF_MTX3_initialize(plane + 3, plane + 6, rows)) !=
        0)
        return -1;
    Mat3 axes{};
    for (int axis = 0; axis < 3; ++axis)
        for (int c = 0; c < 3; ++c) axes.m[c][axis] = rows[3 * axis + c];
    return create_csys_ug(plane, axes, csys) == 0 ? 0 : -1;
}

// The WCS saved and the temporary coordinate system made the WCS.
int switch_wcs(Sketch_Session& s)
{
    if (report_uf_failure("UF_CSYS_ask_wcs", UF_CSYS_ask_wcs(&s.saved)) != 0) return -1;
    if (report_uf_failure("UF_CSYS_set_wcs", UF_CSYS_set_wcs(s.csys)) != 0) return -1;
    s.wcs_switched = true;
    return 0;
}

// The next free "SKETCH_<n>" of the run.
void next_sketch_name(char name[UF_OBJ_NAME_BUFSIZE])
{
    do {
        ++profile_sketch_names.last;
        std::snprintf(name, UF_OBJ_NAME_BUFSIZE, "SKETCH_%d", profile_sketch_names.last);
    } while (sketch_name_in_use(name));
}

// The placement: the orthonormal x and y axes, the plane's origin in place of the third row.
void placement_matrix(const double rows[MATRIX_VALUES], const double plane[MATRIX_VALUES],
                      double matrix[MATRIX_VALUES])
{
    std::memcpy(matrix, rows, 6 * sizeof(double));
    std::memcpy(matrix + 6, plane, 3 * sizeof(double));
    if (!feat_diags()) return;
    for (int r = 0; r < 3; ++r)
        print_debug_message("<FEAT> : Sketch matrix : %f %f %f\n", matrix[3 * r], matrix[3 * r + 1],
                            matrix[3 * r + 2]);
}

// The sketch made on the placement and the curves added to it; the status asked for the trace.
int fill_sketch(char* name, const double rows[MATRIX_VALUES], const double plane[MATRIX_VALUES],
                const tag_t* curves, int count, tag_t* sketch)
{
    double matrix[MATRIX_VALUES];
    placement_matrix(rows, plane, matrix);
    tag_t objects[2] = {NULL_TAG, NULL_TAG};
    int references[2] = {0, 0};
    if (report_uf_failure("calling UF_SKET_create_sketch",
                          UF_SKET_create_sketch(name, UF_SKET_ON_MATRIX, matrix, objects,
                                                references, NX_SKET_PLANE_REVERSED, sketch)) != 0)
        return -1;
    if (feat_diags())
        print_debug_message("<FEAT> : sketch '%s' created OK, tag %d\n", name,
                            static_cast<int>(*sketch));
    std::vector<tag_t> members(curves, curves + count);
    if (report_uf_failure("calling UF_SKET_add_objects",
                          UF_SKET_add_objects(*sketch, count, members.data())) != 0)
        return -1;
    if (feat_diags()) print_debug_message("<FEAT> : %d objects added to sketch\n", count);
    // The status only traces the sketch: a sketch NX cannot rate is still the profile.
    UF_SKET_status_t status{};
    int dof_needed = 0;
    if (report_uf_failure("calling UF_SKET_ask_sketch_status",
                          UF_SKET_ask_sketch_status(*sketch, &status, &dof_needed)) == 0 &&
        feat_diags())
        print_debug_message("<FEAT> : sketch_status = %d, dof_needed = %d\n",
                            static_cast<int>(status), dof_needed);
    return 0;
}

// Whatever the sketch changed put back: the sketch closed, the WCS restored, the temporary
// coordinate system deleted (kept while it is still the WCS, which NX would refuse). 0 or -1.
int restore_session(const Sketch_Session& s)
{
    int result = 0;
    if (s.sketch_open && report_uf_failure("terminating sketch", UF_SKET_terminate_sketch()) != 0)
        result = -1;
    if (s.wcs_switched &&
        report_uf_failure("resetting WCSYS 'UF_CSYS_set_wcs'", UF_CSYS_set_wcs(s.saved)) != 0)
        return -1;
    if (s.csys != NULL_TAG && report_uf_failure("deleting temporary coordinate system",
                                                UF_OBJ_delete_object(s.csys)) != 0)
        result = -1;
    return result;
}

} // namespace

bool sketch_name_in_use(const char* name)
{
    return sketch_of_name(name) != NULL_TAG;
}

int create_profile_sketch_ug(const tag_t* curves, int count, const double plane[9], tag_t* sketch)
{
    if (sketch == nullptr) return -1;
    *sketch = NULL_TAG;
    if (curves == nullptr || count < 1 || plane == nullptr) {
        print_error_message("Error creating profile sketch - no curves\n");
        return -1;
    }
    // Phase 1: the temporary coordinate system on the plane made the WCS.
    Sketch_Session s;
    double rows[MATRIX_VALUES];
    if (plane_csys(plane, rows, &s.csys) != 0) return -1;
    int status = switch_wcs(s);
    // Phase 2: the sketch opened under the run's next name and filled.
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    tag_t made = NULL_TAG;
    if (status == 0) {
        next_sketch_name(name);
        if (report_uf_failure("calling UF_SKET_initialize_sket",
                              UF_SKET_initialize_sketch(name, &made)) != 0) {
            // A refused name alone is no failure of the write; a session not put back is.
            if (restore_session(s) != 0) fail_write();
            return -1;
        }
        s.sketch_open = true;
        status = fill_sketch(name, rows, plane, curves, count, &made);
    }
    // Phase 3: the session as it was, on every path.
    const int restored = restore_session(s);
    if (status != 0 || restored != 0) {
        fail_write();
        return -1;
    }
    *sketch = made;
    return 0;
}
