// Not built yet: the checks refuse every created dimension.
#include "nx/write/dimensions/associative/angular_check.h"
#include "nx/write/dimensions/associative/dimension_check.h"
#include "nx/write/dimensions/dim_value_text.h"

// Answers without reading the dimension or its tag: both checks return a fixed refusal code, and
// the parser leaves the caller's number as it was.
void parse_dim_value_text(char*, double*) {}
int check_created_dim(const GCO_Dimension2*, tag_t)
{
    return DIM_CHECK_MISMATCH;
}
int check_created_angular_dim(const GCO_Dimension2*, tag_t, const double[2])
{
    return ANGULAR_CHECK_VALUE;
}
int adjust_angular_text_origin(const GCO_Dimension2*, double[2], double*)
{
    // Neither the origin nor the last argument is written.
    return 0;
}
