#include "geometry/analysis/analysis_attributes.h"

#include <cstdint>

#include "gco/store/attributes.h"

namespace {

// The row of the first attribute with the code when it holds values of the
// type letter, else -1.
int typed_row(GCO_Block* block, int id, int code, char letter)
{
    int row = -1, found_code = 0, n = 0;
    char type = 0;
    if (!block || id < 0 || id >= block->num_ents) return -1;
    if (find_attribute(block->gco_data, id, code, &row) != 0) return -1;
    if (get_attribute_info(block->gco_data, id, row, &found_code, &type, &n) != 0) return -1;
    return type == letter && n >= 1 ? row : -1;
}

} // namespace

int first_real_attribute(GCO_Block* block, int id, int code, double* value)
{
    const int row = typed_row(block, id, code, 'd');
    if (row < 0) return -1;
    int n = 1;
    double v = 0.0;
    // A row of more values still gives its first.
    get_double_attribute_values(block->gco_data, id, row, &n, &v);
    *value = v;
    return 0;
}

int first_int_attribute(GCO_Block* block, int id, int code, int* value)
{
    const int row = typed_row(block, id, code, 'i');
    if (row < 0) return -1;
    int n = 1;
    int32_t v = 0;
    get_int_attribute_values(block->gco_data, id, row, &n, &v);
    *value = v;
    return 0;
}

int delete_first_attribute(GCO_Block* block, int id, int code)
{
    int row = -1;
    if (!block || id < 0 || id >= block->num_ents) return 0;
    if (find_attribute(block->gco_data, id, code, &row) != 0) return 0;
    return delete_attribute(block->gco_data, id, row) == 0 ? 1 : 0;
}
