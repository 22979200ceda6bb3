// Interim until the placed form feature and datum plane readers are built: every feature given
// up, no plane read.
#include "nx/read/form_features/datum_planes.h"
#include "nx/read/form_features/placed_features.h"

// Nothing here touches an argument: the six form feature readers fail, and the two datum plane
// functions return plain numbers instead of FEATURE_READ_FAILED. The six share their signatures
// with the definitions in placed_features.cpp, so a program can link only one of the two files.
int read_boss_feature(tag_t, int, int, Feat_struc*, int, const double*, const double*, GCO_Data*,
                      int, int*)
{
    return FEATURE_READ_FAILED;
}
int read_pad_feature(tag_t, int, int, Feat_struc*, int, const double*, const double*, const double*,
                     GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
int read_pocket_feature(tag_t, int, int, Feat_struc*, int, const double*, const double*,
                        const double*, GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
int read_slot_feature(tag_t, int, int, Feat_struc*, int, const double*, const double*,
                      const double*, GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
int read_groove_feature(tag_t, int, int, Feat_struc*, int, const double*, const double*, GCO_Data*,
                        int, int*)
{
    return FEATURE_READ_FAILED;
}
int read_hole_feature(tag_t, int, int, Feat_struc*, int, const double*, const double*, GCO_Data*,
                      int, int*)
{
    return FEATURE_READ_FAILED;
}
// The slot passed in stays unfilled; only the -1 tells the caller so.
int read_datum_plane_feature(tag_t, GCO_Data*)
{
    return -1;
}
// Returns 0 with none of the three int pointers written, so they hold what the caller set before.
int get_datum_plane_parent_gco_id(GCO_Data*, int, int*, int, int*, int*, Feat_struc*, int)
{
    return 0;
}
