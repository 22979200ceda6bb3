/*
 * Converts between element numbers, Index entry offsets and extra pointers, and reads fields from
 * sub-record copies with a bounds check. Element n corresponds to slot offset (n - 1) * 8, so
 * offset 16 is element 3.
 */
#include "catia4/read/records/csg_records.h"

#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"

int element_entry_v4(int n)
{
    if (!valid_catia_id_v4(n)) return -1;
    const int e = get_index_entry_offset_v4((n - 1) * 8);
    return e < 0 ? -1 : e;
}

int entry_element_v4(int e)
{
    const int r = get_entity_slot_v4(e);
    return r < 0 ? 0 : r / 8 + 1;
}

int extra_pointer_v4(int e, int k)
{
    if (e < 0) return -1;
    const int p = get_index_extra_pointer_v4(e, k);
    // Zero counts as missing as well as negative values.
    return p <= 0 ? -1 : p;
}

int Csg_Subrecord_V4::i16(long long offset) const
{
    return holds(offset, 2) ? be_int16_v4(data + offset) : 0;
}

int Csg_Subrecord_V4::i32(long long offset) const
{
    return holds(offset, 4) ? be_int32_v4(data + offset) : 0;
}

double Csg_Subrecord_V4::real(long long offset) const
{
    return holds(offset, 8) ? model_double_v4(data + offset) : 0.0;
}

void read_csg_subrecord_v4(int n, int type, int occurrence, Csg_Subrecord_V4* out)
{
    // Frees the previous copy first, so one object can serve several reads in turn. Afterwards
    // data is non-null only if ier is 0.
    std::free(out->data);
    out->data = nullptr;
    out->length = 0;
    if (!valid_catia_id_v4(n)) {
        out->ier = -1;
        return;
    }
    out->data = get_subrecord_v4((n - 1) * 8, type, occurrence, &out->length, &out->ier);
    if (out->ier != 0 && out->data) {
        std::free(out->data);
        out->data = nullptr;
    }
}
