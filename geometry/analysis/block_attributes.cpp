/*
 * Looks up how many values one attribute row holds, checking list structure and row bounds first;
 * out is written only on success.
 */
#include "geometry/analysis/block_attributes.h"

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"

int attribute_value_length(const GCO_Data* slots, int id, int row, int* out)
{
    if (slots == nullptr || id < 0 || out == nullptr) return -1;
    const GCO_Attributes* list = slots[id].attributes;
    if (check_gco_structure(GCO_KIND_ATTRIBUTES, &list) != 0) return -1;
    if (row < 0 || row >= list->count || list->rows == nullptr) return -1;
    *out = list->rows[row].nvalues;
    return 0;
}
