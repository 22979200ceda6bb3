// The interim failure answers of the readers, walks and passes this build does not have yet
// (pending_reader_parts.h): each changes nothing and answers as its caller takes a failure.
#include "nx/read/driver/pending_reader_parts.h"

namespace {

constexpr int PENDING_FAILED = -1;
constexpr int PENDING_NOTHING_READ = 0;
constexpr int PENDING_NX_LAYER_COUNT = 256;

} // namespace

// Views: no layer shown in a view.
int get_visible_layers_in_3d_views(tag_t, int* layer_flags)
{
    if (layer_flags != nullptr)
        for (int layer = 1; layer <= PENDING_NX_LAYER_COUNT; ++layer) layer_flags[layer] = 0;
    return PENDING_NOTHING_READ;
}
int place_pmi_cutting_planes_ug(GCO_Block*, int*, int)
{
    return PENDING_FAILED;
}
int process_3d_view_dep_ents(GCO_Block*, int, int)
{
    return PENDING_FAILED;
}
int read_3d_views(tag_t, GCO_Data*, int*)
{
    return PENDING_FAILED;
}
int check_view_dependent_pmi(tag_t, GCO_Data*, int, int*)
{
    return PENDING_FAILED;
}

// PMI datums and groups.
int add_pmi_datum_attributes(GCO_Block*, int, int)
{
    return PENDING_FAILED;
}
