// Interim answers of the history and primitive record readers: a model
// without histories and without primitive data. They are replaced by the
// record readers of the CSG primitives.
#include "catia4/read/solids/csg/history_records.h"

namespace {
constexpr int HISTORY_UNREADABLE = 1991;
constexpr int PRIMITIVE_UNSUPPORTED = 3032;
} // namespace

void get_history_size_v4(const int*, const int*, int* count, int* ier)
{
    *count = 0;
    *ier = 0;
}

void get_history_table_v4(const int*, const int*, const int*, int*, int* ier)
{
    *ier = HISTORY_UNREADABLE;
}

void get_primitive_data_v4(const int*, const int*, const int*, int* kind, int*, unsigned char*,
                           unsigned char*, int* ier)
{
    *kind = -1;
    *ier = PRIMITIVE_UNSUPPORTED;
}
