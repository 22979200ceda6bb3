// The history map's reads of histories and primitive kinds through the
// record readers.
#include "catia4/read/solids/csg/history_records.h"

#include <climits>
#include <cstddef>

int read_history_v4(int id, int resolver, std::vector<int>* table)
{
    const int model = 1;
    int n = 0, ier = 0;
    get_history_size_v4(&model, &id, &n, &ier);
    if (ier != 0) return ier;
    table->clear();
    if (n <= 0) return 0;
    // The count is the file's: a table of it must be addressable.
    if (n > INT_MAX / 5 - 2) return -1;
    table->assign(3 * static_cast<size_t>(n), 0);
    const int ids[2] = {id, resolver};
    get_history_table_v4(&model, ids, &n, table->data(), &ier);
    if (ier != 0) table->clear();
    return ier;
}

int read_primitive_kind_v4(int model, int solid, int primitive)
{
    int kind = -1, colour = 0, ier = 0;
    unsigned char parameters[96], placement[96];
    (void)solid;
    const int reserved = 0;
    get_primitive_data_v4(&model, &reserved, &primitive, &kind, &colour, parameters, placement,
                          &ier);
    return ier == 0 ? kind : -1;
}
