// The three sections between an entity's slot ids and its body: header, relations, attributes.
#include <cstdlib>
#include <cstring>

#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "store_ops/neutral_file/gco_file_reader.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "store_ops/neutral_file/value_cells.h"
#include "gco/store/relations.h"
#include "gco/store/memory/store_memory.h"

namespace {

// Bytes of the smallest relation entry and attribute row in the binary form.
constexpr int kRelationBytes = 1 + 4 + 4;
constexpr int kRowBytes = 1 + 4 + 4 + 1 + 4;

int read_char(GcoFileReader* r, char* c)
{
    int32_t v = 0;
    int result = get_gco_byte(r, &v);
    if (result == 0) *c = (char)v;
    return result;
}

// A count kept in 16 bits; with item_bytes, one the rest of the file can hold.
int read_count16(GcoFileReader* r, int item_bytes, int16_t* count)
{
    int32_t n = 0;
    int result = get_gco_int(r, &n);
    if (result != 0) return result;
    if (n < 0 || n > GCO_MAX_INT16_COUNT) return KVN_READ_END;
    if (item_bytes > 0 && kvn_check_count(r, n, item_bytes) != 0) return KVN_READ_END;
    *count = (int16_t)n;
    return 0;
}

// A section's tag and its entry count, then the slot's list of that many zeroed entries
// (count 0: the slot keeps none).
template <class List, class Entry>
int read_list(GcoFileReader* r, int entry_bytes, List** holder, Entry* List::*entries)
{
    int32_t tag = 0;
    int16_t count = 0;
    int result = get_gco_int(r, &tag);
    if (result == 0) result = read_count16(r, entry_bytes, &count);
    if (result != 0 || count == 0) return result;
    List* list = static_cast<List*>(gco_calloc(1, sizeof(List)));
    if (list == nullptr) return -1;
    *holder = list;
    list->*entries = static_cast<Entry*>(gco_calloc((size_t)count, sizeof(Entry)));
    if (list->*entries == nullptr) return -1;
    list->count = count;
    return 0;
}

} // namespace

int get_header(GcoFileReader* r, GCO_Data* slot)
{
    int32_t form = 0, layer = 0, realm_id = 0;
    char type = 0, realm = 0, status = 0, visible = 0, usage = 0;
    int result = get_gco_int(r, &form);
    if (result == 0) result = read_char(r, &type);
    if (result == 0) result = get_gco_int(r, &layer);
    if (result == 0) result = read_char(r, &realm);
    if (result == 0 && form == KVN_HEADER_FORM) result = get_gco_int(r, &realm_id);
    if (result == 0) result = read_char(r, &status);
    if (result == 0) result = read_char(r, &visible);
    if (result == 0) result = read_char(r, &usage);
    slot->header = create_entity_header(GCO_HEADER_FULL, (unsigned char)type, layer, realm, status,
                                        visible, usage);
    if (slot->header == nullptr) return -1;
    slot->header->realm_id = realm_id;
    return result;
}

int get_relations(GcoFileReader* r, GCO_Data* slot)
{
    int result = read_list(r, kRelationBytes, &slot->relations, &GCO_Relations::entries);
    if (result != 0 || slot->relations == nullptr) return result;
    GCO_Relations* list = slot->relations;
    for (int i = 0; i < list->count; ++i) {
        GCO_Relation& e = list->entries[i];
        result = read_char(r, &e.flag);
        if (result == 0) result = get_gco_int(r, &e.code);
        if (result == 0) result = get_gco_int(r, &e.value);
        if (result != 0) return result;
    }
    return 0;
}

namespace {

// The visibility mask: a bit count, then one int per byte of the mask, its low byte kept.
int read_mask_values(GcoFileReader* r, GCO_Attribute* row)
{
    if (row->nvalues != 2) return KVN_READ_END;
    int result = get_gco_int(r, &row->values[0].i);
    if (result != 0) return result;
    int32_t bits = row->values[0].i;
    long long bytes = bits >= 0 ? ((long long)bits + 8) / 8 : 0;
    if (bytes == 0) return 0;
    if (kvn_check_count(r, bytes, 4) != 0) return KVN_READ_END;
    unsigned char* mask = static_cast<unsigned char*>(gco_calloc((size_t)bytes, 1));
    if (mask == nullptr) return -1;
    row->values[1].bytes = mask;
    for (long long i = 0; i < bytes; ++i) {
        int32_t v = 0;
        result = get_gco_int(r, &v);
        if (result != 0) return result;
        mask[i] = (unsigned char)v;
    }
    return 0;
}

// Eight values typed by their place: int, int, double, int, double, int, int, int.
int read_visibility_values(GcoFileReader* r, GCO_Attribute* row)
{
    static const char kLetters[KVN_ATTR_VISIBILITY_VALUES] = {'i', 'i', 'd', 'i',
                                                              'd', 'i', 'i', 'i'};
    if (row->nvalues != KVN_ATTR_VISIBILITY_VALUES) return KVN_READ_END;
    for (int i = 0; i < KVN_ATTR_VISIBILITY_VALUES; ++i) {
        int result = read_value_cells(r, &row->values[i], 1, kLetters[i]);
        if (result != 0) return result;
    }
    return 0;
}

bool is_mask_row(const GCO_Attribute* row)
{
    return row->code == KVN_ATTR_MASK_CODE && (row->value_type == 'i' || row->value_type == 't');
}

// The mask and the visibility rows are laid out by their code, and read so by every user of
// them (the mask's second cell as its buffer, the visibility row's cells as ints and doubles):
// a row of either code whose letter says otherwise would hold values of the file where its
// users take other ones, a number as the mask's buffer among them. It is refused.
bool letter_fits_code(const GCO_Attribute* row)
{
    if (row->code == KVN_ATTR_MASK_CODE) return is_mask_row(row);
    if (row->code == KVN_ATTR_VISIBILITY_CODE) return row->value_type == KVN_ATTR_VISIBILITY_LETTER;
    return true;
}

// Cells whose values the rest of the file must hold; a row of a letter that reads no values
// still gets its cells, and what they may cost without the file's bytes behind them is bounded.
int check_cells(GcoFileReader* r, const GCO_Attribute* row)
{
    if (is_mask_row(row) || row->code == KVN_ATTR_VISIBILITY_CODE) return 0;
    int bytes = value_cell_file_bytes(row->value_type);
    if (bytes > 0) return kvn_check_count(r, row->nvalues, bytes);
    return kvn_take_unbacked(r, (long long)row->nvalues * (long long)sizeof(GCO_Value_Cell));
}

int read_row(GcoFileReader* r, GCO_Attribute* row)
{
    char* name = nullptr;
    int result = read_char(r, &row->unknown);
    if (result == 0) result = get_gco_int(r, &row->code);
    if (result == 0) result = get_gco_string(r, &name);
    if (result != 0) return result;
    // A name keeps its first 79 characters.
    row->name = gco_attribute_name(name);
    std::free(name);
    if (row->name == nullptr) return -1;
    result = read_char(r, &row->value_type);
    if (result == 0) result = read_count16(r, 0, &row->nvalues);
    if (result == 0 && !letter_fits_code(row)) result = KVN_READ_END;
    if (result != 0 || row->nvalues == 0) return result;
    if (check_cells(r, row) != 0) return KVN_READ_END;
    row->values =
        static_cast<GCO_Value_Cell*>(gco_calloc((size_t)row->nvalues, sizeof(GCO_Value_Cell)));
    if (row->values == nullptr) return -1;
    if (is_mask_row(row)) return read_mask_values(r, row);
    if (row->code == KVN_ATTR_VISIBILITY_CODE) return read_visibility_values(r, row);
    return read_value_cells(r, row->values, row->nvalues, row->value_type);
}

} // namespace

int get_attributes(GcoFileReader* r, GCO_Data* slot)
{
    int result = read_list(r, kRowBytes, &slot->attributes, &GCO_Attributes::rows);
    if (result != 0 || slot->attributes == nullptr) return result;
    GCO_Attributes* list = slot->attributes;
    // Rows the file ends before are left with the empty name, as the store makes every row.
    for (int i = 0; i < list->count; ++i) list->rows[i].name = "";
    for (int i = 0; i < list->count; ++i) {
        result = read_row(r, &list->rows[i]);
        if (result != 0) return result;
    }
    return 0;
}
