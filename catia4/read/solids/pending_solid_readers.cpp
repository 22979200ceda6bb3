// Interim answers of the smart-solid reader the primitive readers call: each
// gives its failure until that reader is built.
#include "catia4/read/solids/pending_solid_readers.h"

namespace {

constexpr int NOT_READ = -1;

} // namespace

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
