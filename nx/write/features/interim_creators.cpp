// Interim answers until the analytic creators and the expression helpers are built.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gco/store/gco_block.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/features/primitives.h"

int create_sphere_feature_ug(GCO_Data, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
// Zero in *parasolid keeps the null tag from being taken for a kernel body.
int create_block_feature_ug(GCO_Data, tag_t* tag, int* parasolid)
{
    *tag = NULL_TAG;
    *parasolid = 0;
    return -1;
}
int create_cylinder_feature_ug(GCO_Data, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
int create_cone_feature_ug(GCO_Data, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
int create_torus_feature_ug(GCO_Data, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
char* make_expression_string_ug(const char*, double value)
{
    char text[64];
    // Sixteen significant digits print 0.1 as "0.1"; seventeen would give 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.16g", value);
    // The copy is malloc'd, so callers release it with free, not UF_free.
    return strdup(text);
}
char* create_multiplied_expression_ug(const char*, double, double)
{
    // diameter_string_ug passes this null straight to delete_expression_ug, which ignores its
    // argument here.
    return nullptr;
}
int delete_expression_ug(const char*)
{
    return -1;
}
// The tag array stays untouched; *created tells how many entries are valid.
int create_contour_curves_ug(int, const int*, GCO_Data*, const double*, int* created, tag_t*)
{
    *created = 0;
    return -1;
}
