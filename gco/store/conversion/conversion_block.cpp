/*
 * Extends a plain slot array in batches and fills the new slots with records. Growing comes first,
 * because placing a record writes the entity type through the header that growth gave the slot. A
 * brep refers to its faces by computed slot index alone, so it can be placed before the faces are.
 * Once slots exist, the array and its count travel together until both are released.
 */
#include "gco/store/conversion/conversion_block.h"

#include <cstdlib>
#include <cstring>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"

namespace {

constexpr char kUsageServing = 'g';
constexpr char kUsageBrep = 'n';

} // namespace

int grow_conversion_block(GCO_Data** slots, int* count, int n, const GCO_Header* like)
{
    if (n <= 0) return 0;
    const GCO_Header zero{};
    const GCO_Header* h = like ? like : &zero;
    const size_t old = static_cast<size_t>(*count), total = old + static_cast<size_t>(n);
    auto* grown = static_cast<GCO_Data*>(std::realloc(*slots, total * sizeof(GCO_Data)));
    if (grown == nullptr) return -1;
    // realloc leaves the added tail unset. Zeroing it gives null records and zero ids until
    // something is placed.
    std::memset(grown + old, 0, static_cast<size_t>(n) * sizeof(GCO_Data));
    *slots = grown;
    // The caller's pointer is already updated here, since realloc may have moved the array. If a
    // header fails, only headers made in this call are freed and the count keeps its old value.
    for (size_t i = old; i < total; ++i) {
        grown[i].header = create_entity_header(GCO_HEADER_FULL, GCO_EMPTY, h->layer_number,
                                               h->realm, h->status, h->visible, kUsageServing);
        if (grown[i].header != nullptr) continue;
        for (size_t k = old; k < i; ++k) free_entity_header(&grown[k].header);
        return -1;
    }
    *count = static_cast<int>(total);
    return 0;
}

void place_conversion_record(GCO_Data* slots, int id, int type, void* record)
{
    slots[id].entity = record;
    slots[id].header->entity_type = static_cast<uint8_t>(type);
}

int place_conversion_brep(GCO_Data* slots, int first, int nfaces, int he_id)
{
    int32_t* ids = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (nfaces > 0 ? nfaces : 1)));
    if (ids == nullptr) return -1;
    // With first = 10 and nfaces = 3 the ids are 12, 14 and 16.
    for (int k = 0; k < nfaces; ++k) ids[k] = first + 2 * (k + 1);
    const int32_t counts[1] = {nfaces};
    GCO_Brep* brep = create_bsolid(GCO_BSOLID_FULL, 0, 1, counts, ids);
    std::free(ids);
    if (brep == nullptr) return -1;
    place_conversion_record(slots, first, GCO_BREP, brep);
    slots[first].header->usage = kUsageBrep;
    slots[first].he_id = he_id;
    return 0;
}

bool slot_holds_type(const GCO_Data* slots, int count, int id, int type)
{
    // The range test must come before any indexing, as id may be any number.
    return slots != nullptr && id >= 0 && id < count && slots[id].header != nullptr &&
           slots[id].header->entity_type == type && slots[id].entity != nullptr;
}

void free_conversion_block(GCO_Data** slots, int* count)
{
    GCO_Block b{*slots, *count, *count, 0};
    free_gco_block(&b);
    *slots = nullptr;
    *count = 0;
}
