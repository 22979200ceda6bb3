#include "nx/read/views/int_attribute_rows.h"

#include <cstdint>

#include "gco/store/attributes.h"

int nx_has_int_attribute_value(GCO_Data* slots, int id, int code, int value)
{
    if (slots == nullptr || id < 0) return 0;
    // Every row of the code is asked, not the first only: a later row may name this value.
    int row = -1;
    while (find_next_attribute(slots, id, code, &row) == 0) {
        int32_t cells[2] = {0, 0};
        int n = 2; // room for two tells a row of exactly one value from a longer one
        if (get_int_attribute_values(slots, id, row, &n, cells) == 0 && n == 1 && cells[0] == value)
            return NX_INT_ATTRIBUTE_HELD;
    }
    return 0;
}
