/*
 * Finds rows of one slot's attribute list by code, to replace their text or copy out their
 * integers, and splits packed colours. Memory comes from the store's own allocation functions, and
 * new memory is obtained before a row is changed.
 */
#include "gco/attributes/slot_attributes.h"

#include <cstdlib>
#include <cstring>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"

namespace {

// The row's first text becomes a copy of text; false when memory runs out.
bool replace_first_text(GCO_Attribute* row, const char* text)
{
    // A row without a cell gets a zeroed one, so the resize below starts from a null text pointer.
    if (row->values == nullptr || row->nvalues < 1) {
        GCO_Value_Cell* cell = static_cast<GCO_Value_Cell*>(gco_calloc(1, sizeof(GCO_Value_Cell)));
        if (cell == nullptr) return false;
        gco_free(row->values);
        row->values = cell;
        row->nvalues = 1;
    }
    size_t n = std::strlen(text);
    // The row takes the new pointer only after success. The text must not be the row's own, since
    // resizing may move it.
    char* t = static_cast<char*>(gco_realloc(row->values[0].t, n + 1));
    if (t == nullptr) return false;
    std::memcpy(t, text, n + 1);
    row->values[0].t = t;
    return true;
}

} // namespace

int set_tag_attribute(GCO_Data* slots, int id, const char* text)
{
    if (slots == nullptr || id < 0) return -1;
    // A null text is stored as an empty one.
    if (text == nullptr) text = "";
    GCO_Attributes* list = slots[id].attributes;
    bool replaced = false;
    for (int i = 0; list != nullptr && list->rows != nullptr && i < list->count; ++i) {
        GCO_Attribute& row = list->rows[i];
        if (row.code != GCO_ATTR_TAG_CODE) continue;
        if (row.value_type != 't') return GCO_TAG_NOT_TEXT;
        if (!replace_first_text(&row, text)) return -1;
        replaced = true;
    }
    return replaced ? 0 : add_tag_attribute(slots, id, text);
}

int get_int_attribute_array(const GCO_Data* slots, int id, int code, int32_t** values)
{
    if (slots == nullptr || id < 0 || values == nullptr) return 0;
    const GCO_Attributes* list = slots[id].attributes;
    for (int i = 0; list != nullptr && list->rows != nullptr && i < list->count; ++i) {
        const GCO_Attribute& row = list->rows[i];
        if (row.code != code || row.value_type != 'i') continue;
        int n = row.nvalues > 0 ? row.nvalues : 0;
        // An empty row still yields an array of one byte that the caller must free, so a result of
        // 0 can come with *values set. Starting *values at null tells the two cases apart.
        int32_t* out = static_cast<int32_t*>(gco_malloc(n > 0 ? (size_t)n * sizeof(int32_t) : 1));
        if (out == nullptr) return 0;
        for (int k = 0; k < n; ++k) out[k] = row.values != nullptr ? row.values[k].i : 0;
        *values = out;
        return n;
    }
    return 0;
}

void unpack_rgb(int32_t packed, int32_t rgb[3])
{
    // The masks drop everything outside each byte: 660510 gives 10, 20, 30, and -1 gives 255 three
    // times.
    rgb[0] = (packed >> 16) & 255;
    rgb[1] = (packed >> 8) & 255;
    rgb[2] = packed & 255;
}
