// Interim answers of the solids readers the primitive readers call: each
// gives its failure until the solids reader is built.
#include "catia4/read/solids/pending_solid_readers.h"

namespace {

constexpr int NOT_READ = -1;

} // namespace

int RD_volume_CATIA(int, int, int*, int, GCO_Data*, int*)
{
    return NOT_READ;
}

int RD_skin_CATIA(int, int, int, int, int, int, int*, GCO_Data*, int*, void*)
{
    return NOT_READ;
}

int read_face_gco(int, int, int, int, int*, GCO_Data*, int*)
{
    return NOT_READ;
}

int* get_pick_elements_v4(int, int, int, int* number, int* status)
{
    *number = 0;
    *status = NOT_READ;
    return nullptr;
}

int get_import_source_v4(int)
{
    return 0;
}
