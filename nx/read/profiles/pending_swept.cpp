// Until the sweep readers are built every sweep is given up.
#include "nx/read/profiles/sweep_steps.h"
#include "nx/read/profiles/swept_features.h"

// The feature readers fail without touching their arguments, and the sweep steps agree with them:
// init_sweep_work gives false, the profile step fails, and the guide and finish steps do nothing.
int get_swept_feature_info(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*, int*)
{
    return FEATURE_READ_FAILED;
}
int get_revolved_feature_info(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
int get_sweep_feature_info(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
int get_cable_feature_info(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
int find_datum_axis_object(int, const tag_t*)
{
    return -1;
}
bool init_sweep_work(Sweep_Work*, const char*, tag_t, int, int, Feat_struc*, int, GCO_Data*, int,
                     int*)
{
    return false;
}
int run_sweep_profile_step(Sweep_Work*, const Profile_Step_Options&)
{
    return FEATURE_READ_FAILED;
}
void run_sweep_guide_step(Sweep_Work*, const Guide_Step_Options&) {}
// Leaves the work as it is, so calling it after a failed init_sweep_work is harmless.
void finish_sweep_work(Sweep_Work*) {}
bool place_sweep_primitive(const Sweep_Work&, int, const char*, void*, void (*)(void*))
{
    // The callback is not called, so whatever the void pointer refers to stays with the caller.
    return false;
}
int check_parameter_expressions(tag_t, const Expression_Check&, std::string*, const double*)
{
    // Zero, unlike the failure codes above; the string keeps what the caller put in it.
    return 0;
}
