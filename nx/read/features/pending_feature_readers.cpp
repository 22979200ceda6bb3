/*
 * Body feature readers that read nothing: each passes its kind and the feature's tag to
 * not_available, which reports an error and supplies the return value. The slots and the id
 * counters are left as they were.
 */
#include "nx/read/features/body_feature_readers.h"

#include "runtime/messages.h"

namespace {

// Returns the failure code itself so that a reader can report and give up in one statement; kind
// appears in the message only.
int not_available(const char* kind, tag_t feature)
{
    print_error_message("ERROR : %s feature (tag %d) not read - its reader is not available\n",
                        kind, static_cast<int>(feature));
    return FEATURE_READ_FAILED;
}

} // namespace

int read_extract_body_feature(tag_t, tag_t feature, int, int, Feat_struc*, int, GCO_Data*, int*)
{
    return not_available("EXTRACT_BODY", feature);
}
int read_promotion_feature(tag_t, tag_t feature, int, int, Feat_struc*, int, GCO_Data*, int*)
{
    return not_available("PROMOTION or LINKED_BODY", feature);
}
int read_sew_feature(tag_t feature, int, int, Feat_struc*, int, GCO_Data*, int, int*, int*, int)
{
    return not_available("SEW", feature);
}
int read_thru_curve_feature(tag_t feature, int, int, Feat_struc*, int, GCO_Data*, int, int*, int*,
                            int)
{
    return not_available("THRU_CURVE", feature);
}
int read_brep_feature(tag_t feature, int, int, Feat_struc*, int, GCO_Data*, int, int*, int*, int)
{
    return not_available("BREP", feature);
}
int read_skin_feature(tag_t feature, int, int, Feat_struc*, int, GCO_Data*, int, int*, int*, int)
{
    return not_available("SKIN", feature);
}
