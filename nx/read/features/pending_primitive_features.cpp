// Interim: the primitive readers and the expressions until the work on them replaces this file;
// nothing is read.
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/primitive_features.h"

// Answers each primitive read with FEATURE_READ_FAILED and leaves the slots, the next id and x_dir
// as they were.
int read_cylinder_feature(tag_t, int, int, Feat_struc*, int, double[3], const double[3], GCO_Data*,
                          int, int*)
{
    return FEATURE_READ_FAILED;
}
int read_sphere_feature(tag_t, int, int, Feat_struc*, int, const double[3], GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
int read_cone_feature(tag_t, int, int, Feat_struc*, int, double[3], const double[3], GCO_Data*, int,
                      int*)
{
    return FEATURE_READ_FAILED;
}
int read_block_feature(tag_t, int, int, Feat_struc*, int, const double[3], const double[3],
                       const double[3], GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
double evaluate_parameter_expression(const char*)
{
    // The result is 0.0 whatever the text, so a caller cannot tell it from an expression whose
    // value really is zero.
    return 0.0;
}
void clear_parameter_expression_cache() {}
int read_part_expressions(GCO_Data*, int, int*)
{
    // The slots and the int behind the last pointer stay unchanged.
    return -1;
}
