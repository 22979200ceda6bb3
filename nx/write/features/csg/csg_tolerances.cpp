// The modelling tolerances widened for the features of one CSG solid and set back after it.
#include "nx/write/features/csg_features.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_modl.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// On return *distance and *angle hold the tolerances asked before any change; the caller keeps
// them for reset_feature_tolerances_ug. Both settings are tried even if the first fails, and an
// angle failure replaces a distance failure in the returned status.
int set_feature_tolerances_ug(double* distance, double* angle)
{
    int last_failure = 0;
    // Distance: never below the part's own, which the part was made with.
    *distance = 0.0;
    int s = UF_MODL_ask_distance_tolerance(distance);
    const double part = nx_write_run.kept_distance_tolerance;
    // The tolerance is only ever raised: with 0.01 kept for the part, a session value of 0.001
    // becomes 0.01, while 0.02 stays.
    if (s == 0 && nx_write_run.distance_tolerance_kept && part > *distance) {
        s = report_uf_failure("Setting Distance Tolerance", UF_MODL_set_distance_tolerance(part));
        if (nx_write_settings.feat_diags != 0)
            print_debug_message("<FEAT> : Unigraphics Distance Tolerance = %g reset to %g during "
                                "FEATURE creation\n",
                                *distance, part);
    } else {
        // Reached when the ask failed or when no change is needed; in the second case s is 0.
        report_uf_failure("Setting Distance Tolerance", s);
    }
    if (s != 0) last_failure = s;

    // Angle: at least CSG_FEATURE_ANGLE_TOLERANCE degrees.
    *angle = 0.0;
    s = nx_ask_angle_tolerance(angle);
    if (s == 0 && CSG_FEATURE_ANGLE_TOLERANCE > *angle) {
        s = nx_set_angle_tolerance(CSG_FEATURE_ANGLE_TOLERANCE);
        if (nx_write_settings.feat_diags != 0)
            print_debug_message("<FEAT> : Unigraphics Angle Tolerance = %g reset to %g during "
                                "EXTRUDE creation\n",
                                *angle, CSG_FEATURE_ANGLE_TOLERANCE);
    }
    // Covers a failed ask as well as a failed set. Unlike a distance failure, it also marks the
    // whole run as failed.
    if (report_uf_failure("Setting Angle Tolerance", s) != 0) {
        run_status.write_status = RUN_STATUS_FAILED;
        last_failure = s;
    }
    return last_failure;
}

// Takes the values that set_feature_tolerances_ug handed out. The angle is set back even when the
// distance fails, and its failure is the one returned if both fail.
int reset_feature_tolerances_ug(double distance, double angle)
{
    int last_failure = 0;
    const int d =
        report_uf_failure("Resetting Distance Tolerance", UF_MODL_set_distance_tolerance(distance));
    if (d != 0) last_failure = d;
    const int a = report_uf_failure("Setting Angle Tolerance", nx_set_angle_tolerance(angle));
    if (a != 0) {
        run_status.write_status = RUN_STATUS_FAILED;
        last_failure = a;
    }
    return last_failure;
}
