/*
 * Reads and rewrites the mass-property row in a slot's attribute table. Both readers first check
 * the entity type and then share one lookup, which accepts only a row of enough doubles; the
 * writer uses the same lookup to choose between overwriting in place and replacing the row. The
 * caller must keep id within the slot table, as only negative ids are turned away.
 */
#include "store_ops/transforms/mass_properties.h"

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"

namespace {

// The MPROPS row of the slot when it holds at least n doubles, else -1 (row untouched).
int mprops_row(GCO_Data* slots, int id, int n, int* row)
{
    // A row that is found but fails the test below still leaves its index in row, which is how the
    // writer tells an unsuitable row from none.
    if (find_attribute(slots, id, GCO_ATTR_MPROPS_CODE, row) != 0) return -1;
    const GCO_Attribute& r = slots[id].attributes->rows[*row];
    return r.value_type == 'd' && r.nvalues >= n && r.values != nullptr ? 0 : -1;
}

int read_mprops(GCO_Data* slots, int id, double* out)
{
    int row = -1;
    if (mprops_row(slots, id, GCO_MPROPS_VALUES, &row) != 0) return -1;
    const GCO_Attribute& r = slots[id].attributes->rows[row];
    for (int i = 0; i < GCO_MPROPS_VALUES; ++i) out[i] = r.values[i].d;
    return 0;
}

int slot_type(const GCO_Data* slots, int id)
{
    // -1 matches none of the listed types, so such slots end in the readers' default case.
    if (slots == nullptr || id < 0 || slots[id].header == nullptr) return -1;
    return slots[id].header->entity_type;
}

} // namespace

int get_mprops_attribute(GCO_Data* slots, int id, double* out)
{
    switch (slot_type(slots, id)) {
    case GCO_BREP:
    case GCO_OPEN_SOLID:
    case GCO_FSOL:
    case GCO_CSOL:
    case GCO_FSOL2: return read_mprops(slots, id, out);
    default: return -1;
    }
}

int get_mprops_attribute_part(GCO_Data* slots, int id, double* out)
{
    switch (slot_type(slots, id)) {
    case GCO_DESIGN:
    case GCO_DETAIL:
    case GCO_DITTO: return read_mprops(slots, id, out);
    default: return -1;
    }
}

int scale_mass_property_attribute(GCO_Data* slots, int id, const double* values, int n)
{
    if (slots == nullptr || id < 0 || values == nullptr || n <= 0) return -1;
    int row = -1;
    if (mprops_row(slots, id, n, &row) == 0) {
        GCO_Attribute& r = slots[id].attributes->rows[row];
        // A row longer than n keeps its remaining values.
        for (int i = 0; i < n; ++i) r.values[i].d = values[i];
        return 0;
    }
    // Removed before the new row is added, so the slot does not end up with two rows of this code.
    if (row >= 0) delete_attribute(slots, id, row); // too short, or not doubles
    return add_named_double_array_attribute(slots, id, GCO_ATTR_MPROPS_CODE, GCO_ATTR_MPROPS_NAME,
                                            n, values);
}

void add_int_attribute_if_absent(GCO_Data* slots, int id, int code, const char* name, int value)
{
    if (check_attribute_absent(slots, id, code) != 0) return;
    add_named_int_attribute(slots, id, code, name, value);
}
