// Interim until the sketches are read: none added (*num_ents unchanged), "ERROR : part sketches
// not available - not read" and the read status set, as the callers go on.
#include "nx/read/sketches/sketches.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

int cycle_sketches_ug(GCO_Data*, int, int*)
{
    print_error_message("ERROR : part sketches not available - not read\n");
    run_status.read_status = RUN_STATUS_FAILED;
    return -1;
}
int read_sketch_ug(GCO_Data*, int, int*, tag_t, char*)
{
    return -1;
}
int read_sketch_features_ug(GCO_Data*, int, tag_t, int* count, int** ids)
{
    *count = 0;
    *ids = nullptr;
    return -1;
}
int read_sketch_geometry_ug(GCO_Data*, int, int*, tag_t, int* count, tag_t** tags, int** ids)
{
    *count = 0;
    *tags = nullptr;
    *ids = nullptr;
    return -1;
}
int read_sketch_geometry_object_ug(GCO_Data*, int, int*, tag_t, int, int, int, int, int* gco_id)
{
    *gco_id = -1;
    return -1;
}
int find_sketch_expressions_ug(GCO_Data*, int, int n, const tag_t*, int* ids)
{
    for (int i = 0; i < n; ++i) ids[i] = -1;
    return 0;
}
