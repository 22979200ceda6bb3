// Interim until sketch dimensions and constraints are read: none read, -1.
#include "nx/read/sketches/sketches.h"

// The outputs are cleared before the failure is returned, so a caller that loops over or frees
// them meets zero entries and null pointers.
int read_sketch_dimensions_ug(GCO_Data*, int, int*, tag_t, const Sketch_Geometry_List&, int* count,
                              int** ids, tag_t** exp_tags)
{
    *count = 0;
    *ids = nullptr;
    *exp_tags = nullptr;
    return -1;
}
int read_sketch_dimension_ug(tag_t, tag_t, const Sketch_Geometry_List&, GCO_Data*, int, int*,
                             tag_t*)
{
    return -1;
}
void set_sketch_dimension_text_ug(GCO_Dimension2*, tag_t) {}
// sketch_constraints.cpp defines this function and read_sketch_constraint_ug with the same
// signatures, so a program can link only one of the two files.
int read_sketch_constraints_ug(GCO_Data*, int, int*, tag_t, const Sketch_Geometry_List&, int* count,
                               int** ids)
{
    *count = 0;
    *ids = nullptr;
    return -1;
}
int read_sketch_constraint_ug(tag_t, tag_t, const Sketch_Geometry_List&, GCO_Data*, int, int*)
{
    return -1;
}
int get_sketch_geometry_gco_id(GCO_Data*, int, int*, tag_t, const Sketch_Geometry_List&)
{
    return -1;
}
