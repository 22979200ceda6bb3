// Until the extrusion reader is built every extrusion is given up.
#include "nx/read/profiles/sweep_steps.h"
#include "nx/read/profiles/swept_features.h"

// Each call that returns a status reports failure, and no argument is touched except refs, which
// is reset when given so that no earlier limits remain in it.
int get_extruded_feature_info(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*, int*)
{
    return FEATURE_READ_FAILED;
}
int get_extrude_info(tag_t, Extrude_Info*)
{
    return FEATURE_READ_FAILED;
}
// Nothing to release, since get_extrude_info fills nothing.
void free_extrude_info(Extrude_Info*) {}
int read_limit_references(Sweep_Work*, const Limit_Reference_Options&, Limit_References* refs)
{
    if (refs != nullptr) *refs = Limit_References{};
    return -1;
}
int fill_limit_feature_info(const Limit_References&, GCO_Feature_Info*)
{
    return -1;
}
