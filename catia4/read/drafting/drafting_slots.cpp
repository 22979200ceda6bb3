/*
 * Grows the block's slot array and empties slots that are withdrawn. ensure_slots picks the new
 * size and collects the drawings, then realloc_gco_data enlarges the array and, through each
 * drawing's view ids, the visibility masks of its views. Growth may move the array, so pointers
 * into it must be fetched again afterwards, while slot ids stay valid.
 */
#include "catia4/read/drafting/drafting_slots.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "catia4/read/drafting/drafting_index.h"
#include "catia4/read/driver_codes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/relations.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr long long GROWTH_FACTOR = 3;

} // namespace

bool ensure_slots(GCO_Block* block, long long needed)
{
    if (needed <= block->max_ents) return true;
    // The product is formed in long long so that it cannot overflow int. With 10 slots in use and
    // 11 needed the block grows to 30; where three times the slots would pass INT_MAX, just the
    // needed number is asked for.
    long long n = GROWTH_FACTOR * block->num_ents;
    if (n < needed) n = needed;
    if (needed > INT_MAX) return false;
    if (n > INT_MAX) n = needed;
    const std::vector<int> drawings = drawings_gco(block->gco_data, block->num_ents);
    return realloc_gco_data(block, static_cast<int>(n), static_cast<int>(drawings.size()),
                            drawings.empty() ? nullptr : drawings.data()) == 0;
}

void empty_slots(GCO_Data* slots, int first, int end)
{
    for (int id = first; id < end; ++id) {
        GCO_Data& s = slots[id];
        // The entity is released first, while the header that holds its type is still in place.
        free_gco_entity(slots, id);
        gco_free(s.header);
        s.header = nullptr;
        if (s.attributes) free_attributes(&s.attributes);
        if (s.relations) free_relations(&s.relations);
        // This is the same empty state that realloc_gco_data gives new slots. The null header also
        // makes the drafting index reject an id it still lists.
        s = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    }
}

// ---------------------------------------------------------------- block growth

namespace {

// Bytes a visibility mask of that many bits owns.
long long mask_bytes_of(long long bits)
{
    return bits > 0 ? (bits + 7) / 8 : 0;
}

void grow_view_masks(GCO_Data* slots, int num_ents, int view_id, int n)
{
    int v = -1;
    for (int i = 0; i < num_ents && v < 0; ++i)
        if (slots[i].he_id == view_id) v = i;
    if (v < 0 || slots[v].attributes == nullptr) return;
    // The added bits follow the view's own visibility: cleared for a view marked 'n', set
    // otherwise.
    const unsigned char fill =
        slots[v].header != nullptr && slots[v].header->visible == 'n' ? 0x00 : 0xFF;
    GCO_Attributes& list = *slots[v].attributes;
    for (int r = 0; r < list.count; ++r) {
        GCO_Attribute& row = list.rows[r];
        if (row.code != GCO_ATTR_MASK_CODE || row.nvalues < 2 || row.values == nullptr) continue;
        const int old_bits = row.values[0].i;
        // This is n / 8 + 1 bytes, which leaves a spare byte when n is a multiple of 8: 30 bits
        // take 4 bytes and 32 bits take 5.
        const long long bytes = (static_cast<long long>(n) + 8) / 8;
        void* grown = std::realloc(row.values[1].bytes, static_cast<size_t>(bytes));
        if (!grown) {
            print_error_message("Error: realloc view %d vis bit mask failed for %d to %d\n", v,
                                old_bits, n);
            // A failed realloc leaves the old buffer allocated, so the row keeps its old pointer
            // and bit count, which still match.
            continue;
        }
        // From the end of what the old buffer held: its last bytes are not
        // left as they came from the allocator.
        const long long from = mask_bytes_of(old_bits);
        // Growing from 10 to 30 bits, the old mask owns 2 bytes and the new one 4, so bytes 2 and
        // 3 are filled.
        if (bytes > from)
            std::memset(static_cast<unsigned char*>(grown) + from, fill, bytes - from);
        row.values[1].bytes = static_cast<unsigned char*>(grown);
        row.values[0].i = n;
    }
}

} // namespace

int realloc_gco_data(GCO_Block* block, int n, int drawing_count, const int* drawing_ids)
{
    if (block->max_ents >= n) return 0;
    const int old = block->max_ents;
    void* grown = std::realloc(block->gco_data, static_cast<size_t>(n) * sizeof(GCO_Data));
    // On failure the old array is still valid and the block has not been changed.
    if (!grown) {
        print_error_message("Error: realloc gco_data failed for %d to %d\n", old, n);
        return -1;
    }
    block->gco_data = static_cast<GCO_Data*>(grown);
    // realloc leaves the added memory uninitialized, and later code tests these pointers for null.
    for (int i = old; i < n; ++i)
        block->gco_data[i] = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    block->max_ents = n;
    if (debug_level == V4_DEBUG_STEPS)
        print_debug_message("Debug: realloc gco_data nalloc %d\n", n);
    GCO_Data* slots = block->gco_data;
    for (int d = 0; d < drawing_count; ++d) {
        const int id = drawing_ids[d];
        // Ids that are out of range or no longer hold a drawing are skipped, which protects the
        // cast below.
        if (id < 0 || id >= block->num_ents || slots[id].header == nullptr ||
            slots[id].header->entity_type != GCO_DRAWING || slots[id].entity == nullptr)
            continue;
        const GCO_Drawing* drawing = static_cast<const GCO_Drawing*>(slots[id].entity);
        for (int k = 0; k < drawing->view_count && drawing->view_ids != nullptr; ++k)
            grow_view_masks(slots, block->num_ents, drawing->view_ids[k], n);
    }
    return 0;
}
