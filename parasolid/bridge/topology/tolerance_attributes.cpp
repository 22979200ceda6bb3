/*
 * Reads and writes one-double tolerance rows in an entity's attribute list. Both readers share one
 * test of a row and differ only in which row they take. A reader that finds nothing leaves the
 * caller's value and row as they were, so callers must go by the return value.
 */
#include "parasolid/bridge/topology/tolerance_attributes.h"

#include <cstring>

#include "gco/store/attributes.h"

namespace {

bool row_value(GCO_Data* slots, int id, int row, const char* name, double* value)
{
    const GCO_Attribute& a = slots[id].attributes->rows[row];
    if (name != nullptr && std::strcmp(a.name, name) != 0) return false;
    int n = 1;
    double v = 0.0;
    if (get_double_attribute_values(slots, id, row, &n, &v) != 0 || n < 1) return false;
    *value = v;
    return true;
}

} // namespace

int first_tolerance_row(GCO_Data* slots, int id, int code, double* value, int* row)
{
    if (slots == nullptr || id < 0 || slots[id].attributes == nullptr) return 0;
    int r = -1;
    // One row alone is tried: if it holds no double the result is 0, and later rows of the code
    // are not searched.
    if (find_attribute(slots, id, code, &r) != 0 || r < 0) return 0;
    if (!row_value(slots, id, r, nullptr, value)) return 0;
    if (row != nullptr) *row = r;
    return 1;
}

int last_tolerance_row(GCO_Data* slots, int id, int code, const char* name, double* value, int* row)
{
    if (slots == nullptr || id < 0 || slots[id].attributes == nullptr) return 0;
    int found = 0;
    for (int r = 0; r < slots[id].attributes->count; ++r) {
        if (slots[id].attributes->rows[r].code != code) continue;
        double v = 0.0;
        // Rows that fail the test are passed over and later hits overwrite earlier ones: 0.1, no
        // double, 0.3 gives 0.3.
        if (!row_value(slots, id, r, name, &v)) continue;
        *value = v;
        if (row != nullptr) *row = r;
        found = 1;
    }
    return found;
}

void set_tolerance_row(GCO_Data* slots, int id, int row, double value)
{
    set_real_attribute_values(slots, id, row, 1, &value);
}

int set_all_tolerance_rows(GCO_Data* slots, int id, int code, double value)
{
    if (slots == nullptr || id < 0 || slots[id].attributes == nullptr) return 0;
    int n = 0;
    for (int r = 0; r < slots[id].attributes->count; ++r) {
        if (slots[id].attributes->rows[r].code != code) continue;
        set_tolerance_row(slots, id, r, value);
        ++n;
    }
    return n;
}
